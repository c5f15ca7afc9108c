/*
 * Sells a random character and shows the result as a spinning reel. A click checks the reel, the
 * roster and the wallet in that order, takes the coins, unlocks the character, and only then
 * starts the spin, so the outcome is settled before the first head moves. The drawn head is loaded
 * hidden, and the reel's completion event reveals it with its labels. Price colour and button
 * state are recomputed in one place, which both the coin event and the spin's start and end go
 * through.
 */
#include "characters/slot_machine.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "characters/character.h"
#include "characters/character_hooks.h"
#include "characters/character_managment.h"
#include "flow/flow_hooks.h"
#include "flow/states.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/services/analytics.h"
#include "platform/ui/tween.h"

namespace slopes {

using ::ui::Vec2;
using engine::Vec3;

int SlotMachine::notOwnedCount() {
    int n = 0;
    for (Character* c : CharacterData::characters)
        if (!c->unlocked) ++n;
    return n;
}

Character* SlotMachine::getRandom() {
    const int n = notOwnedCount();
    if (n == 0) return nullptr;
    // The pick counts locked characters only: with pick 2, the loop passes the first two locked
    // ones and returns the third, however many owned ones lie between.
    int pick = engine::Random::shared().range(0, n);
    for (Character* c : CharacterData::characters)
        if (!c->unlocked && pick-- == 0) return c;
    return nullptr;
}

// ---- the reel ----

void SlotMachineUiAnimator::showHead(size_t cell) {
    ::ui::ModelView* v = reel[cell];
    v->clearContent();
    const auto names = CharacterManagment::allNames();
    // Strides through the roster so neighbours on the reel differ.
    nextName_ = (nextName_ + 7) % static_cast<int>(names.size());
    // Without a loader the cell stays empty, although the roster index has already moved on.
    if (!loader) return;
    if (engine::GameObject* head = loader->loadPieceAndReturn(names[static_cast<size_t>(nextName_)])) {
        v->adopt(*head);
        v->frameContent(0.06f, 8);
    }
}

// Stops a spin without raising the completion event, and shows the reel again after the last spin
// hid it.
void SlotMachineUiAnimator::resetToStart() {
    running_ = false;
    elapsed_ = 0;
    travelled_ = 0;
    gameObject().setActive(true);
    for (size_t i = 0; i < reel.size(); ++i) {
        // Centres the column on zero: five cells of 200 sit at 400, 200, 0, -200 and -400.
        reel[i]->setPosition(Vec2(0, cellHeight * (static_cast<float>(reel.size()) * 0.5f - 0.5f - static_cast<float>(i))));
        // Only empty cells are filled, so a later reset keeps the heads already loaded.
        if (reel[i]->content().transform().childCount() == 0) showHead(i);
    }
}

void SlotMachineUiAnimator::animate() {
    if (running_) return;
    resetToStart();
    // Set after the reset, which clears it.
    running_ = true;
}

void SlotMachineUiAnimator::update() {
    if (!running_ || reel.empty()) return;
    const float dt = engine::time().unscaledDeltaTime;
    // The clamp makes the last frame land on t = 1, so the total travel is 14 cells whatever the
    // frame rate.
    elapsed_ = std::min(elapsed_ + dt, DURATION);
    // Fast at first, easing to a stop: the distance is an ease-out of time.
    const float t = elapsed_ / DURATION;
    // Halfway through the time, 1 - 0.125 = 0.875 of the way is done: 12.25 of the 14 cells.
    const float distance = cellHeight * 14 * (1 - (1 - t) * (1 - t) * (1 - t));
    float step = distance - travelled_;
    travelled_ = distance;
    const float span = cellHeight * static_cast<float>(reel.size());
    // With five cells of 200 the edge is -500, half a cell below the lowest resting place.
    const float bottom = -span * 0.5f;
    for (size_t i = 0; i < reel.size(); ++i) {
        Vec2 p = reel[i]->position();
        p.y -= step;
        // A head leaving the bottom comes back on top as the next one.
        while (p.y < bottom) {
            // Adding the whole span keeps the overshoot, so spacing holds: -510 becomes 490. The
            // loop covers a long frame that moves a head more than one span.
            p.y += span;
            showHead(i);
        }
        reel[i]->setPosition(p);
    }
    if (elapsed_ >= DURATION) animationCompleted();
}

void SlotMachineUiAnimator::animationCompleted() {
    // Cleared before the event, because the listener refreshes the button and must see the reel as
    // stopped.
    running_ = false;
    animationComplete.invoke();
    gameObject().setActive(false);
}

// ---- the screen ----

void SlotMachineUI::onEnable() {
    price = DevOptionsState::freeCharacters ? 0 : CHARACTER_PRICE;
    if (priceLabel) priceLabel->setText(std::to_string(price));
    if (animator) {
        // Removing first keeps a single subscription when the screen is enabled repeatedly;
        // onDisable leaves this one in place.
        animator->animationComplete.remove(this, &SlotMachineUI::onAnimationComplete);
        animator->animationComplete.add(this, &SlotMachineUI::onAnimationComplete);
        animator->resetToStart();
    }
    clearHead();
    if (objectroot3D) objectroot3D->gameObject().setActive(false);
    if (nameLabel) nameLabel->gameObject().setActive(false);
    if (newLabel) newLabel->gameObject().setActive(false);
    if (priceRoot) priceRoot->setActive(true);
    CharacterHooks::coinsChanged.remove(this, &SlotMachineUI::refreshPrice);
    CharacterHooks::coinsChanged.add(this, &SlotMachineUI::refreshPrice);
    refreshPrice();
}

void SlotMachineUI::onDisable() {
    clearHead();
    // Leaving mid-spin costs only the reveal: the coins were taken and the character unlocked at
    // the click.
    if (animator && animator->running()) animator->resetToStart();
    if (objectroot3D) objectroot3D->gameObject().setActive(false);
    if (nameLabel) nameLabel->gameObject().setActive(false);
    if (newLabel) newLabel->gameObject().setActive(false);
    CharacterHooks::coinsChanged.remove(this, &SlotMachineUI::refreshPrice);
}

// Both events hold a pointer to this object, so it must leave them before it goes.
void SlotMachineUI::onDestroy() {
    CharacterHooks::coinsChanged.remove(this, &SlotMachineUI::refreshPrice);
    if (animator) animator->animationComplete.remove(this, &SlotMachineUI::onAnimationComplete);
}

void SlotMachineUI::refreshPrice() {
    const bool allOwned = SlotMachine::notOwnedCount() == 0;
    // An unset wallet hook counts as being unable to pay.
    const bool canPay = FlowHooks::walletHasCoins && FlowHooks::walletHasCoins(price);
    if (priceLabel) priceLabel->color = canPay ? hasMoney : notEnoughMoney;
    const bool spinning = animator && animator->running();
    // Lack of coins changes only the price colour. The button stays active so that a click can
    // raise the out-of-coins message.
    if (buttonCollider) buttonCollider->setInteractable(!allOwned && !spinning);
    if (statusLabel) {
        statusLabel->setText(allOwned ? "You own every character!" : "");
        statusLabel->gameObject().setActive(allOwned);
    }
}

void SlotMachineUI::clearHead() {
    if (objectroot3D) objectroot3D->clearContent();
    // Dropped together with the view's content, so the pointer does not outlive the head it named.
    currentHeadVisual = nullptr;
}

void SlotMachineUI::load3DHead(const std::string& name) {
    clearHead();
    if (loader && objectroot3D) {
        currentHeadVisual = loader->loadPieceAndReturn(name);
        if (currentHeadVisual) {
            objectroot3D->adopt(*currentHeadVisual);
            objectroot3D->frameContent(0.05f, 8);
        }
    }
    if (nameLabel) nameLabel->setText(name);
}

void SlotMachineUI::animate() {
    if (animator) animator->animate();
}

bool SlotMachineUI::UI_click() {
    // One play at a time: the reel must stop first.
    if (animator && animator->running()) return false;
    if (SlotMachine::notOwnedCount() == 0) {
        refreshPrice();
        AudioManager::playEffect(AudioID::ButtonLocked);
        return false;
    }
    if (!FlowHooks::walletHasCoins || !FlowHooks::walletHasCoins(price)) {
        if (CharacterHooks::outOfCoinsNotification) CharacterHooks::outOfCoinsNotification(priceMessage(price));
        return false;
    }
    // Coins that could not be saved were not spent: nothing is drawn.
    if (!FlowHooks::walletUseCoins || !FlowHooks::walletUseCoins(price)) return false;
    // Drawn only after payment; the ownership count above has already turned away a full roster.
    Character* c = SlotMachine::getRandom();
    if (!c) return false;  // counted above; nothing left to give
    // Kept until the reel stops, when it decides whether the "new" label shows.
    wasNew = c->unlock();
    drawn_ = c->characterName;
    services::Analytics::customEvent("slot:" + drawn_);
    engine::trace::event("slotMachine", {{"name", drawn_}, {"new", wasNew}, {"price", price}});
    AudioManager::playEffect(AudioID::buyNewCharacter);
    // Hides the previous result, so the new head can load out of sight during the spin.
    if (nameLabel) nameLabel->gameObject().setActive(false);
    if (newLabel) newLabel->gameObject().setActive(false);
    if (objectroot3D) objectroot3D->gameObject().setActive(false);
    load3DHead(drawn_);
    animate();
    // Must follow the start of the reel, or the button would stay active during the spin.
    refreshPrice();
    return true;
}

void SlotMachineUI::onAnimationComplete() {
    if (objectroot3D) {
        objectroot3D->gameObject().setActive(true);
        auto* tween = objectroot3D->gameObject().getComponent<::ui::TweenScale>();
        // The tween is made on the first reveal and reused; rewinding it below lets each later
        // head grow from nothing again.
        if (!tween) {
            tween = objectroot3D->gameObject().addComponent<::ui::TweenScale>();
            tween->durationSeconds = 0.2f;
            tween->from = Vec3(0);
            tween->to = Vec3(1);
        }
        tween->resetToBeginning();
        tween->playForward();
    }
    if (nameLabel) nameLabel->gameObject().setActive(true);
    if (newLabel) newLabel->gameObject().setActive(wasNew);
    refreshPrice();
}

}  // namespace slopes
