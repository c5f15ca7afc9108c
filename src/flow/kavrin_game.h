// The single driver of the state machine: knows the active top-tier group, performs
// every transition and announces StateChangeComplete after each one.
#pragma once

#include "flow/game_state.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class KavrinGame : public engine::Component {
public:
    static inline KavrinGame* Instance = nullptr;
    static inline bool isReloadNeeded = false;
    // Raised on a commit that asked for a reload (nothing subscribes in this game).
    static inline engine::Event<> loadTransitionEvent;

    // Binds Instance to the scene's driver and enters the designated entry state.
    static void initialize();
    // Requests a transition; with skipTransition it is committed at once, otherwise when
    // the transition overlay has covered the screen.
    static void goToState(GameState* state, bool reloadGame = false, bool skipTransition = true);

    static GameState* currentTopTierState() { return topTier_; }
    static GameState* nextState() { return next_; }
    // The deepest active state.
    static GameState* currentState();
    // The leaf that was active before the last change within the active group.
    static GameState* previousState();
    static GameStateID currentStateId();

    // Forgets the active path (tests).
    static void resetForTests();

    // Performs the requested transition (the transition overlay calls it once covered).
    static void commitStateChange();

    void awake() override;
    void onDestroy() override;
    ~KavrinGame() override;

private:
    static inline GameState* topTier_ = nullptr;
    static inline GameState* next_ = nullptr;
};

}  // namespace slopes
