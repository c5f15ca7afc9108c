// Colour-vision checks for the course's looks: simulated protanopia, deuteranopia and
// tritanopia (full dichromacy), lightness contrast and colour difference of the pairs a
// player must tell apart.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace colourcheck {

using Rgb = std::array<float, 3>;  // display (sRGB) values, 0..1

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                            Vision::Tritanopia};
std::string_view visionName(Vision v);

// How a display colour looks with that vision.
Rgb simulate(Rgb c, Vision v);
// WCAG contrast ratio of two display colours (1 .. 21).
float contrastRatio(Rgb a, Rgb b);
// CIE76 difference in CIELAB (D65).
float deltaE(Rgb a, Rgb b);

// One pair that must stay apart: by lightness (minContrast) or by colour (minDeltaE), or
// both; a zero minimum is not checked.
struct Pair {
    std::string a, b;
    std::string why;
    float minContrast = 0;
    float minDeltaE = 0;
};

struct Result {
    Pair pair;
    Vision vision;
    float contrast;
    float deltaE;
    bool passes;
};

struct Swatch {
    std::string name;
    Rgb rgb;
};

// Every pair under every vision; unknown swatch names fail.
std::vector<Result> check(const std::vector<Swatch>& swatches, const std::vector<Pair>& pairs);

// The pairs that matter on the slope.
std::vector<Pair> slopePairs();

// An RGBA8 image through a vision, pixel by pixel (alpha kept).
void simulateImage(std::vector<unsigned char>& rgba, Vision v);

}  // namespace colourcheck
