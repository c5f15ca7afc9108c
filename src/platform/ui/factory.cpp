/*
 * Builds common screen elements out of objects and components. Apart from makeRoot, the helpers
 * create a child object, add a widget to it, set its size and position through place, and then
 * fill in what is particular to the element. Each returns the component a caller is most likely to
 * adjust further; its object is reached through that component.
 */
#include "platform/ui/factory.h"

namespace ui {

namespace {
// The new object lives in the parent's world and hangs under the parent's transform.
engine::GameObject& child(engine::GameObject& parent, std::string name) {
    return *parent.world().createObject(std::move(name), &parent.transform());
}

template <class W>
W* place(W* w, Vec2 position, Vec2 size) {
    // Works on any widget type and hands back the same type, so callers can go on to set Sprite or
    // Label fields without a cast.
    w->size = size;
    w->setPosition(position);
    return w;
}
}  // namespace

UIRoot* makeRoot(engine::World& world, std::string name, int sortOrder) {
    engine::GameObject* o = world.createObject(std::move(name));
    auto* root = o->addComponent<UIRoot>();
    root->sortOrder = sortOrder;
    return root;
}

Widget* makeWidget(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size) {
    return place(child(parent, std::move(name)).addComponent<Widget>(), position, size);
}

Sprite* makeSprite(engine::GameObject& parent, std::string name, std::string_view sprite, Vec2 position, Vec2 size,
                   Color color) {
    auto* s = place(child(parent, std::move(name)).addComponent<Sprite>(), position, size);
    s->setSprite(sprite);
    s->color = color;
    return s;
}

Sprite* makePanel(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size, Color color,
                  std::string_view sprite, bool clipChildren) {
    Sprite* s = makeSprite(parent, std::move(name), sprite, position, size, color);
    // Sliced drawing keeps the sprite's borders from stretching with the panel.
    s->type = SpriteType::Sliced;
    s->clipChildren = clipChildren;
    return s;
}

Label* makeLabel(engine::GameObject& parent, std::string name, std::string_view text, Vec2 position, Vec2 size,
                 float fontSize, Color color) {
    auto* l = place(child(parent, std::move(name)).addComponent<Label>(), position, size);
    l->setText(text);
    l->fontSize = fontSize;
    l->color = color;
    return l;
}

Button* makeButton(engine::GameObject& parent, std::string name, std::string_view text, Vec2 position, Vec2 size,
                   Color color, std::string_view sprite) {
    engine::GameObject& o = child(parent, std::move(name));
    // The button greys and shrinks the widget on its own object, so a plain Widget is added even
    // without a background. The color argument tints only the background and has no effect in this
    // case.
    if (sprite.empty()) {
        place(o.addComponent<Widget>(), position, size);
    } else {
        auto* bg = place(o.addComponent<Sprite>(), position, size);
        bg->setSprite(sprite);
        bg->type = SpriteType::Sliced;
        bg->color = color;
    }
    // Text size follows the height up to a cap: a button 80 high gets 36, and from about 125
    // upwards it stays at 56. The zero position and size are placeholders, as the label is
    // stretched over the button next.
    Label* label = makeLabel(o, "Label", "", Vec2(0), Vec2(0), std::min(56.0f, size.y * 0.45f), Color(0.15f, 0.2f, 0.3f, 1));
    label->stretchToParent(size.y * 0.15f, size.y * 0.1f, size.y * 0.15f, size.y * 0.1f);
    // A long text shrinks to fit the button instead of spilling over its edge.
    label->overflow = Overflow::Shrink;
    label->bold = true;
    // Taken from the shorter side so the icon fits either way: a 200x80 button gets a square of
    // 49.6.
    float side = std::min(size.x, size.y) * 0.62f;
    Sprite* icon = makeSprite(o, "Icon", "", Vec2(0), Vec2(side), Color(0.15f, 0.2f, 0.3f, 1));
    icon->preserveAspect = true;
    auto* b = o.addComponent<Button>();
    // Must come after both children exist, because setText finds them by the names "Label" and
    // "Icon", shows one and hides the other.
    b->setText(text);
    return b;
}

ScrollList* makeScrollList(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size, Vec2 cellSize,
                           ScrollList::Axis axis) {
    engine::GameObject& o = child(parent, std::move(name));
    auto* view = place(o.addComponent<Widget>(), position, size);
    // The viewport's widget and the list share one object, and the widget does the clipping of the
    // items that scroll out of view.
    view->clipChildren = true;
    auto* list = o.addComponent<ScrollList>();
    list->axis = axis;
    list->grid().cellSize = cellSize;
    // The grid's arrangement has to follow the scroll axis: Rows for a horizontal list, Columns
    // for a vertical one.
    list->grid().arrangement = axis == ScrollList::Axis::Horizontal ? Grid::Arrangement::Rows : Grid::Arrangement::Columns;
    return list;
}

Grid* makeGrid(engine::GameObject& parent, std::string name, Vec2 position, Vec2 size, Vec2 cellSize, int perLine) {
    engine::GameObject& o = child(parent, std::move(name));
    place(o.addComponent<Widget>(), position, size);
    auto* g = o.addComponent<Grid>();
    // The grid sits on the placed widget's own object; cellSize and perLine set how the children
    // are laid out within it.
    g->cellSize = cellSize;
    g->perLine = perLine;
    return g;
}

}  // namespace ui
