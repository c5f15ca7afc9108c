/*
 * Plays a pretend ad in a wait dialog. show opens the dialog, and update counts the time down and
 * finishes it. Finishing and cancelling both lead to hide, which stops the countdown and signals
 * the close, so a cancelled ad pays like a finished one.
 */
#include "services/fake_ad_service.h"

#include "platform/engine/random.h"

namespace slopes {

void FakeAdService::stop() {
    running_ = false;
    if (dialog_) {
        // Unhooked before the dialog is let go, so replacing or destroying a running ad raises no
        // close.
        dialog_->finishedEvent.removeOwner(this);
        dialog_->cancelledEvent.removeOwner(this);
        retired_ = std::move(dialog_);
    }
}

void FakeAdService::show() {
    stop();
    // The old dialog, if any, leaves the screen unanswered.
    retired_.reset();
    dialog_ = std::make_unique<KavrinDialogWait>();
    dialog_->finishedEvent.add(this, &FakeAdService::hide);
    dialog_->cancelledEvent.add(this, &FakeAdService::hide);
    dialog_->show(TITLE, "Pretend you're watching a video for a few seconds...");
    running_ = true;
    firstFrame_ = true;
}

void FakeAdService::update() {
    retired_.reset();
    if (!running_) return;
    // The first frame only fills the timers; its own delta isn't taken off them.
    if (firstFrame_) {
        firstFrame_ = false;
        if (nonsenseAdTexts[0].empty())
            nonsenseAdTexts = {"Pretend you're watching a video for a few seconds...",
                               "Buy our latest product...",
                               "... tons of fun!..",
                               "... with megalomanic power-burst-ups!",
                               "... and invite your friends to build galaxies of ultrawarfare!",
                               "Imagine this ad has hard-hitting content."};
        totalTimeRemaining = TOTAL_SECONDS;
        textChangeTimeStep = TEXT_CHANGE_SECONDS;
        timeRemainUntilTextChange = TEXT_CHANGE_SECONDS;
        return;
    }
    if (!(totalTimeRemaining > 0)) {
        running_ = false;
        if (dialog_) dialog_->finish();
        return;
    }
    const float dt = unscaledDelta();
    totalTimeRemaining -= dt;
    timeRemainUntilTextChange -= dt;
    // With 0.5 s frames the sixth leaves exactly 0, which isn't below zero, so the text changes on
    // the seventh. The step then restarts at the full 3 s.
    if (timeRemainUntilTextChange < 0) {
        timeRemainUntilTextChange = textChangeTimeStep;
        if (dialog_) dialog_->setMessage(nonsenseAdTexts[static_cast<size_t>(engine::Random::shared().range(0, 6))]);
    }
}

void FakeAdService::hide() {
    stop();
    signalClose();
}

void FakeAdService::onDestroy() {
    stop();
    retired_.reset();
    AdProvider::onDestroy();
}

}  // namespace slopes
