// The three scenes of the game and the one boot call.
#include <map>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/music_trigger.h"
#include "flow/app_suspension.h"
#include "flow/back_stack.h"
#include "flow/event_manager.h"
#include "flow/fill_unfill_sprite.h"
#include "flow/game_controller.h"
#include "flow/kavrin_game.h"
#include "flow/screens.h"
#include "flow/startup.h"
#include "platform/engine/automation.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_root.h"
#include "quality/quality_listeners.h"
#include "ui/dialog_hooks.h"
#include "ui/kavrin_dialog.h"

namespace slopes::flow {

namespace {
// Created on first use and never deleted, so builders can be registered from static initialisers
// in other files, whatever order those run in.
std::map<int, std::vector<std::function<void(engine::World&)>>>& extras() {
    static auto* m = new std::map<int, std::vector<std::function<void(engine::World&)>>>();
    return *m;
}

void runExtras(int scene, engine::World& w) {
    auto it = extras().find(scene);
    if (it == extras().end()) return;
    // A builder must not add contents to the scene being built: push_back could move the vector
    // under this loop.
    for (auto& b : it->second)
        if (b) b(w);
}

// 0 means none registered yet; bootGame tests for it before removing an old handler.
int automationHandler = 0;
int pressHandler = 0;

void onStateChangeComplete() {
    GameState* leaf = KavrinGame::currentState();
    GameState* top = KavrinGame::currentTopTierState();
    // -1 marks a missing state, because 0 is a real id (PreGame).
    MusicTrigger::onStateChanged(leaf ? static_cast<int>(leaf->id()) : -1, top ? static_cast<int>(top->id()) : -1);
}

void buildStartupScene(engine::World& w) {
    // Services that live for the whole run.
    engine::GameObject* bus = w.createObject("EventManager");
    bus->addComponent<EventManager>();
    w.keepAlive(bus);
    engine::GameObject* app = w.createObject("AppSuspension");
    app->addComponent<AppSuspension>();
    w.keepAlive(app);
    engine::GameObject* back = w.createObject("BackStack");
    back->addComponent<BackStack>();
    w.keepAlive(back);

    engine::GameObject* loader = w.createObject("InitSceneLoader");
    loader->addComponent<InitSceneLoader>();
    // The loader is not kept alive, unlike the services above, so it and its splash belong to this
    // scene alone.
    buildSplash(*loader);
    runExtras(InitSceneLoader::SCENE_INIT, w);
}

void buildMenuScene(engine::World& w) {
    w.createObject("KavrinGame")->addComponent<KavrinGame>();
    w.createObject("GameController")->addComponent<GameController>();
    w.createObject("AudioManager")->addComponent<AudioManager>();
    buildScreens(w);
    // Comes after buildScreens, so builders can look up the screens' widgets by name and fill
    // them.
    runExtras(InitSceneLoader::SCENE_MENU, w);
}

void buildGameScene(engine::World& w) {
    runExtras(InitSceneLoader::SCENE_GAME, w);
    // The initializer comes last, once every object of the loaded scenes exists.
    engine::GameObject* init = w.createObject("GameInitialization");
    // Inactive while the component is added, so that switching it on is the last step of the
    // scene, after the extra builders too.
    init->setActive(false);
    init->addComponent<GameInitialization>();
    init->setActive(true);
}
}  // namespace

void addSceneContents(int sceneIndex, std::function<void(engine::World&)> builder) {
    // Builders of one scene run in the order they were added, at each load of that scene; one
    // added after a load waits for the next. Only the three indexes registered in bootGame are
    // ever run.
    extras()[sceneIndex].push_back(std::move(builder));
}

void clearSceneContentsForTests() { extras().clear(); }

void bootGame(engine::World& world) {
    world.registerScene(InitSceneLoader::SCENE_INIT, buildStartupScene);
    world.registerScene(InitSceneLoader::SCENE_MENU, buildMenuScene);
    world.registerScene(InitSceneLoader::SCENE_GAME, buildGameScene);
    registerDialogTemplates(world);
    DialogHooks::currentStateId = [] {
        GameState* s = KavrinGame::currentState();
        return s ? static_cast<int>(s->id()) : -1;
    };
    registerQualityTemplates(world);

    // Removing the old handler first leaves a single one when bootGame runs again, so a name
    // raises its event once.
    if (automationHandler) engine::automation::removeEventHandler(automationHandler);
    automationHandler = engine::automation::addEventHandler([](std::string_view name) {
        std::optional<KavrinEvent> e = kavrinEventFromName(name);
        // Returning false reports a name that is no event: "Pause" raises KavrinEvent::Pause,
        // "pause" raises nothing.
        if (!e) return false;
        EventManager::TriggerEvent(*e);
        return true;
    });
    world.loadScene(InitSceneLoader::SCENE_INIT, engine::SceneLoadMode::Single);
    // Scripts press widgets by name (`press PlayButton`).
    if (pressHandler) engine::automation::removePressHandler(pressHandler);
    pressHandler = engine::automation::addPressHandler(
        [](std::string_view name, std::string& whyNot) { return ::ui::press(name, &whyNot); });
    // Unsubscribed first in case of a repeated boot, so the music is told of each change once.
    EventManager::StopListening(KavrinEvent::StateChangeComplete, nullptr, &onStateChangeComplete);
    EventManager::StartListening(KavrinEvent::StateChangeComplete, nullptr, &onStateChangeComplete);
    // The first main menu is entered during start-up with no state change announced; the
    // music starts with it all the same.
    GameInitialization::initializeWhenDone(&onStateChangeComplete);
}

}  // namespace slopes::flow
