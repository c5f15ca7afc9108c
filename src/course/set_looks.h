// Each level set has its own look: the snow's tint, the light and its time of day, the fog
// and the sky. The look follows the skier: when the skier reaches the first piece of a new
// set, the course blends from the old look to the new one over BLEND_SECONDS.
#pragma once

#include <array>
#include <functional>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

struct CourseLook {
    const char* name = "";
    engine::Color snowTint{1, 1, 1, 1};  // multiplies the ground and the banks
    engine::Color ambientSky{0.72f, 0.80f, 0.95f, 1};
    engine::Color ambientEquator{0.60f, 0.66f, 0.78f, 1};
    engine::Color ambientGround{0.42f, 0.44f, 0.52f, 1};
    engine::Color sunColor{0.55f, 0.52f, 0.46f, 1};
    engine::Vec3 sunDirection{-0.35f, -0.85f, -0.40f};  // the way the light travels
    engine::Color fogColor{0.80f, 0.87f, 0.96f, 1};
    float fogStart = 35, fogEnd = 110;
    engine::Color sky{0.75f, 0.85f, 0.95f, 1};  // the camera's clear colour
};

// The renderer is the app's: it fills this at boot. Unset (headless): only the ground's
// tint and the camera's clear colour change.
struct CourseLookHooks {
    static inline std::function<void(const CourseLook&)> apply;
};

// The look of set n (1-based); the sets' own authored character.
const CourseLook& courseLookOfSet(int set);
// A look between two: t = 0 gives a, 1 gives b.
CourseLook blendLooks(const CourseLook& a, const CourseLook& b, float t);

// On the course object. The course tells it where each set begins as it lays pieces.
class SetLooks : public engine::Component {
public:
    static constexpr float BLEND_SECONDS = 2.5f;

    // A piece of `set` was laid starting at z.
    void pieceLaid(int set, float z);
    // A new run: the look of its first set at once.
    void resetTo(int set);
    int shownSet() const { return target_; }
    const CourseLook& current() const { return current_; }

    void update() override;

private:
    void apply();
    // Set starts not yet reached by the skier, nearest first.
    struct Start {
        int set;
        float z;
    };
    std::array<Start, 4> pending_{};
    int pendingCount_ = 0;
    int lastLaidSet_ = 0;
    int target_ = 0;
    CourseLook from_, current_;
    float blend_ = 1;
};

}  // namespace slopes
