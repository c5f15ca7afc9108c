// The menus' colours, shared by every screen so they read as one game.
#pragma once

#include "platform/ui/geometry.h"

namespace slopes::palette {
inline constexpr ::ui::Color kSky{0.55f, 0.78f, 0.95f, 1};
inline constexpr ::ui::Color kInk{0.13f, 0.20f, 0.32f, 1};
inline constexpr ::ui::Color kWhite{1, 1, 1, 1};
inline constexpr ::ui::Color kGold{1.0f, 0.80f, 0.10f, 1};
inline constexpr ::ui::Color kGo{0.30f, 0.72f, 0.42f, 1};
inline constexpr ::ui::Color kNeutral{0.30f, 0.52f, 0.85f, 1};
inline constexpr ::ui::Color kWarm{0.95f, 0.60f, 0.25f, 1};
inline constexpr ::ui::Color kCard{1, 1, 1, 0.92f};
}  // namespace slopes::palette
