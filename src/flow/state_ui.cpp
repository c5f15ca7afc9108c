/*
 * Ties screen objects to the state machine. Each component subscribes to StateChangeComplete in
 * start, evaluates at once because the event reports only later changes, and from then on compares
 * its listed ids with the current state. Removing before adding keeps one subscription if start
 * runs again.
 */
#include "flow/state_ui.h"

#include <algorithm>

#include "flow/event_manager.h"
#include "flow/kavrin_game.h"

namespace slopes {

namespace {
// A null state counts as not listed, so without a current state ShowUIInState hides its container
// and HideUIInState shows it.
bool listed(const std::vector<GameStateID>& ids, const GameState* s) {
    return s && std::find(ids.begin(), ids.end(), s->id()) != ids.end();
}
bool leafOrTopListed(const std::vector<GameStateID>& ids) {
    return listed(ids, KavrinGame::currentState()) || listed(ids, KavrinGame::currentTopTierState());
}
}  // namespace

void ShowUIInState::start() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &ShowUIInState::evaluate);
    EventManager::StartListening(KavrinEvent::StateChangeComplete, this, &ShowUIInState::evaluate);
    evaluate();
}
void ShowUIInState::onDestroy() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &ShowUIInState::evaluate);
}
// Also unsubscribes a component deleted without onDestroy; inside a destructor the call resolves
// to this class's own version.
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
    // Armed before evaluating, so starting inside a listed state fires at once.
    allowTriggerOnNextValidState = true;
    evaluate();
}
void TriggerByState::onDestroy() {
    EventManager::StopListening(KavrinEvent::StateChangeComplete, this, &TriggerByState::evaluate);
}
TriggerByState::~TriggerByState() { onDestroy(); }
void TriggerByState::evaluate() {
    // With A and B listed, going from A to B does not fire again; passing through an unlisted C
    // re-arms it.
    if (!leafOrTopListed(validStates)) {
        allowTriggerOnNextValidState = true;
        return;
    }
    if (!allowTriggerOnNextValidState) return;
    // Disarmed before the targets run, so a target that changes state cannot fire them again
    // through a nested evaluate.
    allowTriggerOnNextValidState = false;
    trigger();
}
void TriggerByState::trigger() {
    // Iterates over a copy, so a target may change triggerTargets while the loop runs.
    std::vector<std::function<void()>> targets = triggerTargets;
    for (auto& t : targets)
        if (t) t();
}

}  // namespace slopes
