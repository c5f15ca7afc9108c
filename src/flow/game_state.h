// One node of the hierarchical state machine that drives every screen and phase of play.
// States are plain objects created once at start-up (AllStates) and never destroyed.
// Leaf states subscribe to flow events in enter() and unsubscribe in exit(); other code
// reacts to enterStateEvent / exitStateEvent instead of polling the state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"

namespace slopes {

enum class GameStateID : int32_t {
    PreGame = 0,
    Options = 10,
    KeybindState = 11,
    Shop = 12,
    DailyChallenge = 13,
    Missions = 14,
    Tutorial = 15,
    CharacterSelect = 16,
    InputSelect = 17,
    Play = 20,
    Pause = 30,
    Resuming = 31,
    PostGame = 40,
    EndGameWait = 50,
    AnyMenuState = 60,
    AnyGameState = 70,
    DevOptions = 666,
};

std::string_view toString(GameStateID id);

class GameState {
public:
    // Registers the state under its id (AllStates::registerState).
    GameState(GameStateID id, GameState* parent);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;
    // States live for the process; a destroyed one (tests) leaves every notification it joined.
    virtual ~GameState();

    engine::Event<> enterStateEvent;
    engine::Event<> exitStateEvent;

    GameStateID id() const { return id_; }
    GameState* parentStateGroup() const { return parent_; }
    const std::vector<GameState*>& substates() const { return substates_; }
    GameState* previousSubstate() const { return previousSubstate_; }
    GameState* currentSubstate() const { return currentSubstate_; }

    // The class name, as the trace shows it ("PlayGameState").
    virtual std::string_view name() const = 0;

    void addSubState(GameState* state);
    GameState* getRootState();
    // Walking up from this state, the first whose parent is requiredParent (none: the top tier).
    GameState* getStateWithParent(GameState* requiredParent);
    // Moves the active path below this state to target, which must lie below it.
    void goToState(GameState* target);

    // Base enter raises enterStateEvent; base exit leaves the active child first, then
    // raises exitStateEvent.
    virtual void enter();
    virtual void exit();

protected:
    // Tween the screens of this state out, then go to target, unless this state is no
    // longer the active one by then (a later transition overtook the request).
    void tweenThenGo(GameState* target, bool reload = false);
    // At once.
    static void goNow(GameState* target, bool reload = false);
    // Tween the screens of this state out, then run then(), unless this visit of the state
    // has ended by then.
    void tweenThen(std::function<void()> then);

private:
    GameStateID id_;
    GameState* parent_ = nullptr;
    std::vector<GameState*> substates_;
    GameState* previousSubstate_ = nullptr;
    GameState* currentSubstate_ = nullptr;
    uint32_t entries_ = 0;  // counts enter() calls, to tell a later visit from this one
    // What tweenThen runs when the screens have tweened out. Kept here, so the timer's
    // callback is two words and a button press does not allocate.
    std::function<void()> afterTween_;
};

}  // namespace slopes
