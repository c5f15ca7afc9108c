/*
 * Builds a stretch of slope around the origin once, then reuses it for an endless run. The
 * constructor lays ground, banks, objects, skier and camera; update then moves the skier towards
 * -Z and creates no objects. Pieces left too far behind jump down the slope by the span of their
 * list. The limit and span of a list must match the spacing it was filled with, or gaps and
 * overlaps appear.
 */
#include "course/showcase.h"

#include <cmath>

#include "platform/engine/mathf.h"
#include "platform/engine/particles.h"
#include "course/course_meshes.h"
#include "platform/render/procedural.h"

namespace slopes {

using render::hashNoise;

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kCameraBack = 26.5f;    // down the slope from the skier
constexpr float kCameraHeight = 13.0f;
constexpr float kAhead = 25.0f;         // objects stream in this far down the slope
constexpr float kBehind = 45.0f;        // and leave this far up the slope
constexpr int kGroundPieces = 17;       // 153 m: from below the camera to the fog
constexpr float kWallX = 6.2f;

}  // namespace

GameObject* ShowcaseSlope::place(const char* mesh, Vec3 position, float yawDegrees, bool lean) {
    GameObject* o = world_.createObject(mesh);
    o->transform().setPosition(position);
    engine::Quat yaw = engine::angleAxis(yawDegrees, Vec3(0, 1, 0));
    // The yaw applies first and the lean second, about the slope's own X axis, so objects lean the
    // same way whichever way they face.
    o->transform().setRotation(lean ? engine::angleAxis(kShowcaseHillAngle, Vec3(1, 0, 0)) * yaw : yaw);
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = engine::MeshLibrary::get().find(mesh);
    return o;
}

ShowcaseSlope::ShowcaseSlope(engine::World& world, const ShowcaseOptions& options)
    : world_(world), options_(options) {
    // One lookup stands for the whole set, so a second slope does not register the meshes again.
    if (engine::MeshLibrary::get().find("tree1_a") < 0) registerCourseMeshes();

    for (int i = 0; i < kGroundPieces; ++i) {
        // With 9 m pieces the row runs from z = -36.5, 10 m beyond the camera, up to 107.5.
        float z = -kCameraBack - 10.0f + kGroundLength * static_cast<float>(i);
        GameObject* g = place("ground_segment", {0, 0, z}, 0, false);
        g->getComponent<engine::MeshRenderer>()->material.castShadows = false;
        ground_.push_back(g);
        // The banks' shadows would fall on the banks themselves: not worth filling.
        for (GameObject* wall : {place("wall_segment", {kWallX, 0, z}, 0, false),
                                 place("wall_segment", {-kWallX, 0, z + 4.0f}, 180, false)}) {
            wall->getComponent<engine::MeshRenderer>()->material.castShadows = false;
            walls_.push_back(wall);
        }
    }

    // One of every kind in a few rows between the camera and the skier, facing the camera.
    struct Spot {
        const char* mesh;
        float x, z, yaw;
    };
    // Positions are relative to the skier's start, with negative z towards the camera. They stay
    // between -20 and 16.5, inside the -25 to 45 window that update keeps, so none jumps on the
    // first call.
    const Spot spots[] = {
        {"tree1_a", -3.6f, -17.0f, 0},     {"rock1", -1.2f, -17.5f, 0},       {"coin", 0.8f, -17.0f, 0},
        {"coin", 0.8f, -15.4f, 0},         {"coin", 0.8f, -13.8f, 0},         {"tree2_a", 3.5f, -16.5f, 0},
        {"flag_red", -1.6f, -12.5f, 180},  {"flag_blue", 2.0f, -10.0f, 180},  {"bush_a", 4.2f, -12.0f, 0},
        {"tree1_rare", -4.1f, -11.0f, 0},  {"fence", -0.6f, -7.5f, 180},      {"fence_double", 3.2f, -6.5f, 180},
        {"snowcat", -2.5f, -3.0f, 90},     {"tree1_b", 4.3f, -2.5f, 0},       {"magnet", 1.4f, -4.0f, 180},
        {"rock2", -4.3f, -6.5f, 0},        {"letter_tile", 0.6f, -2.2f, 180}, {"buddy_pickup", 2.4f, -1.0f, 0},
        {"skier_enemy", -1.3f, 2.5f, 180}, {"tree2_rare", -4.2f, 3.5f, 0},    {"rockcircle", 2.6f, 3.5f, 0},
        {"yeti", 0.4f, 8.0f, 180},         {"tree1_c", 4.2f, 8.5f, 0},        {"rock3big", -3.0f, 9.5f, 0},
        {"tree2_b", -4.4f, 14.0f, 0},      {"bush_b", 2.0f, 13.0f, 0},        {"snow_pile", -1.6f, 14.5f, 0},
        {"tree2_c", 4.0f, 16.5f, 0},       {"fake_coin", -0.3f, -9.0f, 0},    {"coin", 1.8f, -20.0f, 0},
    };
    for (const Spot& s : spots) objects_.push_back(place(s.mesh, {s.x, 0, s.z}, s.yaw));

    // The skier with a shield bubble around it.
    skier_ = place("skier_enemy", {0, 0, 0}, 180);
    shield_ = place("shield_bubble", {0, 0, 0}, 0);
    auto* bubble = shield_->getComponent<engine::MeshRenderer>();
    bubble->material.blend = engine::BlendMode::Transparent;
    bubble->material.castShadows = false;
    shield_->transform().setParent(&skier_->transform(), true);
    // Snow sprays off the skis as the skier carves.
    engine::GameObject* spray = world_.createObject("spray", &skier_->transform());
    spray->transform().setLocalPosition({0, 0.1f, 0.4f});
    auto* e = spray->addComponent<engine::ParticleEmitter>();
    e->setCapacity(160);
    e->rateOverTime = 30;
    e->rateOverDistance = 6;
    e->startLifetime = {0.5f, 0.9f};
    e->startSpeed = {1.0f, 2.5f};
    e->startSize = {0.25f, 0.55f};
    e->startColor = engine::Color{0.97f, 0.98f, 1.0f, 0.85f};
    e->gravity = {0, -4.0f, 0};
    e->direction = {0, 1, 0};
    e->spreadDegrees = 50;
    e->shapeRadius = 0.3f;

    const char* const kinds[] = {"tree1_a", "tree1_b", "tree1_c", "tree2_a", "tree2_b", "tree2_c", "tree1_a",
                                 "tree2_a", "bush_a",  "bush_b",  "rock1",   "rock2",   "coin",    "coin",
                                 "coin",    "fence",   "flag_red", "flag_blue", "rock3big", "snow_pile"};
    const int kindCount = static_cast<int>(sizeof kinds / sizeof kinds[0]);
    for (int i = 0; i < options.scatteredObjects; ++i) {
        // Channels 1 to 4 keep kind, place and turn from moving together. A noise of 0.5 gives
        // index 10, rock1; the modulo keeps the index in the table should the noise reach 1.
        // Repeated names weigh more: coin has 3 of the 20 entries.
        int k = static_cast<int>(hashNoise(options.seed, i, 1) * static_cast<float>(kindCount)) % kindCount;
        float x = -4.8f + 9.6f * hashNoise(options.seed, i, 2);
        float z = -kAhead + (kAhead + kBehind) * hashNoise(options.seed, i, 3);
        // Names starting with f, here the fence and the flags, keep the half turn they have in the
        // rows above; the rest turn freely.
        float yaw = kinds[k][0] == 'f' ? 180.0f : 360.0f * hashNoise(options.seed, i, 4);
        objects_.push_back(place(kinds[k], {x, 0, z}, yaw));
    }

    GameObject* cam = world_.createObject("Camera");
    camera_ = cam->addComponent<engine::Camera>();
    camera_->fieldOfView = 50.0f;
    camera_->nearClip = 1.0f;
    camera_->farClip = 200.0f;
    camera_->background = engine::Color{0.80f, 0.87f, 0.96f};
    engine::Camera::setMain(camera_);
    // Runs last because it uses the skier and camera just made. A step of 0 places the following
    // camera without moving the skier.
    update(0);
}

