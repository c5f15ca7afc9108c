// Screen components bound to states: shown, hidden or triggered as the state machine
// moves. Each evaluates when it starts and after every committed state change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "flow/game_state.h"
#include "platform/engine/object.h"

namespace slopes {

// container is active while the leaf or the top-tier group is listed.
class ShowUIInState : public engine::Component {
public:
    std::vector<GameStateID> validStates;
    engine::GameObject* container = nullptr;
    void awake() override;
    void start() override;
    void onDestroy() override;
    ~ShowUIInState() override;
    void evaluate();

    // The names a script can press on the screens shown in the state `leaf` (under the
    // group `topTier`), as a JSON array; for the trace's "enter" events.
    static std::string pressableNamesJson(GameStateID leaf, GameStateID topTier);

private:
    static inline std::vector<ShowUIInState*> all_;
};

// container is active while the leaf is not listed (group ids never match).
class HideUIInState : public engine::Component {
public:
    std::vector<GameStateID> validStates;
    engine::GameObject* container = nullptr;
    void start() override;
    void onDestroy() override;
    ~HideUIInState() override;
    void evaluate();
};

// Runs its callbacks once each time the game comes into one of the listed states.
class TriggerByState : public engine::Component {
public:
    std::vector<GameStateID> validStates;
    std::vector<std::function<void()>> triggerTargets;
    bool allowTriggerOnNextValidState = true;
    void start() override;
    void onDestroy() override;
    ~TriggerByState() override;
    void evaluate();
    void trigger();
};

}  // namespace slopes
