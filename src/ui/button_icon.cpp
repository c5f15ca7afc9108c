#include "ui/button_icon.h"

#include <algorithm>

#include "platform/ui/factory.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace slopes {

::ui::Sprite* addLeadingIcon(::ui::Button& button, std::string_view icon, ::ui::Color tint) {
    ::ui::Widget* face = ::ui::widgetOf(button.gameObject());
    if (!face) return nullptr;
    const ::ui::Vec2 size = face->size;
    const float side = std::min(size.y * 0.46f, 96.0f);
    const float pad = size.y * 0.22f;
    ::ui::Sprite* sprite = nullptr;
    if (engine::Transform* t = button.transform().find("LeadIcon")) sprite = t->gameObject().getComponent<::ui::Sprite>();
    if (!sprite) sprite = ::ui::makeSprite(button.gameObject(), "LeadIcon", icon, ::ui::Vec2(0), ::ui::Vec2(side), tint);
    sprite->setSprite(icon);
    sprite->color = tint;
    sprite->preserveAspect = true;
    // Icon and text sit together as one group in the middle of the button (the text's
    // width estimated from its letters: bold capitals run about 0.66 of the size each).
    if (::ui::Label* label = button.label()) {
        const float font = label->fontSize;
        const float room = size.x - side - pad - size.y * 0.3f;
        const float textWidth = std::min(room, static_cast<float>(label->plainText().size()) * font * 0.66f);
        const float group = side + pad * 0.5f + textWidth;
        const float left = size.x * 0.5f - group * 0.5f;
        sprite->setPosition(::ui::Vec2(-size.x * 0.5f + left + side * 0.5f, 0));
        label->stretchToParent(left + side + pad * 0.5f, size.y * 0.1f, std::max(size.y * 0.1f, left - 4), size.y * 0.1f);
    } else {
        sprite->setPosition(::ui::Vec2(-size.x * 0.5f + pad + side * 0.5f, 0));
    }
    return sprite;
}

}  // namespace slopes
