/*
 * Builds a kit button whose click signals a KavrinButton on the same object, which holds the
 * caller's action.
 */
#include "flow/action_button.h"

#include "flow/kavrin_button.h"
#include "platform/ui/factory.h"
#include "ui/button_effect.h"

namespace slopes {

::ui::Button* makeActionButton(engine::GameObject& parent, const std::string& name, const char* text, ::ui::Vec2 position,
                               ::ui::Vec2 size, ::ui::Color color, std::function<void()> action, std::string_view sprite) {
    ::ui::Button* b = ::ui::makeButton(parent, name, text, position, size, color, sprite);
    auto* kb = b->gameObject().addComponent<KavrinButton>();
    kb->onClick.push_back(std::move(action));
    addButtonEffect(*b);
    // The raw pointer relies on the component living as long as the button's own object.
    b->onClick.add([kb] { kb->UI_simpleSignal(); });
    return b;
}

}  // namespace slopes
