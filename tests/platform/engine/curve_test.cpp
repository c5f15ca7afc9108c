/*
 * Checks how AnimationCurve and Gradient turn a position into a value: interpolation between keys,
 * wrapping beyond them, curves with too few keys to interpolate, and loading from JSON with errors
 * gathered in a SchemaCheck. The expected numbers can be worked out by hand from very short
 * curves. A key is written as time, value, incoming slope and outgoing slope.
 */
#include "platform/engine/curve.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/resources.h"
#include "test_support.h"

using namespace engine;

namespace {

TEST(CurveTest, HermiteBetweenKeys) {
    AnimationCurve lin = AnimationCurve::linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(lin.evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(lin.evaluate(2.0f), 10.0f);
    AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    // An ease with flat tangents at both ends follows 3t^2 - 2t^3, which gives 0.028 at 0.1 and
    // 0.972 at 0.9.
    EXPECT_LT(ease.evaluate(0.1f), 0.1f);  // slow start
    EXPECT_GT(ease.evaluate(0.9f), 0.9f);  // slow end
    // Tangents are slopes per second: a segment twice as long with the same slope stays a line.
    AnimationCurve wide{{0, 0, 0, 1}, {4, 4, 1, 0}};
    // The slopes have to be multiplied by the 4 s span. At t = 1 the key values contribute 0.625
    // and the scaled tangents 0.375, together 1; unscaled slopes would give about 0.719.
    EXPECT_FLOAT_EQ(wide.evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(wide.evaluate(3.0f), 3.0f);
    // An infinite tangent is a step.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step{{0, 1, 0, inf}, {1, 5, inf, 0}};
    EXPECT_EQ(step.evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.evaluate(1.0f), 5.0f);
}

TEST(CurveTest, WrapModesOutsideTheKeys) {
    // Times are folded relative to the first key. Loop at 7.25 is 6.25 past it, and less three
    // spans of 2 that leaves 0.25; at -2 the offset is -3, which must wrap upwards to 1. PingPong
    // repeats after 4: 5.5 has offset 4.5, so it is 0.5 into a forward pass, while -1.5 has offset
    // -2.5, which mirrors to 1.5.
    struct Case {
        WrapMode pre, post;
        float t, want;
    };
    // Keys at t = 1 (value 0) and t = 3 (value 2): a line of slope 1 over a span of 2.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 0.0f, 0.0f},    {WrapMode::Clamp, WrapMode::Clamp, 9.0f, 2.0f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},     {WrapMode::Clamp, WrapMode::Loop, 7.25f, 0.25f},
        {WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},     {WrapMode::Loop, WrapMode::Clamp, -2.0f, 1.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f}, {WrapMode::PingPong, WrapMode::Clamp, -1.5f, 1.5f},
        {WrapMode::Loop, WrapMode::Loop, 2.0f, 1.0f},      // inside the keys wraps never apply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pre " << int(c.pre) << " post " << int(c.post) << " t " << c.t);
        AnimationCurve curve = AnimationCurve::linear(1, 0, 3, 2);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.evaluate(c.t), c.want, 1e-5f);
    }
}

TEST(CurveTest, DegenerateCurves) {
    AnimationCurve none;
    EXPECT_EQ(none.evaluate(3), 0.0f);
    AnimationCurve one{{2, 7, 0, 0}};
    // One key leaves a span of zero to wrap in, so Loop must fall back to the key's value instead
    // of taking a remainder by zero.
    one.postWrapMode = WrapMode::Loop;
    EXPECT_EQ(one.evaluate(-5), 7.0f);
    EXPECT_EQ(one.evaluate(50), 7.0f);
    // Keys out of order are sorted; a key at an existing time replaces it.
    AnimationCurve c{{2, 20, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(c.keys().front().time, 0.0f);
    // addKey returns the key's index in time order, so the new key lands between those at 0 and 2.
    EXPECT_EQ(c.addKey(1, 5), 1);
    EXPECT_EQ(c.addKey(1, 6), 1);
    EXPECT_EQ(c.length(), 3u);
    EXPECT_EQ(c.evaluate(1), 6.0f);
    c.removeKey(1);
    c.removeKey(9);  // out of range: ignored
    EXPECT_EQ(c.length(), 2u);
}

TEST(CurveTest, FromJsonReportsBadFields) {
    auto doc = nlohmann::json::parse(R"({
        "postWrap": "loop",
        "keys": [{"time": 0, "value": 0, "out": 1}, {"time": 1, "value": 1, "in": 1}]
    })");
    SchemaCheck check("KavrinCurveResources");
    AnimationCurve c = AnimationCurve::fromJson(doc, check, "coinPop");
    EXPECT_TRUE(check.ok());
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    EXPECT_NEAR(c.evaluate(1.5f), 0.5f, 1e-5f);

    enginetest::LogCapture log;
    auto bad = nlohmann::json::parse(R"({"preWrap": "bounce", "keys": [{"time": "x", "value": 1}]})");
    // The check comes out of the good document without errors, so both entries below belong to
    // this one. A bad preWrap doesn't stop the keys from being read.
    AnimationCurve::fromJson(bad, check, "coinPop");
    EXPECT_EQ(check.errors(), (std::vector<std::string>{
                                  "KavrinCurveResources: coinPop.preWrap: expected \"clamp\", \"loop\" or \"pingpong\"",
                                  "KavrinCurveResources: coinPop.keys[0].time: expected a number"}));
}

TEST(GradientTest, BlendAndFixed) {
    Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    // Colour and alpha keys blend separately: 0.25 is a quarter of the way from red to blue, but
    // half of the way from alpha 1 at 0 to alpha 0 at 0.5.
    Color mid = g.evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FLOAT_EQ(g.evaluate(0.8f).a, 0.0f);
    EXPECT_EQ(g.evaluate(-3.0f), Color(1, 0, 0, 1));  // t is clamped
    EXPECT_EQ(g.evaluate(7.0f), Color(0, 0, 1, 0));

    Gradient fixed({{Color(1, 0, 0), 0.3f}, {Color(0, 1, 0), 0.6f}, {Color(0, 0, 1), 1.0f}}, {});
    fixed.mode = GradientMode::Fixed;
    EXPECT_EQ(fixed.evaluate(0.1f), Color(1, 0, 0, 1));
    EXPECT_EQ(fixed.evaluate(0.3f), Color(1, 0, 0, 1));  // a key holds up to and including its time
    // Fixed takes the first key at or after the time, so just past 0.3 the key at 0.6 applies.
    // Without alpha keys the alpha is 1.
    EXPECT_EQ(fixed.evaluate(0.31f), Color(0, 1, 0, 1));
    EXPECT_EQ(fixed.evaluate(0.99f), Color(0, 0, 1, 1));

    EXPECT_EQ(Gradient().evaluate(0.5f), Color(1, 1, 1, 1));
    Gradient two = Gradient::twoColor(Color(0, 0, 0, 0), Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(two.evaluate(0.5f).a, 0.5f);
}

}  // namespace
