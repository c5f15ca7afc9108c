// Shorthands for building screens in code: each makes a named object under `parent` with the
// components a typical element needs, laid out at `position` (from the parent's centre) with
// `size`, both in design units.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace ui {

// A root object with a UIRoot; `sortOrder` orders roots (higher draws on top, is hit first).
UIRoot* makeRoot(engine::World& world, std::string name = "UIRoot", int sortOrder = 0);

// A plain widget (a container, an input blocker when blocksTouches is set).
Widget* makeWidget(engine::GameObject& parent, std::string name, Vec2 position = Vec2(0), Vec2 size = Vec2(100));

// A 9-sliced panel sprite ("UI-Panel" unless told); clipChildren clips what is below it.
Sprite* makePanel(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size,
                  Color color = Color(1, 1, 1, 1), std::string_view sprite = "UI-Panel", bool clipChildren = false);

Sprite* makeSprite(engine::GameObject& parent, std::string name, std::string_view sprite, Vec2 position, Vec2 size,
                   Color color = Color(1, 1, 1, 1));

Label* makeLabel(engine::GameObject& parent, std::string name, std::string_view text, Vec2 position, Vec2 size,
                 float fontSize = 48, Color color = Color(1, 1, 1, 1));

// A button: a sliced background sprite (none if `sprite` is empty) on the button's object,
// a child "Label" filling it and a child "Icon"; the text picks one of them (Button::setText).
Button* makeButton(engine::GameObject& parent, std::string name, std::string_view text, Vec2 position, Vec2 size,
                   Color color = Color(1, 1, 1, 1), std::string_view sprite = "UI-Button");

// A clipping viewport with a ScrollList; add items under list->content().
ScrollList* makeScrollList(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size, Vec2 cellSize,
                           ScrollList::Axis axis = ScrollList::Axis::Horizontal);

// A widget with a Grid that lays out its children.
Grid* makeGrid(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size, Vec2 cellSize, int perLine);

}  // namespace ui
