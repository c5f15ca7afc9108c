/*
 * Shows toasts one after another by sliding a single object between a hidden and a displayed
 * position. A request either goes straight to show or waits in a ring buffer, and two timers drive
 * the rest: one starts the slide out, the other brings in the next waiting text. show and hide
 * merely set a direction, and update moves the object accordingly. Timers and slide both run on
 * unscaled time, so they stay in step when the game's time scale changes.
 */
#include "ui/toast_ui.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "platform/engine/world.h"
#include "util/timer.h"

namespace slopes {

void ToastUI::requestToast(std::string_view t, std::string_view s, std::string_view m, bool dailyWord) {
    if (!instance_) instance_ = engine::world().findComponent<ToastUI>(true);
    if (!instance_) return;
    instance_->request(t, s, m, dailyWord);
}

namespace {
void keepRoom(ToastUI::ToastText& text) {
    text.multiplier.reserve(ToastUI::keptTextRoom);
    text.title.reserve(ToastUI::keptTextRoom);
    text.subtitle.reserve(ToastUI::keptTextRoom);
}
void assign(ToastUI::ToastText& to, std::string_view t, std::string_view s, std::string_view m, bool dailyWord) {
    to.title.assign(t);
    to.subtitle.assign(s);
    to.multiplier.assign(m);
    to.dailyWord = dailyWord;
}
}  // namespace

void ToastUI::awake() {
    if (!instance_) instance_ = this;
    queue_.resize(keptRequests);
    for (ToastText& t : queue_) keepRoom(t);
    keepRoom(shown_);
    for (std::string* s : {&title, &subtitle, &multiplier, &dailyWordCollected, &dailyWordAll}) s->reserve(keptTextRoom);
    auto makeTimer = [this](const char* name) {
        engine::GameObject* o = world().createObject(name, &transform());
        Timer* t = o->addComponent<Timer>();
        t->ignoreTimeScale = true;
        return t;
    };
    // request and show use both timers without a null check, so awake has to come before them.
    showNextTimer_ = makeTimer("ToastShowNextTimer");
    hideTimer_ = makeTimer("ToastHideTimer");
    showNextTimer_->keepRoom(1);
    hideTimer_->keepRoom(1);
}

void ToastUI::start() { computePositions(); }

void ToastUI::onDestroy() {
    if (instance_ == this) instance_ = nullptr;
}
ToastUI::~ToastUI() {
    if (instance_ == this) instance_ = nullptr;
}

void ToastUI::computePositions() {
    // Runs once, from start or from an earlier request, whichever comes first. A second pass would
    // take the current position for the authored one and reset a slide in progress.
    if (positioned_) return;
    positioned_ = true;
    displayPosition = transform().localPosition();
    // With the default sizes a centre-based toast rises 180 + 24 + (960 - 12 - 90) = 1062, and a
    // top-anchored one 204.
    const float fromCentre = anchoredToTop ? 0 : screenHeight / 2 - marginToScreenEdge - toastHeight / 2;
    const float rise = toastHeight + marginToScreenEdgeDouble + fromCentre;
    hidePosition = displayPosition + engine::Vec3(0, rise, 0);
    amount_ = 0;
    applyPosition();
}

void ToastUI::applyPosition() {
    transform().setLocalPosition(hidePosition + (displayPosition - hidePosition) * amount_);
}

void ToastUI::request(std::string_view t, std::string_view s, std::string_view m, bool dailyWord) {
    computePositions();
    if (queued_ == 0 && !showNextTimer_->isRunning() && !hideTimer_->isRunning()) {
        assign(shown_, t, s, m, dailyWord);
        show(shown_);
        return;
    }
    if (queued_ == queue_.size()) {
        // More waiting than the ring keeps: lay it out in order and make room.
        std::rotate(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(first_), queue_.end());
        // With first_ at 4 of 6, slots 4, 5, 0, 1, 2, 3 become 0 to 5. The new slots then follow
        // the last waiting text instead of splitting the order.
        first_ = 0;
        queue_.resize(std::max(keptRequests, queue_.size() * 2));
    }
    // The index wraps: first_ 4 with 3 waiting in 6 slots writes to slot 1.
    assign(queue_[(first_ + queued_) % queue_.size()], t, s, m, dailyWord);
    ++queued_;
    // The first waiting request arms the timer for the rest of the display plus the slide out, so
    // 1 s left gives 1.333 s. Later requests find it running and just queue.
    if (!showNextTimer_->isRunning())
        showNextTimer_->setTimer(hideTimer_->timeLeft() + tweenDuration, [this] { showNext(); }, false);
}

void ToastUI::show(const ToastText& text) {
    AudioManager::playEffect(AudioID::toasShow);
    hideTimer_->setTimer(delayBeforeHide, [this] { hide(); }, false);
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    // Daily-word toasts reuse the fields: the subtitle carries the total text and the multiplier
    // the collected text, while the title is not shown.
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
    // Covers texts still waiting after showNext took one, since that call does not arm the timer
    // again.
    if (queued_ > 0 && !showNextTimer_->isRunning())
        showNextTimer_->setTimer(tweenDuration, [this] { showNext(); }, false);
}

void ToastUI::showNext() {
    if (queued_ == 0) return;
    // Swapped, not copied: both keep their room.
    std::swap(shown_, queue_[first_]);
    first_ = (first_ + 1) % queue_.size();
    --queued_;
    show(shown_);
}

void ToastUI::update() {
    if (direction_ == 0) return;
    amount_ += direction_ * world().time().unscaledDeltaTime / tweenDuration;
    // Reaching either end clamps the overshoot of the last frame and stops the movement.
    if (amount_ >= 1 || amount_ <= 0) {
        amount_ = std::clamp(amount_, 0.0f, 1.0f);
        direction_ = 0;
    }
    applyPosition();
}

}  // namespace slopes
