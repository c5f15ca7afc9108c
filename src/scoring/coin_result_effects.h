// The results tally: the distance score comes in, the run's coins come in, the coins
// turn into a coin bonus that flies into the score, the final score slams in, and a
// stamp celebrates a new best. Plays once per finished run; coming back to the results
// (from the shop, or after leaving in the middle) shows the final figures at once.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/ui/geometry.h"

namespace ui {
class Label;
class Widget;
}  // namespace ui

namespace slopes {

class CoinResultEffects : public engine::Component {
public:
    static constexpr const char* SCORE_PREFIX = "SCORE ";
    static constexpr const char* FORMAT_SCORES = "D";

    // Cleared when a run's end-of-run wait is entered.
    static inline bool isShownThisRound = false;

    ui::Label* scoreLabel = nullptr;
    ui::Widget* score = nullptr;
    ui::Vec2 scorePositions[2];
    ui::Widget* coinBonus = nullptr;
    ui::Vec2 coinBonusPositions[3];
    ui::Widget* coinAmount = nullptr;
    ui::Vec2 coinAmountPositions[3];
    ui::Widget* hiscoreStamp = nullptr;

    float scoreTweenInDuration = 0.45f;
    float scoreTweenToCoinsPause = 0.25f;
    float coinsTweenInDuration = 0.4f;
    float phase1To2Pause = 0.35f;
    float phaseDuration2 = 0.5f;
    float phase2To3Pause = 0.6f;   // the pauses run from the start of the step before: its motion plus a beat
    float phaseDuration3 = 0.45f;
    float phase3To4Pause = 0.5f;
    float phaseDuration4 = 0.4f;
    float phase4To5Pause = 0.35f;
    float scoreSlameInDuration = 0.35f;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    ~CoinResultEffects() override;
    void update() override;

    // The end state of the tally, as it stands after the last phase.
    void showFinal();
    // 0 before the tally, then the phase last started (1..5), 6 when done.
    int phase() const { return phase_; }

private:
    static void onEndGameWait() { isShownThisRound = false; }
    engine::Routine run();
    // A scale and a move of one widget over a duration, run by update().
    struct Motion {
        ui::Widget* target = nullptr;
        float duration = 0, elapsed = 0;
        float scaleFrom = 1, scaleTo = 1;
        float (*scaleCurve)(float) = nullptr;
        bool moves = false;
        ui::Vec2 from{0}, to{0};
        float (*moveCurve)(float) = nullptr;
    };
    void startMotion(const Motion& m);
    void enterPhase(int phase);
    static void apply(const Motion& m, float t);
    Motion motions_[3];
    int phase_ = 0;
};

}  // namespace slopes
