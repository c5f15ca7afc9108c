// Every state of the machine, built once at start-up, and the registry by id.
#pragma once

#include <map>

#include "flow/states.h"

namespace slopes {

struct AllStates {
    static inline AnyMenuState* menuStateGroup = nullptr;
    static inline AnyGameState* gameStateGroup = nullptr;
    static inline PreGameState* preGameState = nullptr;
    static inline MissionsState* missionsState = nullptr;
    static inline TutorialState* tutorialState = nullptr;
    static inline ShopState* shopState = nullptr;
    static inline DailyChallengeState* dailyChallengeState = nullptr;
    static inline CharacterSelectState* characterSelectState = nullptr;
    static inline PostGameState* postGameState = nullptr;
    static inline OptionsState* optionsState = nullptr;
    static inline DevOptionsState* devOptionsState = nullptr;
    static inline PlayGameState* playGameState = nullptr;
    static inline PauseGameState* pauseGameState = nullptr;
    static inline ResumingGameState* resumingGameState = nullptr;
    static inline EndGameWaitState* endGameWaitState = nullptr;
    static inline InputSelectState* inputSelectstate = nullptr;

    static inline std::map<GameStateID, GameState*>* states = nullptr;
    static inline bool isInitialized = false;
    static inline GameState* designatedEntryState = nullptr;

    // Builds the tree once; later calls do nothing.
    static void initializeOutsideFieldInitializers();
    static void setEntryState(GameState* state) { designatedEntryState = state; }
    // A duplicate id logs "<Name> duplicating" and keeps the first state.
    static void registerState(GameStateID id, GameState* state);
    static GameState* get(GameStateID id);

    // Leaves every state without notifications and forgets the tree (tests).
    static void resetForTests();
};

}  // namespace slopes
