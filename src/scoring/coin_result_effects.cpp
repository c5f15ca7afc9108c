/*
 * Plays the results tally as a coroutine that starts short scale-and-move motions and waits
 * between them, while update() advances those motions each frame. onEnable() chooses between the
 * animated run() and showFinal(), which jumps to the end state. The choice rests on the static
 * isShownThisRound, which is set when a tally is shown and cleared when the end-of-run wait is
 * entered. Motions live in a small fixed array keyed by widget, so the coroutine's pauses and the
 * motion durations have to fit together.
 */
#include "scoring/coin_result_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/accessibility.h"
#include "audio/audio_manager.h"
#include "flow/all_states.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/easing.h"
#include "platform/ui/label.h"
#include "scoring/local_high_scores.h"
#include "scoring/scoring.h"
#include "util/number_format.h"

namespace slopes {

namespace {
// Only the address counts: the handler is static, so this stands in for an object as the key of
// its subscription.
const char kOwner = 0;

// The tally's curves.
float stampCurve(float t) { return ui::ease(ui::Ease::OutBack, t); }
float curveScale1(float t) { return ui::ease(ui::Ease::OutBack, t); }
float curveScale2(float t) { return ui::ease(ui::Ease::InCubic, t); }
float curveScale3(float t) { return ui::ease(ui::Ease::OutElastic, t); }
float curvePosition1(float t) { return ui::ease(ui::Ease::OutCubic, t); }
float curvePosition2(float t) { return ui::ease(ui::Ease::InQuad, t); }
float curvePositionScore(float t) { return ui::ease(ui::Ease::OutQuad, t); }
float curveAmountReturn(float t) { return ui::ease(ui::Ease::InOutSine, t); }

std::string scoreText(int64_t v) { return CoinResultEffects::SCORE_PREFIX + formatNumber(v, CoinResultEffects::FORMAT_SCORES); }
}  // namespace

void CoinResultEffects::awake() {
    if (AllStates::endGameWaitState) {
        // Removing first keeps a single subscription when awake() runs again or another instance
        // wakes.
        AllStates::endGameWaitState->enterStateEvent.remove(&kOwner, &CoinResultEffects::onEndGameWait);
        AllStates::endGameWaitState->enterStateEvent.add(&kOwner, &CoinResultEffects::onEndGameWait);
    }
}

void CoinResultEffects::onDestroy() {
    if (AllStates::endGameWaitState) AllStates::endGameWaitState->enterStateEvent.remove(&kOwner, &CoinResultEffects::onEndGameWait);
}

CoinResultEffects::~CoinResultEffects() { onDestroy(); }

void CoinResultEffects::onEnable() {
    // Motions left from a tally that was cut short would otherwise go on moving the widgets.
    for (Motion& m : motions_) m = Motion{};
    if (hiscoreStamp) hiscoreStamp->gameObject().setActive(false);
    // Reduced motion shows the tallied result at once.
    if (isShownThisRound || ::ui::Accessibility::reducedMotion) {
        isShownThisRound = true;
        showFinal();
        return;
    }
    // Set at the start rather than the end, so a tally left halfway counts as shown.
    isShownThisRound = true;
    startRoutine(run());
}

void CoinResultEffects::enterPhase(int phase) {
    phase_ = phase;
    engine::trace::event("resultsTally", {{"phase", phase}});
}

// With the default times phase 2 starts after about 1.45 s (0.45 + 0.25 + 0.4 + 0.35), phase 3 at
// 2.05 s and phase 4 at 2.55 s. A new best adds phase 5 at 2.9 s and ends at 3.25 s.
engine::Routine CoinResultEffects::run() {
    const GameResultSet& r = Scoring::gameResults();
    // Phase 1: the distance score, then the coins.
    enterPhase(1);
    if (coinBonus) {
        coinBonus->gameObject().setActive(false);
        coinBonus->setScale(0.2f);
        coinBonus->setPosition(coinBonusPositions[0]);
    }
    if (coinAmount) {
        // Scale 0 keeps the coins out of sight until their own motion starts, after the score has
        // landed.
        coinAmount->setPosition(coinAmountPositions[0]);
        coinAmount->setScale(0);
    }
    // Placed by hand because the first score motion only scales and never sets a position.
    if (score) score->setPosition(scorePositions[0]);
    if (scoreLabel) scoreLabel->setText(scoreText(r.multipliedDistance));
    startMotion({score, scoreTweenInDuration, 0, 2, 1, &stampCurve});
    co_await engine::WaitSeconds{scoreTweenInDuration};
    AudioManager::playEffect(AudioID::SlamInScreen);
    co_await engine::WaitSeconds{scoreTweenToCoinsPause};
    startMotion({coinAmount, coinsTweenInDuration, 0, 2, 1, &stampCurve});
    co_await engine::WaitSeconds{coinsTweenInDuration};
    AudioManager::playEffect(r.coins > 0 ? AudioID::coinsReceived : AudioID::noCoins);
    co_await engine::WaitSeconds{phase1To2Pause};

    // Phase 2: the bonus grows out of the coins.
    enterPhase(2);
    AudioManager::playEffect(AudioID::coinBonus1);
    if (coinBonus) coinBonus->gameObject().setActive(true);
    startMotion({coinBonus, phaseDuration2, 0, 0.2f, 1, &curveScale1, true, coinBonusPositions[0],
                 coinBonusPositions[1], &curvePosition1});
    // Scaling from 1 to 1 holds the size, which makes this a pure move beside the growing bonus.
    startMotion({coinAmount, phaseDuration2, 0, 1, 1, nullptr, true, coinAmountPositions[0], coinAmountPositions[1],
                 &curvePosition1});
    co_await engine::WaitSeconds{phase2To3Pause};

    // Phase 3: the bonus flies into the score.
    enterPhase(3);
    startMotion({coinBonus, phaseDuration3, 0, 1, 0.2f, &curveScale2, true, coinBonusPositions[1],
                 coinBonusPositions[2], &curvePosition2});
    startMotion({coinAmount, phaseDuration3, 0, 1, 1, nullptr, true, coinAmountPositions[1], coinAmountPositions[2],
                 &curveAmountReturn});
    co_await engine::WaitSeconds{phase3To4Pause};

    // Phase 4: the final score.
    enterPhase(4);
    AudioManager::playEffect(AudioID::coinBonus2);
    if (scoreLabel) scoreLabel->setText(scoreText(r.finalScoreTotal));
    if (coinBonus) coinBonus->gameObject().setActive(false);
    if (coinAmount) coinAmount->setPosition(coinAmountPositions[2]);
    // Starting from scale 0 hides the swap from the distance score to the final total, since
    // startMotion() applies the first pose at once.
    startMotion({score, phaseDuration4, 0, 0, 1, &curveScale3, true, scorePositions[0], scorePositions[1],
                 &curvePositionScore});

    // Each step waits only its pause: the motions run on beside the waits.
    if (LocalHighScores::isNewHiscore) {
        // This pause (0.35 s) is shorter than the score's motion (0.4 s), so the stamp comes in
        // while the score is still settling.
        co_await engine::WaitSeconds{phase4To5Pause};
        // Phase 5: the new-best stamp.
        enterPhase(5);
        if (hiscoreStamp) hiscoreStamp->gameObject().setActive(true);
        startMotion({hiscoreStamp, scoreSlameInDuration, 0, 4, 1, &stampCurve});
        co_await engine::WaitSeconds{scoreSlameInDuration};
        AudioManager::playEffect(AudioID::SlamInScreen);
    }
    // Without a new best this follows phase 4 with no wait, so phase 6 can be reported while the
    // score is still moving.
    enterPhase(6);
}

void CoinResultEffects::showFinal() {
    // The routine has to stop first, or a step still waiting would later overwrite the final
    // figures.
    stopAllRoutines();
    for (Motion& m : motions_) m = Motion{};
    const GameResultSet& r = Scoring::gameResults();
    if (scoreLabel) scoreLabel->setText(scoreText(r.finalScoreTotal));
    if (score) {
        // Position and scale are both set because the tally may have been cut at any point of a
        // motion.
        score->setPosition(scorePositions[1]);
        score->setScale(1);
    }
    if (coinBonus) coinBonus->gameObject().setActive(false);
    if (coinAmount) {
        coinAmount->setPosition(coinAmountPositions[2]);
        coinAmount->setScale(1);
    }
    // Shown again this round: the stamp was hidden on showing and stays hidden.
    if (hiscoreStamp) hiscoreStamp->gameObject().setActive(false);
    // Set directly instead of through enterPhase(), so that the trace event can carry the "final"
    // mark.
    phase_ = 6;
    engine::trace::event("resultsTally", {{"phase", phase_}, {"final", true}});
}

void CoinResultEffects::startMotion(const Motion& m) {
    // Lets run() pass widgets that were not set without checking each one.
    if (!m.target) return;
    // One motion per widget: a new one replaces the old.
    Motion* slot = nullptr;
    // The widget's own slot is looked for before a free one; two slots on one widget would fight
    // over its scale and position.
    for (Motion& s : motions_)
        if (s.target == m.target) slot = &s;
    for (Motion& s : motions_)
        if (!slot && !s.target) slot = &s;
    // With no slot free the motion is dropped and the widget stays as it is. Four widgets share
    // three slots, which works because the coin motions of phase 3 (0.45 s) end within its 0.5 s
    // pause, before the score and the stamp need theirs.
    if (!slot) return;
    *slot = m;
    // Applies the start pose now, so the widget is not drawn in its old pose until the next
    // update().
    apply(*slot, 0);
}

void CoinResultEffects::apply(const Motion& m, float t) {
    // A missing curve means linear. The result is not clamped, which is what lets the overshooting
    // curves work: from 2 to 1, a curve value of 0.5 gives 1.5 and 1.1 gives 0.9.
    const float s = m.scaleCurve ? m.scaleCurve(t) : t;
    m.target->setScale(m.scaleFrom + (m.scaleTo - m.scaleFrom) * s);
    if (m.moves) {
        const float p = m.moveCurve ? m.moveCurve(t) : t;
        m.target->setPosition(m.from + (m.to - m.from) * p);
    }
}

void CoinResultEffects::update() {
    const float dt = engine::time().deltaTime;
    for (Motion& m : motions_) {
        if (!m.target) continue;
        m.elapsed += dt;
        // A duration of zero or less jumps to the end and avoids the division. Capping at 1 makes
        // a late frame land on the end pose: 0.46 s into a 0.45 s motion still gives 1.
        const float t = m.duration > 0 ? std::min(1.0f, m.elapsed / m.duration) : 1.0f;
        apply(m, t);
        // Frees the slot only after the end pose was applied.
        if (t >= 1) m.target = nullptr;
    }
}

}  // namespace slopes
