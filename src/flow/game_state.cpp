/*
 * Keeps a tree of states in which a node points to its active child, so following those pointers
 * from a group gives the active path. goToState walks that path down to a target, leaving the old
 * branch where the two part and entering what is new; enter and exit raise the events other code
 * listens to. tweenThen puts off an action until the screens are gone and uses the entry count
 * kept by enter to drop a request that has gone stale.
 */
#include "flow/game_state.h"

#include <array>
#include <utility>

#include "flow/all_states.h"
#include "flow/app_suspension.h"
#include "flow/event_manager.h"
#include "flow/flow_hooks.h"
#include "flow/tap_pattern_tracker.h"
#include "flow/kavrin_game.h"
#include "flow/state_ui.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "ui/kavrin_dialog.h"
#include "ui/kavrin_ui_tween.h"

namespace slopes {

std::string_view toString(GameStateID id) {
    // A new id needs its own row and a larger count. With a count above the number of rows the
    // compiler accepts the rest as zeroed rows, that is PreGame with an empty name.
    static constexpr std::array<std::pair<GameStateID, std::string_view>, 17> names{{
        {GameStateID::PreGame, "PreGame"},
        {GameStateID::Options, "Options"},
        {GameStateID::KeybindState, "KeybindState"},
        {GameStateID::Shop, "Shop"},
        {GameStateID::DailyChallenge, "DailyChallenge"},
        {GameStateID::Missions, "Missions"},
        {GameStateID::Tutorial, "Tutorial"},
        {GameStateID::CharacterSelect, "CharacterSelect"},
        {GameStateID::InputSelect, "InputSelect"},
        {GameStateID::Play, "Play"},
        {GameStateID::Pause, "Pause"},
        {GameStateID::Resuming, "Resuming"},
        {GameStateID::PostGame, "PostGame"},
        {GameStateID::EndGameWait, "EndGameWait"},
        {GameStateID::AnyMenuState, "AnyMenuState"},
        {GameStateID::AnyGameState, "AnyGameState"},
        {GameStateID::DevOptions, "DevOptions"},
    }};
    for (auto& [i, n] : names)
        if (i == id) return n;
    // An id outside the table gives an empty view, not an error.
    return {};
}

GameState::GameState(GameStateID id, GameState* parent) : id_(id), parent_(parent) {
    // The derived part is not built yet at this point, so registration must not call name(), which
    // is still pure virtual.
    AllStates::registerState(id, this);
}

GameState::~GameState() {
    EventManager::StopListeningAll(this);
    AppSuspension::suspendingAppEvent.removeOwner(this);
    TapPatternTracker::patternCompletedEvent.removeOwner(this);
    FlowHooks::adOpenedEvent.removeOwner(this);
}

void GameState::addSubState(GameState* state) {
    // The constructor sets only parent_, so a state appears in its group's substates() through
    // this call alone, which also replaces a parent given earlier.
    substates_.push_back(state);
    state->parent_ = this;
}

GameState* GameState::getRootState() {
    GameState* s = this;
    while (s->parent_) s = s->parent_;
    return s;
}

GameState* GameState::getStateWithParent(GameState* requiredParent) {
    for (GameState* s = this; s; s = s->parent_)
        if (s->parent_ == requiredParent) return s;
    return nullptr;
}

// Example: below G the active child is A and the target is C under B. At G, A exits and B becomes
// current; B has no child yet, so it is entered, then C becomes current and is entered last.
void GameState::goToState(GameState* target) {
    GameState* node = this;
    while (node->id_ != target->id_) {
        // No active child is taken to mean that this node has not been entered yet. A group that
        // already has one is passed through without a second enter().
        if (!node->currentSubstate_) node->enter();
        GameState* child = target->getStateWithParent(node);
        if (!child) {
            engine::log::error(std::string(target->name()) + " is not below " + std::string(node->name()));
            return;
        }
        node->previousSubstate_ = node->currentSubstate_;
        if (node->currentSubstate_) {
            // The shared part of both paths stays active: the walk just steps down, and nothing
            // exits until the branches differ.
            if (node->currentSubstate_->id_ == child->id_) {
                node = child;
                continue;
            }
            node->currentSubstate_->exit();
        }
        node->currentSubstate_ = child;
        node = child;
    }
    target->enter();
}

void GameState::enter() {
    // Counted before the event is raised, so a listener that asks for a tween already records this
    // visit. An override that skipped this base call would make an old request look current.
    ++entries_;
    if (engine::trace::enabled()) {
        // What a script can press here, so its author need not read the code.
        GameState* top = getStateWithParent(nullptr);
        const std::string widgets = ShowUIInState::pressableNamesJson(id(), top ? top->id() : id());
        engine::trace::event("enter", {{"state", name()}, {"widgets", engine::trace::Value::json(widgets)}});
    }
    enterStateEvent.invoke();
}

void GameState::exit() {
    if (currentSubstate_) {
        previousSubstate_ = currentSubstate_;
        GameState* child = currentSubstate_;
        child->exit();
        // Cleared after the child has left, so code run by its exit() still finds it on the active
        // path.
        currentSubstate_ = nullptr;
    }
    // A dialog belongs to the state it was opened in: it must not stand over the next
    // screen (say back was pressed while the wipe to it was under way), where the next
    // back would answer it.
    closeDialogsOpenedIn(static_cast<int>(id()));
    engine::trace::event("exit", {{"state", name()}});
    exitStateEvent.invoke();
}

void GameState::tweenThenGo(GameState* target, bool reload) {
    tweenThen([target, reload] { KavrinGame::goToState(target, reload, true); });
}

void GameState::tweenThen(std::function<void()> then) {
    GameState* requester = this;
    // If entries_ is 3 at the request and the state is left and entered again, it is 4 when the
    // tween ends and the action is dropped.
    const uint32_t visit = entries_;
    // One slot: a second request before the tween ends replaces the first action. The first
    // callback to pass the checks takes it, and a later one finds the slot empty.
    afterTween_ = std::move(then);
    KavrinUITween::tweenOutAll(static_cast<int>(id_), [requester, visit] {
        // A transition that came in between (death, a timer, another screen) wins.
        if (KavrinGame::currentState() != requester || requester->entries_ != visit) return;
        // Taken out first: what it runs may ask this state for another tween.
        std::function<void()> then = std::move(requester->afterTween_);
        requester->afterTween_ = nullptr;
        if (then) then();
    });
}

void GameState::goNow(GameState* target, bool reload) { KavrinGame::goToState(target, reload, true); }

}  // namespace slopes
