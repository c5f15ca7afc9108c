/*
 * Drives dialogs and toasts through a real engine world, with no screen and no real clock. The
 * fixture gives each test a fresh world and points the static dialog hooks at a plain vector that
 * plays the back stack, so a test can inspect what a dialog registered and press the back key
 * itself. Answers are counted by small receivers added to the dialogs' events, and time moves only
 * when a test steps the world. The toast tests share this setup and judge order and timing from
 * what the toast reports as shown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/world.h"
#include "ui/dialog_hooks.h"
#include "ui/kavrin_dialog.h"
#include "ui/toast_ui.h"

using namespace slopes;

namespace {
// A back stack as the flow provides it.
std::vector<std::function<void()>> backStack;

// The world and the hooks outlive a single test, so both are set up before each one and put back
// after it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        backStack.clear();
        // Callbacks are pushed in the order dialogs open, so the last element is what the back key
        // reaches first.
        DialogHooks::addBackCallback = [](std::function<void()> cb) { backStack.push_back(std::move(cb)); };
        // Drops the newest entry without knowing who asked, so the stack stays right only while
        // the topmost dialog closes first. The emptiness check matters because pop_back on an
        // empty vector is undefined, and one test empties the stack while a dialog is still alive.
        DialogHooks::cancelBackCallback = [] {
            if (!backStack.empty()) backStack.pop_back();
        };
        // Decides by prefix whether a button's text names an icon: "UI-Icon-Check" does, "cancel"
        // does not and is shown as a label.
        KavrinDialogView::hasIcon = [](const std::string& n) { return n.rfind("UI-Icon-", 0) == 0; };
        engine::world().createObject("DialogRoot")->addComponent<KavrinDialogUIRoot>();
    }
    // The world goes first, while the hooks are still set; then the hooks are cleared so that no
    // later test calls into these lambdas.
    void TearDown() override {
        engine::World::reset();
        DialogHooks::addBackCallback = nullptr;
        DialogHooks::cancelBackCallback = nullptr;
        KavrinDialogView::hasIcon = nullptr;
    }
    // Steps scaled and unscaled time alike, in ticks of 0.02 s. Adding 0.5 before the cast rounds
    // to the nearest whole tick: 0.5 s gives 25 steps, where plain truncation could lose one to
    // float error.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine::world().step(0.02f, 0.02f);
    }
    // Presses the back key without popping: the dialog takes its own entry off when it closes. The
    // callback is copied first, because that pop would otherwise destroy the function while it is
    // still running. A failed assertion here leaves only this helper, not the calling test.
    void back() {
        ASSERT_FALSE(backStack.empty());
        auto top = backStack.back();
        top();
    }
    // Receiver for an event's add(object, member). One instance may listen to several events, and
    // then n is their total.
    struct Count {
        int n = 0;
        void hit() { ++n; }
    };
};
}  // namespace

TEST_F(DialogTest, ShowingTwiceRegistersOneBackEntryAndAnsweringIsIdempotent) {
    KavrinDialog d("UI-Icon-Check", "cancel");
    Count yes, no;
    d.positiveEvent.add(&yes, &Count::hit);
    d.negativeEvent.add(&no, &Count::hit);
    d.show("TITLE", "first");
    d.show("TITLE", "second");
    // The second show must not push again, or one answer would leave a stale entry behind.
    EXPECT_EQ(backStack.size(), 1u);
    ASSERT_NE(d.view(), nullptr);
    EXPECT_EQ(d.view()->description(), "first");  // the first texts are kept
    // An icon button has an empty label and a text button an empty icon; the text is shown in
    // capitals, "cancel" as "CANCEL".
    EXPECT_EQ(d.view()->positiveIcon(), "UI-Icon-Check");
    EXPECT_EQ(d.view()->positiveLabel(), "");
    EXPECT_EQ(d.view()->negativeLabel(), "CANCEL");
    EXPECT_EQ(d.view()->negativeIcon(), "");

    // Fetched before the first press, since the second press must reach the view of a dialog that
    // is already answered. The pointer is not used once the world is stepped below.
    KavrinDialogView* view = d.view();
    view->pressPositive();
    view->pressPositive();
    d.onPositive();
    d.onNegative();
    EXPECT_EQ(yes.n, 1);
    EXPECT_EQ(no.n, 0);
    // The back key was never pressed, so this shows that answering by button also removes the back
    // entry.
    EXPECT_TRUE(backStack.empty());
    EXPECT_FALSE(d.isShown());
    run(0.5f);
    EXPECT_EQ(engine::world().find("KavrinTwoButtonDialogUI"), nullptr);
}

TEST_F(DialogTest, BackKeyClosesANoteOnce) {
    KavrinDialogNote note;
    Count dismissed;
    note.dismissedEvent.add(&dismissed, &Count::hit);
    note.show("RESET REQUESTED", "Will wipe all saves clean on next reboot.");
    ASSERT_NE(engine::world().find("KavrinOneButtonDialogUI"), nullptr);
    back();
    EXPECT_EQ(dismissed.n, 1);
    EXPECT_TRUE(backStack.empty());
    // A late direct call on a closed note must not raise the event again.
    note.onDismiss();
    EXPECT_EQ(dismissed.n, 1);
}

TEST_F(DialogTest, DisabledButtonIgnoresPresses) {
    KavrinDialog d;
    Count yes;
    d.positiveEvent.add(&yes, &Count::hit);
    d.show("T", "M");
    d.disableButton(DisableButtonOption::Positive);
    d.view()->pressPositive();
    EXPECT_EQ(yes.n, 0);
    // The ignored press must not close the dialog either, as it would then be gone without an
    // answer.
    EXPECT_TRUE(d.isShown());
}

TEST_F(DialogTest, NonCancellableWaitShowsNoButtonAndIgnoresBack) {
    KavrinDialogWait wait("CANCEL", false);
    Count cancelled, finished;
    wait.cancelledEvent.add(&cancelled, &Count::hit);
    wait.finishedEvent.add(&finished, &Count::hit);
    wait.show("PLEASE WAIT", "Connecting");
    // With no entry registered, the back key cannot reach this dialog at all.
    EXPECT_TRUE(backStack.empty());
    EXPECT_FALSE(wait.view()->buttonVisible());
    // Called directly, past the hidden button and the back key, so the refusal has to come from
    // the dialog itself.
    wait.onCancel();
    EXPECT_EQ(cancelled.n, 0);
    wait.setMessage("Still connecting");
    EXPECT_EQ(wait.view()->description(), "Still connecting");
    wait.finish();
    EXPECT_EQ(finished.n, 1);
    EXPECT_FALSE(wait.isShown());
    wait.setMessage("ignored");  // closed: nothing happens

    // Uses the same cancelled counter, which is still 0 here, so the 1 expected below comes from
    // this dialog alone.
    KavrinDialogWait cancellable;
    cancellable.cancelledEvent.add(&cancelled, &Count::hit);
    cancellable.show("PLEASE WAIT", "Connecting");
    EXPECT_EQ(backStack.size(), 1u);
    back();
    EXPECT_EQ(cancelled.n, 1);
    EXPECT_TRUE(backStack.empty());
}

TEST_F(DialogTest, DestroyingTheViewElsewhereLeavesTheDialogSafe) {
    KavrinDialog d;
    d.show("T", "M");
    // Removes the view's object through the world, not through the dialog, which has to notice the
    // loss by itself.
    engine::world().destroy(&d.view()->gameObject());
    run(0.1f);
    EXPECT_FALSE(d.isShown());
    d.onPositive();  // nothing to answer
}

namespace {
// Adds nothing to the fixture; it only groups the toast tests under their own name.
class ToastTest : public DialogTest {};
}  // namespace

TEST_F(ToastTest, QueuedToastSlidesInAfterThePreviousStartsSlidingOut) {
    engine::GameObject* o = engine::world().createObject("Toast");
    o->transform().setLocalPosition(engine::Vec3(0, 800, 0));
    ToastUI* toast = o->addComponent<ToastUI>();
    toast->basicRoot = engine::world().createObject("Basic", &o->transform());
    toast->missionSetRoot = engine::world().createObject("MissionSet", &o->transform());
    std::vector<std::pair<double, std::string>> shown;
    toast->onShown = [&](const ToastUI::ToastText& t) { shown.emplace_back(engine::world().time().unscaledTime, t.title); };
    ToastUI::requestToast("FIRST", "sub");
    // The first toast has no multiplier and appears under basicRoot; this one has "x2" and appears
    // under missionSetRoot, so the active root tells which of them is showing.
    ToastUI::requestToast("SECOND", "sub", "x2");
    EXPECT_TRUE(toast->basicRoot->activeSelf());
    EXPECT_FALSE(toast->missionSetRoot->activeSelf());
    EXPECT_GT(toast->hidePosition.y, toast->displayPosition.y);
    run(1.0f);
    EXPECT_NEAR(toast->shownAmount(), 1.0f, 1e-4f);
    // Three seconds in total by now, long enough for the second toast to have replaced the first.
    run(2.0f);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].second, "SECOND");
    // The tolerance of 0.05 s is two and a half ticks, since a toast can only change on a tick.
    EXPECT_NEAR(shown[1].first - shown[0].first, ToastUI::delayBeforeHide + ToastUI::tweenDuration, 0.05);
    EXPECT_FALSE(toast->basicRoot->activeSelf());
    EXPECT_TRUE(toast->missionSetRoot->activeSelf());
    run(3.0f);
    EXPECT_NEAR(toast->shownAmount(), 0.0f, 1e-4f);
}

// Waiting toasts sit in a ring of kept texts that grows only when more wait than it holds:
// through wrapping and growing, each is shown once, in order, with its own texts.
TEST_F(ToastTest, ManyWaitingToastsShowInOrderWithTheirOwnTexts) {
    engine::GameObject* o = engine::world().createObject("Toast");
    ToastUI* toast = o->addComponent<ToastUI>();
    toast->basicRoot = engine::world().createObject("Basic", &o->transform());
    toast->missionSetRoot = engine::world().createObject("MissionSet", &o->transform());
    std::vector<std::string> shown;
    toast->onShown = [&](const ToastUI::ToastText& t) { shown.push_back(t.title + "|" + t.subtitle + "|" + t.multiplier); };
    // Odd titles carry 70 extra characters, so long and short texts alternate and leftovers of a
    // longer one would show. Toast 3 is reported as "TOAST 3" plus the marks, then "|sub 3|x3";
    // toast 4 as "TOAST 4|sub 4|".
    auto title = [](int i) { return "TOAST " + std::to_string(i) + (i % 2 ? std::string(70, '!') : std::string()); };
    int asked = 0;
    auto ask = [&](int n) {
        for (int k = 0; k < n; ++k, ++asked)
            ToastUI::requestToast(title(asked), "sub " + std::to_string(asked), asked % 3 ? "" : "x" + std::to_string(asked));
    };
    ask(4);  // one shows, three wait
    run(2 * (ToastUI::delayBeforeHide + ToastUI::tweenDuration) + 0.1f);  // two more have shown: the ring turned
    ask(2 * ToastUI::keptRequests);  // more than the ring holds
    EXPECT_GT(toast->queued(), ToastUI::keptRequests);
    // Allows one full interval for each toast asked for so far, including those already shown,
    // plus a second to spare.
    run(static_cast<float>(asked) * (ToastUI::delayBeforeHide + ToastUI::tweenDuration) + 1.0f);
    ASSERT_EQ(shown.size(), static_cast<size_t>(asked));
    for (int i = 0; i < asked; ++i)
        EXPECT_EQ(shown[static_cast<size_t>(i)],
                  title(i) + "|sub " + std::to_string(i) + "|" + (i % 3 ? "" : "x" + std::to_string(i)));
    EXPECT_EQ(toast->queued(), 0u);
}

TEST_F(ToastTest, StaysOutOfSightUntilTheFirstToast) {
    engine::GameObject* o = engine::world().createObject("Toast");
    o->transform().setLocalPosition(engine::Vec3(0, 800, 0));
    ToastUI* toast = o->addComponent<ToastUI>();
    run(0.1f);
    // It must rest more than its own height above the 800 it was placed at.
    EXPECT_GT(o->transform().localPosition().y, 800.0f + toast->toastHeight);
}

// A world torn down at once frees the dialog's view without its destroy callbacks; the
// dialog, which lives on, must not reach for it again (answering, showing anew, its end).
TEST_F(DialogTest, AWorldResetWithADialogOpenLeavesNoDanglingView) {
    // One way for the dialog's life to go on after its world is gone.
    struct Case {
        const char* what;
        std::function<void(KavrinDialog&)> after;
    };
    const Case cases[] = {
        {"destroyed", [](KavrinDialog&) {}},
        {"answered", [](KavrinDialog& d) { d.onNegative(); }},
        {"shown again", [](KavrinDialog& d) {
             // The reset also removed the root made in SetUp, so this case adds one to the new
             // world. The title must then be the new one, unlike a second show on an open dialog,
             // which keeps its first texts.
             engine::world().createObject("DialogRoot")->addComponent<KavrinDialogUIRoot>();
             d.show("AGAIN", "M");
             EXPECT_TRUE(d.isShown());
             EXPECT_EQ(d.view()->title(), "AGAIN");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by pointer so that the destructor runs at a chosen moment, inside the trace that
        // names the case.
        auto d = std::make_unique<KavrinDialog>();
        d->show("EXIT GAME", "Giving up?");
        ASSERT_TRUE(d->isShown());
        engine::World::reset();
        backStack.clear();  // the stack went with the world
        EXPECT_FALSE(d->isShown());
        c.after(*d);
        d.reset();  // the destructor lets go of nothing freed
    }
}

// A dialog belongs to the state it was opened in: leaving that state closes it with no
// answer and takes its back-key entry; a dialog of another state stays.
TEST_F(DialogTest, LeavingTheStateADialogWasOpenedInClosesIt) {
    int state = 1;
    // Reads the local variable by reference, so assigning state is all it takes to move to another
    // state. The first two dialogs open in state 1, the third in state 2.
    DialogHooks::currentStateId = [&] { return state; };
    KavrinDialog two;
    KavrinDialogNote note;
    KavrinDialogWait wait;
    Count answers;
    two.positiveEvent.add(&answers, &Count::hit);
    two.negativeEvent.add(&answers, &Count::hit);
    note.dismissedEvent.add(&answers, &Count::hit);
    wait.cancelledEvent.add(&answers, &Count::hit);
    wait.finishedEvent.add(&answers, &Count::hit);
    two.show("EXIT GAME", "Giving up?");
    note.show("NOTE", "M");
    state = 2;
    wait.show("WAIT", "M");
    ASSERT_EQ(backStack.size(), 3u);

    // The inner state is left first: its dialog goes, and the back key answers the
    // dialog below it.
    closeDialogsOpenedIn(2);
    EXPECT_FALSE(wait.isShown());
    EXPECT_TRUE(two.isShown());
    EXPECT_TRUE(note.isShown());
    EXPECT_EQ(answers.n, 0);
    // Closing the wait dialog took the top entry, leaving those of two and note, with the note's
    // on top.
    ASSERT_EQ(backStack.size(), 2u);
    back();
    EXPECT_FALSE(note.isShown());
    EXPECT_EQ(answers.n, 1);  // the note's own answer

    closeDialogsOpenedIn(1);
    EXPECT_FALSE(two.isShown());
    EXPECT_TRUE(backStack.empty());
    // Still 1: the two-button dialog closed without raising either of its events.
    EXPECT_EQ(answers.n, 1);
    run(0.5f);
    // TearDown does not clear this hook, and it refers to a local variable that ends with the
    // test.
    DialogHooks::currentStateId = nullptr;
}
