/*
 * Builds the mission cards, set label, reward row and multiplier badge in code, and drives them
 * from the slots of MissionList and the set count and change event of RewardMultiplier.
 * MissionListUI fills its cards when enabled and looks for a complete set shortly afterwards in
 * the menu, or right after a forced completion. Its renewal routine refills the slots, slides the
 * old cards out, writes the new texts and slides the cards back in. While the set is incomplete, a
 * single card can also renew its finished mission or skip an open one. Slides and fades only
 * record a target, and the update methods move towards it on unscaled time.
 */
#include "missions/mission_screens.h"

#include <algorithm>

#include "flow/all_states.h"
#include "flow/kavrin_game.h"
#include "flow/states.h"
#include "missions/mission_list.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"
#include "scoring/reward_multiplier.h"
#include "ui/button_effect.h"
#include "ui/palette.h"
#include "util/composite_format.h"
#include "util/number_format.h"
#include "util/timer.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
using ::ui::Color;
using ::ui::Vec2;
using namespace palette;

// The null test matters: without it, a group not yet created would match a null top-tier state.
bool inMenu() { return AllStates::menuStateGroup && KavrinGame::currentTopTierState() == AllStates::menuStateGroup; }
bool inGame() { return AllStates::gameStateGroup && KavrinGame::currentTopTierState() == AllStates::gameStateGroup; }

engine::Vec2 lerp(engine::Vec2 a, engine::Vec2 b, float t) { return a + (b - a) * t; }
// Fast start, slow end: halfway through the time (t = 0.5) the card has covered 0.75 of its way.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

// --- Card ------------------------------------------------------------------------------------

void MissionCard::awake() { widget_ = ::ui::widgetOf(gameObject()); }

// Records the resting place once, before any slide moves the widget; measured again in mid-slide,
// the card would settle off its row. The flag is set only when a widget was found, so an early
// call without one leaves the work to a later call.
void MissionCard::preparePositions() {
    if (!widget_) widget_ = ::ui::widgetOf(gameObject());
    if (prepared_ || !widget_) return;
    prepared_ = true;
    idlePosition = widget_->position();
    // A card from buildCard is 960 wide, so w is 480. Entry lies at smaller x and exit at larger
    // x, so cards cross the screen in one direction.
    const float w = targetWidth / 2;
    exitPosition = idlePosition + engine::Vec2(w + SCREEN_WIDTH + TWEAK_TO_GET_OFF_SCREEN, 0);
    entryPosition = idlePosition - engine::Vec2(w + SCREEN_WIDTH, 0);
}

// Skipping is offered only in the menu and only for an open mission, so the same card shown during
// a run has no button.
void MissionCard::updateSkipButton() {
    Mission* m = MissionList::slot(myMission);
    if (skipButtonRoot) skipButtonRoot->setActive(m && !m->isCompleted() && inMenu());
}

// An empty slot gives a card with no text, check mark or skip button. The skip price does not
// depend on the mission, so all cards show the same one.
void MissionCard::setContent(int slot) {
    myMission = slot;
    Mission* m = MissionList::slot(slot);
    if (infoLabel) infoLabel->setText(m ? m->description() : std::string());
    if (checkmarkSprite) checkmarkSprite->gameObject().setActive(m && m->isCompleted());
    updateSkipButton();
    if (skipCostLabel) skipCostLabel->setText(std::to_string(MissionList::skipCost()));
}

void MissionCard::onEnable() {
    updateSkipButton();
    preparePositions();
}

// A card hidden in mid-slide jumps back to its resting place, so it does not reappear half off the
// screen.
void MissionCard::onDisable() {
    updateSkipButton();
    setToIdle();
}

void MissionCard::setToIdle() {
    preparePositions();
    tweenRunning_ = false;
    renewing_ = false;
    if (widget_) widget_->setPosition(idlePosition);
}

// The widget is placed at the start point at once rather than on the next update, so no frame
// shows it at its old place. A slide still running is simply replaced.
void MissionCard::startTween(engine::Vec2 from, engine::Vec2 to) {
    preparePositions();
    from_ = from;
    to_ = to;
    tweenTime_ = 0;
    tweenRunning_ = true;
    if (widget_) widget_->setPosition(from);
}

void MissionCard::playEnter() { startTween(entryPosition, idlePosition); }
void MissionCard::playExit() { startTween(idlePosition, exitPosition); }

