/*
 * Takes the game from the start-up scene to a running menu. The loader routine applies a pending
 * wipe, subscribes to the completion event and loads the two scenes; the first GameInitialization
 * to awake then runs the subsystem steps and fires that event. The event runs the queued callbacks
 * and starts the loader's wait for the minimum splash time, after which the loader destroys
 * itself. The two components meet only through static members, so subscriptions and the
 * initialized flag outlive any single object.
 */
#include "flow/startup.h"

#include <map>

#include "audio/audio_manager.h"
#include "flow/all_states.h"
#include "flow/kavrin_game.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "quality/game_quality.h"
#include "quality/quality_listeners.h"
#include "util/yielders.h"

namespace slopes {

// ---- loader ----

void InitSceneLoader::start() { startRoutine(load()); }

// Covers a loader destroyed before initialization completes; the static event would otherwise keep
// a pointer to a dead object.
void InitSceneLoader::onDestroy() { GameInitialization::initializationCompleteEvent.remove(this, &InitSceneLoader::hideSplash); }

engine::Routine InitSceneLoader::load() {
    engine::World& w = world();
    // The loader must outlive the Single load below, because it still has to hear the completion
    // event and take the splash down.
    w.keepAlive(&gameObject());
    // Taken before the waits and loads, so their duration counts towards MIN_DISPLAY_TIME.
    timeStarted = w.time().unscaledTime;
    co_await KavrinYielders::waitSecondDiv3;
    co_await engine::WaitFrame{};
    GameInitialization::initBeforeMainScene();
    co_await engine::WaitFrame{};
    // Subscribe before loading: the first initializer fires the event from its awake, and a later
    // subscriber would miss it. Removing first keeps a single subscription.
    GameInitialization::initializationCompleteEvent.remove(this, &InitSceneLoader::hideSplash);
    GameInitialization::initializationCompleteEvent.add(this, &InitSceneLoader::hideSplash);
    w.loadScene(SCENE_MENU, engine::SceneLoadMode::Single);
    w.loadScene(SCENE_GAME, engine::SceneLoadMode::Additive);
}

void InitSceneLoader::hideSplash() {
    GameInitialization::initializationCompleteEvent.remove(this, &InitSceneLoader::hideSplash);
    startRoutine(hideSplashRoutine());
}

engine::Routine InitSceneLoader::hideSplashRoutine() {
    co_await engine::WaitFrame{};
    // Real time: the splash counts what the player sees, also on a slow first frame.
    double shown = world().time().unscaledTime - timeStarted;
    // If 2.2 seconds have passed, frames are added up until the total reaches 3.0; if 4.5 have
    // passed, the loop is skipped.
    while (shown < MIN_DISPLAY_TIME) {
        co_await engine::WaitFrame{};
        shown += world().time().unscaledDeltaTime;
    }
    world().mergeScenes(SCENE_GAME, SCENE_MENU);
    co_await engine::WaitFrame{};
    // Cleared before the event, so a listener that reads the flag already sees false.
    isSplashShown = false;
    engine::trace::event("splashRemovedEvent");
    splashRemovedEvent.invoke();
    world().destroy(&gameObject());
}

// ---- initializer ----

GameInitialization::Hooks& GameInitialization::hooks() {
    // Built on first use and never freed, so hooks can be filled during static initialization,
    // whatever the order of the source files.
    static Hooks* h = new Hooks();
    return *h;
}

// An empty listener is dropped, one that arrives after initialization runs at once inside this
// call, and an earlier one waits in the queue.
void GameInitialization::initializeWhenDone(std::function<void()> listener) {
    if (!listener) return;
    if (isInitialized) {
        listener();
        return;
    }
    if (!initializationQueue) initializationQueue = new std::vector<std::function<void()>>();
    initializationQueue->push_back(std::move(listener));
}

void GameInitialization::runQueue() {
    if (!initializationQueue) return;
    std::vector<std::function<void()>> queued;
    // Swapping empties the shared queue, so no callback runs twice, and a callback that registers
    // another listener cannot invalidate this loop.
    queued.swap(*initializationQueue);
    for (auto& fn : queued)
        if (fn) fn();
}

// Only leaves a marker, saved at once so that it survives the app closing; initBeforeMainScene
// does the deleting.
void GameInitialization::triggerDeleteOnNextBoot() {
    engine::Preferences& p = engine::Preferences::get();
    p.setInt(PREFS_NUKE_KEY, 1);
    p.save();
}

void GameInitialization::initBeforeMainScene() {
    engine::Preferences& p = engine::Preferences::get();
    // The key's presence counts, not its value. deleteAll removes the marker with the rest, so one
    // request causes one wipe.
    if (p.hasKey(PREFS_NUKE_KEY)) {
        p.deleteAll();
        p.save();
        int removed = engine::SaveFolder::get().removeAllFiles();
        engine::log::info("wiped " + std::to_string(removed) + " save files");
        // Records loaded before the wipe must not write old values back.
        GameQuality::resetForTests();
    }
    GameQuality::initLevel();
}

int GameInitialization::gameStartCount() { return gameStartCountData ? gameStartCountData->data : 0; }

bool GameInitialization::isTutorialCompleted() { return tutorialCompletionData && tutorialCompletionData->data; }

// May be called before awake has created the record, so it is created here on demand under the
// same key.
void GameInitialization::setTutorialCompleted(bool done) {
    if (!tutorialCompletionData) tutorialCompletionData = DataContainer::create<BoolContainer>("TutorialPlayed");
    tutorialCompletionData->data = done;
    tutorialCompletionData->save();
}

void GameInitialization::awake() {
    if (isInitialized) {
        // A second initializer: the first one already did everything.
        duplicate_ = true;
        world().destroy(&gameObject());
        return;
    }
    Hooks& h = hooks();
    if (h.adSystem) h.adSystem();
    if (h.showPointer) h.showPointer();

    if (!initializationQueue) initializationQueue = new std::vector<std::function<void()>>();
    // Authored targets join the end of the queue, after listeners registered before this awake.
    for (auto& fn : targetsToRunWhenDone)
        if (fn) initializationQueue->push_back(fn);
    initializationCompleteEvent.remove(nullptr, &GameInitialization::runQueue);
    initializationCompleteEvent.add(nullptr, &GameInitialization::runQueue);

    if (h.screenSize) h.screenSize();
    engine::Vec2 screen = world().input().screenSize();
    // A 1080 by 1920 screen gives 0.5625 / 0.5625 = 1, and 1536 by 2048 gives 0.75 / 0.5625 =
    // 1.33. A zero height keeps the previous value.
    if (screen.y > 0) relativeAspect = (screen.x / screen.y) / 0.5625f;
    if (h.ambientLight)
        h.ambientLight(0.3850066f, 0.4924503f, 0.676f, 0.5049432f, 0.6276724f, 0.803f, 0.4117647f, 0.3843138f,
                       0.3647059f);

    AllStates::initializeOutsideFieldInitializers();

    gameStartCountData = DataContainer::create<IntContainer>("StartCount");
    AllStates::setEntryState(AllStates::preGameState);
    // Changed in memory only; start() saves it. A stored 4 reads as 5 for the whole of this run.
    gameStartCountData->data += 1;

    tutorialCompletionData = DataContainer::create<BoolContainer>("TutorialPlayed");

    if (h.playerSave) h.playerSave();
    if (h.scoring) h.scoring();
    AudioManager::init();
    if (h.leaderboard) h.leaderboard();
    if (h.colourThemes) h.colourThemes();
    if (h.missions) h.missions();
    if (h.curves) h.curves();
    KavrinGame::initialize();
    if (h.effects) h.effects();
    if (h.screenshot) h.screenshot();
    MaterialsByQuality::Initialize();
    if (h.coinParticles) h.coinParticles();
    if (h.meshGroups) h.meshGroups();
    if (h.ratingPrompt) h.ratingPrompt();
    if (h.achievements) h.achievements();

    initializationCompleteEvent.invoke();
    isInitialized = true;
}

void GameInitialization::start() {
    if (duplicate_) return;
    if (gameStartCountData) gameStartCountData->save();
}

void GameInitialization::onDestroy() {
    // The queue and the subscription belong to the first initializer, so a duplicate must leave
    // them alone.
    if (duplicate_) return;
    if (initializationQueue) initializationQueue->clear();
    initializationCompleteEvent.remove(nullptr, &GameInitialization::runQueue);
}

void GameInitialization::resetForTests() {
    isInitialized = false;
    if (initializationQueue) initializationQueue->clear();
    initializationCompleteEvent.clear();
    gameStartCountData.reset();
    tutorialCompletionData.reset();
    Hooks& h = hooks();
    h = Hooks{};
}

void RunOnceOnAwake::awake() {
    for (auto& fn : actionsToRun)
        if (fn) fn();
}

}  // namespace slopes
