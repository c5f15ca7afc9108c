// Keyframed curves (Hermite segments between keys, with wrap modes before and after the
// keys) and colour gradients, for tuning values and animation authored as data.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class SchemaCheck;

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key; an infinite slope makes
    // the segment a step that holds the earlier key's value.
    float inTangent = 0;
    float outTangent = 0;
};

// How a curve is read before its first key and after its last.
enum class WrapMode : uint8_t { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    static AnimationCurve constant(float timeStart, float timeEnd, float value);
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends.
    static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // The value at time t; 0 for a curve without keys.
    float evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    void setKeys(std::vector<Keyframe> keys);  // sorted by time
    // Inserts in time order; a key at the time of an existing one replaces it. Returns its index.
    int addKey(const Keyframe& key);
    int addKey(float time, float value) { return addKey(Keyframe{time, value, 0, 0}); }
    void removeKey(int index);
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // From {"keys": [{"time", "value", "in", "out"}...], "preWrap", "postWrap"} (wraps are
    // "clamp", "loop" or "pingpong"; tangents default to 0). Bad fields are reported to check.
    static AnimationCurve fromJson(const nlohmann::json& j, SchemaCheck& check, std::string_view at = {});

private:
    std::vector<Keyframe> keys_;
};

struct GradientColorKey {
    Color color;  // its alpha is ignored: alpha has keys of its own
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};
enum class GradientMode : uint8_t { Blend, Fixed };

// Colour over t in [0, 1]: colour keys and alpha keys, blended or held.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    static Gradient twoColor(const Color& from, const Color& to);

    // t is clamped to [0, 1]. With no colour keys the colour is white; with no alpha keys, alpha is 1.
    // Fixed mode holds each key's colour up to and including its time.
    Color evaluate(float t) const;

    void setKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
    GradientMode mode = GradientMode::Blend;

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
};

}  // namespace engine
