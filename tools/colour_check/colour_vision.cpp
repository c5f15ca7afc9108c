/*
 * Judges whether pairs of named colours stay apart for normal vision and three simulated kinds of
 * dichromacy. A display colour is turned into linear light, mixed by the matrix of the vision and
 * turned back; contrast and colour difference are then measured on the simulated colours and held
 * against each pair's minimums. The same simulation is applied pixel by pixel to whole images. The
 * functions keep no state, so they can be called in any order.
 */
#include "colour_vision.h"

#include <algorithm>
#include <cmath>

namespace colourcheck {

namespace {

float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Inverse of toLinear. The clamp comes first because the matrices have negative entries and can
// push a mixed channel below 0 or above 1.
float toDisplay(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Full dichromacy (severity 1) in linear RGB, after Machado, Oliveira and Fernandes (2009).
using Matrix = std::array<std::array<float, 3>, 3>;
// In these matrices each row sums to 1 within rounding, so greys, white and black come out
// unchanged. A mistyped coefficient would tint them.
constexpr Matrix kProtan = {{{0.152286f, 1.052583f, -0.204868f},
                             {0.114503f, 0.786281f, 0.099216f},
                             {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeutan = {{{0.367322f, 0.860646f, -0.227968f},
                             {0.280085f, 0.672501f, 0.047413f},
                             {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritan = {{{1.255528f, -0.076749f, -0.178779f},
                             {-0.078411f, 0.930809f, 0.147602f},
                             {0.004733f, 0.691367f, 0.303900f}}};

float luminance(Rgb c) {
    return 0.2126f * toLinear(c[0]) + 0.7152f * toLinear(c[1]) + 0.0722f * toLinear(c[2]);
}

// X and Z are divided by the white point, so white lands near L 100 with a and b near 0.
std::array<float, 3> lab(Rgb c) {
    const float r = toLinear(c[0]), g = toLinear(c[1]), b = toLinear(c[2]);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // The cube root is too steep near zero, so a line takes over there. Its offset makes f(0) =
    // 16/116, which gives black a lightness of exactly 116 * 16/116 - 16 = 0.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

std::string_view visionName(Vision v) {
    switch (v) {
        case Vision::Normal: return "normal";
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new vision has no name.
    return "?";
}

Rgb simulate(Rgb c, Vision v) {
    if (v == Vision::Normal) return c;
    // Whatever is not matched earlier falls through to the tritan matrix, so a new vision needs
    // its own branch here.
    const Matrix& m = v == Vision::Protanopia ? kProtan : v == Vision::Deuteranopia ? kDeutan : kTritan;
    const float lin[3] = {toLinear(c[0]), toLinear(c[1]), toLinear(c[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        const auto& row = m[static_cast<size_t>(i)];
        out[static_cast<size_t>(i)] = toDisplay(row[0] * lin[0] + row[1] * lin[1] + row[2] * lin[2]);
    }
    return out;
}

float contrastRatio(Rgb a, Rgb b) {
    const float la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the divisor above zero. White on black gives 1.05 / 0.05 = 21, equal colours
    // give 1, and the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

float deltaE(Rgb a, Rgb b) {
    const auto p = lab(a), q = lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The names must match those of the swatches passed to check, or the pair fails under every
// vision. The last two numbers are minContrast and minDeltaE.
std::vector<Pair> slopePairs() {
    // Lightness of 3:1 is what a small object needs against its background; gates and
    // coins also differ by shape, so between them a clear colour difference is enough.
    return {
        {"outline", "snow", "hazards on snow", 3.0f, 0},
        {"outline", "snowShade", "hazards on shaded snow", 3.0f, 0},
        {"fir", "snow", "trees on snow", 3.0f, 0},
        {"flagRed", "snow", "red gate on snow", 3.0f, 0},
        {"flagBlue", "snow", "blue gate on snow", 3.0f, 0},
        {"flagRed", "flagBlue", "red gate against blue gate", 0, 15.0f},
        {"coinRim", "snow", "coins on snow", 3.0f, 0},
        {"coinRim", "snowShade", "coins on shaded snow", 2.5f, 0},
        {"coinFace", "flagRed", "coins against red gates", 0, 15.0f},
    };
}

std::vector<Result> check(const std::vector<Swatch>& swatches, const std::vector<Pair>& pairs) {
    // A linear search in which the first swatch wins if a name occurs twice.
    auto find = [&](const std::string& name) -> const Swatch* {
        for (const Swatch& s : swatches)
            if (s.name == name) return &s;
        return nullptr;
    };
    std::vector<Result> out;
    for (const Pair& p : pairs) {
        const Swatch* a = find(p.a);
        const Swatch* b = find(p.b);
        for (Vision v : kVisions) {
            // Starts out as failed with zero measurements, which is what an unknown swatch name
            // reports.
            Result r{p, v, 0, 0, false};
            if (a && b) {
                const Rgb sa = simulate(a->rgb, v), sb = simulate(b->rgb, v);
                r.contrast = contrastRatio(sa, sb);
                r.deltaE = deltaE(sa, sb);
                // A minimum of zero counts as met, and reaching a minimum exactly is enough. The
                // two gates, with 0 and 15, are judged by colour difference alone, though their
                // contrast is still recorded.
                r.passes = (p.minContrast <= 0 || r.contrast >= p.minContrast) && (p.minDeltaE <= 0 || r.deltaE >= p.minDeltaE);
            }
            out.push_back(r);
        }
    }
    return out;
}

void simulateImage(std::vector<unsigned char>& rgba, Vision v) {
    if (v == Vision::Normal) return;
    // Testing i + 3 keeps the loop off an incomplete last pixel and handles an empty buffer;
    // size() - 3 would wrap around there.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const Rgb c = simulate({rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f}, v);
        // Rounds to the nearest step, as a bare cast would cut 254.7 to 254 and darken the image.
        for (size_t k = 0; k < 3; ++k) rgba[i + k] = static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
    }
}

}  // namespace colourcheck
