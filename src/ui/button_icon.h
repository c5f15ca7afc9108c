// An icon before a button's text, for buttons whose word alone says less than a picture
// would (play, shop, missions, sound). The text moves right to make room and stays centred
// in what is left.
#pragma once

#include <string_view>

#include "platform/ui/button.h"
#include "platform/ui/geometry.h"

namespace slopes {

// Adds (or replaces) the icon "LeadIcon" on `button`; `tint` colours it.
::ui::Sprite* addLeadingIcon(::ui::Button& button, std::string_view icon, ::ui::Color tint);

}  // namespace slopes
