/*
 * Runs the in-run boost panel from level reset to its timed or early hide. Boostbuttons switches
 * the panel's root on and off around a short scale tween. Each BoostButtonUi follows its boost's
 * stockCountChanged, shows or hides its button, and raises a shared event when that changes.
 * BoostButonGrid answers the event by repositioning the buttons, unless a use from the panel has
 * frozen their places, which lasts until the grid is enabled or disabled again.
 */
#include "scoring/boost_panel.h"

#include <algorithm>

#include "course/level.h"
#include "flow/game_controller.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/widget.h"
#include "scoring/boosts.h"
#include "skier/controller.h"

namespace slopes {

// ---- Boostbuttons ----

void Boostbuttons::awake() {
    Level::levelReset.remove(this, &Boostbuttons::onLevelReset);
    Level::levelReset.add(this, &Boostbuttons::onLevelReset);
    Controller::playerDead.remove(this, &Boostbuttons::onPlayerDead);
    Controller::playerDead.add(this, &Boostbuttons::onPlayerDead);
    GameController::gameEndedEvent.remove(this, &Boostbuttons::onGameEnded);
    GameController::gameEndedEvent.add(this, &Boostbuttons::onGameEnded);
    // Stays hidden until the first level reset calls show().
    if (boostUiRoot) boostUiRoot->setActive(false);
}

void Boostbuttons::onDestroy() {
    Level::levelReset.remove(this, &Boostbuttons::onLevelReset);
    Controller::playerDead.remove(this, &Boostbuttons::onPlayerDead);
    GameController::gameEndedEvent.remove(this, &Boostbuttons::onGameEnded);
}

Boostbuttons::~Boostbuttons() { onDestroy(); }

void Boostbuttons::onLevelReset() { show(); }

void Boostbuttons::show() {
    active = true;
    if (boostUiRoot) boostUiRoot->setActive(true);
    scaleTo(0, 1);
    // The wait runs on game time while the scale tween in update() uses unscaled time, so slowed
    // game time stretches the five seconds but not the tween.
    hideAt_ = engine::time().time + SHOW_SECONDS;
    engine::trace::event("boostPanel", {{"shown", true}});
}

void Boostbuttons::hide() {
    hideAt_ = -1;
    // Without this a second hide would restart the shrink from full scale.
    if (!active) return;
    active = false;
    scaleTo(1, 0);
    engine::trace::event("boostPanel", {{"shown", false}});
}

void Boostbuttons::onPlayerDead() {
    if (!active) return;
    hideAt_ = -1;
    hide();
}

void Boostbuttons::scaleTo(float from, float to) {
    // Replaces a tween still running: a show() during the shrink sets the target back to 1, so
    // update() no longer switches the root off at the end.
    tweening_ = true;
    tweenFrom_ = from;
    tweenTo_ = to;
    tweenElapsed_ = 0;
    if (auto* w = boostUiRoot ? ui::widgetOf(*boostUiRoot) : nullptr) w->setScale(from);
}

void Boostbuttons::update() {
    if (hideAt_ >= 0 && engine::time().time >= hideAt_) hide();
    if (!tweening_ || !boostUiRoot) return;
    tweenElapsed_ += engine::time().unscaledDeltaTime;
    const float f = std::min(1.0f, tweenElapsed_ / SCALE_SECONDS);
    // Linear: 0.05 s into a hide f is 0.25, so the scale is 1 + (0 - 1) * 0.25 = 0.75. f is capped
    // at 1, so a long frame lands exactly on the target.
    if (auto* w = ui::widgetOf(*boostUiRoot)) w->setScale(tweenFrom_ + (tweenTo_ - tweenFrom_) * f);
    if (f < 1) return;
    tweening_ = false;
    // Only after the shrink has finished, or the panel would vanish without it.
    if (tweenTo_ == 0) boostUiRoot->setActive(false);
}

// ---- BoostButtonUi ----

Boost* BoostButtonUi::boost() const { return Boosts::get(boostId); }

void BoostButtonUi::setUp() {
    // Drops the earlier subscription first, so setUp() can be called again after boostId changes
    // and the button follows one boost only.
    if (subscribed_) subscribed_->stockCountChanged.remove(this, &BoostButtonUi::refresh);
    subscribed_ = boost();
    if (subscribed_) {
        subscribed_->stockCountChanged.remove(this, &BoostButtonUi::refresh);
        subscribed_->stockCountChanged.add(this, &BoostButtonUi::refresh);
    }
    refresh();
}

void BoostButtonUi::onDestroy() {
    if (Boosts::isLive(subscribed_)) subscribed_->stockCountChanged.remove(this, &BoostButtonUi::refresh);
    subscribed_ = nullptr;
}

BoostButtonUi::~BoostButtonUi() { onDestroy(); }

void BoostButtonUi::UI_activate() {
    Boost* b = boost();
    if (!b || !b->isActivable()) return;
    // Must come before activate(): spending the unit fires stockCountChanged, which runs
    // refresh(), may hide this button and asks the grid for a new layout while the call is still
    // going on.
    BoostButonGrid::holdPlaces();
    if (!b->activate()) return;
    refresh();
}

void BoostButtonUi::refresh() {
    Boost* b = boost();
    const bool activable = b && b->isActivable();
    const int stock = b ? b->inStockCount() : 0;
    // known_ forces the first pass through, so the button's real state is applied even when it
    // matches the initial shownActivable_.
    if (!known_ || activable != shownActivable_) {
        known_ = true;
        shownActivable_ = activable;
        if (button) button->gameObject().setActive(activable);
        BoostButtonStatusChangedEvent.invoke();
    }
    if (stock != shownStock_) {
        shownStock_ = stock;
        if (countLabel) countLabel->setText(std::to_string(stock));
    }
}

// ---- BoostButonGrid ----

void BoostButonGrid::onEnable() {
    BoostButtonUi::BoostButtonStatusChangedEvent.remove(this, &BoostButonGrid::relayout);
    BoostButtonUi::BoostButtonStatusChangedEvent.add(this, &BoostButonGrid::relayout);
    // The static holdPlaces() has no object of its own and reaches the grid through this pointer.
    current_ = this;
    placesHeld = false;
    if (grid) grid->setEnabled(true);
    relayout();
}

void BoostButonGrid::onDisable() {
    BoostButtonUi::BoostButtonStatusChangedEvent.remove(this, &BoostButonGrid::relayout);
    // Cleared only if it is still this grid, so a grid that goes late does not unregister the one
    // enabled after it.
    if (current_ == this) current_ = nullptr;
    placesHeld = false;
    if (grid) grid->setEnabled(true);
}

void BoostButonGrid::onDestroy() {
    BoostButtonUi::BoostButtonStatusChangedEvent.remove(this, &BoostButonGrid::relayout);
    if (current_ == this) current_ = nullptr;
}

BoostButonGrid::~BoostButonGrid() { onDestroy(); }

void BoostButonGrid::holdPlaces() {
    placesHeld = true;
    // The grid would close the gap by itself as soon as a button hides.
    if (current_ && current_->grid) current_->grid->setEnabled(false);
}

void BoostButonGrid::relayout() {
    // The disabled grid component does not stop this direct call, so the flag is checked as well.
    if (placesHeld) return;
    if (grid) grid->reposition();
}

}  // namespace slopes
