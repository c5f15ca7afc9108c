// Launch: the start-up scene's loader shows the splash, applies a pending wipe, loads the
// menu and game scenes, and removes the splash once initialization is done and the splash
// has been up for at least MIN_DISPLAY_TIME. The initializer brings every subsystem up in
// a fixed order; steps owned by folders above the flow are hooks they fill.
//
// The app's boot calls one function:  slopes::flow::bootGame(engine::World::get());
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "persistence/value_containers.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class World;
}

namespace slopes {

namespace flow {
// Registers scenes 0 (start-up), 1 (menu) and 2 (game) and loads scene 0.
void bootGame(engine::World& world);
// Extra contents of a scene, added by folders above the flow before bootGame (the course
// adds the slope to scene 2, ...). Each runs after the flow's own objects of that scene.
void addSceneContents(int sceneIndex, std::function<void(engine::World&)> builder);
void clearSceneContentsForTests();
}  // namespace flow

class InitSceneLoader : public engine::Component {
public:
    static constexpr int SCENE_INIT = 0;
    static constexpr int SCENE_MENU = 1;
    static constexpr int SCENE_GAME = 2;
    static constexpr float MIN_DISPLAY_TIME = 3.0f;

    static inline bool isSplashShown = true;
    static inline engine::Event<> splashRemovedEvent;

    double timeStarted = 0;

    void start() override;
    void onDestroy() override;

private:
    engine::Routine load();
    engine::Routine hideSplashRoutine();
    void hideSplash();
};

class GameInitialization : public engine::Component {
public:
    static constexpr const char* PREFS_NUKE_KEY = "nuke";

    // Run once initialization completes (authored).
    std::vector<std::function<void()>> targetsToRunWhenDone;

    static inline engine::Event<> initializationCompleteEvent;
    static inline bool isInitialized = false;

    static void initializeWhenDone(std::function<void()> listener);
    static void triggerDeleteOnNextBoot();
    // The wipe check and the quality set-up; called by the loader.
    static void initBeforeMainScene();

    static int gameStartCount();
    static bool isTutorialCompleted();
    static void setTutorialCompleted(bool done);

    // Steps of the fixed start-up order that other folders own. Unset steps are skipped.
    struct Hooks {
        std::function<void()> adSystem;          // services: KavrinAdSystem.initialize
        std::function<void()> showPointer;       // app: unlock and show the pointer
        std::function<void()> screenSize;        // UI kit: screen-size service and aspect
        std::function<void()> playerSave;        // scoring: PlayerSave
        std::function<void()> scoring;           // scoring: Scoring
        std::function<void()> leaderboard;       // services: leaderboard bridge
        std::function<void()> colourThemes;      // UI kit: colour themes
        std::function<void()> missions;          // missions: mission list
        std::function<void()> curves;            // util: "KavrinCurveResources"
        std::function<void()> effects;           // effects library
        std::function<void()> screenshot;        // "KavrinScreenshot"
        std::function<void()> coinParticles;     // pickups: coin-collection emitter
        std::function<void()> meshGroups;        // course: mesh groups
        std::function<void()> ratingPrompt;      // services: rating prompt
        std::function<void()> achievements;      // missions: achievements
        // render: the scene's ambient light (sky, equator, ground; alpha 1).
        std::function<void(float sr, float sg, float sb, float er, float eg, float eb, float gr, float gg,
                           float gb)>
            ambientLight;
    };
    static Hooks& hooks();

    // The UI-relative aspect computed at start (camera aspect / 0.5625).
    static inline float relativeAspect = 1;

    void awake() override;
    void start() override;
    void onDestroy() override;

    static void resetForTests();

private:
    static void runQueue();
    static inline std::vector<std::function<void()>>* initializationQueue = nullptr;
    static inline std::unique_ptr<IntContainer> gameStartCountData;
    static inline std::unique_ptr<BoolContainer> tutorialCompletionData;
    bool duplicate_ = false;
};

// Invokes its callbacks once, when created.
class RunOnceOnAwake : public engine::Component {
public:
    std::vector<std::function<void()>> actionsToRun;
    void awake() override;
};

}  // namespace slopes
