/*
 * Builds the tree of game states and keeps it. initializeOutsideFieldInitializers makes two
 * groups, one for menus and one for play, and adds the states under them; static pointers give
 * direct access while owned() holds the objects. Beside the tree, registerState and get keep a map
 * from id to state that does not own what it points to. resetForTests empties both so that the
 * tree can be built again.
 */
#include "flow/all_states.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace slopes {

namespace {
// States live for the process; this list owns them.
std::vector<std::unique_ptr<GameState>>& owned() {
    // Allocated and not freed, so the states are not destroyed during static teardown at exit.
    static auto* v = new std::vector<std::unique_ptr<GameState>>();
    return *v;
}

template <class T, class... A>
T* make(A&&... args) {
    auto p = std::make_unique<T>(std::forward<A>(args)...);
    // The list may move its unique_ptrs as it grows, but the state itself stays put, so the raw
    // pointer holds until resetForTests.
    T* raw = p.get();
    owned().push_back(std::move(p));
    return raw;
}
}  // namespace

void AllStates::initializeOutsideFieldInitializers() {
    if (isInitialized) return;
    // The group must exist first, because the states below take it as their parent.
    menuStateGroup = make<AnyMenuState>();
    GameState* menu = menuStateGroup;
    menu->addSubState(preGameState = make<PreGameState>(menu));
    menu->addSubState(missionsState = make<MissionsState>(menu));
    menu->addSubState(tutorialState = make<TutorialState>(menu));
    menu->addSubState(shopState = make<ShopState>(menu));
    menu->addSubState(dailyChallengeState = make<DailyChallengeState>(menu));
    menu->addSubState(characterSelectState = make<CharacterSelectState>(menu));
    menu->addSubState(postGameState = make<PostGameState>(menu));
    menu->addSubState(optionsState = make<OptionsState>(menu));
    menu->addSubState(devOptionsState = make<DevOptionsState>(menu));
    menu->addSubState(inputSelectstate = make<InputSelectState>(menu));

    gameStateGroup = make<AnyGameState>();
    GameState* game = gameStateGroup;
    game->addSubState(playGameState = make<PlayGameState>(game));
    game->addSubState(pauseGameState = make<PauseGameState>(game));
    game->addSubState(resumingGameState = make<ResumingGameState>(game));
    game->addSubState(endGameWaitState = make<EndGameWaitState>(game));
    isInitialized = true;
}

void AllStates::registerState(GameStateID id, GameState* state) {
    if (!states) states = new std::map<GameStateID, GameState*>();
    // emplace keeps the first state under an id; a second one is reported and not stored.
    auto [it, added] = states->emplace(id, state);
    if (!added) engine::log::error(std::string(toString(id)) + " duplicating");
}

GameState* AllStates::get(GameStateID id) {
    if (!states) return nullptr;
    auto it = states->find(id);
    return it == states->end() ? nullptr : it->second;
}

void AllStates::resetForTests() {
    // Emptied before the states are destroyed, so get cannot hand out a dead one.
    if (states) states->clear();
    owned().clear();
    menuStateGroup = nullptr;
    gameStateGroup = nullptr;
    preGameState = nullptr;
    missionsState = nullptr;
    tutorialState = nullptr;
    shopState = nullptr;
    dailyChallengeState = nullptr;
    characterSelectState = nullptr;
    postGameState = nullptr;
    optionsState = nullptr;
    devOptionsState = nullptr;
    playGameState = nullptr;
    pauseGameState = nullptr;
    resumingGameState = nullptr;
    endGameWaitState = nullptr;
    inputSelectstate = nullptr;
    designatedEntryState = nullptr;
    isInitialized = false;
}

}  // namespace slopes
