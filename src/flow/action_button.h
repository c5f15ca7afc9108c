// A kit button that runs its own action through the shared tap cooldown, with the press
// effect every menu button has: what the screens of every folder build their buttons with.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/button.h"

namespace slopes {

::ui::Button* makeActionButton(engine::GameObject& parent, const std::string& name, const char* text, ::ui::Vec2 position,
                               ::ui::Vec2 size, ::ui::Color color, std::function<void()> action,
                               std::string_view sprite = "UI-Button");

}  // namespace slopes