void MissionCard::update() {
    if (!tweenRunning_ || !widget_) return;
    // Menus run on real time, also while the game's clock is scaled.
    tweenTime_ += engine::time().unscaledDeltaTime;
    // Capping t at 1 makes the card end exactly on its target after a long frame. A duration of 0
    // also takes this branch, which avoids dividing by zero.
    const float t = tweenTime_ >= tweenDuration ? 1.0f : tweenTime_ / tweenDuration;
    widget_->setPosition(lerp(from_, to_, easeOut(t)));
    if (t >= 1) tweenRunning_ = false;
}

// With one or two of the three missions complete, a finished card may renew itself; with all three
// complete the call does nothing and the list's renewal takes over.
void MissionCard::UI_PlayExitAnimation() {
    Mission* m = MissionList::slot(myMission);
    // A card of a complete set is renewed with its set, never alone: alone it would
    // clear the set's reward flag and let the same set pay twice.
    if (!m || !m->isCompleted() || renewing_ || MissionList::countCompletedMissions() >= MissionList::MISSION_SET_SIZE)
        return;
    startRoutine(renewal());
}

engine::Routine MissionCard::renewal() {
    renewing_ = true;
    playExit();
    // The mission is replaced while the card is away, which holds as long as tweenDuration is no
    // more than this one second.
    co_await engine::WaitUnscaledSeconds{1.0f};
    // The slot is looked up again after the wait instead of keeping a pointer across it, since the
    // slot may have changed or emptied meanwhile.
    if (Mission* m = MissionList::slot(myMission)) MissionList::refillMission(*m, -1);
    setContent(myMission);
    playEnter();
    renewing_ = false;
}

void MissionCard::UI_skipMission() {
    Mission* m = MissionList::slot(myMission);
    if (!m || m->isCompleted() || !inMenu() || tweenRunning_) return;
    // An accepted tap starts a 0.3 second timer, and taps during it are dropped, so a double tap
    // cannot also skip the mission that has just moved into the slot.
    Timer* cooldown = Timer::shared("ButtonCooldownTimer", true);
    if (cooldown && cooldown->isRunning()) return;
    if (cooldown) cooldown->setTimer(0.3f, nullptr);
    // The result is ignored because true covers both a skip and the out-of-coins notice; the card
    // is refreshed either way.
    MissionList::skipMission(*m);
    refresh();
}

// --- List ------------------------------------------------------------------------------------

void MissionListUI::onEnable() {
    // Removing before adding keeps a single subscription even if the list is enabled twice without
    // being disabled.
    Mission::forcedCompleteEvent.remove(this, &MissionListUI::onForcedComplete);
    Mission::forcedCompleteEvent.add(this, &MissionListUI::onForcedComplete);
    // For whole numbers this means at least FIXED_MISSION_SET_COUNT sets are done. The cards are
    // then hidden at once, without the slide out.
    if (RewardMultiplier::missionSetsCompleted() > RewardMultiplier::FIXED_MISSION_SET_COUNT - 1) {
        for (MissionCard* c : cards)
            if (c) c->gameObject().setActive(false);
        return;
    }
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) cards[i]->setContent(static_cast<int>(i));
    if (inMenu()) startRoutine(delayedCheck());
}

void MissionListUI::onDisable() {
    // A stopped renewal never reaches the line that clears renewing_, so the flag is cleared here;
    // left set, it would make check() return early from then on.
    stopAllRoutines();
    renewing_ = false;
    Mission::forcedCompleteEvent.remove(this, &MissionListUI::onForcedComplete);
    for (MissionCard* c : cards)
        if (c) c->setToIdle();
}

// Cards are refreshed before the check, so the new check mark is visible before the set starts to
// slide away.
void MissionListUI::onForcedComplete() {
    for (MissionCard* c : cards)
        if (c) c->refresh();
    check();
}

engine::Routine MissionListUI::delayedCheck() {
    co_await engine::WaitUnscaledSeconds{0.2f};
    check();
}

// Starts a renewal for a full set, or to clear the cards away once the fixed sets are done.
// Nothing happens during a run, and renewing_ prevents a second renewal from overlapping the
// first.
void MissionListUI::check() {
    if (inGame() || renewing_) return;
    const bool allDone = RewardMultiplier::missionSetsCompleted() > RewardMultiplier::FIXED_MISSION_SET_COUNT - 1;
    if (!allDone && MissionList::countCompletedMissions() < MissionList::MISSION_SET_SIZE) return;
    startRoutine(renewal(allDone));
}

