/*
 * Moves the shared steering target once per update from keys, pad or first touch, and reads and
 * writes the saved steering settings. Level start and resume events enable the component; death,
 * pause, reset and continue events disable it. While enabled, update() applies keyStep() first and
 * then, if a finger is down, one of the hold, slider or drag steps. Drag and slider turn a screen
 * point into a slope position through groundX(). The target, the settings containers and the live
 * flag are static, so they outlast any one tracker until resetStatics() clears them.
 */
#include "skier/input_position_tracker.h"

#include <algorithm>
#include <cmath>

#include "course/level.h"
#include "flow/game_controller.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_root.h"
#include "skier/controller.h"

namespace slopes {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

// The container is created once and then cached, so a setter changes and saves the same object
// that the getters read.
InputSelectionContainer& InputPositionTracker::record() {
    if (!record_) record_ = DataContainer::create<InputSelectionContainer>(SAVE_PATH);
    return *record_;
}

bool InputPositionTracker::useSlider() { return record().useSlider; }

void InputPositionTracker::setUseSlider(bool on) {
    record().useSlider = on;
    record().save();
}

bool InputPositionTracker::inputIntroduced() { return record().inputSelectionIntorduced; }

void InputPositionTracker::setInputIntroduced(bool on) {
    record().inputSelectionIntorduced = on;
    record().save();
}

InputPositionTracker::SliderSide InputPositionTracker::sliderSide() {
    if (!sliderSide_) sliderSide_ = DataContainer::create<IntContainer>(SLIDER_SIDE_PATH);
    const int v = sliderSide_->data;
    // Any stored number other than 1 or 2 reads as Both, so a value such as 7 still yields a
    // usable side.
    return v == 1 ? SliderSide::Left : v == 2 ? SliderSide::Right : SliderSide::Both;
}

void InputPositionTracker::setSliderSide(SliderSide side) {
    // Called for its side effect: it fills sliderSide_, which is still null if no getter has run,
    // and the next line dereferences it.
    sliderSide();
    sliderSide_->data = static_cast<int>(side);
    sliderSide_->save();
}

bool InputPositionTracker::holdToSteer() {
    if (!holdSteer_) holdSteer_ = DataContainer::create<BoolContainer>(HOLD_STEER_PATH);
    return holdSteer_->data;
}

void InputPositionTracker::setHoldToSteer(bool on) {
    // As in setSliderSide(), this makes sure holdSteer_ exists before it is written.
    holdToSteer();
    holdSteer_->data = on;
    holdSteer_->save();
}

void InputPositionTracker::resetStatics() {
    // With the pointers empty, the next getter creates its container afresh instead of returning
    // the cached values.
    record_.reset();
    sliderSide_.reset();
    holdSteer_.reset();
    live_ = false;
    relativeX = 0;
    inputScreenPoint = Vec3(0);
}

void InputPositionTracker::awake() {
    // Every add below follows a remove of the same handler, so a repeated awake() leaves one
    // subscription per event and not two.
    Level::levelStart.remove(this, &InputPositionTracker::onLevelStart);
    Level::levelStart.add(this, &InputPositionTracker::onLevelStart);
    Level::levelReset.remove(this, &InputPositionTracker::onResetOrContinue);
    Level::levelReset.add(this, &InputPositionTracker::onResetOrContinue);
    Level::levelContinue.remove(this, &InputPositionTracker::onResetOrContinue);
    Level::levelContinue.add(this, &InputPositionTracker::onResetOrContinue);
    Controller::playerDead.remove(this, &InputPositionTracker::onStop);
    Controller::playerDead.add(this, &InputPositionTracker::onStop);
    GameController::gamePausedEvent.remove(this, &InputPositionTracker::onStop);
    GameController::gamePausedEvent.add(this, &InputPositionTracker::onStop);
    GameController::gameResumedEvent.remove(this, &InputPositionTracker::onResume);
    GameController::gameResumedEvent.add(this, &InputPositionTracker::onResume);
    // Starts switched off, so input cannot move the target before a level start or a resume.
    setEnabled(false);
}

void InputPositionTracker::onDestroy() {
    // The flag is static and would otherwise stay true after the component is gone, making
    // steeringLive() answer for a dead tracker.
    live_ = false;
    Level::levelStart.remove(this, &InputPositionTracker::onLevelStart);
    Level::levelReset.remove(this, &InputPositionTracker::onResetOrContinue);
    Level::levelContinue.remove(this, &InputPositionTracker::onResetOrContinue);
    Controller::playerDead.remove(this, &InputPositionTracker::onStop);
    GameController::gamePausedEvent.remove(this, &InputPositionTracker::onStop);
    GameController::gameResumedEvent.remove(this, &InputPositionTracker::onResume);
}

void InputPositionTracker::onResetOrContinue() {
    // Unlike onStop(), this also recentres the target. A pause keeps it, so the skier resumes on
    // the same heading.
    setEnabled(false);
    relativeX = 0;
    inputScreenPoint = Vec3(0);
}

// Solves origin.y + t * direction.y = 0 for t, then takes x at that t. With origin (0, 12) and
// direction (0.1, -0.6) in x and y, t is 20 and the result is 2. The callers here leave the target
// as it was when there is no result.
std::optional<float> InputPositionTracker::groundX(Vec2 screenPoint) const {
    engine::Camera* cam = camera();
    if (!cam) return std::nullopt;
    engine::Camera::Ray ray = cam->screenPointToRay(screenPoint, world().input().screenSize());
    // The slope is the plane y = 0.
    if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
    float t = -ray.origin.y / ray.direction.y;
    // A negative t means the plane lies behind the ray: from height 12 with direction.y at +0.5, t
    // is -24.
    if (t < 0 || !std::isfinite(t)) return std::nullopt;
    return ray.origin.x + ray.direction.x * t;
}

void InputPositionTracker::onDisable() { live_ = false; }

bool InputPositionTracker::steeringLive() {
    return live_ && GameController::ingameRunning() && !GameController::paused() && Controller::alivePlayers() > 0;
}

void InputPositionTracker::onEnable() {
    live_ = true;
    dragging_ = false;
    const engine::Input& input = world().input();
    // Resuming with a finger held must not jump the target.
    if (!useSlider() && input.touchCount() > 0) {
        // Takes a new anchor where the finger is now. Had it slid from slope x 1 to 4 during the
        // pause, the old anchor would shift the target by 3 on the next drag step.
        if (auto g = groundX(input.touch(0).position)) {
            previousRelative = *g;
            dragging_ = true;
        }
    }
}

void InputPositionTracker::update() {
    // Runs before the touch check so that keys work with no finger down. If a slider touch is also
    // active, its absolute position then overwrites what the keys did this frame.
    keyStep();
    const engine::Input& input = world().input();
    if (input.touchCount() == 0) return;
    if (holdToSteer())
        holdStep();
    else if (useSlider())
        sliderStep();
    else
        dragStep();
}

void InputPositionTracker::keyStep() {
    const engine::Input& input = world().input();
    float dir = 0;
    // Several left inputs held together count once, and left with right cancels to 0, which leaves
    // the stick to decide.
    if (input.key(engine::Key::Left) || input.key(engine::Key::A) || input.padButton(engine::PadButton::DPadLeft)) dir -= 1;
    if (input.key(engine::Key::Right) || input.key(engine::Key::D) || input.padButton(engine::PadButton::DPadRight))
        dir += 1;
    // Kept before the stick is added, so the trace can tell the two sources apart.
    const float keys = dir;
    // The stick is analogue: half pushed steers at half the rate (its dead zone reads 0).
    dir = std::clamp(dir + input.padStick().x, -1.0f, 1.0f);
    const int turn = dir > 0 ? 1 : dir < 0 ? -1 : 0;
    if (turn != keyTurn_ && engine::trace::enabled()) {
        // Where the skier was heading when a turn began or ended, and what turned it.
        engine::trace::event("keySteer", {{"turn", turn},
                                          {"by", keys != 0 ? "keys" : turn != 0 ? "stick" : "none"},
                                          {"push", dir},
                                          {"x", relativeX}});
    }
    // Updated before the early return, so letting go is remembered as 0 and the next press counts
    // as a new turn.
    keyTurn_ = turn;
    if (dir == 0) return;
    // Keys move the target the skier can reach, so turning back answers at once.
    relativeX = std::clamp(relativeX, -Controller::MAX_STEER_X, Controller::MAX_STEER_X);
    relativeX = std::clamp(relativeX + dir * KEY_STEER_SPEED * engine::time().deltaTime, -Controller::MAX_STEER_X,
                           Controller::MAX_STEER_X);
}

void InputPositionTracker::holdStep() {
    const engine::Touch& touch = world().input().touch(0);
    // A touch in its last phase is still reported here but no longer counts as held.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return;
    if (ui::UIRoot::pointerOverUI()) return;
    const Vec2 screen = world().input().screenSize();
    // The exact middle steers right: on a screen 1080 wide, 539 is left and 540 is right.
    const float dir = touch.position.x < screen.x * 0.5f ? -1.0f : 1.0f;
    // The target may lie out of reach after a drag. If it were 3 units past the limit, at 10 units
    // per second the opposite hold would have no effect for 0.3 seconds without this first clamp.
    relativeX = std::clamp(relativeX, -Controller::MAX_STEER_X, Controller::MAX_STEER_X);
    relativeX = std::clamp(relativeX + dir * KEY_STEER_SPEED * engine::time().deltaTime, -Controller::MAX_STEER_X,
                           Controller::MAX_STEER_X);
}

void InputPositionTracker::dragStep() {
    const engine::Touch& touch = world().input().touch(0);
    switch (touch.phase) {
    case TouchPhase::Began:
        // A press on a button is not a steer.
        if (ui::UIRoot::pointerOverUI()) return;
        if (auto g = groundX(touch.position)) {
            previousRelative = *g;
            dragging_ = true;
        }
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // A press that began on the UI or missed the slope never set the flag, so sliding off a
        // button does not start steering.
        if (!dragging_) return;
        if (auto g = groundX(touch.position)) {
            // Adds just the movement since the last reading: anchor 1.0, finger now at 1.4 and
            // target 3 give 3.4. The anchor must then follow, or the same movement would be added
            // again next frame. If the ray misses, the anchor stays and the next hit makes up the
            // whole distance.
            relativeX += *g - previousRelative;
            previousRelative = *g;
        }
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        dragging_ = false;
        break;
    }
}

void InputPositionTracker::sliderStep() {
    const engine::Touch& touch = world().input().touch(0);
    if (ui::UIRoot::pointerOverUI()) return;
    // Any UI root maps the screen alike; one found now is never one destroyed since.
    ui::UIRoot* root = uiCamera ? uiCamera : world().findComponent<ui::UIRoot>();
    Vec2 rootPoint = root ? root->screenToRoot(touch.position) : touch.position;
    // Uses the real touch, not the stretched one computed below, so the point stays under the
    // finger on a one-handed track too.
    inputScreenPoint = Vec3(rootPoint, 0);
    const Vec2 screen = world().input().screenSize();
    // A screen height of zero gives 1, which counts as above the slider area and avoids the
    // division.
    const float viewportY = screen.y > 0 ? touch.position.y / screen.y : 1;
    // A one-handed slider spans half the screen: its half maps onto the whole width.
    Vec2 finger = touch.position;
    const SliderSide side = sliderSide();
    if (side != SliderSide::Both) {
        const float half = screen.x * 0.5f;
        const float x = side == SliderSide::Left ? finger.x : finger.x - half;
        // A touch in the other half clears the point but keeps the last target.
        if (x < 0 || x > half) {
            inputScreenPoint = Vec3(0);
            return;
        }
        // With a width of 1000 and the right side chosen, a touch at 900 gives x = 400 of 500,
        // which stretches to 800.
        finger.x = half > 0 ? x / half * screen.x : finger.x;
    }
    if (viewportY < SLIDER_AREA) {
        if (auto g = groundX(sliderGroundPoint(finger))) relativeX = *g;
    } else {
        inputScreenPoint = Vec3(0);
    }
}

// Low on the screen, where the thumb is, this camera sees only about +-3.5 of the slope
// across, so the thumb at the end of its track could not take the skier to the walls
// (+-5). The slope under the finger is therefore read across the skier's own row of the
// screen: the skier lines up straight above the thumb, and the track spans both walls.
Vec2 InputPositionTracker::sliderGroundPoint(Vec2 finger) const {
    engine::Camera* cam = camera();
    if (!cam) return finger;
    const Vec3 skier = cam->worldToScreenPoint(Controller::characterPosition, world().input().screenSize());
    // With the skier not in front of the camera there is no usable row, so the finger's own point
    // is read.
    if (skier.z <= 0 || !std::isfinite(skier.y)) return finger;
    // Screen y grows upwards: a finger at 200 with the skier at 900 reads row 900, while a finger
    // at 1000 keeps its own row.
    return Vec2(finger.x, std::max(finger.y, skier.y));
}

}  // namespace slopes
