// The colour check's arithmetic: what it simulates and measures, on colours whose answer
// is known.
#include <gtest/gtest.h>

#include "colour_vision.h"
#include "course/course_meshes.h"

using namespace colourcheck;

TEST(ColourVision, GreysLookTheSameInEveryVisionAndContrastSpansOneToTwentyOne) {
    for (Vision v : kVisions) {
        SCOPED_TRACE(std::string(visionName(v)));
        for (float g : {0.0f, 0.5f, 1.0f}) {
            const Rgb s = simulate({g, g, g}, v);
            for (float c : s) EXPECT_NEAR(c, g, 0.01f);
        }
    }
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {1, 1, 1}), 21.0f, 0.01f);
    EXPECT_NEAR(contrastRatio({0.3f, 0.6f, 0.2f}, {0.3f, 0.6f, 0.2f}), 1.0f, 1e-5f);
    EXPECT_NEAR(deltaE({0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}), 0.0f, 1e-4f);
}

TEST(ColourVision, TheConfusionsEachVisionIsKnownForCollapse) {
    // Red and green are far apart for most eyes and close for red-green dichromats; blue
    // and green come together in tritanopia.
    struct Case {
        Rgb a, b;
        Vision v;
    };
    const Case cases[] = {
        {{0.8f, 0.3f, 0.2f}, {0.45f, 0.5f, 0.1f}, Vision::Deuteranopia},
        {{0.8f, 0.3f, 0.2f}, {0.45f, 0.5f, 0.1f}, Vision::Protanopia},
        {{0.2f, 0.5f, 0.9f}, {0.2f, 0.65f, 0.55f}, Vision::Tritanopia},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(visionName(c.v)));
        const float normal = deltaE(c.a, c.b);
        const float seen = deltaE(simulate(c.a, c.v), simulate(c.b, c.v));
        EXPECT_LT(seen, normal * 0.6f);
    }
}

TEST(ColourVision, TheCoursePalettePassesAndALookAlikeSnowDoesNot) {
    std::vector<Swatch> swatches;
    for (const slopes::LookSwatch& s : slopes::courseLookSwatches()) swatches.push_back({std::string(s.name), {s.r, s.g, s.b}});
    for (const Result& r : check(swatches, slopePairs()))
        EXPECT_TRUE(r.passes) << r.pair.why << " in " << visionName(r.vision) << ": " << r.contrast << ":1";
    // Hazards as pale as the snow fail, and a missing swatch fails rather than passing.
    for (Swatch& s : swatches)
        if (s.name == "outline") s.rgb = {0.85f, 0.88f, 0.95f};
    bool anyFails = false;
    for (const Result& r : check(swatches, {{"outline", "snow", "pale", 3.0f, 0}})) anyFails = anyFails || !r.passes;
    EXPECT_TRUE(anyFails);
    for (const Result& r : check(swatches, {{"nothing", "snow", "missing", 3.0f, 0}})) EXPECT_FALSE(r.passes);
}
