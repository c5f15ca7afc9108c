/*
 * Keeps the run's number labels in step with their sources in two ways. The score, the coins and
 * the coin multiplier are polled in update(), while the score multiplier, the reward multiplier
 * and the owned coins answer to static events. Event subscribers subscribe in awake() and
 * unsubscribe in onDestroy(), which their destructors call again. The multiplier labels also
 * compare with the value seen last to choose an effect.
 */
#include "scoring/ingame_readouts.h"

#include <cmath>
#include <string>
#include <vector>

#include "course/level.h"
#include "flow/game_controller.h"
#include "platform/engine/world.h"
#include "platform/ui/label.h"
#include "scoring/distance_travelled.h"
#include "scoring/multiplier_label_effect.h"
#include "scoring/player_save.h"
#include "scoring/reward_multiplier.h"
#include "scoring/scoring_hooks.h"
#include "util/number_format.h"

namespace slopes {

namespace {
// Writes the number only when it changed; short numbers stay in the string's own buffer.
void show(ui::Label* label, int64_t value, int64_t& shown) {
    // Without a label the value is not recorded as shown, so a label set later still gets its
    // first text.
    if (!label || value == shown) return;
    shown = value;
    label->setText(std::to_string(value));
}

// A multiplier takes a handful of values in a session: each is formatted once and kept,
// so a change on the slope only looks its text up.
const std::string& multiplierText(float m) {
    struct Made {
        float value;
        std::string text;
    };
    // The storage is reserved for this many up front, so adding an entry never moves the earlier
    // ones and references already handed out stay valid.
    constexpr size_t kKept = 32;
    static std::vector<Made> made = [] {
        std::vector<Made> v;
        v.reserve(kKept);
        return v;
    }();
    static size_t next = 0;
    // Exact comparison is enough, as the float serves only as a key; two nearly equal values just
    // take a slot each.
    for (const Made& e : made)
        if (e.value == m) return e.text;
    std::string text = "x" + formatNumber(static_cast<double>(m), "##.##");
    if (made.size() < kKept) return made.emplace_back(Made{m, std::move(text)}).text;
    // When full, slots are reused in turn: the 33rd distinct value replaces the first, the 34th
    // the second. A returned reference can thus change its text later, so use it at once, as the
    // callers here do.
    Made& slot = made[next++ % kKept];
    slot = Made{m, std::move(text)};
    return slot.text;
}
}  // namespace

// ---- ScoresLabel ----

void ScoresLabel::awake() {
    // Removing before adding leaves one subscription even if awake() runs again.
    Level::levelReset.remove(this, &ScoresLabel::onLevelReset);
    Level::levelReset.add(this, &ScoresLabel::onLevelReset);
    GameController::roundStartedEvent.remove(this, &ScoresLabel::onRoundStarted);
    GameController::roundStartedEvent.add(this, &ScoresLabel::onRoundStarted);
    GameController::roundEndedEvent.remove(this, &ScoresLabel::onRoundEnded);
    GameController::roundEndedEvent.add(this, &ScoresLabel::onRoundEnded);
}

void ScoresLabel::onDestroy() {
    Level::levelReset.remove(this, &ScoresLabel::onLevelReset);
    GameController::roundStartedEvent.remove(this, &ScoresLabel::onRoundStarted);
    GameController::roundEndedEvent.remove(this, &ScoresLabel::onRoundEnded);
}

ScoresLabel::~ScoresLabel() { onDestroy(); }

void ScoresLabel::onLevelReset() {
    running_ = false;
    // -1 is never a real score, so it forces the "0" to be written whatever was shown before.
    shown_ = -1;
    show(label, 0, shown_);
}

void ScoresLabel::onRoundEnded() {
    // The last timed refresh may lie up to an interval back, so the closing score is written
    // before the updates stop.
    refresh();
    running_ = false;
}

void ScoresLabel::update() {
    if (!running_) return;
    sinceRefresh_ += engine::time().deltaTime;
    if (sinceRefresh_ < updateInterval) return;
    // The excess is dropped, which makes the interval a minimum: with frames of 0.03 s and an
    // interval of 0.1 s, the label refreshes on every fourth frame, at 0.12 s.
    sinceRefresh_ = 0;
    refresh();
}

void ScoresLabel::refresh() {
    // Clamping at 0 keeps the value clear of the -1 marker; 12.9 shows as 12.
    show(label, static_cast<int64_t>(std::floor(std::max(0.0f, DistanceTravelled::multipliedScore))), shown_);
}

// ---- CoinsLabelIngame ----

void CoinsLabelIngame::refresh() {
    // Cheap enough for each frame, since show() returns early while the whole number is the same.
    show(label, static_cast<int64_t>(std::floor(std::max(0.0f, ScoringHooks::coins()))), shown_);
}

// ---- CoinMultiplierLabel ----

void CoinMultiplierLabel::onEnable() {
    if (effect) effect->clear();
    // Shown: the same rule as a change, against the value seen last.
    onMultiplierChanged(ScoringHooks::coinMultiplierNow());
}

void CoinMultiplierLabel::update() {
    const float m = ScoringHooks::coinMultiplierNow();
    if (m != lastSeen) onMultiplierChanged(m);
}

void CoinMultiplierLabel::onMultiplierChanged(float m) {
    // From 1 to 2 pops up, from 3 to 2 shrugs, and from 2 to 1.5 fades, because the fall needs
    // more than 1.5 to stay. An unchanged value, or a rise that ends at 1 or below, only sets the
    // visibility by the 1.5 limit.
    if (m > lastSeen && m > 1) {
        if (effect) effect->showEffectUp();
    } else if (m >= lastSeen) {
        if (label) label->gameObject().setActive(m >= 1.5f);
    } else if (effect) {
        if (m > 1.5f) effect->showEffectDown();
        else effect->showEffectHide();
    }
    // Updated after the branches, which need the old value to tell a rise from a fall.
    lastSeen = m;
    if (label) label->setText(multiplierText(m));
}

// ---- ScoreMultiplierLabel ----

void ScoreMultiplierLabel::awake() {
    DistanceTravelled::multiplierChanged.remove(this, &ScoreMultiplierLabel::onMultiplierChanged);
    DistanceTravelled::multiplierChanged.add(this, &ScoreMultiplierLabel::onMultiplierChanged);
}

void ScoreMultiplierLabel::onEnable() {
    if (effect) effect->clear();
    // Takes the current value as already seen, so showing the label plays no effect.
    lastSeen = DistanceTravelled::finalMultiplier;
    if (label) label->setText(multiplierText(lastSeen));
}

void ScoreMultiplierLabel::onDestroy() {
    DistanceTravelled::multiplierChanged.remove(this, &ScoreMultiplierLabel::onMultiplierChanged);
}

ScoreMultiplierLabel::~ScoreMultiplierLabel() { onDestroy(); }

void ScoreMultiplierLabel::onMultiplierChanged() {
    const float m = DistanceTravelled::finalMultiplier;
    // An event that leaves the value unchanged plays nothing; the text is still written.
    if (effect) {
        if (m > lastSeen) effect->showEffectUp();
        else if (m < lastSeen) effect->showEffectDown();
    }
    lastSeen = m;
    if (label) label->setText(multiplierText(m));
}

// ---- RewardMultiplierLabel ----

void RewardMultiplierLabel::awake() {
    RewardMultiplier::multiplierChangedEvent.remove(this, &RewardMultiplierLabel::onChanged);
    RewardMultiplier::multiplierChangedEvent.add(this, &RewardMultiplierLabel::onChanged);
}

void RewardMultiplierLabel::onDestroy() {
    RewardMultiplier::multiplierChangedEvent.remove(this, &RewardMultiplierLabel::onChanged);
}

RewardMultiplierLabel::~RewardMultiplierLabel() { onDestroy(); }

void RewardMultiplierLabel::refresh() {
    // The cast drops any fraction before the offset is added: a multiplier of 3 with an offset of
    // 1 reads "X4".
    if (label)
        label->setText("X" + std::to_string(static_cast<int>(RewardMultiplier::multiplier()) + displayValueOffset));
}

// ---- OwnedCoinLabel ----

void OwnedCoinLabel::awake() {
    // The same refresh() serves the event and onEnable(), so the label is right on showing and
    // follows each change after that.
    PlayerSave::ownedCoinsChanged.remove(this, &OwnedCoinLabel::refresh);
    PlayerSave::ownedCoinsChanged.add(this, &OwnedCoinLabel::refresh);
}

void OwnedCoinLabel::onDestroy() { PlayerSave::ownedCoinsChanged.remove(this, &OwnedCoinLabel::refresh); }

OwnedCoinLabel::~OwnedCoinLabel() { onDestroy(); }

void OwnedCoinLabel::refresh() {
    if (label) label->setText(std::to_string(PlayerSave::coins()));
}

}  // namespace slopes