// With three cards, the slides out start at 0.5, 0.75 and 1.0 seconds, the texts change at 1.25,
// and the slides in start at 1.25, 1.5 and 1.75. renewing_ stays set throughout and is cleared on
// both ways out.
engine::Routine MissionListUI::renewal(bool allDone) {
    renewing_ = true;
    co_await engine::WaitUnscaledSeconds{0.5f};
    // The slots are refilled before the slides, but the cards keep their old texts until
    // setContent below, so the finished missions are what the player sees leaving.
    if (!allDone) MissionList::refillCheck();
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]) cards[i]->playExit();
        co_await engine::WaitUnscaledSeconds{0.25f};
    }
    if (allDone) {
        for (MissionCard* c : cards)
            if (c) c->gameObject().setActive(false);
        renewing_ = false;
        co_return;
    }
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) cards[i]->setContent(static_cast<int>(i));
    for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i]) cards[i]->playEnter();
        // No wait after the last card, so renewing_ is cleared as soon as its slide has started.
        if (i + 1 < cards.size()) co_await engine::WaitUnscaledSeconds{0.25f};
    }
    renewing_ = false;
}

// --- Labels and reward -----------------------------------------------------------------------

void MissionSetLabel::onEnable() {
    RewardMultiplier::multiplierChangedEvent.remove(this, &MissionSetLabel::onChanged);
    RewardMultiplier::multiplierChangedEvent.add(this, &MissionSetLabel::onChanged);
    updateText();
}
void MissionSetLabel::onDisable() { RewardMultiplier::multiplierChangedEvent.remove(this, &MissionSetLabel::onChanged); }
void MissionSetLabel::updateText() {
    // The offset shifts the number shown, not the count: with an offset of 1, four completed sets
    // read as 5.
    if (label) label->setText(formatArgs(format, {RewardMultiplier::missionSetsCompleted() + displayValueOffset}));
}

// Subscribes for the object's whole life, unlike MissionSetLabel, so the row also follows changes
// while disabled. The removal in onDestroy must stay, or the event would keep calling a destroyed
// component.
void RewardContainer::awake() {
    RewardMultiplier::multiplierChangedEvent.remove(this, &RewardContainer::onChanged);
    RewardMultiplier::multiplierChangedEvent.add(this, &RewardContainer::onChanged);
}
void RewardContainer::onEnable() { refresh(); }
void RewardContainer::onDestroy() { RewardMultiplier::multiplierChangedEvent.remove(this, &RewardContainer::onChanged); }
void RewardContainer::refresh() {
    const int sets = RewardMultiplier::missionSetsCompleted();
    // The two conditions are exact opposites for whole numbers, so one row is shown and the other
    // hidden.
    if (multiplierRewardRoot) multiplierRewardRoot->setActive(sets < RewardMultiplier::FIXED_MISSION_SET_COUNT);
    if (allCompleteRoot) allCompleteRoot->setActive(sets > RewardMultiplier::FIXED_MISSION_SET_COUNT - 1);
}

// Starts clear, with the reward hidden and touches passing through, whatever state an earlier
// showing left behind.
void RewardUI::onEnable() {
    alpha_ = target_ = 0;
    if (rewardVisualization) rewardVisualization->setActive(false);
    if (screenCollider) screenCollider->blocksTouches = false;
    if (background) background->alpha = 0;
}
// Touches are blocked from the first moment, not when the fade ends. The fade restarts from 0 even
// if an earlier one was still running.
void RewardUI::fadeIn() {
    if (screenCollider) screenCollider->blocksTouches = true;
    alpha_ = 0;
    target_ = 1;
}
// Touches pass again at once, while the background is still fading. The fade continues from the
// current alpha, so from 0.4 it takes 0.4 of tweenDuration.
void RewardUI::fadeOut() {
    if (screenCollider) screenCollider->blocksTouches = false;
    target_ = 0;
}
void RewardUI::showReward() {
    if (rewardVisualization) rewardVisualization->setActive(true);
}
// Taps count only while the reward itself is visible, so one made during the fade in, before
// showReward, does not close the screen.
void RewardUI::UI_dismiss() {
    if (!rewardVisualization || !rewardVisualization->activeSelf()) return;
    rewardVisualization->setActive(false);
    fadeOut();
}
void RewardUI::update() {
    if (alpha_ == target_ || !background) return;
    // A linear step: with a duration of 0.5 seconds, a 0.1 second frame moves alpha by 0.2. A
    // duration of 0 or less finishes in one update.
    const float step = tweenDuration > 0 ? engine::time().unscaledDeltaTime / tweenDuration : 1.0f;
    // The clamp makes alpha_ land exactly on target_, which the equality test above relies on to
    // stop.
    alpha_ = target_ > alpha_ ? std::min(target_, alpha_ + step) : std::max(target_, alpha_ - step);
    background->alpha = alpha_;
}

