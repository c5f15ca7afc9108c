#include "flow/screens.h"

#include "flow/fill_unfill_sprite.h"
#include "platform/engine/world.h"
#include "ui/kavrin_dialog.h"

namespace slopes::flow {

void buildScreens(engine::World& w) {
    engine::GameObject* root = w.createObject("UIRoot");
    w.createObject("KavrinDialogUIRoot", &root->transform())->addComponent<KavrinDialogUIRoot>();
    w.createObject("TransitionOverlay", &root->transform())->addComponent<FillUnfillSprite>();
}

void buildSplash(engine::GameObject&) {}

}  // namespace slopes::flow
