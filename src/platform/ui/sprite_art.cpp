/*
 * Draws the kit's built-in pictures in code. Shapes are signed distance functions, combined with
 * min and max; the fill helpers turn a distance in pixels into coverage, and paint blends that
 * coverage over an image that starts transparent. Icons are described in a space from -1 to 1 with
 * y up, panels directly in pixels with y down, and panels also carry the borders used for slicing.
 * drawSpriteArt lists one maker per picture and runs them, on several threads where the platform
 * has them, into a result in list order.
 */
#include "platform/ui/sprite_art.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "platform/engine/math.h"

namespace ui {

namespace {

using engine::Color;
using V2 = glm::vec2;

constexpr float PI = engine::kPi;

// ---- Signed distances (negative inside) ----

float circle(V2 p, V2 c, float r) { return glm::length(p - c) - r; }

// The first term is the distance from outside, the second the negative depth inside. With half
// sizes of 1, a point offset by (4, 5) gives d = (3, 4) and a distance of 5; the centre gives -1.
float box(V2 p, V2 c, V2 half) {
    V2 d = glm::abs(p - c) - half;
    return glm::length(glm::max(d, V2(0))) + std::min(std::max(d.x, d.y), 0.0f);
}

// Shrinks the box by r and grows it back, so the outer size stays the same. r must not exceed the
// smaller half size.
float roundBox(V2 p, V2 c, V2 half, float r) { return box(p, c, half - V2(r)) - r; }

// A thick line with round ends; r is half its width. h is the nearest point along the line, held
// between its ends. a and b must differ, or the division is by zero.
float segment(V2 p, V2 a, V2 b, float r) {
    V2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// thickness is the full width, centred on r: 0.9 with 0.14 covers radii 0.83 to 0.97.
float ring(V2 p, V2 c, float r, float thickness) { return std::fabs(glm::length(p - c) - r) - thickness * 0.5f; }

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips at every edge crossed by a horizontal ray from p, so concave outlines work in either
// winding. The list must not be empty, and neighbouring points must differ.
float polygon(V2 p, const std::vector<V2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e = v[j] - v[i], w = p - v[i];
        V2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float unite(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside, so what remains is the part of a outside b.
float subtract(float a, float b) { return std::max(a, -b); }
float intersectShape(float a, float b) { return std::max(a, b); }

V2 rotate(V2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Outer and inner points alternate at equal angles; for five points the step is 36 degrees.
std::vector<V2> starPoints(int points, float outer, float inner, float turn) {
    std::vector<V2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = turn + PI * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// ---- Painting ----

engine::Image blank(int w, int h, Color fill) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = static_cast<uint8_t>(std::lround(fill.r * 255));
        img.rgba[i + 1] = static_cast<uint8_t>(std::lround(fill.g * 255));
        img.rgba[i + 2] = static_cast<uint8_t>(std::lround(fill.b * 255));
        // The fill's own alpha is ignored: the image starts invisible, but its colour is already
        // there for callers that later write only alpha.
        img.rgba[i + 3] = 0;
    }
    return img;
}

// Composites a layer "over" the image. `coverage` gets the pixel centre (pixels, y down).
void paint(engine::Image& img, Color color, const std::function<float(V2)>& coverage) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float a = std::clamp(coverage({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 0.0f, 1.0f) *
                      color.a;
            uint8_t* px = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
            float da = static_cast<float>(px[3]) / 255.0f;
            // Half coverage over a half opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75. Stored colours
            // are not multiplied by alpha, which is why the blend below divides by oa.
            float oa = a + da * (1 - a);
            float src[3] = {color.r, color.g, color.b};
            for (int k = 0; k < 3; ++k) {
                float dc = static_cast<float>(px[k]) / 255.0f;
                // Fully transparent texels take the layer colour so filtering does not fringe.
                float oc = oa > 0 ? (src[k] * a + dc * da * (1 - a)) / oa : (da > 0 ? dc : src[k]);
                px[k] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255));
            }
            px[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
}

// A shape given as a signed distance in pixels.
void fillShape(engine::Image& img, Color color, const std::function<float(V2)>& distancePx) {
    // Gives an edge one pixel wide: a distance of -0.5 is fully covered, 0 is half and 0.5 is
    // empty. This holds only for distances in pixels.
    paint(img, color, [&](V2 p) { return 0.5f - distancePx(p); });
}

// An icon shape in icon space (-1..1, y up) on a square image.
void fillIcon(engine::Image& img, Color color, const std::function<float(V2)>& sdf) {
    // Flips y on the way into icon space and scales the distance back to pixels: on a 128 pixel
    // icon, 0.01 becomes 0.64 pixels. Only the width is used, so the image has to be square.
    float half = static_cast<float>(img.width) * 0.5f;
    fillShape(img, color, [&](V2 px) {
        V2 p{px.x / half - 1.0f, 1.0f - px.y / half};
        return sdf(p) * half;
    });
}

constexpr int ICON = 128;
const Color WHITE{1, 1, 1, 1};

SpriteArt icon(std::string name, const std::function<float(V2)>& sdf) {
    SpriteArt art;
    art.name = std::move(name);
    art.image = blank(ICON, ICON, WHITE);
    fillIcon(art.image, WHITE, sdf);
    return art;
}

// ---- Icons ----

float checkShape(V2 p) {
    // The two strokes share an end point, and their round ends close the corner.
    return unite(segment(p, {-0.58f, 0.02f}, {-0.16f, -0.42f}, 0.13f), segment(p, {-0.16f, -0.42f}, {0.62f, 0.48f}, 0.13f));
}

float crossShape(V2 p) {
    return unite(segment(p, {-0.52f, -0.52f}, {0.52f, 0.52f}, 0.13f), segment(p, {-0.52f, 0.52f}, {0.52f, -0.52f}, 0.13f));
}

float shieldShape(V2 p) {
    static const std::vector<V2> outline = {{-0.66f, 0.64f}, {-0.33f, 0.74f}, {0.0f, 0.86f},  {0.33f, 0.74f},
                                            {0.66f, 0.64f},  {0.64f, 0.05f},  {0.46f, -0.42f}, {0.0f, -0.86f},
                                            {-0.46f, -0.42f}, {-0.64f, 0.05f}};
    // Subtracting a constant grows the outline by that much and rounds its corners.
    float outer = polygon(p, outline) - 0.04f;
    // An inset line gives it an emblem look.
    float inset = std::fabs(outer + 0.2f) - 0.045f;
    // The line cut out is 0.09 wide and runs 0.2 inside the edge.
    return subtract(outer, inset);
}

float magnetShape(V2 p) {
    V2 c{0, 0.02f};
    // p.y - c.y is negative below the centre, so only the lower half of the ring is kept. It spans
    // radii 0.3 to 0.6, the same as the legs' sides, so they join without a step.
    float arc = intersectShape(ring(p, c, 0.45f, 0.3f), p.y - c.y);
    float legs = unite(box(p, {-0.45f, 0.38f}, {0.15f, 0.36f}), box(p, {0.45f, 0.38f}, {0.15f, 0.36f}));
    float u = unite(arc, legs);
    // A gap marks the pole caps.
    return subtract(u, box(p, {0, 0.47f}, {1.0f, 0.035f}));
}

float snowflakeShape(V2 p) {
    float d = 1e9f;
    for (int k = 0; k < 6; ++k) {
        // The first arm points straight up and the others follow every 60 degrees.
        float a = PI / 2 + static_cast<float>(k) * PI / 3;
        V2 dir{std::cos(a), std::sin(a)};
        d = unite(d, segment(p, {0, 0}, dir * 0.82f, 0.07f));
        // Two pairs of side twigs per arm, at 45 degrees to it; the outer pair is shorter.
        for (float at : {0.42f, 0.62f}) {
            V2 base = dir * at;
            float len = at < 0.5f ? 0.24f : 0.16f;
            d = unite(d, segment(p, base, base + rotate(dir, PI / 4) * len, 0.055f));
            d = unite(d, segment(p, base, base + rotate(dir, -PI / 4) * len, 0.055f));
        }
    }
    return unite(d, circle(p, {0, 0}, 0.16f));
}

float sawShape(V2 p) {
    // Slanted teeth: every tooth rises slowly and drops sharply.
    static const std::vector<V2> teeth = [] {
        std::vector<V2> v;
        const int n = 14;
        for (int i = 0; i < n; ++i) {
            float a0 = 2 * PI * static_cast<float>(i) / n;
            // The edge climbs from radius 0.62 to 0.9 over 82% of a tooth's angle and falls back
            // in the remaining 18%. With 14 teeth that is about 21 degrees up and 5 down.
            float a1 = a0 + 2 * PI / n * 0.82f;
            v.push_back({std::cos(a0) * 0.62f, std::sin(a0) * 0.62f});
            v.push_back({std::cos(a1) * 0.9f, std::sin(a1) * 0.9f});
        }
        return v;
    }();
    float blade = polygon(p, teeth);
    blade = subtract(blade, circle(p, {0, 0}, 0.17f));
    return subtract(blade, ring(p, {0, 0}, 0.4f, 0.05f));
}

float arrowRight(V2 p) {
    // The other three arrows call this function with mirrored or turned points, possibly from
    // several threads at once; the language makes sure that a local static is built only once.
    static const std::vector<V2> arrow = {{-0.66f, 0.15f}, {0.08f, 0.15f}, {0.08f, 0.5f},  {0.72f, 0.0f},
                                          {0.08f, -0.5f},  {0.08f, -0.15f}, {-0.66f, -0.15f}};
    return polygon(p, arrow) - 0.03f;
}

float playShape(V2 p) {
    static const std::vector<V2> tri = {{-0.38f, 0.56f}, {0.6f, 0.0f}, {-0.38f, -0.56f}};
    // The corners are rounded by 0.08, which also makes the triangle that much larger on each
    // side.
    return polygon(p, tri) - 0.08f;
}

float pauseShape(V2 p) {
    return unite(roundBox(p, {-0.28f, 0}, {0.15f, 0.6f}, 0.07f), roundBox(p, {0.28f, 0}, {0.15f, 0.6f}, 0.07f));
}

float gearShape(V2 p) {
    float d = circle(p, {0, 0}, 0.6f);
    for (int k = 0; k < 8; ++k) {
        // Turning the point back by the tooth's angle lets one box on the x axis serve for all
        // eight teeth. It starts at 0.53, inside the 0.6 disc, so no gap shows.
        V2 q = rotate(p, -static_cast<float>(k) * PI / 4);
        d = unite(d, roundBox(q, {0.7f, 0}, {0.17f, 0.15f}, 0.04f));
    }
    return subtract(d, circle(p, {0, 0}, 0.26f));
}

float cartShape(V2 p) {
    static const std::vector<V2> basket = {{-0.52f, 0.38f}, {0.78f, 0.38f}, {0.6f, -0.18f}, {-0.36f, -0.18f}};
    float d = polygon(p, basket) - 0.03f;
    // These three strokes share end points and so read as one bent bar: handle, upright and lower
    // rail.
    d = unite(d, segment(p, {-0.88f, 0.62f}, {-0.64f, 0.62f}, 0.07f));
    d = unite(d, segment(p, {-0.64f, 0.62f}, {-0.4f, -0.34f}, 0.07f));
    d = unite(d, segment(p, {-0.4f, -0.34f}, {0.62f, -0.34f}, 0.07f));
    d = unite(d, circle(p, {-0.26f, -0.62f}, 0.13f));
    d = unite(d, circle(p, {0.5f, -0.62f}, 0.13f));
    // Slats in the basket.
    for (float x : {-0.12f, 0.2f, 0.5f}) d = subtract(d, box(p, {x, 0.12f}, {0.04f, 0.16f}));
    return d;
}

float starShape(V2 p) {
    // The quarter turn puts the first outer point at the top.
    static const std::vector<V2> star = starPoints(5, 0.9f, 0.38f, PI / 2);
    return polygon(p, star) - 0.03f;
}

float lockShape(V2 p) {
    float body = roundBox(p, {0, -0.28f}, {0.6f, 0.46f}, 0.1f);
    V2 c{0, 0.22f};
    // c.y - p.y keeps the upper half of the ring. The short legs below it reach into the body, so
    // the parts overlap.
    float shackle = unite(intersectShape(ring(p, c, 0.34f, 0.15f), c.y - p.y),
                          unite(box(p, {-0.34f, 0.1f}, {0.075f, 0.14f}), box(p, {0.34f, 0.1f}, {0.075f, 0.14f})));
    float d = unite(body, shackle);
    float hole = unite(circle(p, {0, -0.18f}, 0.12f), box(p, {0, -0.38f}, {0.05f, 0.16f}));
    // The keyhole is cut last, from the finished union.
    return subtract(d, hole);
}

float trophyShape(V2 p) {
    // The bowl is the lower half of a disc, closed by a flat rim that overlaps it.
    float bowl = unite(intersectShape(circle(p, {0, 0.62f}, 0.52f), p.y - 0.62f), box(p, {0, 0.68f}, {0.52f, 0.08f}));
    // Each handle is the half ring that faces away from the bowl.
    float handles = unite(intersectShape(ring(p, {-0.52f, 0.48f}, 0.2f, 0.08f), p.x + 0.52f),
                          intersectShape(ring(p, {0.52f, 0.48f}, 0.2f, 0.08f), 0.52f - p.x));
    float stem = box(p, {0, -0.2f}, {0.09f, 0.3f});
    float plinth = box(p, {0, -0.52f}, {0.22f, 0.06f});
    float base = roundBox(p, {0, -0.68f}, {0.38f, 0.1f}, 0.04f);
    return unite(unite(unite(bowl, handles), stem), unite(plinth, base));
}

float speaker(V2 p) {
    static const std::vector<V2> cone = {{-0.42f, 0.2f}, {-0.06f, 0.56f}, {-0.06f, -0.56f}, {-0.42f, -0.2f}};
    return unite(roundBox(p, {-0.56f, 0}, {0.16f, 0.2f}, 0.03f), polygon(p, cone) - 0.02f);
}

float soundOnShape(V2 p) {
    V2 c{-0.06f, 0};
    float angle = std::atan2(p.y - c.y, p.x - c.x);
    float inWedge = std::fabs(angle) - 0.85f;  // within about 49 degrees of the axis
    float waves = unite(ring(p, c, 0.36f, 0.1f), ring(p, c, 0.64f, 0.1f));
    // An angle times a radius is a length, so the factor turns radians into a rough distance near
    // the outer wave. Without it the cut ends would be softened by the wrong amount.
    waves = intersectShape(waves, inWedge * 0.6f);
    return unite(speaker(p), waves);
}

float soundOffShape(V2 p) {
    float cross = unite(segment(p, {0.24f, -0.24f}, {0.7f, 0.24f}, 0.08f), segment(p, {0.24f, 0.24f}, {0.7f, -0.24f}, 0.08f));
    return unite(speaker(p), cross);
}

SpriteArt coinIcon() {
    SpriteArt art;
    art.name = "UI-Icon-Coin";
    const Color rim{0.78f, 0.52f, 0.05f, 1}, face{1.0f, 0.8f, 0.16f, 1}, line{0.86f, 0.6f, 0.08f, 1},
        shine{1.0f, 0.95f, 0.6f, 1};
    art.image = blank(ICON, ICON, rim);
    // Layers go from bottom to top. Unlike the white icons, the coin carries its own colours.
    fillIcon(art.image, rim, [](V2 p) { return circle(p, {0, 0}, 0.86f); });
    fillIcon(art.image, face, [](V2 p) { return circle(p, {0, 0.02f}, 0.72f); });
    fillIcon(art.image, line, [](V2 p) { return ring(p, {0, 0.02f}, 0.56f, 0.06f); });
    fillIcon(art.image, line, [](V2 p) { return roundBox(p, {0, 0.02f}, {0.1f, 0.3f}, 0.08f); });
    fillIcon(art.image, shine, [](V2 p) {
        float a = std::atan2(p.y, p.x);
        // Keeps the arc between 1.7 and 2.6 radians, about 97 to 149 degrees, at the upper left.
        // The factor 0.64 is the arc's radius and makes the angle a distance.
        return intersectShape(ring(p, {0, 0.02f}, 0.64f, 0.06f), std::max(1.7f - a, a - 2.6f) * 0.64f);
    });
    return art;
}

// ---- Panels and shapes for slicing ----

SpriteArt roundedPanel(std::string name, int size, float radius, float inset, bool outline, float stroke) {
    SpriteArt art;
    art.name = std::move(name);
    art.image = blank(size, size, WHITE);
    float half = static_cast<float>(size) * 0.5f;
    fillShape(art.image, WHITE, [&](V2 px) {
        // For an outline this keeps the band from the edge to stroke pixels inside it: with 6,
        // distances from -6 to 0. The panel's outer size is therefore the same with or without it.
        float d = roundBox(px, {half, half}, V2(half - inset), radius);
        return outline ? std::fabs(d + stroke * 0.5f) - stroke * 0.5f : d;
    });
    // The border must cover the whole corner curve, or slicing would stretch it. Radius 32 and
    // inset 1 give 37, which leaves 22 of 96 pixels to stretch.
    float b = radius + inset + 4;
    for (float& e : art.border) e = b;
    return art;
}

SpriteArt buttonFace() {
    // A raised face over a darker lip, so plain buttons read as pressable.
    const int size = 96;
    SpriteArt art;
    art.name = "UI-Button";
    art.image = blank(size, size, WHITE);
    const float r = 30, inset = 1;
    const float half = size * 0.5f;
    fillShape(art.image, Color{0.72f, 0.74f, 0.78f, 1},
              [&](V2 px) { return roundBox(px, {half, half}, V2(half - inset), r); });
    const float lip = 7;
    engine::Image& img = art.image;
    paint(img, WHITE, [&](V2 px) {
        // y points down here. Centre and half height both shrink by 3.5, so the face keeps the
        // base's top edge at 1 but ends at 88 instead of 95, leaving 7 pixels of lip.
        V2 c{half, half - lip * 0.5f};
        V2 he{half - inset, half - inset - lip * 0.5f};
        return 0.5f - roundBox(px, c, he, r);
    });
    // A soft vertical shade on the face.
    for (int y = 0; y < size; ++y) {
        // Runs from 1 at the top row to about 0.92 at the bottom. It darkens the lip as well, and
        // alpha stays as it is.
        float shade = 1.0f - 0.08f * static_cast<float>(y) / static_cast<float>(size);
        for (int x = 0; x < size; ++x) {
            uint8_t* px = &img.rgba[(static_cast<size_t>(y) * size + static_cast<size_t>(x)) * 4];
            for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::lround(px[k] * shade));
        }
    }
    art.border[0] = art.border[2] = r + 4;
    // The bottom border also has to hold the lip: 41 pixels against 34 on the other sides.
    art.border[1] = r + lip + 4;
    art.border[3] = r + 4;
    return art;
}

SpriteArt shadow() {
    const int size = 128;
    SpriteArt art;
    art.name = "UI-Shadow";
    art.image = blank(size, size, Color{0, 0, 0, 1});
    const float half = size * 0.5f, blur = 22, r = 30;
    paint(art.image, Color{0, 0, 0, 0.55f}, [&](V2 px) {
        // The box sits 24 pixels in from the image's edge. The fade starts 3.3 pixels inside it
        // and ends 18.7 outside, so it reaches zero before the image stops.
        float d = roundBox(px, {half, half}, V2(half - blur - 2), r);
        float t = std::clamp(1.0f - (d + blur * 0.15f) / blur, 0.0f, 1.0f);
        // Smoothstep, so that the fade has no visible start or end.
        return t * t * (3 - 2 * t);
    });
    for (float& e : art.border) e = r + blur + 6;
    return art;
}

// alpha is asked per pixel, with y down, and clamped to 0 to 1; the colour stays white throughout.
SpriteArt solid(std::string name, int w, int h, const std::function<float(int, int)>& alpha) {
    SpriteArt art;
    art.name = std::move(name);
    art.image = blank(w, h, WHITE);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            art.image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(std::clamp(alpha(x, y), 0.0f, 1.0f) * 255));
    return art;
}

}  // namespace

std::vector<SpriteArt> drawSpriteArt() {
    using Maker = std::function<SpriteArt()>;
    // Name and shape are captured by value because the maker runs after this call has returned.
    // Shapes are plain function pointers, so only lambdas without captures fit.
    auto iconOf = [](const char* name, float (*shape)(V2)) { return Maker([=] { return icon(name, shape); }); };
    const std::vector<Maker> makers = {
        [] { return solid("UI-White", 8, 8, [](int, int) { return 1.0f; }); },
        [] { return roundedPanel("UI-Panel", 96, 32, 1, false, 0); },
        [] { return roundedPanel("UI-PanelOutline", 96, 32, 1, true, 6); },
        buttonFace,
        shadow,
        [] { return icon("UI-Circle", [](V2 p) { return circle(p, {0, 0}, 0.98f); }); },
        [] { return icon("UI-Ring", [](V2 p) { return ring(p, {0, 0}, 0.9f, 0.14f); }); },
        [] {
            return solid("UI-Glow", 128, 128, [](int x, int y) {
                float dx = (static_cast<float>(x) + 0.5f) / 64.0f - 1, dy = (static_cast<float>(y) + 0.5f) / 64.0f - 1;
                float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Squaring makes the glow fall off faster: halfway to the edge it is down to a
                // quarter.
                return t * t;
            });
        },
        [] { return solid("UI-Gradient", 4, 64, [](int, int y) { return 1.0f - (static_cast<float>(y) + 0.5f) / 64.0f; }); },
        iconOf("UI-Icon-Check", checkShape),
        iconOf("UI-Icon-Cross", crossShape),
        coinIcon,
        iconOf("UI-Icon-Shield", shieldShape),
        iconOf("UI-Icon-Magnet", magnetShape),
        iconOf("UI-Icon-Snowflake", snowflakeShape),
        iconOf("UI-Icon-Saw", sawShape),
        iconOf("UI-Icon-ArrowRight", arrowRight),
        iconOf("UI-Icon-ArrowLeft", [](V2 p) { return arrowRight(V2(-p.x, p.y)); }),
        iconOf("UI-Icon-ArrowUp", [](V2 p) { return arrowRight(V2(p.y, -p.x)); }),
        iconOf("UI-Icon-ArrowDown", [](V2 p) { return arrowRight(V2(-p.y, p.x)); }),
        iconOf("UI-Icon-Play", playShape),
        iconOf("UI-Icon-Pause", pauseShape),
        iconOf("UI-Icon-Gear", gearShape),
        iconOf("UI-Icon-Cart", cartShape),
        iconOf("UI-Icon-Star", starShape),
        iconOf("UI-Icon-Lock", lockShape),
        iconOf("UI-Icon-Trophy", trophyShape),
        iconOf("UI-Icon-SoundOn", soundOnShape),
        iconOf("UI-Icon-SoundOff", soundOffShape),
    };
    // Sized up front, so threads write to separate slots, nothing is reallocated, and the order is
    // that of makers whichever thread finishes first.
    std::vector<SpriteArt> out(makers.size());
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Each picture is independent: draw them on a few threads (same pixels as one thread).
    const size_t workers = std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency()));
    // A shared counter hands out every index once; a thread that drew a cheap picture simply takes
    // the next.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < makers.size();) out[k] = makers[k]();
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too. On a single core no thread is started.
    for (size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // The threads use locals of this function by reference, so they must end before it returns.
    for (std::thread& t : threads) t.join();
#else
    for (size_t k = 0; k < makers.size(); ++k) out[k] = makers[k]();
#endif
    return out;
}

}  // namespace ui
