// Modal dialogs. Game code creates a dialog object, subscribes to its result events and
// calls show(title, message); the dialog builds its view from a "KavrinDialog/" template
// under the scene's dialog root, animates it in, answers the back key negatively while
// shown, and removes its view when answered.
//
//   auto* d = new KavrinDialog("UI-Icon-Check", "UI-Icon-Cross");   // or a member
//   d->positiveEvent.add(this, &Foo::onYes);
//   d->show("EXIT GAME", "Giving up?");
//
// Button texts that name an icon of the atlas ("UI-Icon-Check") show the icon instead.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace slopes {

enum class DisableButtonOption { Positive = 0, Negative = 1 };
enum class TextAlignment { Left, Center, Right };

// The scene's single parent of dialog views.
class KavrinDialogUIRoot : public engine::Component {
public:
    static inline KavrinDialogUIRoot* instance = nullptr;
    void awake() override;
    void onDestroy() override;
    ~KavrinDialogUIRoot() override;
};

// The on-screen part of a dialog: texts, buttons and the scale animation. Built from the
// templates "KavrinDialog/KavrinTwoButtonDialogUI", ".../KavrinOneButtonDialogUI" and
// ".../KavrinWaitDialogUI" (registered by registerDialogTemplates).
class KavrinDialogView : public engine::Component {
public:
    static constexpr float IN_DURATION = 0.3f;
    static constexpr float OUT_DELAY = 0.1f;
    static constexpr float OUT_DURATION = 0.2f;

    engine::Event<> positivePressed;
    engine::Event<> negativePressed;

    void setTitle(const std::string& text);
    void setDescription(const std::string& text);
    void setDescriptionAlignment(TextAlignment a);
    // Upper-case label, or the icon of that name when the atlas has one.
    void setPositiveText(const std::string& text);
    void setNegativeText(const std::string& text);
    void setButtonVisible(bool visible);
    void disableButton(DisableButtonOption option);

    const std::string& title() const { return title_; }
    const std::string& description() const { return description_; }
    const std::string& positiveLabel() const { return positiveLabel_; }
    const std::string& positiveIcon() const { return positiveIcon_; }
    const std::string& negativeLabel() const { return negativeLabel_; }
    const std::string& negativeIcon() const { return negativeIcon_; }
    bool buttonVisible() const { return buttonVisible_; }
    bool positiveEnabled() const { return positiveEnabled_; }
    bool negativeEnabled() const { return negativeEnabled_; }

    // Button clicks (the widgets call these; scripts press them by name).
    void pressPositive();
    void pressNegative();

    void animateIn();
    // Scales out, then destroys the view.
    void closeAnimated();
    void destroyNow();
    bool closing() const { return closing_; }

    // Called once when the view goes away by any means, so its dialog forgets it.
    std::function<void()> onGone;

    // Whether the icon atlas has a sprite of that name.
    static inline bool (*hasIcon)(const std::string& name) = nullptr;

    void onDestroy() override;
    ~KavrinDialogView() override;

private:
    void notifyGone();
    engine::Routine scale(float from, float to, float delay, float duration, bool destroyAtEnd);
    engine::Transform& tweenRoot();
    static void splitText(const std::string& text, std::string& label, std::string& icon);

    std::string title_, description_;
    std::string positiveLabel_, positiveIcon_, negativeLabel_, negativeIcon_;
    bool buttonVisible_ = true;
    bool positiveEnabled_ = true, negativeEnabled_ = true;
    bool closing_ = false;
    bool destroyed_ = false;
    TextAlignment alignment_ = TextAlignment::Center;
};

// Registers the three view templates with the world (once per world).
void registerDialogTemplates(engine::World& world);

// Closes, without an answer, every dialog shown while the state `stateId` was current
// (the flow calls it when a state is left).
void closeDialogsOpenedIn(int stateId);

class KavrinDialog {
public:
    explicit KavrinDialog(std::string positive = "UI-Icon-Check", std::string negative = "CANCEL");
    ~KavrinDialog();
    KavrinDialog(const KavrinDialog&) = delete;
    KavrinDialog& operator=(const KavrinDialog&) = delete;

    engine::Event<> positiveEvent;
    engine::Event<> negativeEvent;
    std::string positive;
    std::string negative;

    void show(const std::string& title, const std::string& message);
    void disableButton(DisableButtonOption option);
    void setDescriptionAlignment(TextAlignment alignment);
    bool isShown() const { return view_ != nullptr; }
    KavrinDialogView* view() const { return view_; }
    // Takes the dialog off the screen unanswered: no result event is raised.
    void close();

    void onPositive();
    void onNegative();

private:
    void unhook();
    KavrinDialogView* view_ = nullptr;
    bool backRegistered_ = false;
};

class KavrinDialogNote {
public:
    explicit KavrinDialogNote(std::string buttonText = "UI-Icon-Check");
    ~KavrinDialogNote();
    KavrinDialogNote(const KavrinDialogNote&) = delete;
    KavrinDialogNote& operator=(const KavrinDialogNote&) = delete;

    engine::Event<> dismissedEvent;
    std::string buttonText;

    void show(const std::string& title, const std::string& message);
    bool isShown() const { return view_ != nullptr; }
    KavrinDialogView* view() const { return view_; }
    void onDismiss();

private:
    void unhook();
    KavrinDialogView* view_ = nullptr;
    bool backRegistered_ = false;
};

class KavrinDialogWait {
public:
    explicit KavrinDialogWait(std::string buttonLabel = "CANCEL", bool isCancellable = true);
    ~KavrinDialogWait();
    KavrinDialogWait(const KavrinDialogWait&) = delete;
    KavrinDialogWait& operator=(const KavrinDialogWait&) = delete;

    engine::Event<> cancelledEvent;
    engine::Event<> finishedEvent;
    std::string buttonLabel;
    bool isCancellable = true;

    void show(const std::string& title, const std::string& message);
    void setMessage(const std::string& text);
    void finish();
    void onCancel();
    bool isShown() const { return view_ != nullptr; }
    KavrinDialogView* view() const { return view_; }

private:
    KavrinDialogView* view_ = nullptr;
    bool backRegistered_ = false;
};

}  // namespace slopes
