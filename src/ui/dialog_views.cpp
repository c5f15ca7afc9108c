#include "ui/dialog_views.h"

#include <cctype>

#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"

namespace slopes {

namespace {
engine::GameObject* part(KavrinDialogView& view, const char* name) {
    engine::Transform* t = view.transform().find(std::string("TweenRoot/") + name);
    return t ? &t->gameObject() : nullptr;
}

const ::ui::Color kPanel{0.97f, 0.98f, 1.0f, 1};
const ::ui::Color kInk{0.16f, 0.22f, 0.33f, 1};
const ::ui::Color kPositive{0.35f, 0.75f, 0.45f, 1};
const ::ui::Color kNegative{0.90f, 0.42f, 0.38f, 1};

// A dimmed full-screen blocker, and on it the panel that scales in and out.
engine::GameObject* buildView(engine::World& w, const char* name, bool twoButtons) {
    engine::GameObject* root = w.createObject(name);
    auto* blocker = root->addComponent<::ui::Sprite>();
    blocker->setSprite("UI-White");
    blocker->color = ::ui::Color(0.05f, 0.08f, 0.15f, 0.55f);
    blocker->stretchToParent();
    blocker->blocksTouches = true;
    blocker->depth = 100;

    ::ui::Sprite* panel = ::ui::makePanel(*root, "TweenRoot", {0, 0}, {900, 760}, kPanel);
    ::ui::Label* title = ::ui::makeLabel(panel->gameObject(), "Title", "", {0, 270}, {820, 110}, 72, kInk);
    title->bold = true;
    title->overflow = ::ui::Overflow::Shrink;
    ::ui::Label* text = ::ui::makeLabel(panel->gameObject(), "Description", "", {0, 40}, {800, 300}, 52, kInk);
    text->overflow = ::ui::Overflow::Shrink;
    auto* view = root->addComponent<KavrinDialogView>();
    if (twoButtons) {
        ::ui::Button* yes = ::ui::makeButton(panel->gameObject(), "PositiveButton", "", {-210, -250}, {360, 150}, kPositive);
        ::ui::Button* no = ::ui::makeButton(panel->gameObject(), "NegativeButton", "", {210, -250}, {360, 150}, kNegative);
        yes->onClick.add([view] { view->pressPositive(); });
        no->onClick.add([view] { view->pressNegative(); });
    } else {
        ::ui::Button* ok = ::ui::makeButton(panel->gameObject(), "PositiveButton", "", {0, -250}, {420, 150}, kPositive);
        ok->onClick.add([view] { view->pressPositive(); });
    }
    return root;
}

bool atlasHasIcon(const std::string& name) {
    ::ui::Kit& kit = ::ui::Kit::get();
    return kit.ready() && kit.atlas().has(name);
}
}  // namespace

void DialogViewWidgets::setText(KavrinDialogView& view, const char* name, const std::string& text) {
    if (engine::GameObject* o = part(view, name))
        if (auto* l = o->getComponent<::ui::Label>()) l->setText(text);
}

void DialogViewWidgets::setAlignment(KavrinDialogView& view, const char* name, TextAlignment a) {
    if (engine::GameObject* o = part(view, name))
        if (auto* l = o->getComponent<::ui::Label>())
            l->align = a == TextAlignment::Left ? ::ui::HAlign::Left
                       : a == TextAlignment::Right ? ::ui::HAlign::Right
                                                   : ::ui::HAlign::Center;
}

void DialogViewWidgets::setButtonFace(KavrinDialogView& view, const char* name, const std::string& label,
                                      const std::string& icon) {
    if (engine::GameObject* o = part(view, name))
        if (auto* b = o->getComponent<::ui::Button>()) b->setText(icon.empty() ? label : icon);
}

void DialogViewWidgets::setActive(KavrinDialogView& view, const char* name, bool active) {
    if (engine::GameObject* o = part(view, name)) o->setActive(active);
}

void DialogViewWidgets::setEnabled(KavrinDialogView& view, const char* name, bool enabled) {
    if (engine::GameObject* o = part(view, name))
        if (auto* b = o->getComponent<::ui::Button>()) b->setInteractable(enabled);
}

void registerDialogTemplates(engine::World& w) {
    if (!KavrinDialogView::hasIcon) KavrinDialogView::hasIcon = &atlasHasIcon;
    w.registerTemplate("KavrinDialog/KavrinTwoButtonDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinTwoButtonDialogUI", true); });
    w.registerTemplate("KavrinDialog/KavrinOneButtonDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinOneButtonDialogUI", false); });
    w.registerTemplate("KavrinDialog/KavrinWaitDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinWaitDialogUI", false); });
}

}  // namespace slopes
