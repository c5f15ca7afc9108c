/*
 * Queues banner texts and slides a single toast object between a hidden and a shown position. A
 * request shows at once when nothing is waiting or timed, and otherwise joins the queue;
 * hideTimer_ ends a display and showNextTimer_ brings up the next text. show and hide only set
 * direction_, and update moves amount_ and the transform accordingly. awake must run before any
 * request, since it creates both timers.
 */
#include "ui/toast_ui.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "platform/engine/world.h"
#include "util/timer.h"

namespace slopes {

void ToastUI::requestToast(const std::string& t, const std::string& s, const std::string& m, bool dailyWord) {
    if (!instance_) instance_ = engine::world().findComponent<ToastUI>(true);
    if (!instance_) return;
    instance_->request(ToastText{m, t, s, dailyWord});
}

void ToastUI::awake() {
    if (!instance_) instance_ = this;
    auto makeTimer = [this](const char* name) {
        engine::GameObject* o = world().createObject(name, &transform());
        Timer* t = o->addComponent<Timer>();
        // The slide in update runs on unscaled time, so the timers must ignore the time scale too
        // or the two would drift apart.
        t->ignoreTimeScale = true;
        return t;
    };
    showNextTimer_ = makeTimer("ToastShowNextTimer");
    hideTimer_ = makeTimer("ToastHideTimer");
}

void ToastUI::start() { computePositions(); }

void ToastUI::onDestroy() {
    if (instance_ == this) instance_ = nullptr;
}
ToastUI::~ToastUI() {
    if (instance_ == this) instance_ = nullptr;
}

void ToastUI::computePositions() {
    // Both start and request call this, whichever comes first. A second run would take the hidden
    // position for the authored one.
    if (positioned_) return;
    positioned_ = true;
    displayPosition = transform().localPosition();
    // With the default sizes this is 960 - 12 - 90 = 858, so the rise is 180 + 24 + 858 = 1062;
    // anchored to the top it is 204.
    const float fromCentre = anchoredToTop ? 0 : screenHeight / 2 - marginToScreenEdge - toastHeight / 2;
    const float rise = toastHeight + marginToScreenEdgeDouble + fromCentre;
    hidePosition = displayPosition + engine::Vec3(0, rise, 0);
    amount_ = 0;
    applyPosition();
}

void ToastUI::applyPosition() {
    transform().setLocalPosition(hidePosition + (displayPosition - hidePosition) * amount_);
}

void ToastUI::request(const ToastText& text) {
    computePositions();
    if (queue_.empty() && !showNextTimer_->isRunning() && !hideTimer_->isRunning()) {
        show(text);
        return;
    }
    queue_.push_back(text);
    // Waits out the current display plus its slide-out: with 1 s left, the next toast comes in
    // 1.333 s. Later requests find the timer running and only queue.
    if (!showNextTimer_->isRunning())
        showNextTimer_->setTimer(hideTimer_->timeLeft() + tweenDuration, [this] { showNext(); }, false);
}

void ToastUI::show(const ToastText& text) {
    AudioManager::playEffect(AudioID::toasShow);
    hideTimer_->setTimer(delayBeforeHide, [this] { hide(); }, false);
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    if (text.dailyWord) {
        dailyWordAll = text.subtitle;
        dailyWordCollected = text.multiplier;
        set(basicRoot, false);
        set(missionSetRoot, false);
        set(dailyWordRoot, true);
    } else {
        title = text.title;
        subtitle = text.subtitle;
        multiplier = text.multiplier;
        set(dailyWordRoot, false);
        set(basicRoot, text.multiplier.empty());
        set(missionSetRoot, !text.multiplier.empty());
    }
    direction_ = 1;
    if (onShown) onShown(text);
}

void ToastUI::hide() {
    direction_ = -1;
    // If request already started this timer, its wait covers the slide-out, so it is left alone.
    if (!queue_.empty() && !showNextTimer_->isRunning())
        showNextTimer_->setTimer(tweenDuration, [this] { showNext(); }, false);
}

void ToastUI::showNext() {
    if (queue_.empty()) return;
    ToastText next = queue_.front();
    queue_.pop_front();
    show(next);
}

void ToastUI::update() {
    if (direction_ == 0) return;
    // Progress continues from the current amount_, so a change of direction midway does not make
    // the toast jump.
    amount_ += direction_ * world().time().unscaledDeltaTime / tweenDuration;
    if (amount_ >= 1 || amount_ <= 0) {
        amount_ = std::clamp(amount_, 0.0f, 1.0f);
        direction_ = 0;
    }
    applyPosition();
}

}  // namespace slopes
