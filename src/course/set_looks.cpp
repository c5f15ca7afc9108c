#include "course/set_looks.h"

#include <algorithm>

#include "course/level.h"
#include "platform/engine/mesh.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Color;
using engine::Vec3;

namespace {

// By the order a new save's first run meets them (set 3 first); every look keeps the snow
// clearly darker than the sky and the obstacles' shade, so nothing floats in a white void
// with shadows off or in low quality.
const CourseLook kLooks[8] = {
    // set 1: the yeti's woods at nightfall, blue and close.
    {"night woods", {0.66f, 0.72f, 0.85f, 1}, {0.42f, 0.50f, 0.72f, 1}, {0.34f, 0.40f, 0.58f, 1}, {0.22f, 0.24f, 0.34f, 1},
     {0.30f, 0.34f, 0.48f, 1}, {0.30f, -0.80f, -0.52f}, {0.30f, 0.36f, 0.52f, 1}, 22, 80, {0.20f, 0.25f, 0.40f, 1}},
    // set 2: the finale at sunrise, gold and rose.
    {"sunrise", {0.93f, 0.84f, 0.76f, 1}, {0.80f, 0.66f, 0.66f, 1}, {0.66f, 0.52f, 0.50f, 1}, {0.42f, 0.34f, 0.38f, 1},
     {0.72f, 0.50f, 0.34f, 1}, {0.60f, -0.55f, -0.58f}, {0.94f, 0.74f, 0.62f, 1}, 30, 100, {0.96f, 0.72f, 0.58f, 1}},
    // set 3: the gentle forest on a clear morning.
    {"clear morning", {0.86f, 0.89f, 0.95f, 1}, {0.70f, 0.80f, 0.96f, 1}, {0.60f, 0.66f, 0.80f, 1}, {0.40f, 0.44f, 0.54f, 1},
     {0.60f, 0.56f, 0.46f, 1}, {-0.35f, -0.85f, -0.40f}, {0.78f, 0.86f, 0.97f, 1}, 38, 115, {0.62f, 0.78f, 0.96f, 1}},
    // set 4: the rock garden at noon, cold and bright.
    {"noon", {0.77f, 0.80f, 0.84f, 1}, {0.74f, 0.80f, 0.90f, 1}, {0.62f, 0.66f, 0.74f, 1}, {0.44f, 0.44f, 0.48f, 1},
     {0.62f, 0.62f, 0.60f, 1}, {-0.10f, -0.95f, -0.30f}, {0.82f, 0.86f, 0.92f, 1}, 36, 110, {0.70f, 0.80f, 0.92f, 1}},
    // set 5: fence country in the golden afternoon.
    {"golden afternoon", {0.86f, 0.81f, 0.72f, 1}, {0.78f, 0.74f, 0.70f, 1}, {0.66f, 0.60f, 0.54f, 1}, {0.44f, 0.38f, 0.34f, 1},
     {0.70f, 0.58f, 0.38f, 1}, {-0.60f, -0.62f, -0.48f}, {0.96f, 0.86f, 0.70f, 1}, 34, 105, {0.92f, 0.84f, 0.66f, 1}},
    // set 6: the slalom under a high grey race-day sky.
    {"race day", {0.76f, 0.77f, 0.81f, 1}, {0.80f, 0.82f, 0.86f, 1}, {0.70f, 0.72f, 0.76f, 1}, {0.48f, 0.48f, 0.52f, 1},
     {0.40f, 0.40f, 0.40f, 1}, {-0.20f, -0.90f, -0.38f}, {0.80f, 0.82f, 0.86f, 1}, 28, 95, {0.78f, 0.80f, 0.84f, 1}},
    // set 7: groomer traffic at a pink dusk.
    {"pink dusk", {0.83f, 0.74f, 0.77f, 1}, {0.76f, 0.64f, 0.76f, 1}, {0.62f, 0.52f, 0.62f, 1}, {0.38f, 0.32f, 0.40f, 1},
     {0.66f, 0.44f, 0.44f, 1}, {0.55f, -0.50f, -0.66f}, {0.86f, 0.68f, 0.78f, 1}, 30, 100, {0.84f, 0.62f, 0.74f, 1}},
    // set 8: the enemy lanes in the blue hour.
    {"blue hour", {0.76f, 0.80f, 0.91f, 1}, {0.54f, 0.60f, 0.84f, 1}, {0.44f, 0.50f, 0.70f, 1}, {0.30f, 0.32f, 0.44f, 1},
     {0.42f, 0.42f, 0.62f, 1}, {0.35f, -0.70f, -0.62f}, {0.46f, 0.52f, 0.76f, 1}, 28, 95, {0.40f, 0.48f, 0.76f, 1}},
};

Color mixColor(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

// The authored looks, with the snow and the fog drawn part of the way back to neutral:
// every set keeps its hue, and the snow still reads as snow.
static CourseLook toned(const CourseLook& l) {
    CourseLook out = l;
    auto calm = [](const Color& c, float keep) {
        const float grey = (c.r + c.g + c.b) / 3.0f;
        return Color(grey + (c.r - grey) * keep, grey + (c.g - grey) * keep, grey + (c.b - grey) * keep, c.a);
    };
    // A little below white even at noon: lit snow otherwise burns out to a flat white in
    // which obstacles seem to float.
    out.snowTint = calm(l.snowTint, 0.55f);
    out.snowTint = Color(out.snowTint.r * 0.88f, out.snowTint.g * 0.88f, out.snowTint.b * 0.9f, 1);
    out.fogColor = calm(l.fogColor, 0.6f);
    out.ambientSky = calm(l.ambientSky, 0.75f);
    out.ambientEquator = calm(l.ambientEquator, 0.75f);
    return out;
}

static const std::array<CourseLook, 8> kToned = {toned(kLooks[0]), toned(kLooks[1]), toned(kLooks[2]), toned(kLooks[3]),
                                          toned(kLooks[4]), toned(kLooks[5]), toned(kLooks[6]), toned(kLooks[7])};

const CourseLook& courseLookOfSet(int set) { return kToned[static_cast<size_t>(std::clamp(set, 1, 8) - 1)]; }

CourseLook blendLooks(const CourseLook& a, const CourseLook& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    CourseLook out = t < 0.5f ? a : b;
    out.snowTint = mixColor(a.snowTint, b.snowTint, t);
    out.ambientSky = mixColor(a.ambientSky, b.ambientSky, t);
    out.ambientEquator = mixColor(a.ambientEquator, b.ambientEquator, t);
    out.ambientGround = mixColor(a.ambientGround, b.ambientGround, t);
    out.sunColor = mixColor(a.sunColor, b.sunColor, t);
    out.sunDirection = glm::normalize(glm::mix(a.sunDirection, b.sunDirection, t));
    out.fogColor = mixColor(a.fogColor, b.fogColor, t);
    out.fogStart = a.fogStart + (b.fogStart - a.fogStart) * t;
    out.fogEnd = a.fogEnd + (b.fogEnd - a.fogEnd) * t;
    out.sky = mixColor(a.sky, b.sky, t);
    return out;
}

void SetLooks::pieceLaid(int set, float z) {
    if (set == lastLaidSet_) return;
    lastLaidSet_ = set;
    if (pendingCount_ == static_cast<int>(pending_.size())) {
        // More set starts ahead than the course ever lays at once: keep the nearest.
        return;
    }
    pending_[static_cast<size_t>(pendingCount_++)] = {set, z};
}

void SetLooks::resetTo(int set) {
    pendingCount_ = 0;
    lastLaidSet_ = set;
    target_ = set;
    current_ = from_ = courseLookOfSet(set);
    blend_ = 1;
    apply();
}

void SetLooks::update() {
    if (pendingCount_ > 0 && LevelHooks::skierPosition().z <= pending_[0].z) {
        const int set = pending_[0].set;
        for (int i = 1; i < pendingCount_; ++i) pending_[static_cast<size_t>(i - 1)] = pending_[static_cast<size_t>(i)];
        --pendingCount_;
        if (set != target_) {
            from_ = current_;
            target_ = set;
            blend_ = 0;
            engine::trace::event("courseLook", {{"set", set}, {"look", courseLookOfSet(set).name}});
        }
    }
    if (blend_ >= 1) return;
    blend_ = std::min(1.0f, blend_ + world().time().deltaTime / BLEND_SECONDS);
    // Eased, so the change starts and settles gently.
    const float t = blend_ * blend_ * (3 - 2 * blend_);
    current_ = blendLooks(from_, courseLookOfSet(target_), t);
    apply();
}

void SetLooks::apply() {
    if (Level* level = Level::Instance) level->tintGround(current_.snowTint);
    if (engine::Camera* cam = engine::Camera::main()) cam->background = current_.sky;
    if (CourseLookHooks::apply) CourseLookHooks::apply(current_);
}

}  // namespace slopes
