/*
 * Evaluates keyed curves and colour gradients at a given time. Both keep their keys sorted by
 * time, which the searches in evaluate depend on, so whole key lists go through setKeys and addKey
 * inserts in place. A curve wraps t into the key range and blends the two keys around it with a
 * cubic; a gradient blends colour and alpha from two lists that need not share times.
 */
#include "platform/engine/curve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/resources.h"

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { setKeys(std::vector<Keyframe>(keys)); }

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}};
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0, 0}};
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With both inner tangents equal to the slope, the cubic in evaluate reduces to a straight
    // line: (0, 0) to (2, 10) has slope 5 and gives 5 at time 1.
    return AnimationCurve{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}};
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0, 0}};
    return AnimationCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // Stable, so keys at one time keep the given order. Such a pair makes a jump: with (0, 0), (1,
    // 2), (1, 5) the curve nears 2 before time 1 and is 5 at it.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

int AnimationCurve::addKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::removeKey(int index) {
    if (index < 0 || static_cast<size_t>(index) >= keys_.size()) return;
    keys_.erase(keys_.begin() + index);
}

namespace {
float wrapTime(float t, float start, float length, WrapMode mode) {
    switch (mode) {
        // The offset from the first key is wrapped, since a curve need not start at 0; evaluate
        // has already ruled out a length of 0.
        case WrapMode::Loop: return start + repeat(t - start, length);
        case WrapMode::PingPong: return start + pingPong(t - start, length);
        case WrapMode::Clamp: break;
    }
    return t;
}
}  // namespace

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    // NaN fails both range tests below and would reach the search, so it is answered here with the
    // first value.
    if (keys_.size() == 1 || std::isnan(t)) return keys_.front().value;
    float start = keys_.front().time, end = keys_.back().time, length = end - start;
    if (t < start) {
        if (preWrapMode == WrapMode::Clamp || length <= 0) return keys_.front().value;
        t = wrapTime(t, start, length, preWrapMode);
    } else if (t > end) {
        if (postWrapMode == WrapMode::Clamp || length <= 0) return keys_.back().value;
        t = wrapTime(t, start, length, postWrapMode);
    }
    // Finds the first key strictly after t, so a t exactly on a key starts the segment that key
    // opens.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    if (it == keys_.end()) return keys_.back().value;
    if (it == keys_.begin()) return keys_.front().value;
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent marks a step: the earlier value holds until t reaches k1, which then
    // becomes k0.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the dt factor. Flat
    // tangents from value 0 to 1 give 0.15625 at s = 0.25 and 0.5 at s = 0.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::fromJson(const nlohmann::json& j, SchemaCheck& check, std::string_view at) {
    AnimationCurve curve;
    auto wrap = [&](const char* key) {
        std::string w = check.string(j, key, "clamp", at, SchemaCheck::Need::Optional);
        if (w == "clamp") return WrapMode::Clamp;
        if (w == "loop") return WrapMode::Loop;
        if (w == "pingpong") return WrapMode::PingPong;
        check.fail(SchemaCheck::field(at, key), "expected \"clamp\", \"loop\" or \"pingpong\"");
        return WrapMode::Clamp;
    };
    curve.preWrapMode = wrap("preWrap");
    curve.postWrapMode = wrap("postWrap");
    const nlohmann::json* keys = check.array(j, "keys", at);
    // The curve returned has its wrap modes but no keys, and evaluates to 0.
    if (!keys) return curve;
    std::vector<Keyframe> out;
    std::string keysAt = SchemaCheck::field(at, "keys");
    for (size_t i = 0; i < keys->size(); ++i) {
        std::string k = SchemaCheck::item(keysAt, i);
        const nlohmann::json& e = (*keys)[i];
        Keyframe f;
        f.time = check.number(e, "time", 0, k);
        f.value = check.number(e, "value", 0, k);
        f.inTangent = check.number(e, "in", 0, k, SchemaCheck::Need::Optional);
        f.outTangent = check.number(e, "out", 0, k, SchemaCheck::Need::Optional);
        out.push_back(f);
    }
    curve.setKeys(std::move(out));
    return curve;
}

// ---- Gradient ----

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    setKeys(std::move(colors), std::move(alphas));
}

Gradient Gradient::twoColor(const Color& from, const Color& to) {
    return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

void Gradient::setKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    std::stable_sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
}

namespace {
// Index of the first key at or after t (clamped to the last), and the blend from the key before.
template <class Key>
size_t keyAtOrAfter(const std::vector<Key>& keys, float t) {
    // Needs a non-empty list: an empty one also yields 0, so evaluate checks first.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i].time < t) ++i;
    return i;
}
}  // namespace

Color Gradient::evaluate(float t) const {
    t = clamp01(t);
    Color c(1, 1, 1, 1);
    if (!colors_.empty()) {
        size_t i = keyAtOrAfter(colors_, t);
        const Color& hi = colors_[i].color;
        // Fixed takes the key at or after t without blending: with keys at 0, 0.5 and 1, a t of
        // 0.3 gives the colour at 0.5. Past these tests t lies strictly between two keys, so the
        // blend has a non-zero span.
        if (mode == GradientMode::Fixed || i == 0 || t >= colors_[i].time) {
            // The alpha inside a colour key is ignored; alpha comes from its own list below.
            c.r = hi.r, c.g = hi.g, c.b = hi.b;
        } else {
            const GradientColorKey& a = colors_[i - 1];
            Color m = lerp(a.color, hi, inverseLerp(a.time, colors_[i].time, t));
            c.r = m.r, c.g = m.g, c.b = m.b;
        }
    }
    if (!alphas_.empty()) {
        size_t i = keyAtOrAfter(alphas_, t);
        if (mode == GradientMode::Fixed || i == 0 || t >= alphas_[i].time)
            c.a = alphas_[i].alpha;
        else
            c.a = lerp(alphas_[i - 1].alpha, alphas_[i].alpha, inverseLerp(alphas_[i - 1].time, alphas_[i].time, t));
    }
    return c;
}

}  // namespace engine
