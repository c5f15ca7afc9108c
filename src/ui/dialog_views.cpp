#include "ui/dialog_views.h"

#include "platform/engine/world.h"

namespace slopes {

namespace {
engine::GameObject* part(KavrinDialogView& view, const char* name) {
    engine::Transform* t = view.transform().find(std::string("TweenRoot/") + name);
    return t ? &t->gameObject() : nullptr;
}

engine::GameObject* buildView(engine::World& w, const char* name, bool twoButtons) {
    engine::GameObject* root = w.createObject(name);
    engine::GameObject* tween = w.createObject("TweenRoot", &root->transform());
    w.createObject("Title", &tween->transform());
    w.createObject("Description", &tween->transform());
    w.createObject("PositiveButton", &tween->transform());
    if (twoButtons) w.createObject("NegativeButton", &tween->transform());
    root->addComponent<KavrinDialogView>();
    return root;
}
}  // namespace

void DialogViewWidgets::setText(KavrinDialogView&, const char*, const std::string&) {}
void DialogViewWidgets::setAlignment(KavrinDialogView&, const char*, TextAlignment) {}
void DialogViewWidgets::setButtonFace(KavrinDialogView&, const char*, const std::string&, const std::string&) {}
void DialogViewWidgets::setActive(KavrinDialogView& view, const char* name, bool active) {
    if (engine::GameObject* o = part(view, name)) o->setActive(active);
}
void DialogViewWidgets::setEnabled(KavrinDialogView&, const char*, bool) {}

void registerDialogTemplates(engine::World& w) {
    w.registerTemplate("KavrinDialog/KavrinTwoButtonDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinTwoButtonDialogUI", true); });
    w.registerTemplate("KavrinDialog/KavrinOneButtonDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinOneButtonDialogUI", false); });
    w.registerTemplate("KavrinDialog/KavrinWaitDialogUI",
                       [](engine::World& wd) { return buildView(wd, "KavrinWaitDialogUI", false); });
}

}  // namespace slopes
