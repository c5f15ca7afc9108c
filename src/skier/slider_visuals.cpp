/*
 * Drives the on-screen slider that mirrors the steering finger, and builds its widgets.
 * buildSliderWidget() makes the parts, gives their pointers to the two components and activates
 * the root last. From there Level's events take over: a reset puts the parts in their waiting look
 * with update() switched off, and a start switches it on. update() then waits for the first input,
 * moves the thumb and runs the fade that switches it off again. Input point, side and mode are
 * read from InputPositionTracker's static members.
 */
#include "skier/slider_visuals.h"

#include <algorithm>
#include <cmath>

#include "course/level.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/ui_root.h"
#include "skier/input_position_tracker.h"
#include "ui/type_scale.h"

namespace slopes {

using engine::Vec2;

// Removing each handler before adding it keeps a single registration even if awake() runs again;
// onDestroy() must undo both, since the events outlive the slider.
void MoveRelativeToInputPoint::awake() {
    Level::levelReset.remove(this, &MoveRelativeToInputPoint::onLevelReset);
    Level::levelReset.add(this, &MoveRelativeToInputPoint::onLevelReset);
    Level::levelStart.remove(this, &MoveRelativeToInputPoint::onLevelStart);
    Level::levelStart.add(this, &MoveRelativeToInputPoint::onLevelStart);
    // A slider made during a run (its screen comes up after the level was reset) starts in
    // the reset look.
    onLevelReset();
}

void MoveRelativeToInputPoint::onDestroy() {
    Level::levelReset.remove(this, &MoveRelativeToInputPoint::onLevelReset);
    Level::levelStart.remove(this, &MoveRelativeToInputPoint::onLevelStart);
}

// The mode is read again at each reset and start, so a changed setting takes effect there. A
// hidden slider is placed too, which keeps its layout ready.
void MoveRelativeToInputPoint::showOnlyInSliderMode() {
    gameObject().setActive(InputPositionTracker::useSlider() && !InputPositionTracker::holdToSteer());
    placeOnSide();
}

// A one-handed slider takes the left or right half of the screen's width.
void MoveRelativeToInputPoint::placeOnSide() {
    if (!panel) return;
    const InputPositionTracker::SliderSide side = InputPositionTracker::sliderSide();
    // One-handed, the track is 900 / 2 + 40 = 490 wide and its centre lies 900 / 4 + 20 = 245 from
    // the middle: the left one covers -490 to 0, the right one 0 to 490.
    const float track = side == InputPositionTracker::SliderSide::Both ? FULL_TRACK : FULL_TRACK * 0.5f + 40;
    const float x = side == InputPositionTracker::SliderSide::Left    ? -FULL_TRACK * 0.25f - 20
                    : side == InputPositionTracker::SliderSide::Right ? FULL_TRACK * 0.25f + 20
                                                                      : 0.0f;
    panel->setPosition(Vec2(x, panel->position().y));
    panel->size.x = track;
    if (ui::Widget* b = background ? ui::widgetOf(*background) : nullptr) b->size.x = track;
    // The parts are found by the names buildSliderWidget() gives them; a renamed part would
    // silently keep its old width.
    if (engine::Transform* t = visualsRoot ? visualsRoot->transform().find("Track") : nullptr)
        if (ui::Widget* w = ui::widgetOf(t->gameObject())) w->size.x = track - 80;
    if (engine::Transform* t = visualsRoot ? visualsRoot->transform().find("TrackLine") : nullptr)
        if (ui::Widget* w = ui::widgetOf(t->gameObject())) w->size.x = track - 96;
    // The end marks sit 75 inside the panel's ends, half the thumb's built width: 375 from the
    // centre on the full track, 170 on a half one.
    if (left) left->setLocalPosition(engine::Vec3(-track / 2 + 75, 0, 0));
    if (right) right->setLocalPosition(engine::Vec3(track / 2 - 75, 0, 0));
}

// A reset sets show, and the next onLevelStart() uses it up. Disabling the component holds back
// the thumb and the fade until that start.
void MoveRelativeToInputPoint::onLevelReset() {
    showOnlyInSliderMode();
    if (panel) panel->alpha = 1;
    show = true;
    setEnabled(false);
    if (tutorialVisualsRoot) tutorialVisualsRoot->setActive(true);
    if (background) background->setActive(true);
    if (thumb) thumb->transform().setLocalPosition(engine::Vec3(0));
    if (visualsRoot) visualsRoot->setActive(false);
    moved = false;
}

void MoveRelativeToInputPoint::onLevelStart() {
    showOnlyInSliderMode();
    if (!show) {
        // Already shown since the last reset (a continue).
        if (visualsRoot) visualsRoot->setActive(false);
        if (background) background->setActive(false);
        return;
    }
    if (thumb) {
        thumb->transform().setLocalPosition(engine::Vec3(0));
        thumb->transform().setLocalRotation(engine::kQuatIdentity);
    }
    show = false;
    alphaValue = 4;
    if (panel) panel->alpha = alphaValue;
    setEnabled(true);
}

// The UI camera's world space spans one unit from the screen's centre to its top edge;
// the thumb moves in root units (design units from the centre).
float MoveRelativeToInputPoint::uiWorldX(float rootX) const {
    const ui::UIRoot* root = thumb ? thumb->root() : nullptr;
    // Half of a root 1920 high is 960, also the fallback without a root. An x of 375 then gives
    // 0.39, which update() turns into a roll of about -141 degrees.
    const float halfHeight = root ? root->rootRect().height / 2 : 960.0f;
    return halfHeight > 0 ? rootX / halfHeight : 0;
}

void MoveRelativeToInputPoint::update() {
    const float dt = engine::time().deltaTime;
    if (!moved) {
        // An x of exactly 0 counts as no input yet. Returning here also holds back the fade, so
        // the hint stays until the player moves.
        if (InputPositionTracker::inputScreenPoint.x == 0) return;
        moved = true;
        if (visualsRoot) visualsRoot->setActive(true);
        if (tutorialVisualsRoot) tutorialVisualsRoot->setActive(false);
    }
    if (thumb && left && right) {
        const float lo = std::min(left->localPosition().x, right->localPosition().x);
        const float hi = std::max(left->localPosition().x, right->localPosition().x);
        engine::Vec3 p = thumb->transform().localPosition();
        const float offset = panel ? panel->position().x : 0.0f;
        // The thumb's position is relative to the panel, so the panel's own offset is taken off:
        // with the panel at -245, an input of -300 becomes -55.
        p.x = std::clamp(InputPositionTracker::inputScreenPoint.x - offset, lo, hi);
        thumb->transform().setLocalPosition(p);
        thumb->transform().setLocalRotation(engine::euler(0, 0, uiWorldX(p.x) * rotateMultiplier));
    }
    // From 4 the value falls by 1 a second until it reaches 1, which takes 3 s, then by 0.4 a
    // second to 0, which takes 2.5 s. The part above 1 is the hold before the visible fade.
    alphaValue -= alphaValue > 1 ? dt : alphFadeSpeed * dt;
    if (panel) panel->alpha = std::max(alphaValue, 0.0f);
    if (alphaValue < 0) {
        setEnabled(false);
        if (background) background->setActive(false);
        if (visualsRoot) visualsRoot->setActive(false);
    }
}

// The circle's size follows the track's width and replaces the 150 it was built with: a width of
// 820 gives 820 * 0.16 = 131.2, rounded to 131.
void ControllerLayoutTweak::start() {
    if (!visual || !circle) return;
    const float width = visual->size.x;
    circle->size = Vec2(std::round(width * circleRelativeToVisual));
    circle->anchorMin = circle->anchorMax = circle->pivot = Vec2(0.5f);
    circle->setPosition(Vec2(circleRelativeOffsetFromCenter * width, 0));
}

// The reverse of start(). A width of 0 is refused because both ratios divide by it.
void ControllerLayoutTweak::readCurrentRelativeOffsets() {
    if (!visual || !circle || visual->size.x <= 0) return;
    circleRelativeToVisual = circle->size.x / visual->size.x;
    circleRelativeOffsetFromCenter = circle->position().x / visual->size.x;
}

engine::GameObject* buildSliderWidget(engine::GameObject& parent) {
    constexpr float TRACK = MoveRelativeToInputPoint::FULL_TRACK;
    engine::GameObject* root = &ui::makeWidget(parent, "SliderControl", Vec2(0, 170), Vec2(TRACK, 220))->gameObject();
    // Inactive until the component fields below are filled in. The handlers skip null parts, so a
    // slider activated too early would miss its reset look.
    root->setActive(false);
    ui::Widget* rootWidget = ui::widgetOf(*root);
    // Anchored at the middle of the bottom edge, the root has its x counted from the screen's
    // centre, as placeOnSide() expects.
    rootWidget->anchorMin = rootWidget->anchorMax = Vec2(0.5f, 0);
    rootWidget->pivot = Vec2(0.5f, 0.5f);

    // Dark, see-through ink under the track and its text: white on the snow would vanish.
    ui::Sprite* background = ui::makePanel(*root, "Background", Vec2(0), Vec2(TRACK, 120), engine::Color(0.13f, 0.2f, 0.32f, 0.38f));
    engine::GameObject* visuals = &ui::makeWidget(*root, "Visuals", Vec2(0), Vec2(TRACK, 220))->gameObject();
    ui::Sprite* track = ui::makePanel(*visuals, "Track", Vec2(0), Vec2(TRACK - 80, 24), engine::Color(0.13f, 0.2f, 0.32f, 0.75f));
    ui::makePanel(*visuals, "TrackLine", Vec2(0), Vec2(TRACK - 96, 8), engine::Color(1, 1, 1, 0.9f));
    ui::Sprite* thumb = ui::makeSprite(*root, "Thumb", "UI-Circle", Vec2(0), Vec2(150), engine::Color(0.2f, 0.55f, 0.95f));
    // A mark on the ball shows it roll.
    ui::makeSprite(thumb->gameObject(), "ThumbMark", "UI-Icon-Star", Vec2(0, 28), Vec2(54), engine::Color(1, 1, 1, 0.9f));
    ui::Label* hint = ui::makeLabel(*root, "Tutorial", "MOVE THE BALL", Vec2(0, 150), Vec2(800, 80), type::kBody);
    hint->bold = true;
    hint->effect = ui::TextEffect::Outline;
    hint->effectColor = engine::Color(0.13f, 0.2f, 0.32f, 0.95f);
    hint->effectDistance = Vec2(3, -3);
    engine::GameObject* tutorial = &hint->gameObject();
    engine::GameObject* leftMark = engine::world().createObject("Left", &root->transform());
    leftMark->transform().setLocalPosition(engine::Vec3(-TRACK / 2 + 75, 0, 0));
    engine::GameObject* rightMark = engine::world().createObject("Right", &root->transform());
    rightMark->transform().setLocalPosition(engine::Vec3(TRACK / 2 - 75, 0, 0));

    auto* slider = root->addComponent<MoveRelativeToInputPoint>();
    slider->thumb = thumb;
    slider->panel = rootWidget;
    slider->visualsRoot = visuals;
    slider->tutorialVisualsRoot = tutorial;
    slider->background = &background->gameObject();
    slider->left = &leftMark->transform();
    slider->right = &rightMark->transform();
    auto* layout = root->addComponent<ControllerLayoutTweak>();
    layout->visual = track;
    layout->circle = thumb;
    root->setActive(true);
    return root;
}

}  // namespace slopes
