/*
 * Puts one button on a screen and drives it with simulated touches and with presses by name, then
 * compares how often its callbacks ran. Set-up ties a counter to each of the four callbacks, and
 * the tests send touches through the fixture's helpers, which go through the world's input.
 * Pointer state and the automation registry are static and outlive a single widget or root, so
 * some tests cancel or reset them before checking a result.
 */
#include "platform/engine/automation.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;

namespace {

class Input : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        button = ui::makeButton(root->gameObject(), "Play", "PLAY", {0, 0}, {300, 120});
        button->onClick.add([this] { ++clicks; });
        button->onPress.add([this] { ++presses; });
        button->onRelease.add([this] { ++releases; });
        button->onDisabledClick.add([this] { ++lockedClicks; });
        frame();
    }
    ui::Button* button = nullptr;
    int clicks = 0, presses = 0, releases = 0, lockedClicks = 0;
    // Middle of a 1080 by 1920 screen. Widget positions are offsets from here, so the 300 by 120
    // button at {0, 0} covers x 390 to 690 and y 900 to 1020.
    const Vec2 centre{540, 960};
};

TEST_F(Input, TapClicksOnceWithPressAndRelease) {
    tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(Input, HeldButtonShrinksAndComesBack) {
    down(centre);
    frames(10);
    EXPECT_TRUE(button->isHeld());
    // Ten frames are enough for the shrink to settle within the tolerance.
    EXPECT_NEAR(button->widget()->effectScale, button->pressScale, 1e-4f);
    up(centre);
    frames(10);
    EXPECT_FLOAT_EQ(button->widget()->effectScale, 1.0f);
}

TEST_F(Input, ReleasingOutsideIsNoClick) {
    down(centre);
    // x becomes 940, well past the button's right edge at 690. Leaving ends the hold and the
    // release callback still runs once, but no click follows.
    move(centre + Vec2(400, 0));
    EXPECT_FALSE(button->isHeld());
    up(centre + Vec2(400, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(Input, SlidingOffAndBackStillClicks) {
    down(centre);
    move(centre + Vec2(400, 0));
    // x is 550, inside the button again. A gesture that began on the button clicks if it also ends
    // there, whatever happened between.
    move(centre + Vec2(10, 0));
    up(centre + Vec2(10, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, DownAndUpInOneFrameIsATap) {
    // Both events arrive before the UI looks at the input, so reading only the final finger state
    // would miss this tap.
    frame([&](engine::Input& in) {
        in.touchDown(0, centre);
        in.touchUp(0, centre);
    });
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, OnlyTheFirstFingerCounts) {
    down({50, 50});  // on nothing
    // The gesture belongs to the finger already resting on the empty corner, so a second finger is
    // ignored even right over the button.
    frame([&](engine::Input& in) { in.touchDown(1, centre); });
    frame([&](engine::Input& in) { in.touchUp(1, centre); });
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui::UIRoot::pointerOverUI());
    up({50, 50});
    tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, GestureOverAWidgetIsReportedAsOverUI) {
    down(centre);
    EXPECT_TRUE(ui::UIRoot::pointerOverUI());
    up(centre);
    // The answer is about a running gesture, not the last position: it turns false on lifting
    // although the finger was still over the button.
    EXPECT_FALSE(ui::UIRoot::pointerOverUI());
    down({50, 50});
    EXPECT_FALSE(ui::UIRoot::pointerOverUI());
}

TEST_F(Input, DisabledButtonIsGreyAndReportsLockedClicks) {
    button->setInteractable(false);
    EXPECT_GT(button->widget()->grey, 0.5f);
    tap(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(lockedClicks, 1);
    // A refused press by name returns false yet still runs the locked callback, which takes the
    // count from 1 to 2.
    EXPECT_FALSE(root->press("Play"));
    EXPECT_EQ(lockedClicks, 2);
    button->setInteractable(true);
    EXPECT_EQ(button->widget()->grey, 0.0f);
}

TEST_F(Input, InputBlockerOnTopSwallowsTheTap) {
    ui::Widget* blocker = ui::makeWidget(root->gameObject(), "Blocker", {0, 0}, {2000, 3000});
    // A plain widget with no callbacks stops the touch through this flag alone.
    blocker->blocksTouches = true;
    tap(centre);
    EXPECT_EQ(clicks, 0);
    blocker->gameObject().setActive(false);
    tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, HigherRootGetsTheTouch) {
    ui::UIRoot* dialogs = ui::makeRoot(*world, "Dialogs", 10);
    // The second root needs the same screen size for its {0, 0} to fall on the same point as the
    // first button.
    dialogs->setScreenSize({1080, 1920});
    ui::Button* ok = ui::makeButton(dialogs->gameObject(), "Ok", "OK", {0, 0}, {300, 120});
    int okClicks = 0;
    ok->onClick.add([&] { ++okClicks; });
    frame();
    tap(centre);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Input, PressByNameRunsTheSameCallbacks) {
    EXPECT_TRUE(root->press("Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(ui::press("Play"));
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ui::press("Missing"));
    button->gameObject().setActive(false);
    EXPECT_FALSE(ui::press("Play"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Input, PressByNameIsRefusedWhereAFingerCouldNotReach) {
    // A modal blocker on a higher root covers the button, as an open dialog does.
    ui::UIRoot* dialogs = ui::makeRoot(*world, "Dialogs", 10);
    dialogs->setScreenSize({1080, 1920});
    ui::Widget* blocker = ui::makeWidget(dialogs->gameObject(), "Blocker", {0, 0}, {1080, 1920});
    blocker->blocksTouches = true;
    frame();
    // The press by name has to consider every root, since the blocker lies in a different one from
    // the button.
    EXPECT_FALSE(ui::press("Play"));
    EXPECT_EQ(clicks, 0);
    blocker->gameObject().setActive(false);
    frame();
    EXPECT_TRUE(ui::press("Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, ScriptsPressThroughTheAutomationRegistry) {
    // The registry is shared by the whole process, so an earlier registration would make the next
    // press succeed.
    engine::automation::resetForTests();
    EXPECT_FALSE(engine::automation::press("Play"));
    ui::registerAutomation();
    ui::registerAutomation();  // once is enough; twice does not press twice
    EXPECT_TRUE(engine::automation::press("Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine::automation::press("Nothing"));
}

TEST_F(Input, SuspendingTheAppLetsGoOfAHeldButton) {
    ui::registerAutomation();
    down(centre);
    ASSERT_TRUE(button->isHeld());
    engine::automation::appSuspended().invoke();
    EXPECT_FALSE(button->isHeld());
    EXPECT_EQ(releases, 1);
    // Suspending already ended the gesture with one release, so this late lift finds nothing to
    // click.
    up(centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Input, FingerAlreadyDownIsNotAPress) {
    // Held before this frame with nothing to route to, then lifted over the button.
    world->input().touchDown(0, centre);
    world->input().beginFrame();
    // Drops any gesture in progress, so the next frame sees a finger that is down but did not just
    // land.
    ui::UIRoot::cancelPointer();
    frame([&](engine::Input&) {});
    up(centre);
    EXPECT_EQ(clicks, 0);
    tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, ClearedInputEndsTheGesture) {
    down(centre);
    // The touch vanishes without a lift event, so the button must be let go by noticing that the
    // finger is gone.
    world->input().clear();
    frame();
    EXPECT_FALSE(button->isHeld());
    tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, ClickGateByOverridingClick) {
    struct Gated : ui::Button {
        bool open = false;
        int passed = 0;
        // Touches and presses by name both reach this virtual call, so one override gates both.
        // The callbacks run only from the base version.
        void click() override {
            if (!open) return;
            ++passed;
            ui::Button::click();
        }
    };
    ui::Widget* w = ui::makeWidget(root->gameObject(), "GatedButton", {0, 400}, {200, 100});
    auto* g = w->gameObject().addComponent<Gated>();
    int raised = 0;
    g->onClick.add([&] { ++raised; });
    frame();
    tap(centre + Vec2(0, 400));
    EXPECT_EQ(raised, 0);
    g->open = true;
    EXPECT_TRUE(root->press("GatedButton"));
    EXPECT_EQ(raised, 1);
}

TEST_F(Input, DestroyingTheHeldButtonMidGestureIsSafe) {
    down(centre);
    // The button goes while the pointer still holds it; the following frame and lift must cope
    // without it.
    world->destroy(&button->gameObject());
    frame();
    up(centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Input, CallbackThatAddsCallbacksRunsTheOldListOnly) {
    int added = 0;
    // The first press runs only the outer callback, which adds one inner. The second runs both, so
    // the count is 1 although another inner was added meanwhile.
    button->onClick.add([&] { button->onClick.add([&] { ++added; }); });
    root->press("Play");
    EXPECT_EQ(added, 0);
    root->press("Play");
    EXPECT_EQ(added, 1);
}

TEST_F(Input, DragAreaReportsScreenDeltas) {
    ui::Widget* w = ui::makeWidget(root->gameObject(), "Preview", {0, -500}, {400, 400});
    auto* drag = w->gameObject().addComponent<ui::DragArea>();
    Vec2 total{0};
    // Each call gives the step since the last one: (30, 10) then (50, -30), adding up to (80,
    // -20). Offsets from the start would add up to (110, -10).
    drag->onDrag.add([&](Vec2 d) { total += d; });
    frame();
    Vec2 at = centre + Vec2(0, -500);
    down(at);
    move(at + Vec2(30, 10));
    move(at + Vec2(80, -20));
    up(at + Vec2(80, -20));
    EXPECT_NEAR(total.x, 80, 1e-3f);
    EXPECT_NEAR(total.y, -20, 1e-3f);
}

}  // namespace

namespace {

// A button that fades in (by its own opacity or a parent's) takes no tap and no press by
// name until it can be read; the faint tap is swallowed, not passed to what lies behind.
TEST_F(Input, AFadingButtonTakesNoInputUntilVisibleEnoughToRead) {
    ui::Button* behind = ui::makeButton(root->gameObject(), "Behind", "BEHIND", {0, 0}, {600, 600});
    // Keeps this larger button underneath although it was made later.
    behind->widget()->depth = -1;
    int behindClicks = 0;
    behind->onClick.add([&] { ++behindClicks; });
    struct Case {
        float own, parent;
        bool takes;
    };
    // Own and parent opacity multiply, and 0.6 is the least that takes input: 1.0 by 0.5 gives 0.5
    // and is refused, 0.8 by 0.8 gives 0.64 and is taken.
    for (Case c : {Case{0.0f, 1.0f, false}, Case{0.3f, 1.0f, false}, Case{0.59f, 1.0f, false}, Case{0.6f, 1.0f, true},
                   Case{1.0f, 0.5f, false}, Case{0.8f, 0.8f, true}, Case{1.0f, 1.0f, true}}) {
        SCOPED_TRACE("own " + std::to_string(c.own) + " parent " + std::to_string(c.parent));
        button->widget()->alpha = c.own;
        root->alpha = c.parent;
        const int before = clicks;
        tap(centre);
        EXPECT_EQ(clicks - before, c.takes ? 1 : 0);
        std::string why;
        EXPECT_EQ(ui::press("Play", &why), c.takes) << why;
        if (!c.takes) {
            EXPECT_NE(why.find("not visible"), std::string::npos) << why;
        }
        clicks = before;
    }
    EXPECT_EQ(behindClicks, 0);
}

}  // namespace
