/*
 * Checks tween timing, finishing, easing and the effect on widgets. A test adds a tween to a
 * widget's object, sets its fields, starts it and steps frames of 1/60 s, then compares factor,
 * the progress from 0 to 1, or the widget's own value with the time elapsed. Frame counts are
 * chosen to land clearly before or after an expected moment.
 */
#include "platform/ui/tween.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;
using engine::Vec3;

namespace {

// Expected progress of a one-second tween over half a second: 0.5 in real time, or 0.5 * timeScale
// in game time, so a scale of 0.5 gives 0.25.
struct TimeCase {
    bool ignoreTimeScale;
    float timeScale;
    float expectedAfterHalfSecond;
};

class TweenTiming : public UiFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TweenTiming, AdvancesInItsOwnKindOfTime) {
    const TimeCase c = GetParam();
    ui::Widget* w = ui::makeWidget(root->gameObject(), "W");
    auto* t = w->gameObject().addComponent<ui::TweenPosition>();
    t->from = Vec3(0);
    t->to = Vec3(100, 0, 0);
    t->durationSeconds = 1;
    t->ignoreTimeScale = c.ignoreTimeScale;
    world->setTimeScale(c.timeScale);
    t->resetToBeginning();
    t->playForward();
    frame();  // start
    // Progress is measured from here, so whatever the starting frame contributes drops out of the
    // result.
    float before = t->factor();
    frames(30);  // 0.5 s
    EXPECT_NEAR(t->factor() - before, c.expectedAfterHalfSecond, 1e-3f);
    // No easing is set, so the position must follow factor in a straight line from 0 to 100.
    EXPECT_NEAR(w->position().x, 100 * t->factor(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Time, TweenTiming,
                         ::testing::Values(TimeCase{true, 1, 0.5f}, TimeCase{true, 0, 0.5f},  // unscaled runs paused
                                           TimeCase{false, 1, 0.5f}, TimeCase{false, 0, 0.0f},  // scaled freezes
                                           TimeCase{false, 0.5f, 0.25f}));

TEST_F(UiFixture, TweenFinishesOnceAtItsEndAndReverses) {
    ui::Widget* w = ui::makeWidget(root->gameObject(), "W");
    auto* t = w->gameObject().addComponent<ui::TweenScale>();
    t->from = Vec3(0.001f);
    t->to = Vec3(1);
    t->durationSeconds = 0.3f;
    t->easing = ui::Ease::OutBack;
    int finished = 0;
    t->onFinished.add([&] { ++finished; });
    t->resetToBeginning();
    // resetToBeginning applies the start value at once, before a frame has run.
    EXPECT_NEAR(w->scale().x, 0.001f, 1e-6f);
    t->playForward();
    frames(17);  // 0.283 s
    EXPECT_EQ(finished, 0);
    frames(2);
    EXPECT_EQ(finished, 1);
    // OutBack overshoots its target on the way, so the last step has to land on exactly 1.
    EXPECT_FLOAT_EQ(w->scale().x, 1);
    frames(10);
    EXPECT_EQ(finished, 1);

    t->playReverse();
    frames(9);  // 0.15 s
    // Half of the 0.3 s has been played back. factor reports plain time progress, not the eased
    // value, which for OutBack would be above 1 at this point.
    EXPECT_NEAR(t->factor(), 0.5f, 1e-3f);
    frames(20);
    // onFinished fires once per run, at whichever end the run reaches, so the reverse run adds the
    // second call.
    EXPECT_EQ(finished, 2);
    EXPECT_NEAR(w->scale().x, 0.001f, 1e-6f);
}

TEST_F(UiFixture, DelayWaitsBeforeMoving) {
    ui::Widget* w = ui::makeWidget(root->gameObject(), "W");
    frame();
    // begin animates from the widget's current scale of 1 to the given value. The delay is set
    // before a frame runs, so it applies from the start.
    auto* t = ui::TweenScale::begin(w->gameObject(), 0.2f, Vec3(0.001f));
    t->delaySeconds = 0.1f;
    t->playForward();
    frame();  // start
    frames(4);  // 0.083 s in all: still waiting
    EXPECT_FLOAT_EQ(w->scale().x, 1);
    // By now 25 frames, about 0.417 s, have passed, more than the 0.1 s delay plus the 0.2 s
    // tween.
    frames(20);
    EXPECT_NEAR(w->scale().x, 0.001f, 1e-6f);
}

TEST_F(UiFixture, AlphaTweenFadesChildrenToo) {
    ui::Widget* panel = ui::makeWidget(root->gameObject(), "Panel");
    ui::makeSprite(panel->gameObject(), "S", "UI-White", {0, 0}, {50, 50});
    frame();
    ui::TweenAlpha::begin(panel->gameObject(), 0.5f, 0.0f);
    frame();
    // About 0.25 s into a 0.5 s fade, alpha should be near one half; the bounds of 0.3 and 0.7
    // leave room for the starting frame.
    frames(15);
    engine::DrawList2D list;
    ui::buildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[0].color.a, panel->alpha, 1e-4f);
    EXPECT_GT(panel->alpha, 0.3f);
    EXPECT_LT(panel->alpha, 0.7f);
    frames(30);
    // The list still holds the four vertices from before. It ends up empty only if buildDrawList
    // clears it and a fully faded branch emits nothing.
    ui::buildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiFixture, LoopAndPingPongNeverFinish) {
    ui::Widget* w = ui::makeWidget(root->gameObject(), "W");
    auto* t = w->gameObject().addComponent<ui::TweenPosition>();
    t->to = Vec3(10, 0, 0);
    t->durationSeconds = 0.5f;
    t->style = ui::Tween::Style::PingPong;
    int finished = 0;
    t->onFinished.add([&] { ++finished; });
    t->playForward();
    frames(45);  // 0.75 s: out and halfway back
    EXPECT_FALSE(t->playingForward());
    // After 0.5 s the tween turns round, and the remaining 0.25 s brings it half of the way back:
    // 1 - 0.25 / 0.5 = 0.5.
    EXPECT_NEAR(t->factor(), 0.5f, 0.02f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(t->isPlaying());
}

TEST_F(UiFixture, CustomCurveReplacesTheEasing) {
    ui::Widget* w = ui::makeWidget(root->gameObject(), "W");
    auto* t = w->gameObject().addComponent<ui::TweenPosition>();
    t->to = Vec3(100, 0, 0);
    t->curve = [](float f) { return f < 0.5f ? 0.0f : 1.0f; };
    // sample applies the value for a given progress directly, without playing or stepping the
    // world. The step curve makes 0.4 give the start and 0.6 the end, where a linear ease would
    // give 40 and 60.
    t->sample(0.4f);
    EXPECT_FLOAT_EQ(w->position().x, 0);
    t->sample(0.6f);
    EXPECT_FLOAT_EQ(w->position().x, 100);
}

}  // namespace
