/*
 * Turns each ability's effect on and off for its skier. applyAbility() takes a value worked out
 * from the level and passes it to the run's coins, the magnet's sphere or an AbilityHooks
 * callback; removeAbility() takes the multiplier back or switches the part off. The two
 * multipliers and the magnet keep an applied_ flag, so a repeated call returns early, while the
 * converter and the freeze act on each call. The coin multiplier and the magnet also keep a
 * carrier count shared by all their instances.
 */
#include "characters/ability_kinds.h"

#include "pickups/collected_coins.h"
#include "platform/engine/physics.h"
#include "platform/engine/trace.h"

namespace slopes {

void AbilityHooks::resetForTests() {
    buildEffect = nullptr;
    addDistanceMultiplier = nullptr;
    removeDistanceMultiplier = nullptr;
    setBladesLevel = nullptr;
    clearBlades = nullptr;
    setFreezeCooldown = nullptr;
    readyFreezeCaster = nullptr;
}

// Each multiplier remembers what it added, so a level bought in between never unbalances
// the run's multiplier; apply and remove are each done once per skier.

void CoinMultiplierAbility::applyAbility() {
    if (applied_) return;
    applied_ = true;
    // Counted before the event goes out, so a listener that asks isCoinMultiplierOn() already sees
    // the new state.
    ++carriers_;
    coinMultiplierStateChangedEvent.invoke();
    refresh();
    // At level 3 this is 1.0 + 0.2 * 3 = 1.6, and 1.6 is what comes off later even if refresh()
    // has since moved multiplier_ to 1.8.
    added_ = multiplier_;
    CollectedCoins::addMultiplier(added_);
    // The level bought in the menus is the one in effect: the trace shows both.
    engine::trace::event("coinMultiplierAbility", {{"level", abilityLevel()}, {"multiplier", added_}});
    Ability::applyAbility();
}

void CoinMultiplierAbility::removeAbility() {
    if (!applied_) return;
    applied_ = false;
    CollectedCoins::removeMultiplier(added_);
    Ability::removeAbility();
    // resetForTests() can zero the count while an instance is still applied; the check keeps it
    // from going below zero.
    if (carriers_ > 0) --carriers_;
    coinMultiplierStateChangedEvent.invoke();
}

void DistanceMultiplierAbility::applyAbility() {
    if (applied_) return;
    applied_ = true;
    refresh();
    added_ = multiplier_;
    if (AbilityHooks::addDistanceMultiplier) AbilityHooks::addDistanceMultiplier(added_);
    Ability::applyAbility();
}

void DistanceMultiplierAbility::removeAbility() {
    if (!applied_) return;
    applied_ = false;
    if (AbilityHooks::removeDistanceMultiplier) AbilityHooks::removeDistanceMultiplier(added_);
    Ability::removeAbility();
}

void CoinMagnetAbility::awake() {
    Ability::awake();
    // An ability applied before it awakes keeps its sphere on.
    if (m_collider && !applied_) m_collider->setEnabled(false);
}

void CoinMagnetAbility::refresh() {
    if (m_collider) m_collider->radius = currentRadius();
}

void CoinMagnetAbility::applyAbility() {
    if (applied_) return;
    applied_ = true;
    ++carriers_;
    coinMagnetStateChangedEvent.invoke();
    refresh();
    if (m_collider) m_collider->setEnabled(true);
    Ability::applyAbility();
}

void CoinMagnetAbility::removeAbility() {
    if (!applied_) return;
    applied_ = false;
    if (m_collider) m_collider->setEnabled(false);
    Ability::removeAbility();
    if (carriers_ > 0) --carriers_;
    coinMagnetStateChangedEvent.invoke();
}

void ConvertToCoinsAbility::refresh() {
    if (blades && AbilityHooks::setBladesLevel) AbilityHooks::setBladesLevel(*blades, abilityLevel());
}

void ConvertToCoinsAbility::applyAbility() {
    if (blades && AbilityHooks::setBladesLevel) AbilityHooks::setBladesLevel(*blades, abilityLevel());
    gameObject().setActive(true);
    Ability::applyAbility();
}

void ConvertToCoinsAbility::removeAbility() {
    if (blades && AbilityHooks::clearBlades) AbilityHooks::clearBlades(*blades);
    gameObject().setActive(false);
    Ability::removeAbility();
}

void FreezeAbility::applyAbility() {
    refresh();
    // At level 2 this is 6 - 2 = 4 seconds. Cooldown and caster are both set before the object is
    // switched on.
    if (AbilityHooks::setFreezeCooldown) AbilityHooks::setFreezeCooldown(coolDown);
    if (AbilityHooks::readyFreezeCaster) AbilityHooks::readyFreezeCaster(gameObject());
    gameObject().setActive(true);
    Ability::applyAbility();
}

void FreezeAbility::removeAbility() {
    gameObject().setActive(false);
    Ability::removeAbility();
}

}  // namespace slopes
