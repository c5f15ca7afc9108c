/*
 * Turns a layout's sizes and colours into a complete dialog object and gives the dialog code
 * access to its parts by name. registerDialogTemplates() binds three template paths to
 * buildView(), which reads the look, builds blocker, panel, texts and buttons, and adds a
 * KavrinDialogView to the root. Button clicks go to that view's press methods, and the view calls
 * back through DialogViewWidgets to change what is shown. The part names used in buildView() are
 * therefore a contract with the view's setters.
 */
#include "ui/dialog_views.h"

#include <cctype>

#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"
#include "ui/button_effect.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
// Looks the part up again on each call and gives null when the view lacks it, as with
// NegativeButton in a one-button view. The setters below then do nothing.
engine::GameObject* part(KavrinDialogView& view, const char* name) {
    engine::Transform* t = view.transform().find(std::string("TweenRoot/") + name);
    return t ? &t->gameObject() : nullptr;
}

// The look of a view, from its layout file "KavrinDialog/<name>" (defaults when absent).
struct Look {
    ::ui::Vec2 panelSize{900, 760};
    ::ui::Color panel{0.97f, 0.98f, 1.0f, 1};
    ::ui::Color ink{0.16f, 0.22f, 0.33f, 1};
    ::ui::Color dim{0.05f, 0.08f, 0.15f, 0.55f};
    ::ui::Color positive{0.35f, 0.75f, 0.45f, 1};
    ::ui::Color negative{0.90f, 0.42f, 0.38f, 1};
    float titleFontSize = type::kHeadline;
    float descriptionFontSize = type::kBody;
    ::ui::Vec2 buttonSize{360, 150};
};

Look loadLook(const std::string& path) {
    Look look;
    const nlohmann::json* doc = engine::Resources::json(path);
    if (!doc) return look;
    engine::SchemaCheck check(path);
    auto color = [&](const char* key, ::ui::Color& out) {
        const nlohmann::json* a = check.array(*doc, key, {}, engine::SchemaCheck::Need::Optional);
        if (!a) return;
        if (a->size() != 4) {
            check.fail(key, "needs 4 numbers");
            return;
        }
        // The numbers are collected here first, so a bad fourth one leaves the default colour
        // whole instead of half overwritten. Channels run from 0 to 1; a 255 is reported, not
        // scaled down.
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!(*a)[i].is_number() || (*a)[i].get<float>() < 0 || (*a)[i].get<float>() > 1) {
                check.fail(engine::SchemaCheck::item(key, i), "not a number in 0..1");
                return;
            }
            v[i] = (*a)[i].get<float>();
        }
        out = ::ui::Color(v[0], v[1], v[2], v[3]);
    };
    auto size = [&](const char* key, ::ui::Vec2& out) {
        const nlohmann::json* a = check.array(*doc, key, {}, engine::SchemaCheck::Need::Optional);
        if (!a) return;
        if (a->size() != 2 || !(*a)[0].is_number() || !(*a)[1].is_number()) {
            check.fail(key, "needs 2 numbers");
            return;
        }
        out = ::ui::Vec2((*a)[0].get<float>(), (*a)[1].get<float>());
    };
    size("panelSize", look.panelSize);
    size("buttonSize", look.buttonSize);
    color("panelColor", look.panel);
    color("inkColor", look.ink);
    color("dimColor", look.dim);
    color("positiveColor", look.positive);
    color("negativeColor", look.negative);
    look.titleFontSize = check.number(*doc, "titleFontSize", look.titleFontSize, 8, 400, {}, engine::SchemaCheck::Need::Optional);
    look.descriptionFontSize =
        check.number(*doc, "descriptionFontSize", look.descriptionFontSize, 8, 400, {}, engine::SchemaCheck::Need::Optional);
    return look;
}

// A dimmed full-screen blocker, and on it the panel that scales in and out.
engine::GameObject* buildView(engine::World& w, const char* name, bool twoButtons) {
    const Look look = loadLook(std::string("KavrinDialog/") + name);
    engine::GameObject* root = w.createObject(name);
    auto* blocker = root->addComponent<::ui::Sprite>();
    blocker->setSprite("UI-White");
    blocker->color = look.dim;
    // Stretched over its parent, the sprite dims what lies behind and takes the touches meant for
    // it, which makes the dialog modal.
    blocker->stretchToParent();
    blocker->blocksTouches = true;
    blocker->depth = 100;

    // Vertical places are fractions of the panel's height, so a resized panel keeps its
    // arrangement: at 760 high the title's centre is 269.8 above the middle and the description's
    // 38.
    const ::ui::Vec2 ps = look.panelSize;
    ::ui::Sprite* panel = ::ui::makePanel(*root, "TweenRoot", {0, 0}, ps, look.panel);
    ::ui::Label* title = ::ui::makeLabel(panel->gameObject(), "Title", "", {0, ps.y * 0.355f}, {ps.x - 80, 110},
                                         look.titleFontSize, look.ink);
    title->bold = true;
    title->overflow = ::ui::Overflow::Shrink;
    ::ui::Label* text = ::ui::makeLabel(panel->gameObject(), "Description", "", {0, ps.y * 0.05f}, {ps.x - 100, ps.y * 0.4f},
                                        look.descriptionFontSize, look.ink);
    text->overflow = ::ui::Overflow::Shrink;
    auto* view = root->addComponent<KavrinDialogView>();
    // On a panel 900 by 760 the buttons sit 250.8 below the middle. A pair stands 209.7 to either
    // side, which leaves about 59 between two buttons 360 wide.
    const float by = -ps.y * 0.33f;
    if (twoButtons) {
        ::ui::Button* yes = ::ui::makeButton(panel->gameObject(), "PositiveButton", "", {-ps.x * 0.233f, by},
                                             look.buttonSize, look.positive);
        ::ui::Button* no = ::ui::makeButton(panel->gameObject(), "NegativeButton", "", {ps.x * 0.233f, by},
                                            look.buttonSize, look.negative);
        addButtonEffect(*yes);
        addButtonEffect(*no);
        // The handler can hold a plain pointer because the button is a descendant of the object
        // that carries the view.
        yes->onClick.add([view] { view->pressPositive(); });
        no->onClick.add([view] { view->pressNegative(); });
    } else {
        ::ui::Button* ok = ::ui::makeButton(panel->gameObject(), "PositiveButton", "", {0, by}, look.buttonSize, look.positive);
        addButtonEffect(*ok);
        ok->onClick.add([view] { view->pressPositive(); });
    }
    return root;
}

// False until the kit is ready, so a button text set before that is taken as a label even if an
// icon has that name.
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

// splitText() fills at most one of the two strings; the button gets the icon's name if there is
// one, otherwise the label.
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

// The keys must equal the paths createView() asks for. The name given to buildView() repeats the
// key's last part and selects the layout file.
void registerDialogTemplates(engine::World& w) {
    // An icon test that was set earlier is kept.
    if (!KavrinDialogView::hasIcon) KavrinDialogView::hasIcon = &atlasHasIcon;
    w.registerTemplate("KavrinDialog/KavrinTwoButtonDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinTwoButtonDialogUI", true); });
    w.registerTemplate("KavrinDialog/KavrinOneButtonDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinOneButtonDialogUI", false); });
    // The wait view is a one-button view with its own layout; KavrinDialogWait hides the button
    // when the wait cannot be cancelled.
    w.registerTemplate("KavrinDialog/KavrinWaitDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinWaitDialogUI", false); });
}

}  // namespace slopes
