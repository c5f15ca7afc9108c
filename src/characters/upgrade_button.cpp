/*
 * Keeps an upgrade card in step with one ability and sells its next level. Setup binds the card to
 * the ability's data and listens for level and coin changes, both of which lead to the same
 * refresh. That refresh also stores the price which the purchase then charges.
 */
#include "characters/upgrade_button.h"

#include "audio/audio_manager.h"
#include "characters/character_hooks.h"
#include "flow/flow_hooks.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace slopes {

int UpgradeButton::level() const { return targetAbility ? targetAbility->abilityLevel() : 0; }

void UpgradeButton::initialize() {
    // Must run before the target is replaced, since it unsubscribes from the old one.
    unsubscribe();
    targetAbility = Abilities::getAbilityData(ability);
    if (targetAbility) {
        targetAbility->abilityLevelChangedEvent.add(this, &UpgradeButton::refresh);
        if (storeCard.title) storeCard.title->setText(targetAbility->abilityname);
        if (storeCard.subtitle) storeCard.subtitle->setText(targetAbility->description);
    }
    CharacterHooks::coinsChanged.add(this, &UpgradeButton::refresh);
    subscribed_ = true;
    refresh();
}

void UpgradeButton::unsubscribe() {
    if (!subscribed_) return;
    if (targetAbility) targetAbility->abilityLevelChangedEvent.remove(this, &UpgradeButton::refresh);
    CharacterHooks::coinsChanged.remove(this, &UpgradeButton::refresh);
    subscribed_ = false;
}

void UpgradeButton::onDestroy() { unsubscribe(); }

void UpgradeButton::refresh() {
    const int L = level();
    // The table is indexed by the level being bought: at level 0 the price is entry 1, 250, and at
    // level 2 it is entry 3, 1500.
    price = L < Abilities::MAX_UPGRADE_LEVEL ? pricesPerTier[static_cast<size_t>(L + 1)] : PriceLabelColors::MAX_PRICE;
    if (storeCard.priceLabel) storeCard.priceLabel->setPrice(price);
    // At level 2, pips 0 and 1 are lit.
    for (size_t i = 0; i < storeCard.pips.size(); ++i)
        if (storeCard.pips[i]) storeCard.pips[i]->color = static_cast<int>(i) < L ? PIP_ON : PIP_OFF;
}

bool UpgradeButton::purchaseUpgrade() {
    const int L = level();
    if (!targetAbility || L > Abilities::MAX_UPGRADE_LEVEL - 1) return false;
    if (!FlowHooks::walletHasCoins || !FlowHooks::walletHasCoins(price)) {
        if (CharacterHooks::outOfCoinsNotification) CharacterHooks::outOfCoinsNotification(upgradeMessage(price));
        else engine::log::info(upgradeMessage(price));
        return false;
    }
    // Coins that could not be saved were not spent: the level stays.
    const int paid = price;
    // Charges the copy, because either event can run refresh and overwrite the price before the
    // trace records it.
    if (!FlowHooks::walletUseCoins || !FlowHooks::walletUseCoins(paid)) return false;
    AudioManager::playEffect(AudioID::upgrade);
    targetAbility->setAbilityLevel(L + 1);
    engine::trace::event("abilityUpgraded", {{"kind", toString(ability)}, {"level", L + 1}, {"price", paid}});
    return true;
}

}  // namespace slopes