void ShowcaseSlope::update(float dt) {
    time_ += dt;
    skierZ_ -= options_.speed * dt;
    // A gentle slalom so the run looks alive.
    float x = options_.speed > 0 ? 1.8f * std::sin(time_ * 0.9f) : 0.0f;
    // Only the position is set, so the turn and lean from place stay. The sway reaches 1.8 to
    // either side in a cycle of about 7 s.
    skier_->transform().setPosition({x, 0, skierZ_});
    if (options_.cameraFollows) {
        Vec3 eye{0, kCameraHeight, skierZ_ - kCameraBack};
        Vec3 target{0, 0, skierZ_ + 3.0f};
        camera_->transform().setPositionAndRotation(eye, engine::lookRotation(target - eye));
    }
    // Stream: whatever fell too far up the slope comes round again below.
    const float groundSpan = kGroundLength * static_cast<float>(kGroundPieces);
    auto wrap = [&](std::vector<GameObject*>& list, float behind, float span) {
        for (GameObject* o : list) {
            Vec3 p = o->transform().position();
            if (p.z > skierZ_ + behind) o->transform().setPosition({p.x, p.y, p.z - span});
        }
    };
    // Once skierZ drops below -9, the top piece at 107.5 passes the limit of skierZ + 116.5 and
    // lands at -45.5, one piece below the lowest.
    wrap(ground_, groundSpan - kCameraBack - 10.0f, groundSpan);
    // The limit is 4 higher than the ground's because the left bank was laid 4 further up.
    wrap(walls_, groundSpan - kCameraBack - 6.0f, groundSpan);
    // An object more than 45 behind the skier reappears about 25 ahead, the span being the sum of
    // both.
    wrap(objects_, kBehind, kAhead + kBehind);
}

}  // namespace slopes
