/*
 * Carries out state changes. goToState stores the target in next_, then either commits at once or
 * raises InitiateStateChange and waits for fullHiddenEvent. commitStateChange leaves the old
 * top-tier group if the target lies in another one, walks down to the target and announces the
 * change. topTier_ is only the start of the active path; the rest is held by the states
 * themselves.
 */
#include "flow/kavrin_game.h"

#include "flow/all_states.h"
#include "flow/event_manager.h"
#include "flow/fill_unfill_sprite.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "ui/kavrin_ui_tween.h"

namespace slopes {

namespace {
void commitThunk() { KavrinGame::commitStateChange(); }
}  // namespace

void KavrinGame::awake() {
    if (!Instance) Instance = this;
    // These hooks use -1 for "no state", since 0 is the id of PreGame.
    KavrinUITween::currentLeafStateId = [] {
        GameState* s = currentState();
        return s ? static_cast<int>(s->id()) : -1;
    };
    KavrinUITween::currentTopTierStateId = [] { return topTier_ ? static_cast<int>(topTier_->id()) : -1; };
}

KavrinGame::~KavrinGame() {
    if (Instance == this) Instance = nullptr;
}

void KavrinGame::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void KavrinGame::initialize() {
    if (!Instance) Instance = engine::world().findComponent<KavrinGame>();
    GameState* entry = AllStates::designatedEntryState;
    if (!entry) {
        engine::log::error("KavrinGame: no entry state");
        return;
    }
    // Set before the walk, so handlers that run during it can already ask currentState().
    topTier_ = entry->getStateWithParent(nullptr);
    topTier_->goToState(entry);
}

GameState* KavrinGame::currentState() {
    GameState* s = topTier_;
    while (s && s->currentSubstate()) s = s->currentSubstate();
    return s;
}

GameState* KavrinGame::previousState() { return topTier_ ? topTier_->previousSubstate() : nullptr; }

GameStateID KavrinGame::currentStateId() {
    GameState* s = currentState();
    // With nothing active the answer is KeybindState, so that value alone does not show that the
    // state was entered.
    return s ? s->id() : GameStateID::KeybindState;
}

void KavrinGame::goToState(GameState* state, bool reloadGame, bool skipTransition) {
    if (!state) return;
    // With no group active there is nothing to cover or leave: the state is entered directly, and
    // StateChangeComplete is not raised.
    if (!topTier_) {
        topTier_ = state->getStateWithParent(nullptr);
        GameState* leaf = currentState();
        leaf->goToState(state);
        return;
    }
    next_ = state;
    isReloadNeeded = reloadGame;
    if (skipTransition) {
        commitStateChange();
        return;
    }
    // Removed first, so two requests made before the screen is covered leave one subscription; the
    // later next_ wins.
    FillUnfillSprite::fullHiddenEvent.remove(nullptr, &commitThunk);
    FillUnfillSprite::fullHiddenEvent.add(nullptr, &commitThunk);
    EventManager::TriggerEvent(KavrinEvent::InitiateStateChange);
}


void KavrinGame::commitStateChange() {
    if (isReloadNeeded) loadTransitionEvent.invoke();
    // Dropped here so that a later wipe does not commit again by itself; next_ keeps its value.
    FillUnfillSprite::fullHiddenEvent.remove(nullptr, &commitThunk);
    GameState* target = next_;
    if (!target) return;
    GameState* group = target->getStateWithParent(nullptr);
    if (group != topTier_) {
        // Also leaves the group's whole active path, deepest state first.
        if (topTier_) topTier_->exit();
        topTier_ = group;
    }
    topTier_->goToState(target);
    EventManager::TriggerEvent(KavrinEvent::StateChangeComplete);
}

void KavrinGame::resetForTests() {
    topTier_ = nullptr;
    next_ = nullptr;
    isReloadNeeded = false;
    Instance = nullptr;
    FillUnfillSprite::fullHiddenEvent.clear();
}

}  // namespace slopes