// --- Building --------------------------------------------------------------------------------

namespace {

::ui::Label* label(engine::GameObject& parent, const char* name, std::string_view text, Vec2 pos, Vec2 size, float font,
                   Color color, ::ui::HAlign align = ::ui::HAlign::Center, bool bold = false) {
    ::ui::Label* l = ::ui::makeLabel(parent, name, text, pos, size, font, color);
    l->align = align;
    l->bold = bold;
    l->overflow = ::ui::Overflow::Shrink;
    return l;
}

// `prefix` keeps the names of a second list (the pause screen's) apart from the missions
// screen's, which scripts press by name; `height` 220 is the missions screen's card.
MissionCard* buildCard(engine::GameObject& parent, int slot, float y, const std::string& prefix = {},
                       float height = 220) {
    // Names count from 1 while slots count from 0, so slot 0 becomes MissionCard1 and SkipButton1.
    const std::string n = std::to_string(slot + 1);
    // Scales the artwork with the card: a height of 150 gives about 0.68, so the 90 unit badge
    // shrinks to about 61. The text would come to 30 and is held at 36.
    const float k = height / 220;
    ::ui::Sprite* panel = ::ui::makePanel(parent, prefix + "MissionCard" + n, {0, y}, {960, height}, kCard);
    engine::GameObject& o = panel->gameObject();
    auto* card = o.addComponent<MissionCard>();
    card->targetWidth = 960;
    ::ui::makeSprite(o, "Badge", "UI-Icon-Star", {-410, 0}, {90 * k, 90 * k}, kGold);
    // Smaller cards keep their text large enough to read at a glance.
    card->infoLabel = label(o, "Info", "", {-60, 0}, {600, 180 * k}, std::max(36.0f, 44 * k), kInk, ::ui::HAlign::Left);
    // The check mark and the skip button share the right end of the card. They do not collide,
    // because one needs a completed mission and the other an open one.
    card->checkmarkSprite = ::ui::makeSprite(o, "Check", "UI-Icon-Check", {370, 0}, {130 * k, 130 * k}, kGo);
    ::ui::Button* skip = ::ui::makeButton(o, prefix + "SkipButton" + n, "", {350, 0}, {190, 150 * k}, kWarm);
    addButtonEffect(*skip);
    label(skip->gameObject(), "SkipTitle", "SKIP", {0, 35}, {170, 50}, type::kSmall, kWhite, ::ui::HAlign::Center, true);
    ::ui::makeSprite(skip->gameObject(), "Coin", "UI-Icon-Coin", {-50, -30}, {46, 46}, kWhite);
    card->skipCostLabel = label(skip->gameObject(), "SkipCost", "", {20, -30}, {110, 50}, type::kSmall, kWhite);
    card->skipButtonRoot = &skip->gameObject();
    skip->onClick.add([card] { card->UI_skipMission(); });
    // Only the slot number is stored here; the texts arrive when MissionListUI calls setContent.
    card->myMission = slot;
    return card;
}

}  // namespace

