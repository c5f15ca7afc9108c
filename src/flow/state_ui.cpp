/*
 * Shows, hides or triggers things by comparing lists of state ids with the state KavrinGame holds.
 * The three components work alike: start() subscribes evaluate() to StateChangeComplete and also
 * calls it directly, so a component that starts in the middle of a state is right without waiting
 * for the next change. onDestroy() drops the subscription and the destructor calls it too, so it
 * must stay harmless when run twice.
 */
#include "flow/state_ui.h"

#include <algorithm>

#include "flow/event_manager.h"
#include "flow/kavrin_game.h"
#include "platform/ui/pressable_names.h"

namespace slopes {

namespace {
// A null state matches no list, so with no current state ShowUIInState hides its container and
// HideUIInState shows its own.
bool listed(const std::vector<GameStateID>& ids, const GameState* s) {
    return s && std::find(ids.begin(), ids.end(), s->id()) != ids.end();
}
bool leafOrTopListed(const std::vector<GameStateID>& ids) {
    return listed(ids, KavrinGame::currentState()) || listed(ids, KavrinGame::currentTopTierState());
}
}  // namespace

void ShowUIInState::awake() {
    if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
}

// Tests the ids it is given, not the current state, so the answer does not depend on evaluate()
// having run.
std::string ShowUIInState::pressableNamesJson(GameStateID leaf, GameStateID topTier) {
    std::string json = "[]";
    for (const ShowUIInState* s : all_) {
        if (!s->container) continue;
        const auto& ids = s->validStates;
        if (std::find(ids.begin(), ids.end(), leaf) == ids.end() && std::find(ids.begin(), ids.end(), topTier) == ids.end())
            continue;
        ::ui::appendPressableNames(*s->container, true, json);
    }
    return json;
}

void ShowUIInState::start() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &ShowUIInState::evaluate);
    EventManager::StartListening(KavrinEvent::StateChangeComplete, this, &ShowUIInState::evaluate);
    evaluate();
}
void ShowUIInState::onDestroy() {
    // all_ holds raw pointers; a leftover entry would make pressableNamesJson() read a dead
    // component.
    std::erase(all_, this);
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &ShowUIInState::evaluate);
}
ShowUIInState::~ShowUIInState() { onDestroy(); }
void ShowUIInState::evaluate() {
    if (!container) return;
    if (!leafOrTopListed(validStates))
        container->setActive(false);
    else if (!container->activeSelf())
        container->setActive(true);
}

void HideUIInState::start() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &HideUIInState::evaluate);
    EventManager::StartListening(KavrinEvent::StateChangeComplete, this, &HideUIInState::evaluate);
    evaluate();
}
void HideUIInState::onDestroy() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &HideUIInState::evaluate);
}
HideUIInState::~HideUIInState() { onDestroy(); }
void HideUIInState::evaluate() {
    if (container) container->setActive(!listed(validStates, KavrinGame::currentState()));
}

void TriggerByState::start() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &TriggerByState::evaluate);
    EventManager::StartListening(KavrinEvent::StateChangeComplete, this, &TriggerByState::evaluate);
    allowTriggerOnNextValidState = true;
    evaluate();
}
void TriggerByState::onDestroy() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &TriggerByState::evaluate);
}
TriggerByState::~TriggerByState() { onDestroy(); }
// Moving between two listed states triggers once; listed, unlisted, listed triggers twice, because
// the unlisted state re-arms the flag.
void TriggerByState::evaluate() {
    if (!leafOrTopListed(validStates)) {
        allowTriggerOnNextValidState = true;
        return;
    }
    if (!allowTriggerOnNextValidState) return;
    // Cleared before the callbacks run, so one that causes another evaluate() does not fire them
    // again.
    allowTriggerOnNextValidState = false;
    trigger();
}
void TriggerByState::trigger() {
    // Copied so that a callback may change triggerTargets without breaking the loop.
    std::vector<std::function<void()>> targets = triggerTargets;
    for (auto& t : targets)
        if (t) t();
}

}  // namespace slopes
