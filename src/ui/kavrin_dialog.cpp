/*
 * Shows modal dialogs and reports how they were answered. A dialog object owns the texts and
 * events and creates its view on show(); the view owns the widgets, the button state and the
 * animation. An answer comes from a button or the back key, releases the view first and raises the
 * dialog's event after that. A shared list remembers the state each dialog was opened in, so that
 * closeDialogsOpenedIn() can close it unanswered. Dialog and view may die in either order, so each
 * link between them is cut on release.
 */
#include "ui/kavrin_dialog.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "audio/audio_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/pressable_names.h"
#include "ui/dialog_hooks.h"
#include "ui/dialog_views.h"

namespace slopes {

namespace {
constexpr const char* kTwoButton = "KavrinDialog/KavrinTwoButtonDialogUI";
constexpr const char* kOneButton = "KavrinDialog/KavrinOneButtonDialogUI";
constexpr const char* kWait = "KavrinDialog/KavrinWaitDialogUI";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Templates are registered the first time a world lacks the path asked for. An object without a
// view component is destroyed at once, and the caller gets null.
KavrinDialogView* createView(const char* path) {
    engine::World& w = engine::world();
    if (!w.hasTemplate(path)) registerDialogTemplates(w);
    engine::Transform* parent = KavrinDialogUIRoot::instance ? &KavrinDialogUIRoot::instance->transform() : nullptr;
    engine::GameObject* o = w.instantiate(path, parent);
    if (!o) return nullptr;
    auto* view = o->getComponent<KavrinDialogView>();
    if (!view) {
        engine::log::error(std::string(path) + ": template has no dialog view");
        w.destroy(o);
    }
    return view;
}

// The flag is set only when an entry was really added; otherwise cancelBack() would pop one that
// belongs to somebody else.
void registerBack(bool& registered, std::function<void()> answer) {
    if (registered || !DialogHooks::addBackCallback) return;
    DialogHooks::addBackCallback(std::move(answer));
    registered = true;
}

// The hook pops the top entry, whichever that is, so stacked dialogs have to be released newest
// first.
void cancelBack(bool& registered) {
    if (!registered) return;
    registered = false;
    if (DialogHooks::cancelBackCallback) DialogHooks::cancelBackCallback();
}

// The dialogs on screen and the state each was opened in.
struct OpenDialog {
    const void* owner;
    int state;
    std::function<void()> close;
};
std::vector<OpenDialog>& openDialogs() {
    // Never freed, so a dialog destroyed during program exit can still take itself off the list.
    static auto* list = new std::vector<OpenDialog>();
    return *list;
}

void markOpen(const void* owner, std::function<void()> close) {
    for (const OpenDialog& d : openDialogs())
        if (d.owner == owner) return;  // shown again: it still belongs where it was opened
    const int state = DialogHooks::currentStateId ? DialogHooks::currentStateId() : -1;
    openDialogs().push_back({owner, state, std::move(close)});
}

// A dialog opening is traced with what a script can press on it.
void traceOpened(const char* layout, KavrinDialogView* view) {
    if (!engine::trace::enabled() || !view) return;
    const std::string_view name = std::string_view(layout).substr(std::string_view(layout).rfind('/') + 1);
    const std::string widgets = ::ui::pressableNamesJson(view->gameObject(), false);
    engine::trace::event("dialog", {{"layout", name}, {"widgets", engine::trace::Value::json(widgets)}});
}

void markClosed(const void* owner) {
    std::erase_if(openDialogs(), [owner](const OpenDialog& d) { return d.owner == owner; });
}

// Makes the dialog's view on its first show; later shows reuse it. The view clears the
// owner's pointer when it goes, so a view destroyed elsewhere is never touched again.
bool openView(KavrinDialogView*& view, const char* layout, const std::string& title, const std::string& message,
              const std::string& positiveText) {
    // A view already up keeps its texts; the title and message of a repeated show are not applied.
    if (view) return true;
    view = createView(layout);
    if (!view) return false;
    // This holds a reference to the owner's pointer, so onGone must be cleared before the owner
    // dies. releaseView(), which the dialogs' destructors call, does that.
    view->onGone = [&view] { view = nullptr; };
    view->setTitle(title);
    view->setDescription(message);
    view->setPositiveText(positiveText);
    return true;
}

// Lets go of the view: the back-key entry and the owner's handlers are removed first, so
// answering twice does nothing; then the view closes, animated or at once.
void releaseView(KavrinDialogView*& view, const void* owner, bool& backRegistered, bool animated) {
    // Done even without a view: one destroyed elsewhere still leaves its list entry and back-key
    // entry to remove.
    markClosed(owner);
    cancelBack(backRegistered);
    if (!view) return;
    KavrinDialogView* v = view;
    view = nullptr;
    // From here on the view no longer refers to its owner, so the closing animation can outlast
    // the dialog object.
    v->onGone = nullptr;
    v->positivePressed.removeOwner(owner);
    v->negativePressed.removeOwner(owner);
    if (animated)
        v->closeAnimated();
    else
        v->destroyNow();
}
}  // namespace

void closeDialogsOpenedIn(int stateId) {
    // Dialogs opened without a state hook are listed under -1; this check keeps them from ever
    // matching.
    if (stateId < 0) return;
    // Copy: closing one takes it off the list. Newest first, as the back-key entries stack.
    std::vector<OpenDialog> open = openDialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (it->state == stateId && it->close) it->close();
}

// ---- root ----

void KavrinDialogUIRoot::awake() { instance = this; }
void KavrinDialogUIRoot::onDestroy() {
    if (instance == this) instance = nullptr;
}
KavrinDialogUIRoot::~KavrinDialogUIRoot() {
    if (instance == this) instance = nullptr;
}

// ---- view ----

void KavrinDialogView::splitText(const std::string& text, std::string& label, std::string& icon) {
    // Text that names an icon is kept unchanged as the icon; other text becomes a label in
    // capitals, so "ok" gives "OK". The other string is cleared so that no earlier value lingers.
    if (hasIcon && hasIcon(text)) {
        icon = text;
        label.clear();
    } else {
        icon.clear();
        label = upper(text);
    }
}

void KavrinDialogView::setTitle(const std::string& text) {
    title_ = text;
    DialogViewWidgets::setText(*this, "Title", text);
}
void KavrinDialogView::setDescription(const std::string& text) {
    description_ = text;
    DialogViewWidgets::setText(*this, "Description", text);
}
void KavrinDialogView::setDescriptionAlignment(TextAlignment a) {
    alignment_ = a;
    DialogViewWidgets::setAlignment(*this, "Description", a);
}
void KavrinDialogView::setPositiveText(const std::string& text) {
    splitText(text, positiveLabel_, positiveIcon_);
    DialogViewWidgets::setButtonFace(*this, "PositiveButton", positiveLabel_, positiveIcon_);
}
void KavrinDialogView::setNegativeText(const std::string& text) {
    splitText(text, negativeLabel_, negativeIcon_);
    DialogViewWidgets::setButtonFace(*this, "NegativeButton", negativeLabel_, negativeIcon_);
}
void KavrinDialogView::setButtonVisible(bool visible) {
    buttonVisible_ = visible;
    DialogViewWidgets::setActive(*this, "PositiveButton", visible);
}
// The flag is kept beside the widget's own state because pressPositive() and pressNegative() check
// it themselves, whoever calls them.
void KavrinDialogView::disableButton(DisableButtonOption option) {
    if (option == DisableButtonOption::Positive) {
        positiveEnabled_ = false;
        DialogViewWidgets::setEnabled(*this, "PositiveButton", false);
    } else {
        negativeEnabled_ = false;
        DialogViewWidgets::setEnabled(*this, "NegativeButton", false);
    }
}

void KavrinDialogView::pressPositive() {
    if (closing_ || destroyed_) return;
    if (!positiveEnabled_) {
        AudioManager::playEffect(AudioID::ButtonLocked);
        return;
    }
    positivePressed.invoke();
}

void KavrinDialogView::pressNegative() {
    if (closing_ || destroyed_) return;
    if (!negativeEnabled_) {
        AudioManager::playEffect(AudioID::ButtonLocked);
        return;
    }
    negativePressed.invoke();
}

engine::Transform& KavrinDialogView::tweenRoot() {
    if (engine::Transform* t = transform().find("TweenRoot")) return *t;
    return transform();
}

// A second show restarts the animation; stopping the old routine first keeps two of them from
// writing the same scale.
void KavrinDialogView::animateIn() {
    stopAllRoutines();
    startRoutine(scale(0.001f, 1.0f, 0, IN_DURATION, false));
}

// closing_ is set first, so presses and repeated closes are ignored while the view shrinks. The
// owner is told at the start of the animation, not at its end. If the routine cannot start, the
// view is destroyed at once instead of staying up.
void KavrinDialogView::closeAnimated() {
    if (closing_ || destroyed_) return;
    closing_ = true;
    positivePressed.clear();
    negativePressed.clear();
    notifyGone();
    stopAllRoutines();
    if (!startRoutine(scale(1.0f, 0.001f, OUT_DELAY, OUT_DURATION, true))) destroyNow();
}

// Checks destroyed_ but not closing_, since the closing animation ends here. The flag is set
// before the calls below so that a nested call returns.
void KavrinDialogView::destroyNow() {
    if (destroyed_) return;
    destroyed_ = true;
    positivePressed.clear();
    negativePressed.clear();
    notifyGone();
    world().destroy(&gameObject());
}

// Several paths lead here, down to the destructor, but a callback runs once: it is moved out of
// the field before the call, so a nested notice finds nothing to run.
void KavrinDialogView::notifyGone() {
    if (!onGone) return;
    auto gone = std::move(onGone);
    onGone = nullptr;
    gone();
}

void KavrinDialogView::onDestroy() {
    destroyed_ = true;
    notifyGone();
}

// A world torn down at once frees its objects without their destroy callbacks: the
// dialog must still forget this view, or it would touch freed memory later.
KavrinDialogView::~KavrinDialogView() { notifyGone(); }

// Dialogs are modal UI: their animation counts real time, so it also runs while paused.
engine::Routine KavrinDialogView::scale(float from, float to, float delay, float duration, bool destroyAtEnd) {
    engine::Transform& t = tweenRoot();
    // The start scale applies before the delay, so a view closed halfway through opening jumps to
    // full size and then waits.
    t.setLocalScale(engine::Vec3(from));
    if (delay > 0) co_await engine::WaitUnscaledSeconds{delay};
    float elapsed = 0;
    while (elapsed < duration) {
        co_await engine::WaitFrame{};
        elapsed += world().time().unscaledDeltaTime;
        // At half the duration k = 0.5 and e = 1 - 0.25 = 0.75, so opening has reached a scale of
        // about 0.75. The minimum stops a long last frame from overshooting; a duration of 0 skips
        // the loop and this division.
        float k = std::min(1.0f, elapsed / duration);
        // Ease out.
        float e = 1 - (1 - k) * (1 - k);
        t.setLocalScale(engine::Vec3(from + (to - from) * e));
    }
    t.setLocalScale(engine::Vec3(to));
    if (destroyAtEnd) destroyNow();
}

// ---- two-button dialog ----

KavrinDialog::KavrinDialog(std::string positiveText, std::string negativeText)
    : positive(std::move(positiveText)), negative(std::move(negativeText)) {}

// Closes without animation and raises neither event: destroying the dialog is not an answer.
KavrinDialog::~KavrinDialog() { releaseView(view_, this, backRegistered_, false); }

void KavrinDialog::show(const std::string& title, const std::string& message) {
    // Must be read before openView(), which fills view_; the negative text is then set only on a
    // new view.
    const bool fresh = !view_;
    if (!openView(view_, kTwoButton, title, message, positive)) return;
    if (fresh) view_->setNegativeText(negative);
    // Removing before adding keeps one handler per event when the dialog is shown again.
    view_->positivePressed.remove(this, &KavrinDialog::onPositive);
    view_->positivePressed.add(this, &KavrinDialog::onPositive);
    view_->negativePressed.remove(this, &KavrinDialog::onNegative);
    view_->negativePressed.add(this, &KavrinDialog::onNegative);
    view_->animateIn();
    // Shown twice before an answer: still one back-key entry.
    registerBack(backRegistered_, [this] { onNegative(); });
    markOpen(this, [this] { close(); });
    traceOpened(kTwoButton, view_);
}

void KavrinDialog::unhook() { releaseView(view_, this, backRegistered_, true); }

void KavrinDialog::close() { unhook(); }

void KavrinDialog::onPositive() {
    if (!view_) return;  // already answered
    // The view is released before the event is raised, so a handler may show this dialog again and
    // gets a new view.
    unhook();
    positiveEvent.invoke();
}

void KavrinDialog::onNegative() {
    if (!view_) return;
    unhook();
    negativeEvent.invoke();
}

// Acts only on a view that exists, so it has to be called after show().
void KavrinDialog::disableButton(DisableButtonOption option) {
    if (view_) view_->disableButton(option);
}

void KavrinDialog::setDescriptionAlignment(TextAlignment alignment) {
    if (view_) view_->setDescriptionAlignment(alignment);
}

// ---- note ----

KavrinDialogNote::KavrinDialogNote(std::string text) : buttonText(std::move(text)) {}

KavrinDialogNote::~KavrinDialogNote() { releaseView(view_, this, backRegistered_, false); }

void KavrinDialogNote::show(const std::string& title, const std::string& message) {
    if (!openView(view_, kOneButton, title, message, buttonText)) return;
    view_->positivePressed.remove(this, &KavrinDialogNote::onDismiss);
    view_->positivePressed.add(this, &KavrinDialogNote::onDismiss);
    view_->animateIn();
    registerBack(backRegistered_, [this] { onDismiss(); });
    markOpen(this, [this] { unhook(); });
    traceOpened(kOneButton, view_);
}

void KavrinDialogNote::unhook() { releaseView(view_, this, backRegistered_, true); }

// The button and the back key both end here. Leaving the state calls unhook() directly and so
// raises no dismissedEvent.
void KavrinDialogNote::onDismiss() {
    if (!view_) return;
    unhook();
    dismissedEvent.invoke();
}

// ---- wait ----

KavrinDialogWait::KavrinDialogWait(std::string label, bool cancellable)
    : buttonLabel(std::move(label)), isCancellable(cancellable) {}

KavrinDialogWait::~KavrinDialogWait() { releaseView(view_, this, backRegistered_, false); }

void KavrinDialogWait::show(const std::string& title, const std::string& message) {
    if (!openView(view_, kWait, title, message, buttonLabel)) return;
    // Listed before the branch, so a wait that cannot be cancelled also closes when its state is
    // left.
    markOpen(this, [this] { releaseView(view_, this, backRegistered_, false); });
    if (!isCancellable) {
        view_->setButtonVisible(false);
        traceOpened(kWait, view_);
        return;
    }
    view_->setButtonVisible(true);
    view_->positivePressed.remove(this, &KavrinDialogWait::onCancel);
    view_->positivePressed.add(this, &KavrinDialogWait::onCancel);
    registerBack(backRegistered_, [this] { onCancel(); });
    traceOpened(kWait, view_);
}

// Changes the text of a view already up, which a repeated show() does not do.
void KavrinDialogWait::setMessage(const std::string& text) {
    if (view_) view_->setDescription(text);
}

void KavrinDialogWait::onCancel() {
    if (!isCancellable || !view_) return;
    releaseView(view_, this, backRegistered_, false);
    cancelledEvent.invoke();
}

// Has no check for a view, unlike onCancel(): finishedEvent is raised even when none is up.
void KavrinDialogWait::finish() {
    releaseView(view_, this, backRegistered_, false);
    finishedEvent.invoke();
}

}  // namespace slopes
