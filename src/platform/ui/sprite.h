// A picture from the UI atlas in a widget's rect: stretched, 9-sliced (corners keep their
// size) or filled (a bar or wipe that shows a fraction of the picture).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/widget.h"

namespace ui {

enum class SpriteType { Simple, Sliced, Filled };
enum class FillDirection { Horizontal, Vertical };

class Sprite : public Widget {
public:
    // False (and nothing drawn) when the atlas has no sprite of that name.
    bool setSprite(std::string_view name);
    const std::string& spriteName() const { return name_; }

    SpriteType type = SpriteType::Simple;
    // Sliced: design units per atlas pixel of the borders (smaller rounds the corners less).
    float borderScale = 1;
    // Filled: the fraction shown, from the left (or bottom), or from the right (top) if inverted.
    float fillAmount = 1;
    FillDirection fillDirection = FillDirection::Horizontal;
    bool fillInverted = false;
    // Simple: fit the picture's aspect inside the rect instead of stretching.
    bool preserveAspect = false;

    void draw(DrawContext& ctx) override;

private:
    std::string name_;
    int index_ = -1;
};

}  // namespace ui
