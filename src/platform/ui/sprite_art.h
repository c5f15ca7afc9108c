// The UI's sprites, drawn in code at start: rounded panels and buttons for 9-slicing, round
// buttons, and icons. Icons are white (tint them with the sprite colour) except the coin.
//
// Names: "UI-White", "UI-Panel", "UI-PanelOutline", "UI-Button", "UI-Shadow", "UI-Circle",
// "UI-Ring", "UI-Glow", "UI-Gradient", and the icons "UI-Icon-Check", "UI-Icon-Cross",
// "UI-Icon-Coin", "UI-Icon-Shield", "UI-Icon-Magnet", "UI-Icon-Snowflake", "UI-Icon-Saw",
// "UI-Icon-ArrowLeft", "UI-Icon-ArrowRight", "UI-Icon-ArrowUp", "UI-Icon-ArrowDown",
// "UI-Icon-Play", "UI-Icon-Pause", "UI-Icon-Gear", "UI-Icon-Cart", "UI-Icon-Star",
// "UI-Icon-Lock", "UI-Icon-Trophy", "UI-Icon-SoundOn", "UI-Icon-SoundOff".
#pragma once

#include <string>
#include <vector>

#include "platform/engine/draw2d.h"

namespace ui {

struct SpriteArt {
    std::string name;
    engine::Image image;
    float border[4] = {0, 0, 0, 0};  // 9-slice: left, bottom, right, top, in pixels
};

std::vector<SpriteArt> drawSpriteArt();

}  // namespace ui
