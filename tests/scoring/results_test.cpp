// The results tally's timing and stamp, and the multiplier readouts when shown.
#include "platform/ui/factory.h"
#include "scoring/coin_result_effects.h"
#include "scoring/ingame_readouts.h"
#include "scoring/kavrin_curve_resources.h"
#include "scoring/local_high_scores.h"
#include "scoring/multiplier_label_effect.h"
#include "scoring/scoring_hooks.h"
#include "scoring_fixture.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

// Plays the results tally in 10 ms frames and times its numbered phases, then checks the
// multiplier readouts. The fixture builds the tally on a content object that starts inactive;
// activating it starts the tally, so a test sets the high score flag first. That flag and
// isShownThisRound are static and outlive a test, as do the coin multiplier hook and the shared
// curves, so they are reset around the tests that use them.
class ResultsTest : public ScoringTest {
protected:
    CoinResultEffects* tally = nullptr;
    ui::Widget* stamp = nullptr;
    engine::GameObject* content = nullptr;

    void SetUp() override {
        ScoringTest::SetUp();
        ui::UIRoot* root = ui::makeRoot(engine::world(), "UI");
        content = &ui::makeWidget(root->gameObject(), "Content", {0, 0}, {1080, 1920})->gameObject();
        // Must come before the component is added, or the tally could start while its widgets are
        // still unassigned.
        content->setActive(false);
        tally = content->addComponent<CoinResultEffects>();
        tally->score = ui::makeWidget(*content, "Score", {0, 600}, {1000, 150});
        tally->scoreLabel = ui::makeLabel(tally->score->gameObject(), "Label", "", {0, 0}, {1000, 150});
        tally->coinAmount = ui::makeWidget(*content, "Coins", {0, 375}, {500, 100});
        tally->coinBonus = ui::makeWidget(*content, "Bonus", {0, 375}, {500, 100});
        stamp = ui::makeWidget(*content, "Stamp", {0, 500}, {400, 100});
        tally->hiscoreStamp = stamp;
        CoinResultEffects::isShownThisRound = false;
    }
    void TearDown() override {
        LocalHighScores::isNewHiscore = false;
        ScoringTest::TearDown();
    }
    // Game seconds from showing until the tally enters `phase`; -1 if it never does.
    float timeToPhase(int phase, float limit = 10) {
        // Time counts from the call, so calls made one after another measure single phases. The
        // phase is checked before stepping, which gives 0 if it has already been reached.
        for (float t = 0; t < limit; t += 0.01f) {
            if (tally->phase() >= phase) return t;
            engine::world().step(0.01f, 0.01f);
        }
        return -1;
    }
};

}  // namespace

TEST_F(ResultsTest, EachStepWaitsOnlyItsPauseAndTheStampFollowsTheFinalScore) {
    LocalHighScores::isNewHiscore = true;
    content->setActive(true);
    const float toPhase2 = timeToPhase(2);
    // Reaching phase 2 takes the score's tween, a pause, the coins' tween and a last pause, one
    // after another. The tolerance of 0.03 s is three frames.
    const float p1 = tally->scoreTweenInDuration + tally->scoreTweenToCoinsPause + tally->coinsTweenInDuration +
                     tally->phase1To2Pause;
    EXPECT_NEAR(toPhase2, p1, 0.03f);
    const float toPhase3 = timeToPhase(3);
    EXPECT_NEAR(toPhase3, tally->phase2To3Pause, 0.03f);
    const float toPhase4 = timeToPhase(4);
    EXPECT_NEAR(toPhase4, tally->phase3To4Pause, 0.03f);
    EXPECT_FALSE(stamp->gameObject().activeSelf());
    const float toPhase5 = timeToPhase(5);
    EXPECT_NEAR(toPhase5, tally->phase4To5Pause, 0.03f);  // not the final score's scale-in plus the pause
    EXPECT_TRUE(stamp->gameObject().activeSelf());
    // Above zero rules out both -1, never reached, and 0, which would mean phases 5 and 6 came in
    // the same frame.
    EXPECT_GT(timeToPhase(6), 0);
}

TEST_F(ResultsTest, ShownAgainTheStampIsHiddenAndStaysHidden) {
    LocalHighScores::isNewHiscore = true;
    content->setActive(true);
    ASSERT_GT(timeToPhase(6), 0);
    ASSERT_TRUE(stamp->gameObject().activeSelf());
    content->setActive(false);
    // The stamp was still on when the content was hidden, so the second showing itself has to
    // switch it off.
    content->setActive(true);
    EXPECT_FALSE(stamp->gameObject().activeSelf());
    // No phase 99 comes, so this simply runs three seconds, enough for a late stamp to appear.
    timeToPhase(99, 3);
    EXPECT_FALSE(stamp->gameObject().activeSelf());
    EXPECT_EQ(tally->phase(), 6);
}

TEST_F(ResultsTest, TheCoinMultiplierReadoutRunsItsChangeRuleWhenShown) {
    float multiplier = 1;
    // The hook refers to a local variable, so it must be cleared before the test returns.
    ScoringHooks::coinMultiplier = [&multiplier] { return multiplier; };
    engine::GameObject* holder = engine::world().createObject("Holder");
    auto* l = ui::makeLabel(*holder, "Label", "", {0, 0}, {200, 80});
    auto* fx = holder->addComponent<MultiplierLabelEffect>();
    fx->label = l;
    engine::GameObject* readout = engine::world().createObject("Readout");
    // Inactive while label and effect are assigned, so the change rule first runs at the
    // activation below. The label hangs under another object, so its visibility comes from the
    // rule and not from the readout being switched.
    readout->setActive(false);
    auto* cm = readout->addComponent<CoinMultiplierLabel>();
    cm->label = l;
    cm->effect = fx;
    readout->setActive(true);
    EXPECT_FALSE(l->gameObject().activeSelf());  // x1 hides
    readout->setActive(false);
    // Changed while hidden: on showing, the readout compares with the value it last saw, here 1 to
    // 2, and later 2 to 1.5.
    multiplier = 2;
    readout->setActive(true);  // risen since last seen: the up effect shows it
    EXPECT_TRUE(l->gameObject().activeSelf());
    EXPECT_TRUE(fx->running());
    EXPECT_EQ(l->text(), "x2");
    readout->setActive(false);
    multiplier = 1.5f;
    readout->setActive(true);  // fell to 1.5: the hide effect
    EXPECT_EQ(fx->curve, MultiplierLabelEffect::Curve::MultiplierHide);
    EXPECT_EQ(l->text(), "x1.5");
    ScoringHooks::coinMultiplier = nullptr;
}

TEST_F(ResultsTest, TheMultiplierEffectsUseTheSharedCurvesOnceLoaded) {
    KavrinCurveResources::Initialize();
    // Curves are looked up by exact name, so the odd capitals in the last one must match the
    // loaded key.
    for (const char* name : {"slamIn", "multiplierDown", "multiplierHIde"}) ASSERT_NE(KavrinCurveResources::find(name), nullptr) << name;
    EXPECT_FLOAT_EQ(MultiplierLabelEffect::curveValue(MultiplierLabelEffect::Curve::SlamIn, 0),
                    KavrinCurveResources::find("slamIn")->evaluate(0));
    // The hide curve has to end at zero.
    EXPECT_FLOAT_EQ(MultiplierLabelEffect::curveValue(MultiplierLabelEffect::Curve::MultiplierHide, 1), 0);
    KavrinCurveResources::resetForTests();
}
