#include "skier/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/event_manager.h"
#include "flow/kavrin_game.h"
#include "flow/startup.h"
#include "platform/engine/automation.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "skier/controller.h"
#include "skier/input_position_tracker.h"
#include "skier/input_select_view.h"

namespace slopes {

using engine::Vec2;
using engine::Vec3;

namespace {
// A person waits a moment after a screen appears before pressing on it.
constexpr double READ_SCREEN_SECONDS = 0.6;
// The end-of-run wait can be skipped after 0.75 s.
constexpr double SKIP_WAIT_AFTER = 0.9;
// The skier heads along (target x - x, 0, -HEADING_DEPTH) and turns at most TURN_DEGREES a
// second (the controller's steering); turning slower than that, it faces its target.
constexpr float HEADING_DEPTH = 0.7f;
constexpr float TURN_DEGREES = 800;
// The margin a thumb keeps from the screen's sides.
constexpr float SIDE_MARGIN = 0.03f;
// Frames the skier takes to show a change of target.
constexpr int SETTLE_FRAMES = 3;

// Later rows are more particular: an object takes the last row that matches it.
constexpr Autopilot::SightRule SIGHT_RULES[] = {
    {"obstacles", engine::layerBit(engine::kLayerStaticObstacles) | engine::layerBit(engine::kLayerMovingObstacles), -1,
     100, 0.15f, 0.75f, true, 60},
    // What moves by itself gets a wider berth: a person cannot tell where it will be.
    {"moving obstacles", engine::layerBit(engine::kLayerMovingObstacles), 0, 100, 0.15f, 1.55f, true, 60},
    {"coins", engine::layerBit(engine::kLayerCollectables), -1, -3, 0.2f, 0.6f, false, 0},
    // A buddy's gift box, the big pickup, is worth a detour.
    {"buddy pickups", engine::layerBit(engine::kLayerCollectables), 0.65f, -14, 0.2f, 0.8f, false, 0},
};

bool pressOrRaise(const char* button, KavrinEvent event) {
    if (engine::automation::press(button)) return true;
    EventManager::TriggerEvent(event);
    return true;
}

// Where a screen point (pixels from the bottom left) meets the slope.
bool slopeUnder(const engine::Camera& camera, Vec2 point, Vec2 screen, Vec3& ground) {
    return engine::Physics::groundPoint(camera.screenPointToRay(point, screen), ground);
}

// The slope's x that shows at a screen x on the skier's row.
float slopeXAtSkierRow(const engine::Camera& camera, Vec2 screen, float screenX) {
    const Vec3 skier = camera.worldToScreenPoint(Controller::characterPosition, screen);
    Vec3 ground;
    if (!std::isfinite(skier.y) || !slopeUnder(camera, Vec2(screenX, skier.y), screen, ground))
        return Controller::characterPosition.x;
    return ground.x;
}
}  // namespace

std::span<const Autopilot::SightRule> Autopilot::sightRules() { return SIGHT_RULES; }

Autopilot::Autopilot(uint64_t seed) : random_(seed ^ 0xb07b07ull, 0x5157ull) {}

void Autopilot::setSteering(bool slider, bool insist) {
    wantSlider_ = slider;
    insist_ = insist;
    switchTried_ = false;
}

void Autopilot::feed(engine::World& world, engine::Input& input) {
    const double now = world.time().unscaledTime;
    const int state = static_cast<int>(KavrinGame::currentStateId());
    if (state != lastState_) {
        lastState_ = state;
        stateSince_ = now;
        liftFinger(input);
    }
    if (KavrinGame::currentState() && KavrinGame::currentStateId() == GameStateID::Play)
        steer(world, input, now);
    else
        menus(world, state, now);
}

void Autopilot::menus(engine::World&, int stateId, double now) {
    if (!KavrinGame::currentState()) return;
    // Nothing on the menu can be touched until the splash is gone.
    if (InitSceneLoader::isSplashShown) return;
    const double inState = now - stateSince_;
    if (now - lastAction_ < 1.0) return;  // one press at a time, past the button cooldown
    switch (static_cast<GameStateID>(stateId)) {
    case GameStateID::PreGame:
        if (inState < READ_SCREEN_SECONDS) return;
        // A save that chose the other steering: change it in the options first, once.
        if (insist_ && !switchTried_ && InputPositionTracker::inputIntroduced() &&
            InputPositionTracker::useSlider() != wantSlider_) {
            switchTried_ = true;
            if (engine::automation::press("OptionsButton")) break;
        }
        pressOrRaise("PlayButton", InputPositionTracker::inputIntroduced() ? KavrinEvent::Play : KavrinEvent::InputSelect);
        break;
    case GameStateID::Options:
        if (inState < READ_SCREEN_SECONDS) return;
        if (InputPositionTracker::useSlider() != wantSlider_ && engine::automation::press("InputModeToggle")) break;
        pressOrRaise("BackButton", KavrinEvent::Back);
        break;
    case GameStateID::InputSelect:
        if (inState < READ_SCREEN_SECONDS) return;
        if (!engine::automation::press(wantSlider_ ? "SliderButton" : "DragButton")) InputSelectView::choose(wantSlider_);
        break;
    case GameStateID::EndGameWait:
        if (inState < SKIP_WAIT_AFTER) return;
        pressOrRaise("SkipTapArea", KavrinEvent::Forward);
        break;
    case GameStateID::PostGame:
        if (inState < READ_SCREEN_SECONDS + 0.4) return;
        pressOrRaise("PlayButton", KavrinEvent::Play);
        break;
    case GameStateID::Pause:
        // Back to the slope.
        if (inState < READ_SCREEN_SECONDS) return;
        pressOrRaise("ResumeButton", KavrinEvent::Back);
        break;
    default:
        return;
    }
    lastAction_ = now;
}

float Autopilot::chooseTarget(engine::World& world, const Vec3& skier, float current) {
    // What lies ahead, as a person sees it: what the rules name, within sight.
    static thread_local std::vector<engine::Collider*> found;
    struct Seen {
        const SightRule* rule;
        float x, ahead, halfWidth;
        float lo, hi;  // where across the slope it is between now and when the skier gets there
    };
    static thread_local std::vector<Seen> seen;
    // Room for a crowded stretch from the start: growing mid-run would allocate in play.
    if (seen.capacity() < 256) {
        seen.reserve(256);
        found.reserve(256);
    }
    seen.clear();
    // How fast the slope streams by, from the skier's own progress since the last look.
    const double now = world.time().time;
    float speed = 10;
    if (lastLookAt_ >= 0 && now - lastLookAt_ > 1e-3 && now - lastLookAt_ < 1)
        speed = std::max(1.0f, static_cast<float>((lastLookZ_ - skier.z) / (now - lastLookAt_)));
    lastLookAt_ = now;
    lastLookZ_ = skier.z;
    engine::LayerMask anything = 0;
    for (const SightRule& r : SIGHT_RULES) anything |= r.layers;
    for (float ahead = 3; ahead <= SIGHT; ahead += 5) {
        const Vec3 centre(0, 0, skier.z - ahead);
        world.physics().overlapSphere(centre, 7.5f, anything, found);
        for (engine::Collider* c : found) {
            const engine::Bounds b = c->worldBounds();
            const float dz = skier.z - b.center.z;
            if (dz < -0.5f || dz > SIGHT) continue;
            const SightRule* rule = nullptr;
            for (const SightRule& r : SIGHT_RULES)
                if ((engine::layerBit(c->layer()) & r.layers) && b.extents.x > r.minHalfWidth) rule = &r;
            if (!rule) continue;
            Seen s{rule, b.center.x, dz, b.extents.x, b.center.x, b.center.x};
            // A person sees a groomer drive across: where it will be is in the way too.
            if (engine::layerBit(c->layer()) & engine::layerBit(engine::kLayerMovingObstacles)) {
                const Vec3 v = velocityOf(*c, b.center, now);
                const float later = b.center.x + v.x * std::min(2.0f, std::max(0.0f, dz) / speed);
                s.lo = std::min(s.lo, later);
                s.hi = std::max(s.hi, later);
            }
            bool dup = false;
            for (const Seen& o : seen)
                if (o.rule == s.rule && std::abs(o.x - s.x) < 1e-3f && std::abs(o.ahead - s.ahead) < 1e-3f) dup = true;
            if (!dup) seen.push_back(s);
        }
    }

    // Something moving up close behind (the yeti coming for the chain): a person swerves
    // away from the side it comes from.
    struct Chaser {
        float x;
    };
    static thread_local std::vector<Chaser> chasers;
    if (chasers.capacity() < 64) chasers.reserve(64);
    chasers.clear();
    world.physics().overlapSphere(Vec3(skier.x, 0, skier.z + 3.5f), 4.0f, engine::layerBit(engine::kLayerMovingObstacles), found);
    for (engine::Collider* c : found) {
        const engine::Bounds b = c->worldBounds();
        const float behind = b.center.z - skier.z;
        // Only what comes down the slope after the skier; a groomer driving up and away
        // is behind it for good.
        if (behind > 0.5f && behind < 6 && c->transform().forward().z < -0.5f) chasers.push_back(Chaser{b.center.x});
    }

    float best = current, bestCost = 1e30f;
    for (float x = -4.5f; x <= 4.51f; x += 0.25f) {
        float cost = 0.25f * std::abs(x - target_) + 0.1f * std::abs(x - current);
        for (const Seen& o : seen) {
            const SightRule& r = *o.rule;
            if (r.weight < 0 && o.ahead <= 0) continue;  // already passed
            const float reach = (r.countsWidth ? o.halfWidth : 0.0f) + r.margin;
            const float nearness = 1.0f / (1.0f + r.falloff * o.ahead);
            const float off = x < o.lo ? o.lo - x : x > o.hi ? x - o.hi : 0.0f;
            if (off < reach) cost += r.weight * nearness;
            // Close ones between here and there block the way across.
            if (r.crossingWeight != 0 && o.ahead < 4 && std::min(current, x) - reach < o.hi &&
                o.lo < std::max(current, x) + reach)
                cost += r.crossingWeight * nearness;
        }
        for (const Chaser& c : chasers)
            cost += 30.0f * std::max(0.0f, 3.0f - std::abs(x - c.x));
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

Vec3 Autopilot::velocityOf(const engine::Collider& collider, const Vec3& at, double now) {
    Vec3 velocity(0);
    Sighting* slot = nullptr;
    for (Sighting& s : sightings_)
        if (s.collider == &collider) slot = &s;
    if (slot) {
        const double dt = now - slot->when;
        // Pools hand the same object out again elsewhere: a jump is no movement.
        if (dt > 1e-3 && dt < 1 && glm::length(at - slot->at) < 3)
            velocity = (at - slot->at) / static_cast<float>(dt);
    } else {
        slot = &sightings_[nextSighting_];
        nextSighting_ = (nextSighting_ + 1) % sightings_.size();
    }
    *slot = Sighting{&collider, at, now};
    return velocity;
}

std::optional<float> Autopilot::seenTarget(const engine::Transform& skier) {
    const Vec3 forward = skier.rotation() * Vec3(0, 0, 1);
    if (-forward.z < 0.05f) return std::nullopt;  // facing across or up the slope: nothing to read
    return skier.position().x + HEADING_DEPTH * forward.x / -forward.z;
}

Vec2 Autopilot::sliderPoint(const engine::Camera& camera, Vec2 screen, float slopeX, float skierZ, float rowY) {
    // The skier lines up straight above the thumb: the thumb goes low on the screen, under
    // where that x of the slope shows on the skier's own row.
    const Vec3 at = camera.worldToScreenPoint(Vec3(slopeX, 0, skierZ), screen);
    const float x = std::isfinite(at.x) ? at.x : screen.x * 0.5f;
    const float y = rowY >= 0 ? rowY : screen.y * FINGER_ROW;
    return Vec2(std::clamp(x, screen.x * SIDE_MARGIN, screen.x * (1 - SIDE_MARGIN)), y);
}

void Autopilot::liftFinger(engine::Input& input) {
    if (fingerDown_) input.touchUp(0, finger_);
    fingerDown_ = false;
    fingerJustDown_ = false;
}

bool Autopilot::fingerStillDown(const engine::Input& input) {
    if (!fingerDown_) return false;
    // The finger may have gone with a lift this frame or an outside release.
    const auto& touches = input.touches();
    auto it = std::find_if(touches.begin(), touches.end(), [](const engine::Touch& t) { return t.fingerId == 0; });
    if (it == touches.end() || it->phase == engine::TouchPhase::Ended || it->phase == engine::TouchPhase::Canceled)
        fingerDown_ = false;
    return fingerDown_;
}

void Autopilot::watchSkier(const Controller& controller, float dt) {
    const engine::Transform& t = controller.transform();
    const Vec3 forward = t.rotation() * Vec3(0, 0, 1);
    const float turned = std::acos(std::clamp(glm::dot(forward, lastForward_), -1.0f, 1.0f)) * 57.29578f;
    lastForward_ = forward;
    // The skier answers a finger a frame or two later; turning at full rate it has not
    // caught up with its target yet; in a head start it flies straight whatever the
    // target; a paused frame shows nothing new.
    if (settleFrames_ > 0) {
        --settleFrames_;
        return;
    }
    if (dt <= 0 || Controller::headstarting || turned > 0.9f * TURN_DEGREES * dt) return;
    const std::optional<float> seen = seenTarget(t);
    // At the side walls the skier shows only how far it may go, not where the finger is.
    if (!seen || std::abs(*seen) > Controller::MAX_STEER_X - 0.05f) return;
    if (InputPositionTracker::useSlider()) {
        if (fingerDown_ && !fingerJustDown_) sliderBias_ = std::clamp(*seen - believed_ + sliderBias_, -3.0f, 3.0f);
        believed_ = *seen;
    } else if (pending_ == 0) {
        believed_ = *seen;
    }
}

template <class T>
bool Autopilot::Kept<T>::valid(const engine::World& w) const {
    if (!object || world != w.serial()) return false;
    const engine::GameObject* o = w.findObject(object);
    return o && o->activeInHierarchy();
}

// The game has one skier: once found, it stays the one a search of the world would find
// until its object goes away or is parked.
Controller* Autopilot::skierController(engine::World& world) {
    if (controller_.valid(world)) return controller_.component;
    Controller* c = world.findComponent<Controller>();
    controller_ = Kept<Controller>{world.serial(), c ? c->gameObject().id() : 0, c};
    return c;
}

const ui::Widget* Autopilot::sliderThumb(engine::World& world) {
    if (thumb_.valid(world)) return thumb_.component;
    const engine::GameObject* ball = ui::findByName("Thumb");
    const ui::Widget* w = ball ? ball->getComponent<ui::Widget>() : nullptr;
    thumb_ = Kept<const ui::Widget>{world.serial(), w ? ball->id() : 0, w};
    return w;
}

void Autopilot::steer(engine::World& world, engine::Input& input, double now) {
    Controller* controller = skierController(world);
    engine::Camera* camera = engine::Camera::main();
    if (!controller || !camera || !controller->enabled()) {
        liftFinger(input);
        pending_ = 0;
        return;
    }
    watchSkier(*controller, world.time().deltaTime);
    const Vec3 skier = controller->transform().position();
    if (now >= nextDecision_) {
        nextDecision_ = now + DECISION_SECONDS;
        if (now >= lapseUntil_) {
            if (random_.value() < LAPSE_CHANCE)
                lapseUntil_ = now + LAPSE_SECONDS;
            else
                target_ = chooseTarget(world, skier, skier.x);
        }
        pending_ = target_ - believed_;
        if (std::abs(pending_) < 0.02f) pending_ = 0;
    }
    fingerStillDown(input);
    if (InputPositionTracker::useSlider())
        slide(input, *camera, sliderThumb(world));
    else
        drag(input, *camera);
    fingerJustDown_ = false;
}

void Autopilot::drag(engine::Input& input, const engine::Camera& camera) {
    const Vec2 screen = input.screenSize();
    const float rowY = screen.y * FINGER_ROW;
    if (!fingerDown_) {
        finger_ = Vec2(screen.x * 0.5f, rowY);
        input.touchDown(0, finger_);
        fingerDown_ = true;
        fingerJustDown_ = true;
        return;  // a new drag starts where it lands
    }
    if (pending_ == 0) return;
    // Where the slope under the finger is, and where that point plus the change shows.
    Vec3 ground;
    if (!slopeUnder(camera, finger_, screen, ground)) return;
    const Vec3 next = camera.worldToScreenPoint(ground + Vec3(pending_, 0, 0), screen);
    if (!std::isfinite(next.x) || next.x < screen.x * 0.05f || next.x > screen.x * 0.95f) {
        liftFinger(input);  // out of room: lift and grip again in the middle
        return;
    }
    finger_ = Vec2(next.x, rowY);
    input.touchMove(0, finger_);
    settleFrames_ = SETTLE_FRAMES;
    believed_ += pending_;
    pending_ = 0;
}

void Autopilot::slide(engine::Input& input, const engine::Camera& camera, const ui::Widget* thumb) {
    const Vec2 screen = input.screenSize();
    if (fingerDown_ && pending_ == 0) return;
    const float aim = std::clamp(target_ - sliderBias_, -2 * Controller::MAX_STEER_X, 2 * Controller::MAX_STEER_X);
    // The thumb goes where the slider's ball is drawn, as the game asks ("MOVE THE BALL"),
    // and no finger lands twice on the very same pixel.
    float row = -1;
    if (thumb) {
        const ui::Rect r = thumb->screenRect();
        if (r.height > 0) row = r.y + r.height * 0.5f;
    }
    if (row >= screen.y * InputPositionTracker::SLIDER_AREA) row = -1;
    Vec2 point = sliderPoint(camera, screen, aim, Controller::characterPosition.z, row);
    point.x += random_.range(-2.0f, 2.0f);
    if (fingerDown_ && glm::length(point - finger_) < 0.5f) {
        pending_ = 0;
        return;
    }
    finger_ = point;
    settleFrames_ = SETTLE_FRAMES;
    if (fingerDown_) {
        input.touchMove(0, finger_);
    } else {
        input.touchDown(0, finger_);
        fingerDown_ = true;
        fingerJustDown_ = true;
    }
    believed_ = slopeXAtSkierRow(camera, screen, finger_.x) + sliderBias_;
    pending_ = 0;
}

}  // namespace slopes
