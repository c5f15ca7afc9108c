/*
 * Builds the daily challenge screen and keeps its texts in step with the daily module.
 * buildDailyChallengeScreen creates the widgets, hands their pointers to a DailyChallengeUi and
 * finishes with setUp, which fills the cards and subscribes to new words. While the screen is
 * enabled, a routine refreshes the countdown every second, and that query can itself make the
 * module start a new word, which comes back through onNewWord. The screen keeps no progress of its
 * own: word, letters and streak are read from the module each time.
 */
#include "daily/daily_challenge_ui.h"

#include "daily/daily_challenge_module.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
using ::ui::Color;
using ::ui::Vec2;
using namespace palette;

::ui::Label* label(engine::GameObject& parent, const char* name, std::string_view text, Vec2 pos, Vec2 size, float font,
                   Color color, bool bold = false) {
    ::ui::Label* l = ::ui::makeLabel(parent, name, text, pos, size, font, color);
    l->bold = bold;
    // A word of 8 letters becomes 15 characters once spaced, so long text shrinks to fit its box.
    l->overflow = ::ui::Overflow::Shrink;
    return l;
}

// Letters with room between them, so a word reads as tiles.
std::string spaced(const std::string& word) {
    // "SNOW" becomes "S N O W"; an empty word stays empty.
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (i) out += ' ';
        out += word[i];
    }
    return out;
}
}  // namespace

void DailyChallengeRewardCard::setReward(int coins) {
    if (rewardLabel) rewardLabel->setText(std::to_string(coins));
}
void DailyChallengeRewardCard::setTitle(const std::string& title) {
    if (dayTitleLabel) dayTitleLabel->setText(title);
}
void DailyChallengeRewardCard::setCompleted(bool complete) {
    if (completedCheckBox) completedCheckBox->gameObject().setActive(complete);
}

void DailyChallengeUi::setUp() {
    for (size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        cards[i]->setTitle("Day " + std::to_string(i + 1));
        // The index serves both arrays, so prices needs at least as many entries as there are
        // cards.
        cards[i]->setReward(DailyChallengeModule::prices[i]);
    }
    DailyChallengeModule::newWordAvailableEvent.remove(this, &DailyChallengeUi::onNewWord);
    DailyChallengeModule::newWordAvailableEvent.add(this, &DailyChallengeUi::onNewWord);
}

// The subscription lasts until destruction, not just until disabling, so a hidden screen still
// takes in a new word.
void DailyChallengeUi::onDestroy() { DailyChallengeModule::newWordAvailableEvent.remove(this, &DailyChallengeUi::onNewWord); }

void DailyChallengeUi::updateTicks() {
    const int streak = DailyChallengeModule::Instance ? DailyChallengeModule::Instance->getDaysInRow() : 0;
    // A streak of 2 ticks Day 1 and Day 2; from 5 on, all the cards are ticked.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) cards[i]->setCompleted(static_cast<int>(i) < streak);
}

void DailyChallengeUi::onEnable() {
    // Clears any earlier countdown, so that enabling again does not leave two running.
    stopAllRoutines();
    startRoutine(countdown());
    updateTicks();
    DailyChallengeModule* m = DailyChallengeModule::Instance;
    // Read afresh on each opening, because this class does not listen for single letters, only for
    // new words.
    if (allLetters) allLetters->setText(m ? spaced(m->currentWord()) : std::string());
    if (collectedLetters) collectedLetters->setText(m ? spaced(m->getCompletedLetters()) : std::string());
}

void DailyChallengeUi::onDisable() { stopAllRoutines(); }

void DailyChallengeUi::onNewWord(const std::string& word) {
    if (allLetters) allLetters->setText(spaced(word));
    DailyChallengeModule* m = DailyChallengeModule::Instance;
    if (collectedLetters) collectedLetters->setText(m ? spaced(m->getCompletedLetters()) : std::string());
    updateTicks();
}

void DailyChallengeUi::refreshCountdown() {
    if (!timeLeftLabel) return;
    // The time query runs the new-day check first, so ask for the time before the state.
    const std::string left = DailyChallengeModule::getTimeLeftString();
    // A finished word is no longer active, so the same time until midnight is then shown as the
    // wait for the next word.
    timeLeftLabel->setText(std::string(DailyChallengeModule::hasActive() ? "Time left: " : "Next in: ") + left);
}

// Never ends by itself; onDisable stops it. The label is refreshed before the first wait, so it is
// not blank for a second, and unscaled time keeps it ticking when game time is slowed or paused.
engine::Routine DailyChallengeUi::countdown() {
    for (;;) {
        refreshCountdown();
        co_await engine::WaitUnscaledSeconds{1.0f};
    }
}

void buildDailyChallengeScreen(engine::GameObject& screen) {
    engine::GameObject& c = ::ui::makeWidget(screen, "DailyChallenge", {0, 0}, {1080, 1920})->gameObject();
    // The component exists before its labels do, so its methods test each pointer before use.
    auto* ui = c.addComponent<DailyChallengeUi>();
    label(c, "WordCaption", "TODAY'S WORD", {0, 560}, {900, 70}, type::kBody, kInk, true);
    ui->allLetters = label(c, "AllLetters", "", {0, 450}, {960, 130}, type::kHero, kInk, true);
    ::ui::Sprite* strip = ::ui::makePanel(c, "CollectedStrip", {0, 300}, {900, 120}, kCard);
    ui->collectedLetters = label(strip->gameObject(), "CollectedLetters", "", {0, 0}, {860, 100}, type::kHeadline, kGo, true);
    label(c, "StreakCaption", "SPELL IT EVERY DAY FOR MORE COINS", {0, 160}, {960, 60}, type::kSmall, kInk);
    for (size_t i = 0; i < ui->cards.size(); ++i) {
        // Centres run from -400 to 400 in steps of 200; with cards 185 wide that leaves gaps of 15
        // and keeps the row inside the 1080 width.
        const float x = -400.0f + 200.0f * static_cast<float>(i);
        ::ui::Sprite* panel = ::ui::makePanel(c, "DayCard" + std::to_string(i + 1), {x, -20}, {185, 260}, kCard);
        engine::GameObject& o = panel->gameObject();
        auto* card = o.addComponent<DailyChallengeRewardCard>();
        card->dayTitleLabel = label(o, "DayTitle", "", {0, 90}, {170, 56}, type::kSmall, kInk, true);
        ::ui::makeSprite(o, "Coin", "UI-Icon-Coin", {0, 10}, {70, 70}, kGold);
        card->rewardLabel = label(o, "Reward", "", {0, -60}, {170, 56}, type::kSmall, kInk);
        // Stamped on the coin's corner, clear of the day's number.
        card->completedCheckBox = ::ui::makeSprite(o, "Tick", "UI-Icon-Check", {45, -10}, {72, 72}, kGo);
        // Hidden until updateTicks has looked at the streak.
        card->completedCheckBox->gameObject().setActive(false);
        ui->cards[i] = card;
    }
    ::ui::Sprite* clock = ::ui::makePanel(c, "CountdownPanel", {0, -280}, {760, 130}, kCard);
    ui->timeLeftLabel = label(clock->gameObject(), "TimeLeftLabel", "", {0, 0}, {720, 100}, type::kSubhead, kInk, true);
    // Has to come last, since setUp skips cards that are not yet in the array and they would stay
    // without title and reward.
    ui->setUp();
}

}  // namespace slopes
