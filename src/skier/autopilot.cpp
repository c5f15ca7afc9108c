#include "skier/autopilot.h"

#include "flow/startup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/event_manager.h"
#include "flow/kavrin_game.h"
#include "platform/engine/automation.h"
#include "platform/engine/mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"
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
// Steering finger height, as a fraction of the screen from the bottom.
constexpr float FINGER_ROW = 0.2f;

bool pressOrRaise(const char* button, KavrinEvent event) {
    if (engine::automation::press(button)) return true;
    EventManager::TriggerEvent(event);
    return true;
}
}  // namespace

Autopilot::Autopilot(uint64_t seed) : random_(seed ^ 0xb07b07ull, 0x5157ull) {}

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
        pressOrRaise("PlayButton", InputPositionTracker::inputIntroduced() ? KavrinEvent::Play : KavrinEvent::InputSelect);
        break;
    case GameStateID::InputSelect:
        if (inState < READ_SCREEN_SECONDS) return;
        if (!engine::automation::press("DragButton")) InputSelectView::choose(false);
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
    // What lies ahead, as a person sees it: obstacles, coins and buddy pickups within sight.
    static thread_local std::vector<engine::Collider*> found;
    struct Seen {
        float x, ahead, halfWidth;
    };
    static thread_local std::vector<Seen> obstacles, coins;
    obstacles.clear();
    coins.clear();
    const engine::LayerMask obstacleMask =
        engine::layerBit(engine::kLayerStaticObstacles) | engine::layerBit(engine::kLayerMovingObstacles);
    const engine::LayerMask coinMask = engine::layerBit(engine::kLayerCollectables);
    for (float ahead = 3; ahead <= SIGHT; ahead += 5) {
        const Vec3 centre(0, 0, skier.z - ahead);
        world.physics().overlapSphere(centre, 7.5f, obstacleMask | coinMask, found);
        for (engine::Collider* c : found) {
            const engine::Bounds b = c->worldBounds();
            const float dz = skier.z - b.center.z;
            if (dz < -0.5f || dz > SIGHT) continue;
            Seen s{b.center.x, dz, b.extents.x};
            std::vector<Seen>& into = (engine::layerBit(c->layer()) & coinMask) ? coins : obstacles;
            bool dup = false;
            for (const Seen& o : into)
                if (std::abs(o.x - s.x) < 1e-3f && std::abs(o.ahead - s.ahead) < 1e-3f) dup = true;
            if (!dup) into.push_back(s);
        }
    }

    // Something moving up close behind (the yeti coming for the chain): a person swerves
    // away from the side it comes from.
    static thread_local std::vector<Seen> chasers;
    chasers.clear();
    world.physics().overlapSphere(Vec3(skier.x, 0, skier.z + 3.5f), 4.0f, engine::layerBit(engine::kLayerMovingObstacles), found);
    for (engine::Collider* c : found) {
        const engine::Bounds b = c->worldBounds();
        const float behind = b.center.z - skier.z;
        if (behind > 0.5f && behind < 6) chasers.push_back(Seen{b.center.x, behind, b.extents.x});
    }

    float best = current, bestCost = 1e30f;
    for (float x = -4.5f; x <= 4.51f; x += 0.25f) {
        float cost = 0.25f * std::abs(x - target_) + 0.1f * std::abs(x - current);
        for (const Seen& o : obstacles) {
            const float clearance = o.halfWidth + 0.75f;
            const float nearness = 1.0f / (1.0f + 0.15f * o.ahead);
            if (std::abs(x - o.x) < clearance) cost += 100 * nearness;
            // Close obstacles between here and there block the way across.
            if (o.ahead < 4 && std::min(current, x) - clearance < o.x && o.x < std::max(current, x) + clearance)
                cost += 60 * nearness;
        }
        for (const Seen& c : chasers)
            cost += 30.0f * std::max(0.0f, 3.0f - std::abs(x - c.x));
        // A buddy's gift box (the big pickup) is worth a detour; a coin a small one.
        for (const Seen& c : coins) {
            const bool buddy = c.halfWidth > 0.65f;
            if (std::abs(x - c.x) < (buddy ? 0.8f : 0.6f) && c.ahead > 0)
                cost -= (buddy ? 14.0f : 3.0f) / (1.0f + 0.2f * c.ahead);
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void Autopilot::liftFinger(engine::Input& input) {
    if (fingerDown_) input.touchUp(0, finger_);
    fingerDown_ = false;
}

void Autopilot::steer(engine::World& world, engine::Input& input, double now) {
    Controller* controller = world.findComponent<Controller>();
    engine::Camera* camera = engine::Camera::main();
    if (!controller || !camera || !controller->enabled()) {
        liftFinger(input);
        return;
    }
    const Vec3 skier = controller->transform().position();
    if (now >= nextDecision_) {
        nextDecision_ = now + DECISION_SECONDS;
        if (now >= lapseUntil_) {
            if (random_.value() < LAPSE_CHANCE)
                lapseUntil_ = now + LAPSE_SECONDS;
            else
                target_ = chooseTarget(world, skier, skier.x);
        }
    }

    const Vec2 screen = input.screenSize();
    const float rowY = screen.y * FINGER_ROW;
    if (fingerDown_) {
        // The finger may have gone with a lift this frame or an outside release.
        const auto& touches = input.touches();
        auto it = std::find_if(touches.begin(), touches.end(), [](const engine::Touch& t) { return t.fingerId == 0; });
        if (it == touches.end() || it->phase == engine::TouchPhase::Ended || it->phase == engine::TouchPhase::Canceled)
            fingerDown_ = false;
        if (!fingerDown_) return;
    }
    if (!fingerDown_) {
        finger_ = Vec2(screen.x * 0.5f, rowY);
        input.touchDown(0, finger_);
        fingerDown_ = true;
        return;  // a new drag starts where it lands
    }
    const float wanted = target_ - InputPositionTracker::relativeX;
    if (std::abs(wanted) < 0.02f) return;
    // Where the slope under the finger is, and where that point plus the change shows.
    const engine::Camera::Ray ray = camera->screenPointToRay(finger_, screen);
    Vec3 ground;
    if (!engine::Physics::groundPoint(ray, ground)) return;
    const Vec3 next = camera->worldToScreenPoint(ground + Vec3(wanted, 0, 0), screen);
    if (next.x < screen.x * 0.05f || next.x > screen.x * 0.95f || !std::isfinite(next.x)) {
        liftFinger(input);  // out of room: lift and grip again in the middle
        return;
    }
    finger_ = Vec2(next.x, rowY);
    input.touchMove(0, finger_);
}

}  // namespace slopes