void buildMissionsScreen(engine::GameObject& screen) {
    ::ui::Widget* content = ::ui::makeWidget(screen, "MissionList", {0, 0}, {1080, 1920});
    engine::GameObject& c = content->gameObject();
    auto* setLabel = c.addComponent<MissionSetLabel>();
    setLabel->label = label(c, "MissionSetLabel", "", {0, 560}, {900, 90}, type::kSubhead, kInk, ::ui::HAlign::Center, true);
    auto* list = c.addComponent<MissionListUI>();
    // Rows are 240 apart for cards 220 high, leaving a gap of 20.
    const float ys[3] = {330, 90, -150};
    for (int i = 0; i < 3; ++i) list->cards[static_cast<size_t>(i)] = buildCard(c, i, ys[i]);

    // What finishing this set earns, or that every set is done.
    engine::GameObject& reward = ::ui::makeWidget(c, "RewardContainer", {0, -370}, {900, 130})->gameObject();
    auto* rc = reward.addComponent<RewardContainer>();
    engine::GameObject& next = ::ui::makeWidget(reward, "MultiplierReward", {0, 0}, {900, 130})->gameObject();
    ::ui::Label* nextText = label(next, "NextMultiplier", "", {0, 0}, {900, 110}, type::kBody, kInk);
    engine::GameObject& done = ::ui::makeWidget(reward, "AllComplete", {0, 0}, {900, 130})->gameObject();
    label(done, "AllCompleteText", "ALL MISSIONS COMPLETE", {0, 0}, {900, 110}, type::kBody, kGo, ::ui::HAlign::Center, true);
    rc->multiplierRewardRoot = &next;
    rc->allCompleteRoot = &done;
    auto refreshNext = [nextText] {
        nextText->setText("Complete the set: " +
                          formatComposite("{0:#}X", static_cast<double>(RewardMultiplier::multiplier() + 1)) +
                          " multiplier");
    };
    refreshNext();
    // Only the address of this static is used, as a fixed owner key. Building the screen again
    // removes the earlier handler by that key, so one subscription remains.
    static const char token = 0;
    RewardMultiplier::multiplierChangedEvent.removeOwner(&token);
    RewardMultiplier::multiplierChangedEvent.add(&token, [](int) {
        // The label is looked up by name on each change instead of captured, because this handler
        // can outlive the screen that was built with it. At multiplier 3 the text promises 4X.
        if (engine::GameObject* o = ::ui::findByName("NextMultiplier"))
            if (auto* l = o->getComponent<::ui::Label>())
                l->setText("Complete the set: " +
                           formatComposite("{0:#}X", static_cast<double>(RewardMultiplier::multiplier() + 1)) +
                           " multiplier");
    });
    rc->refresh();
}

// A compact list without the reward row: cards 150 high, 160 apart. The prefix must differ from
// other lists on screen, or lookups by name could find the wrong card.
void buildMissionListPanel(engine::GameObject& screen, engine::Vec2 position, const std::string& prefix) {
    ::ui::Widget* content = ::ui::makeWidget(screen, prefix + "MissionList", position, {1000, 620});
    engine::GameObject& c = content->gameObject();
    auto* setLabel = c.addComponent<MissionSetLabel>();
    setLabel->label = label(c, (prefix + "MissionSetLabel").c_str(), "", {0, 250}, {900, 80}, type::kBody, kWhite,
                            ::ui::HAlign::Center, true);
    auto* list = c.addComponent<MissionListUI>();
    const float ys[3] = {100, -60, -220};
    for (int i = 0; i < 3; ++i) list->cards[static_cast<size_t>(i)] = buildCard(c, i, ys[i], prefix, 150);
}

namespace {
// Shows the current multiplier, such as 3X, and listens for changes only while enabled; refreshing
// in onEnable catches up on those missed while hidden.
class MultiplierBadge : public engine::Component {
public:
    ::ui::Label* text = nullptr;
    void onEnable() override {
        RewardMultiplier::multiplierChangedEvent.remove(this, &MultiplierBadge::onChanged);
        RewardMultiplier::multiplierChangedEvent.add(this, &MultiplierBadge::onChanged);
        refresh();
    }
    void onDisable() override { RewardMultiplier::multiplierChangedEvent.remove(this, &MultiplierBadge::onChanged); }
    void refresh() {
        if (text) text->setText(formatComposite("{0:#}X", static_cast<double>(RewardMultiplier::multiplier())));
    }

private:
    void onChanged(int) { refresh(); }
};
}  // namespace

void buildRewardMultiplierBadge(engine::GameObject& menu) {
    ::ui::Sprite* panel = ::ui::makePanel(menu, "RewardMultiplierBadge", {360, 470}, {240, 130}, kGold);
    engine::GameObject& o = panel->gameObject();
    ::ui::makeSprite(o, "Star", "UI-Icon-Star", {-70, 0}, {80, 80}, kWhite);
    auto* badge = o.addComponent<MultiplierBadge>();
    badge->text = label(o, "RewardMultiplierText", "", {35, 0}, {130, 100}, type::kSubhead, kInk, ::ui::HAlign::Center, true);
    // The label is assigned only after the component was added, so a refresh during addComponent
    // would have found no label; this call fills in the text.
    badge->refresh();
}

}  // namespace slopes
