/*
 * Builds the animal skiers' meshes in code and registers the templates that put them into a world.
 * Each head function appends balls, cones, boxes and tubes to a Head, whose finish() takes the
 * merged mesh and recolours its faces by the queued paint tests. buildCharacterMeshes() fills the
 * shared mesh library once with heads, limbs, torsos and skis. registerCharacterLooks() calls it
 * first, then registers a head and a body template for each row of kAnimals, finding the meshes by
 * name. Up is +y and the faces look along +z.
 */
#include "characters/animal_looks.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>
#include <string>

#include "characters/body_outfit.h"
#include "characters/character_managment.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/render/procedural.h"

namespace slopes {

using engine::Color;
using engine::MeshData;
using engine::Vec3;
using render::MeshBuilder;
using render::trs;

namespace {

// ---- palette ----
constexpr Color kBlack{0.08f, 0.08f, 0.09f};
constexpr Color kWhite{0.96f, 0.96f, 0.94f};
constexpr Color kEyeWhite{1, 1, 1};
constexpr Color kPinkNose{0.95f, 0.55f, 0.62f};
constexpr Color kBeakYellow{1.0f, 0.72f, 0.12f};
constexpr Color kOrangeBill{1.0f, 0.55f, 0.1f};

// ---- shape helpers: every part is appended to one builder ----
struct Head {
    MeshBuilder b;
    // The helpers read r and c at the moment they are called, so a head that changes them must do
    // so before its first skull() or surface() call. Part sizes and plain offsets are absolute
    // lengths and do not shrink with r: a smaller head needs smaller parts given by hand.
    float r = 0.27f;       // head radius
    Vec3 c{0, 0.3f, 0};    // head centre

    // A unit sphere scaled to the three radii, so one helper serves for round and flattened parts.
    // The radii lie along the ball's own axes before euler, in degrees, turns it. A higher detail
    // gives more and smaller faces, which matters where paint() draws a pattern.
    void ball(Vec3 at, Vec3 radii, Color col, Vec3 euler = Vec3(0), int detail = 1) {
        b.append(render::icosphere(1, detail, col), trs(at, euler, radii));
    }
    // The cone stands on base and points up until euler turns it: an x angle of 90 points it
    // forward along +z, 180 points it down, and a negative one leans it back. Few sides give it a
    // faceted look.
    void spike(Vec3 base, float height, float radius, Vec3 euler, Color col, int seg = 6) {
        b.append(render::cone(radius, height, seg, col), trs(base, euler));
    }
    void block(Vec3 at, Vec3 size, Color col, Vec3 euler = Vec3(0)) {
        b.append(render::box(size, col), trs(at, euler));
    }
    void tube(Vec3 base, float radius, float height, Vec3 euler, Color col, int seg = 6) {
        b.append(render::cylinder(radius, height, seg, col), trs(base, euler));
    }
    // Point on the head's surface facing (x, y, z), a unit-ish direction.
    Vec3 surface(Vec3 dir, float out = 1.0f) const { return c + glm::normalize(dir) * r * out; }

    // squash changes only the skull's own shape. surface() still works on the plain sphere of
    // radius r, so on a wide or flat skull the out factor has to be picked by eye: below 1 sinks a
    // part in, and on a flattened axis the same value may leave it standing proud.
    void skull(Color fur, Vec3 squash = Vec3(1, 0.95f, 0.95f), int detail = 2) { ball(c, squash * r, fur, Vec3(0), detail); }
    // Two eyes: a white with a dark pupil, spread across the face.
    void eyes(float spread = 0.42f, float height = 0.22f, float size = 0.06f, Color iris = kBlack) {
        // With the default head, s = 1 gives the direction (0.42, 0.22, 1) of length 1.107, so the
        // white lands at about (0.095, 0.350, 0.227). The pupil is 0.6 of its size and moved
        // forward by 0.7 of it, so it reaches 1.3 sizes out and shows in front of the white.
        for (float s : {-1.0f, 1.0f}) {
            Vec3 at = surface(Vec3(s * spread, height, 1), 0.93f);
            ball(at, Vec3(size), kEyeWhite);
            ball(at + Vec3(0, 0, size * 0.7f), Vec3(size * 0.6f), iris);
        }
    }
    // dir and euler describe the ear on the +x side. For the other one x is negated along with the
    // y and z angles, while the x angle stays, which is what a mirror image across the middle
    // plane needs.
    void ears(Vec3 dir, Vec3 radii, Color outer, Vec3 euler = Vec3(0), std::optional<Color> inner = {}) {
        for (float s : {-1.0f, 1.0f}) {
            Vec3 d(dir.x * s, dir.y, dir.z);
            Vec3 e(euler.x, euler.y * s, euler.z * s);
            ball(surface(d, 0.95f), radii, outer, e);
            if (inner) ball(surface(d, 0.95f) + Vec3(0, 0, radii.z * 0.5f), radii * Vec3(0.6f, 0.65f, 0.5f), *inner, e);
        }
    }
    void pointedEars(float spread, float height, float radius, Color outer, Color tip, float tilt = 14) {
        for (float s : {-1.0f, 1.0f}) {
            Vec3 base = surface(Vec3(s * spread, 1, 0), 0.82f);
            spike(base, height, radius, Vec3(0, 0, -s * tilt), outer, 4);
            spike(base + Vec3(-s * std::sin(tilt * engine::kDeg2Rad) * height * 0.62f, height * 0.62f, 0),
                  height * 0.4f, radius * 0.42f, Vec3(0, 0, -s * tilt), tip, 4);
        }
    }
    void horns(float spread, float height, float radius, Color col, float tilt = 25) {
        for (float s : {-1.0f, 1.0f})
            spike(surface(Vec3(s * spread, 1, 0.1f), 0.85f), height, radius, Vec3(0, 0, -s * tilt), col, 5);
    }
    // A muzzle sphere in front; returns its tip.
    Vec3 muzzle(Vec3 radii, Color col, float height = -0.05f, float out = 0.85f) {
        // height is part of a direction, not a distance. For the panda, (0, -0.05, 1) at 0.85 puts
        // the centre at z 0.229 and y 0.289; adding the z radius of 0.09 returns z 0.319, the
        // foremost point. Noses and nostrils are placed from there, mostly a little back so that
        // they sit in the muzzle.
        Vec3 at = surface(Vec3(0, height, 1), out);
        ball(at, radii, col);
        return at + Vec3(0, 0, radii.z);
    }
    void nose(Vec3 at, float size, Color col = kBlack) { ball(at, Vec3(size * 1.3f, size, size), col); }
    // Paints faces whose centre passes the test.
    void paint(const std::function<bool(const Vec3&)>& where, Color col) { pending.push_back({where, col}); }

    // A colour rule waiting for finish(). Tests that capture the Head by reference read its centre
    // when they run, so the Head must still be alive and its c unchanged by then.
    struct Paint {
        std::function<bool(const Vec3&)> where;
        Color color;
    };
    std::vector<Paint> pending;

    MeshData finish() {
        MeshData m = b.take();
        // The rules run in the order they were queued, over the faces of the whole merged mesh: a
        // part added after paint() is tested like the rest, and where two rules match the later
        // one wins. Each face takes a single colour from its centre, so pattern edges follow the
        // facets.
        for (const Paint& p : pending)
            render::paintFaces(m, [&p](const Vec3& centre, const Vec3&, Color old) { return p.where(centre) ? p.color : old; });
        return m;
    }
};

// Uses floor, so the result stays in 0 to 1 for negative input too: -0.25 gives 0.75. Stripe
// patterns therefore run on evenly across zero.
float fract(float v) { return v - std::floor(v); }

// ---- the 30 heads ----
using HeadFn = void (*)(Head&);

// The HeadFn functions share one pattern: set r and c if they differ from the defaults, lay down
// the skull, then add features placed with surface() or from the muzzle's tip. Parts may overlap
// freely, since they are merged and never cut against each other.
void panda(Head& h) {
    h.skull(kWhite);
    h.ears(Vec3(0.62f, 0.8f, -0.1f), Vec3(0.1f, 0.1f, 0.06f), kBlack);
    // Eye patches, taller than wide and turned 30 degrees so that their lower ends point outward.
    // The eyes that follow are 0.04 instead of the usual 0.06, which leaves a black rim showing.
    for (float s : {-1.0f, 1.0f}) h.ball(h.surface(Vec3(s * 0.42f, 0.18f, 1), 0.9f), Vec3(0.085f, 0.105f, 0.05f), kBlack, Vec3(0, 0, s * 30));
    h.eyes(0.42f, 0.2f, 0.04f);
    Vec3 tip = h.muzzle(Vec3(0.13f, 0.09f, 0.09f), kWhite);
    h.nose(tip + Vec3(0, 0.03f, -0.01f), 0.04f);
}

void cow(Head& h) {
    Color fur{0.97f, 0.96f, 0.93f};
    h.skull(fur, Vec3(0.95f, 1.0f, 1.0f));
    // Space is cut into cubes of 1/6 unit and each cube gets one noise value, so neighbouring
    // faces turn black together as a patch. The z limit keeps the patches off the front: the eyes
    // start at about z 0.177, beyond the 0.15 limit.
    h.paint([&h](const Vec3& p) { return render::hashNoise(7, int(std::floor((p.x + 1) * 6)), int(std::floor(p.y * 6)), int(std::floor(p.z * 6))) > 0.62f && p.z < h.c.z + 0.15f; }, kBlack);
    h.horns(0.5f, 0.14f, 0.04f, Color(0.92f, 0.86f, 0.7f), 55);
    h.ears(Vec3(0.95f, 0.35f, -0.1f), Vec3(0.1f, 0.045f, 0.06f), fur, Vec3(0, 0, 20), kPinkNose);
    h.eyes(0.38f, 0.28f, 0.05f);
    Vec3 tip = h.muzzle(Vec3(0.19f, 0.13f, 0.12f), Color(0.98f, 0.7f, 0.72f), -0.2f, 0.82f);
    for (float s : {-1.0f, 1.0f}) h.ball(tip + Vec3(s * 0.07f, 0.02f, -0.02f), Vec3(0.025f), kBlack);
}

void cat(Head& h) {
    // A grey tabby: the tiger is the orange one.
    Color fur{0.62f, 0.63f, 0.68f};
    Color stripe{0.30f, 0.31f, 0.36f};
    h.skull(fur, Vec3(1.05f, 0.95f, 0.95f));
    // Stripes repeat every 1/8 = 0.125 in x and are 0.28 of that, 0.035, wide. Within |x| < 0.2
    // this leaves three, starting at x -0.125, 0 and 0.125, all on the crown above the centre.
    h.paint([&h](const Vec3& p) { return p.y > h.c.y + 0.08f && fract((p.x + 2) * 8) < 0.28f && std::abs(p.x) < 0.2f; }, stripe);
    h.pointedEars(0.55f, 0.2f, 0.09f, fur, kPinkNose, 12);
    h.eyes(0.4f, 0.2f, 0.06f, Color(0.85f, 0.8f, 0.15f));
    Vec3 tip = h.muzzle(Vec3(0.11f, 0.07f, 0.07f), kWhite, -0.15f, 0.9f);
    h.nose(tip + Vec3(0, 0.04f, -0.01f), 0.03f, kPinkNose);
    // Two whiskers a side. The angle s * dy * 300 comes to 6 degrees either way, with the upper
    // whisker rising outward and the lower one falling, so each pair fans out on both sides.
    for (float s : {-1.0f, 1.0f})
        for (float dy : {-0.02f, 0.02f}) h.block(tip + Vec3(s * 0.16f, dy, -0.04f), Vec3(0.2f, 0.008f, 0.008f), kBlack, Vec3(0, 0, s * dy * 300));
}

void chicken(Head& h) {
    h.r = 0.24f;
    h.skull(kWhite, Vec3(0.9f, 1.05f, 0.95f));
    // The comb: three balls whose directions step through z 0.35, 0 and -0.35, from front to back
    // over the crown.
    for (int i = 0; i < 3; ++i) h.ball(h.surface(Vec3(0, 1, 0.35f - 0.35f * float(i)), 1.0f) + Vec3(0, 0.02f, 0), Vec3(0.04f, 0.07f, 0.06f), Color(0.9f, 0.1f, 0.1f));
    h.eyes(0.55f, 0.25f, 0.045f);
    Vec3 base = h.surface(Vec3(0, 0, 1), 0.9f);
    h.spike(base, 0.17f, 0.07f, Vec3(90, 0, 0), kBeakYellow, 5);
    h.ball(base + Vec3(0, -0.09f, 0.03f), Vec3(0.035f, 0.07f, 0.03f), Color(0.9f, 0.1f, 0.1f));
}

void bear(Head& h) {
    Color fur{0.55f, 0.33f, 0.17f};
    h.skull(fur);
    h.ears(Vec3(0.6f, 0.8f, -0.1f), Vec3(0.09f, 0.09f, 0.06f), fur, Vec3(0), Color(0.8f, 0.6f, 0.45f));
    h.eyes(0.36f, 0.22f, 0.045f);
    Vec3 tip = h.muzzle(Vec3(0.14f, 0.1f, 0.12f), Color(0.85f, 0.68f, 0.48f));
    h.nose(tip + Vec3(0, 0.03f, -0.02f), 0.045f);
}

void rhino(Head& h) {
    Color skin{0.6f, 0.62f, 0.64f};
    h.skull(skin, Vec3(0.9f, 0.85f, 1.1f));
    h.ears(Vec3(0.5f, 0.9f, -0.3f), Vec3(0.05f, 0.1f, 0.04f), skin);
    h.eyes(0.55f, 0.22f, 0.04f);
    Vec3 tip = h.muzzle(Vec3(0.17f, 0.14f, 0.2f), skin, -0.25f, 0.8f);
    // The large horn leans back 20 degrees. The small one below starts 0.17 further back and a
    // little higher, so the two stand in line on the snout.
    h.spike(tip + Vec3(0, 0.06f, -0.08f), 0.3f, 0.085f, Vec3(-20, 0, 0), Color(0.95f, 0.92f, 0.85f), 6);
    h.spike(tip + Vec3(0, 0.12f, -0.25f), 0.13f, 0.05f, Vec3(-10, 0, 0), Color(0.95f, 0.92f, 0.85f), 6);
    for (float s : {-1.0f, 1.0f}) h.ball(tip + Vec3(s * 0.07f, -0.03f, 0), Vec3(0.02f), kBlack);
}

void vulture(Head& h) {
    // A bald red head on a dark feather collar, with a big hooked ivory beak.
    h.r = 0.17f;
    // The centre is lifted well above the usual 0.3 to leave room for the collar and the bare neck
    // underneath.
    h.c = Vec3(0, 0.42f, 0.06f);
    const Color skin{0.78f, 0.22f, 0.18f};
    const Color feathers{0.22f, 0.17f, 0.15f};
    // Twelve feathers, one every 30 degrees round an oval, each tilted 35 degrees away from the
    // middle. At i = 3 the angle is 90 degrees: the feather stands at x 0.15 and its z angle of
    // -35 leans it toward +x.
    for (int i = 0; i < 12; ++i) {
        float a = float(i) / 12 * 2 * engine::kPi;
        h.spike(Vec3(std::sin(a) * 0.15f, 0.06f, std::cos(a) * 0.13f), 0.2f, 0.08f, Vec3(std::cos(a) * 35, 0, -std::sin(a) * 35), feathers, 5);
    }
    h.ball(Vec3(0, 0.12f, 0), Vec3(0.2f, 0.1f, 0.18f), feathers);
    // Leaning 10 degrees, the tube tops out near y 0.337 while the skull's underside is at about
    // 0.276, so the neck ends inside the head and no gap shows.
    h.tube(Vec3(0, 0.14f, 0.02f), 0.07f, 0.2f, Vec3(10, 0, 0), Color(0.7f, 0.25f, 0.25f), 6);  // the bare neck
    h.skull(skin, Vec3(0.9f, 0.85f, 1.15f));
    h.block(h.surface(Vec3(0, 0.55f, 1), 0.85f), Vec3(0.28f, 0.05f, 0.08f), Color(0.45f, 0.12f, 0.1f), Vec3(-20, 0, 0));  // a scowling brow
    h.eyes(0.55f, 0.3f, 0.035f, Color(0.6f, 0.1f, 0.05f));
    Vec3 base = h.surface(Vec3(0, -0.05f, 1), 0.85f);
    const Color beak{0.92f, 0.88f, 0.72f};
    h.block(base + Vec3(0, 0.0f, 0.1f), Vec3(0.09f, 0.1f, 0.2f), beak);
    // 150 degrees turns the cone down and forward. It starts at z 0.19, just inside the end of the
    // beak block at 0.2, so the two join.
    h.spike(base + Vec3(0, 0.0f, 0.19f), 0.14f, 0.045f, Vec3(150, 0, 0), beak, 5);  // the hook
    h.ball(base + Vec3(0, 0.03f, 0.02f), Vec3(0.06f, 0.05f, 0.05f), Color(0.6f, 0.15f, 0.12f));  // the cere
}

void sheep(Head& h) {
    Color wool{0.98f, 0.97f, 0.92f};
    Color face{0.25f, 0.23f, 0.24f};
    // No skull() here: this dark ball is the face and the wool balls make up the rest. surface()
    // still places ears and eyes on the plain sphere of radius 0.27.
    h.ball(h.c + Vec3(0, 0, 0.07f), Vec3(0.18f, 0.22f, 0.2f), face);
    // A ring of nine wool balls, 40 degrees apart and set back by 0.06 to keep the face open. The
    // cos(2a) term makes the ring wavy: 0.22 above the centre at the front, 0.12 at the sides.
    for (int i = 0; i < 9; ++i) {
        float a = float(i) / 9 * 2 * engine::kPi;
        h.ball(h.c + Vec3(std::sin(a) * 0.2f, 0.17f + 0.05f * std::cos(a * 2), std::cos(a) * 0.17f - 0.06f), Vec3(0.12f), wool);
    }
    h.ball(h.c + Vec3(0, 0.22f, -0.02f), Vec3(0.16f), wool);
    h.ears(Vec3(1.0f, 0.1f, 0.1f), Vec3(0.12f, 0.045f, 0.06f), face, Vec3(0, 0, -15));
    h.eyes(0.35f, 0.2f, 0.045f);
    Vec3 tip = h.muzzle(Vec3(0.11f, 0.1f, 0.09f), face, -0.35f, 0.85f);
    h.nose(tip + Vec3(0, 0.02f, -0.01f), 0.025f, kPinkNose);
}

void fox(Head& h) {
    // Red with black-tipped ears, white cheeks and a long narrow snout.
    Color fur{0.92f, 0.36f, 0.08f};
    h.skull(fur, Vec3(1.0f, 0.88f, 0.95f));
    h.pointedEars(0.5f, 0.27f, 0.1f, fur, kBlack, 16);
    h.paint([&h](const Vec3& p) { return p.y < h.c.y - 0.02f && p.z > h.c.z; }, kWhite);
    h.eyes(0.38f, 0.2f, 0.042f, Color(0.6f, 0.4f, 0.05f));
    Vec3 base = h.surface(Vec3(0, -0.1f, 1), 0.8f);
    h.spike(base, 0.3f, 0.1f, Vec3(90, 0, 0), kWhite, 6);
    // The red upper snout is slightly shorter, thinner and higher than the white cone it lies on,
    // so white shows along the underside.
    h.spike(base + Vec3(0, 0.025f, 0), 0.27f, 0.085f, Vec3(88, 0, 0), fur, 6);
    h.nose(base + Vec3(0, 0.02f, 0.29f), 0.035f);
}

void monkey(Head& h) {
    Color fur{0.45f, 0.3f, 0.18f};
    Color face{0.95f, 0.8f, 0.62f};
    h.skull(fur);
    h.ears(Vec3(1, 0.1f, -0.05f), Vec3(0.04f, 0.11f, 0.11f), face, Vec3(0, 0, 0));
    // The pale face is a large ball sunk to 0.62 of the radius. Its front reaches z 0.287 against
    // 0.257 for the skull, so just a shallow mask of it shows.
    h.ball(h.surface(Vec3(0, 0.05f, 1), 0.62f), Vec3(0.2f, 0.19f, 0.12f), face);
    h.eyes(0.32f, 0.22f, 0.05f);
    Vec3 tip = h.muzzle(Vec3(0.15f, 0.1f, 0.08f), face, -0.35f, 0.92f);
    for (float s : {-1.0f, 1.0f}) h.ball(tip + Vec3(s * 0.04f, 0.04f, -0.01f), Vec3(0.015f), kBlack);
}

void polarbear(Head& h) {
    Color fur{0.97f, 0.96f, 0.9f};
    h.skull(fur, Vec3(0.95f, 0.9f, 1.05f));
    h.ears(Vec3(0.6f, 0.75f, -0.15f), Vec3(0.07f, 0.07f, 0.05f), fur);
    h.eyes(0.35f, 0.25f, 0.04f);
    Vec3 tip = h.muzzle(Vec3(0.14f, 0.11f, 0.16f), fur, -0.1f, 0.8f);
    h.nose(tip + Vec3(0, 0.03f, -0.02f), 0.05f);
}

void pig(Head& h) {
    Color skin{0.98f, 0.68f, 0.72f};
    h.skull(skin, Vec3(1.05f, 0.95f, 0.95f));
    // Three-sided cones make flat triangular ears, folded forward by 40 degrees.
    for (float s : {-1.0f, 1.0f}) h.spike(h.surface(Vec3(s * 0.55f, 1, 0), 0.85f), 0.16f, 0.09f, Vec3(40, 0, -s * 30), skin, 3);
    h.eyes(0.35f, 0.28f, 0.04f);
    Vec3 base = h.surface(Vec3(0, -0.1f, 1), 0.9f);
    h.tube(base, 0.11f, 0.09f, Vec3(90, 0, 0), Color(1.0f, 0.55f, 0.62f), 10);
    // z 0.09 equals the snout tube's length, so the nostrils sit right on its flat end; change the
    // two together.
    for (float s : {-1.0f, 1.0f}) h.ball(base + Vec3(s * 0.045f, 0, 0.09f), Vec3(0.022f, 0.035f, 0.01f), Color(0.6f, 0.25f, 0.3f));
}

void lion(Head& h) {
    Color fur{0.95f, 0.75f, 0.35f};
    Color mane{0.75f, 0.38f, 0.12f};
    // The mane lies on a circle of 0.3, a little outside the skull's 0.27, and 0.08 behind the
    // centre, so it frames the face. Neighbouring balls are about 0.13 apart and 0.28 across,
    // which closes the ring.
    for (int i = 0; i < 14; ++i) {
        float a = float(i) / 14 * 2 * engine::kPi;
        h.ball(h.c + Vec3(std::sin(a) * 0.3f, std::cos(a) * 0.3f, -0.08f), Vec3(0.14f, 0.14f, 0.1f), mane);
    }
    h.skull(fur);
    h.ears(Vec3(0.6f, 0.75f, 0), Vec3(0.07f, 0.07f, 0.04f), fur);
    h.eyes(0.36f, 0.22f, 0.045f, Color(0.5f, 0.3f, 0.05f));
    Vec3 tip = h.muzzle(Vec3(0.14f, 0.1f, 0.1f), Color(1.0f, 0.9f, 0.7f));
    h.nose(tip + Vec3(0, 0.04f, -0.02f), 0.04f, Color(0.5f, 0.25f, 0.2f));
}

void duck(Head& h) {
    Color green{0.1f, 0.5f, 0.25f};
    h.r = 0.24f;
    h.skull(green, Vec3(0.9f, 1.0f, 1.0f));
    h.eyes(0.55f, 0.25f, 0.04f);
    Vec3 base = h.surface(Vec3(0, -0.05f, 1), 0.85f);
    // The bill is 0.24 long and centred 0.1 ahead of its base, so it begins 0.02 behind that
    // point, inside the head.
    h.block(base + Vec3(0, 0, 0.1f), Vec3(0.2f, 0.05f, 0.24f), Color(1.0f, 0.8f, 0.1f));
    h.tube(Vec3(0, 0.03f, 0), 0.17f, 0.05f, Vec3(0), kWhite, 12);  // the collar
}

void bulldog(Head& h) {
    // Wide and flat-faced, heavy jowls, an underbite with two teeth, a wrinkled brow.
    Color fur{0.92f, 0.78f, 0.58f};
    Color dark{0.38f, 0.26f, 0.18f};
    h.skull(fur, Vec3(1.3f, 0.82f, 0.85f));
    h.ears(Vec3(0.85f, 0.55f, -0.1f), Vec3(0.1f, 0.05f, 0.08f), dark, Vec3(0, 0, 40));
    h.paint([&h](const Vec3& p) { return std::abs(p.x) < 0.08f && p.z > h.c.z + 0.1f && p.y > h.c.y - 0.05f; }, kWhite);
    // Three creases climbing the forehead, each narrower than the one below: 0.22, 0.18 and 0.14
    // wide.
    for (int i = 0; i < 3; ++i)
        h.block(h.surface(Vec3(0, 0.45f + 0.1f * float(i), 1), 0.96f), Vec3(0.22f - 0.04f * float(i), 0.018f, 0.03f), dark);
    h.eyes(0.48f, 0.18f, 0.045f);
    // Jowls hanging past the jaw on both sides, white below.
    for (float s : {-1.0f, 1.0f}) h.ball(h.surface(Vec3(s * 0.42f, -0.55f, 1), 0.82f), Vec3(0.16f, 0.13f, 0.11f), kWhite);
    Vec3 jaw = h.surface(Vec3(0, -0.8f, 1), 0.9f);
    h.ball(jaw + Vec3(0, -0.02f, 0.04f), Vec3(0.16f, 0.07f, 0.08f), kWhite);
    // Left unturned, these cones point up from the lower jaw, which makes the underbite.
    for (float s : {-1.0f, 1.0f}) h.spike(jaw + Vec3(s * 0.08f, 0.03f, 0.09f), 0.07f, 0.018f, Vec3(0), kWhite, 4);
    Vec3 tip = h.muzzle(Vec3(0.15f, 0.08f, 0.05f), Color(0.95f, 0.88f, 0.8f), -0.25f, 0.98f);
    h.ball(tip + Vec3(0, 0.06f, -0.01f), Vec3(0.07f, 0.045f, 0.04f), kBlack);  // the flat nose
}

void bison(Head& h) {
    Color fur{0.3f, 0.2f, 0.13f};
    Color shag{0.5f, 0.34f, 0.2f};
    h.skull(fur, Vec3(1.05f, 0.95f, 1.0f));
    // A fringe of six overlapping balls from x -0.15 to 0.15, every second one pushed forward by
    // 0.02 to break up the straight row.
    for (int i = 0; i < 6; ++i) h.ball(h.c + Vec3(-0.15f + 0.06f * float(i), 0.2f, -0.05f + 0.02f * float(i % 2)), Vec3(0.12f), shag);
    // Each horn bends by joining two cones: the first runs almost level at 80 degrees, and the
    // second starts 0.12 further out, near the first one's tip, and rises nearly upright.
    for (float s : {-1.0f, 1.0f}) {
        Vec3 base = h.surface(Vec3(s * 0.9f, 0.45f, 0), 0.95f);
        h.spike(base, 0.14f, 0.045f, Vec3(0, 0, -s * 80), Color(0.15f, 0.13f, 0.12f), 5);
        h.spike(base + Vec3(s * 0.12f, 0.02f, 0), 0.1f, 0.03f, Vec3(0, 0, -s * 10), Color(0.15f, 0.13f, 0.12f), 5);
    }
    h.eyes(0.42f, 0.2f, 0.04f);
    Vec3 tip = h.muzzle(Vec3(0.15f, 0.13f, 0.11f), Color(0.22f, 0.16f, 0.12f), -0.2f);
    h.nose(tip + Vec3(0, 0.02f, -0.02f), 0.035f);
    h.ball(h.surface(Vec3(0, -1, 0.6f), 0.95f), Vec3(0.09f, 0.14f, 0.08f), shag);  // beard
}

void crocodile(Head& h) {
    // A long toothy snout out in front, small eyes high at the back, ridges on top.
    Color skin{0.28f, 0.55f, 0.22f};
    Color belly{0.75f, 0.8f, 0.5f};
    // A small skull set back to z -0.12, which leaves space in front for the jaws.
    h.r = 0.2f;
    h.c = Vec3(0, 0.25f, -0.12f);
    h.skull(skin, Vec3(1.05f, 0.75f, 1.1f));
    // Measured from the centre rather than through surface(), this comes to z 0. The snout parts
    // and teeth are all placed from it, so moving it moves the whole snout.
    Vec3 base = h.c + Vec3(0, -0.06f, 0.12f);
    h.block(base + Vec3(0, 0.04f, 0.3f), Vec3(0.26f, 0.09f, 0.62f), skin, Vec3(-4, 0, 0));   // upper jaw
    h.block(base + Vec3(0, -0.05f, 0.28f), Vec3(0.24f, 0.05f, 0.58f), belly);               // lower jaw
    h.ball(base + Vec3(0, 0.07f, 0.6f), Vec3(0.11f, 0.05f, 0.07f), skin);                    // the nose end
    for (float s : {-1.0f, 1.0f}) h.ball(base + Vec3(s * 0.04f, 0.12f, 0.62f), Vec3(0.02f), kBlack);
    // Six teeth a side, from z 0.06 to 0.51 in steps of 0.09, turned to point down. They start at
    // the underside of the upper jaw, 0.04 - 0.045 = -0.005, and at x 0.125 they hang just outside
    // the lower jaw, whose half width is 0.12.
    for (int i = 0; i < 6; ++i)
        for (float s : {-1.0f, 1.0f})
            h.spike(base + Vec3(s * 0.125f, -0.005f, 0.06f + 0.09f * float(i)), 0.05f, 0.016f, Vec3(180, 0, 0), kWhite, 3);
    // The eyes are built by hand instead of with eyes(): raised bumps high on the skull, each with
    // a yellow ball and a pupil 0.008 by 0.02, narrow enough to read as a slit.
    for (float s : {-1.0f, 1.0f}) {
        Vec3 bump = h.c + Vec3(s * 0.1f, 0.15f, 0.05f);
        h.ball(bump, Vec3(0.055f, 0.05f, 0.05f), skin);
        h.ball(bump + Vec3(0, 0.015f, 0.035f), Vec3(0.03f, 0.022f, 0.02f), Color(0.95f, 0.8f, 0.15f));
        h.ball(bump + Vec3(0, 0.015f, 0.05f), Vec3(0.008f, 0.02f, 0.008f), kBlack);
    }
    for (int i = 0; i < 4; ++i) h.spike(h.c + Vec3(0, 0.12f, -0.05f - 0.07f * float(i)), 0.06f, 0.03f, Vec3(0), Color(0.2f, 0.42f, 0.18f), 4);
}

void flamingo(Head& h) {
    Color pink{0.98f, 0.45f, 0.62f};
    // The long S-bent neck lifts the small head well above the body.
    for (int i = 0; i < 9; ++i) {
        // t goes from 0 to 1 up the neck. The sine covers 0.8 of a wave, so the neck bulges
        // forward by 0.1 near t = 0.31 and back by as much near t = 0.94. Steps of 0.0775 in
        // height against balls 0.15 across keep it unbroken.
        float t = float(i) / 8;
        h.ball(Vec3(0, 0.05f + t * 0.62f, 0.1f * std::sin(t * engine::kPi * 1.6f)), Vec3(0.075f), pink);
    }
    // r and c change after the neck because the neck uses absolute positions. The skull's
    // underside, at about y 0.66, takes in the top neck ball, centred at 0.67.
    h.r = 0.15f;
    h.c = Vec3(0, 0.8f, 0.03f);
    h.skull(pink, Vec3(0.9f, 0.95f, 1.15f));
    h.eyes(0.6f, 0.25f, 0.03f, Color(0.9f, 0.7f, 0.1f));
    Vec3 base = h.surface(Vec3(0, -0.1f, 1), 0.85f);
    h.tube(base, 0.045f, 0.11f, Vec3(80, 0, 0), kWhite, 6);
    // The bent bill: the white tube runs nearly level, then the black cone starts close to its end
    // and turns down and forward at 140 degrees.
    h.spike(base + Vec3(0, -0.02f, 0.1f), 0.11f, 0.045f, Vec3(140, 0, 0), kBlack, 6);
}

void raccoon(Head& h) {
    Color fur{0.62f, 0.62f, 0.64f};
    h.skull(fur, Vec3(1.08f, 0.92f, 0.95f));
    // Small round ears with white rims: the wolf has the tall pointed ones.
    h.ears(Vec3(0.62f, 0.75f, -0.1f), Vec3(0.085f, 0.085f, 0.04f), kWhite, Vec3(0), Color(0.25f, 0.25f, 0.27f));
    // The bandit mask: a dark patch round each eye joined over the nose, white brows above.
    for (float sx : {-1.0f, 1.0f}) {
        h.ball(h.surface(Vec3(sx * 0.38f, 0.2f, 1), 0.9f), Vec3(0.105f, 0.065f, 0.05f), kBlack, Vec3(0, 0, sx * 12));
        h.ball(h.surface(Vec3(sx * 0.3f, 0.45f, 1), 0.95f), Vec3(0.07f, 0.022f, 0.03f), kWhite, Vec3(0, 0, -sx * 10));
    }
    h.ball(h.surface(Vec3(0, 0.16f, 1), 0.93f), Vec3(0.08f, 0.045f, 0.04f), kBlack);
    h.paint([&h](const Vec3& p) { return p.z > h.c.z + 0.12f && p.y < h.c.y + 0.02f && p.y > h.c.y - 0.1f; }, kWhite);
    h.eyes(0.38f, 0.2f, 0.04f);
    Vec3 base = h.surface(Vec3(0, -0.12f, 1), 0.88f);
    h.spike(base, 0.12f, 0.09f, Vec3(90, 0, 0), kWhite, 6);
    h.nose(base + Vec3(0, 0.01f, 0.12f), 0.035f);
}

void wolf(Head& h) {
    // Brownish grey with a cream throat, tall ears and a long tapered snout.
    Color fur{0.52f, 0.48f, 0.44f};
    h.skull(fur, Vec3(0.92f, 0.95f, 1.05f));
    h.pointedEars(0.45f, 0.27f, 0.09f, fur, Color(0.28f, 0.25f, 0.23f), 8);
    // The two rules cover separate heights, below the centre by more than 0.08 and above it by
    // more than 0.2, so their order makes no difference.
    h.paint([&h](const Vec3& p) { return p.y < h.c.y - 0.08f; }, Color(0.9f, 0.86f, 0.78f));
    h.paint([&h](const Vec3& p) { return p.y > h.c.y + 0.2f && p.z < h.c.z + 0.1f; }, Color(0.33f, 0.3f, 0.28f));
    h.eyes(0.34f, 0.24f, 0.042f, Color(0.95f, 0.7f, 0.1f));
    Vec3 base = h.surface(Vec3(0, -0.12f, 1), 0.78f);
    // Two tapered tubes form the snout: a cream one underneath and a thinner fur-coloured one 0.04
    // higher, tilted up by 4 degrees more.
    h.b.append(render::frustum(0.12f, 0.055f, 0.34f, 6, Color(0.88f, 0.84f, 0.76f)), trs(base, Vec3(90, 0, 0)));
    h.b.append(render::frustum(0.1f, 0.05f, 0.3f, 6, fur), trs(base + Vec3(0, 0.04f, 0), Vec3(86, 0, 0)));
    h.nose(base + Vec3(0, 0.045f, 0.33f), 0.04f);
}

void tiger(Head& h) {
    // Big, broad and orange, with white cheek ruffs, amber eyes and round ears.
    Color fur{1.0f, 0.52f, 0.1f};
    // Detail 3 instead of the usual 2, because the stripes are coloured face by face and need
    // small faces to look like stripes.
    h.skull(fur, Vec3(1.12f, 0.95f, 0.95f), 3);
    h.paint([&h](const Vec3& p) {
        // On the crown, above 0.12, the stripes are spaced by x: one every 1/9, about 0.033 wide.
        // Lower down they are spaced by height, one every 1/12, and kept to the sides beyond |x|
        // 0.15. The eyes reach to about x 0.136 and 0.099 above the centre, so both patterns miss
        // them.
        const float dy = p.y - h.c.y;
        if (dy > 0.12f) return fract((p.x + 2) * 9) < 0.3f;
        return std::abs(p.x) > 0.15f && fract(dy * 12 + 0.3f) < 0.3f;
    }, kBlack);
    for (float s : {-1.0f, 1.0f}) h.ball(h.surface(Vec3(s * 0.75f, -0.35f, 0.6f), 0.9f), Vec3(0.12f, 0.1f, 0.08f), kWhite, Vec3(0, 0, s * 30));
    h.ears(Vec3(0.6f, 0.78f, -0.05f), Vec3(0.085f, 0.085f, 0.05f), fur, Vec3(0), kWhite);
    h.eyes(0.38f, 0.22f, 0.048f, Color(0.95f, 0.65f, 0.1f));
    Vec3 tip = h.muzzle(Vec3(0.17f, 0.11f, 0.1f), kWhite, -0.15f);
    h.nose(tip + Vec3(0, 0.04f, -0.01f), 0.04f, kPinkNose);
}

void sloth(Head& h) {
    Color fur{0.62f, 0.52f, 0.4f};
    Color face{0.9f, 0.82f, 0.66f};
    h.skull(fur, Vec3(1.0f, 0.92f, 0.9f));
    h.ball(h.surface(Vec3(0, 0, 1), 0.55f), Vec3(0.22f, 0.18f, 0.14f), face);
    // Eye patches longer than high, turned 20 degrees so that the outer ends droop.
    for (float s : {-1.0f, 1.0f}) h.ball(h.surface(Vec3(s * 0.42f, 0.1f, 1), 0.92f), Vec3(0.13f, 0.05f, 0.05f), Color(0.3f, 0.22f, 0.15f), Vec3(0, 0, -s * 20));
    h.eyes(0.4f, 0.12f, 0.035f);
    Vec3 tip = h.muzzle(Vec3(0.08f, 0.06f, 0.05f), face, -0.2f, 0.95f);
    h.nose(tip, 0.03f, Color(0.25f, 0.18f, 0.12f));
}

void unicorn(Head& h) {
    h.skull(kWhite, Vec3(0.9f, 0.95f, 1.05f));
    h.pointedEars(0.45f, 0.16f, 0.06f, kWhite, kPinkNose, 8);
    const Color mane[] = {{1.0f, 0.55f, 0.8f}, {0.7f, 0.5f, 1.0f}, {0.5f, 0.8f, 1.0f}, {1.0f, 0.85f, 0.4f}};
    // The mane steps back and down from the crown to the nape. With four colours for six balls, i
    // % 4 brings the first two round again.
    for (int i = 0; i < 6; ++i) h.ball(h.c + Vec3(0, 0.26f - 0.04f * float(i), -0.05f - 0.07f * float(i)), Vec3(0.09f, 0.1f, 0.1f), mane[i % 4]);
    // The golden spiral horn.
    Vec3 base = h.surface(Vec3(0, 1, 0.55f), 0.9f);
    h.spike(base, 0.36f, 0.06f, Vec3(28, 0, 0), Color(1.0f, 0.82f, 0.25f), 6);
    h.eyes(0.4f, 0.22f, 0.05f, Color(0.5f, 0.3f, 0.7f));
    Vec3 tip = h.muzzle(Vec3(0.13f, 0.11f, 0.14f), Color(1.0f, 0.9f, 0.92f), -0.25f, 0.8f);
    for (float s : {-1.0f, 1.0f}) h.ball(tip + Vec3(s * 0.05f, 0, -0.02f), Vec3(0.018f), Color(0.6f, 0.4f, 0.5f));
}

void eagle(Head& h) {
    h.r = 0.24f;
    h.skull(kWhite, Vec3(0.9f, 0.95f, 1.1f));
    h.ball(h.c + Vec3(0, -0.28f, -0.03f), Vec3(0.2f, 0.1f, 0.18f), Color(0.35f, 0.22f, 0.12f));
    h.block(h.surface(Vec3(0, 0.4f, 1), 0.9f), Vec3(0.34f, 0.04f, 0.08f), kWhite, Vec3(-15, 0, 0));  // brow
    h.eyes(0.45f, 0.25f, 0.04f, Color(0.95f, 0.75f, 0.1f));
    Vec3 base = h.surface(Vec3(0, -0.05f, 1), 0.88f);
    // At 100 degrees the beak points slightly below level. The ball after it sits at 0.17 of its
    // 0.2 length and a little lower, giving the tip its hook.
    h.spike(base, 0.2f, 0.08f, Vec3(100, 0, 0), kBeakYellow, 5);
    h.ball(base + Vec3(0, -0.05f, 0.17f), Vec3(0.04f, 0.06f, 0.04f), kBeakYellow);
}

void corgi(Head& h) {
    // Big upright ears on a golden-tan head, a broad white blaze and muzzle, a pink tongue.
    Color fur{0.88f, 0.6f, 0.3f};
    h.skull(fur, Vec3(1.05f, 0.92f, 0.95f));
    h.pointedEars(0.58f, 0.24f, 0.14f, fur, Color(1.0f, 0.8f, 0.75f), 20);
    // Two areas in one rule: a blaze 0.14 wide down the front half, and everything in front that
    // lies more than 0.02 below the centre.
    h.paint([&h](const Vec3& p) { return (std::abs(p.x) < 0.07f && p.z > h.c.z) || (p.y < h.c.y - 0.02f && p.z > h.c.z - 0.05f); }, kWhite);
    h.eyes(0.38f, 0.22f, 0.05f);
    Vec3 tip = h.muzzle(Vec3(0.14f, 0.1f, 0.1f), kWhite, -0.15f, 0.88f);
    h.nose(tip + Vec3(0, 0.04f, -0.01f), 0.042f);
    h.ball(tip + Vec3(0, -0.08f, -0.01f), Vec3(0.045f, 0.02f, 0.055f), Color(0.95f, 0.4f, 0.5f), Vec3(20, 0, 0));  // tongue
}

void camel(Head& h) {
    Color fur{0.85f, 0.68f, 0.45f};
    h.r = 0.22f;
    h.c = Vec3(0, 0.42f, 0.08f);
    // The neck starts at the origin and ends near y 0.367, above the skull's underside at 0.233,
    // so it finishes inside the head.
    h.tube(Vec3(0, 0, 0), 0.09f, 0.38f, Vec3(15, 0, 0), fur, 6);  // a neck leaning forward
    h.skull(fur, Vec3(0.85f, 0.85f, 1.1f));
    h.ears(Vec3(0.6f, 0.8f, -0.3f), Vec3(0.04f, 0.07f, 0.03f), fur);
    h.ball(h.c + Vec3(0, 0.18f, 0), Vec3(0.1f, 0.06f, 0.1f), Color(0.7f, 0.52f, 0.32f));
    h.eyes(0.45f, 0.25f, 0.04f);
    Vec3 tip = h.muzzle(Vec3(0.13f, 0.11f, 0.18f), fur, -0.2f, 0.75f);
    h.ball(tip + Vec3(0, -0.07f, -0.04f), Vec3(0.1f, 0.05f, 0.06f), Color(0.7f, 0.52f, 0.35f));  // droopy lip
    for (float s : {-1.0f, 1.0f}) h.ball(tip + Vec3(s * 0.05f, 0.03f, -0.01f), Vec3(0.012f, 0.025f, 0.01f), kBlack);
}

void hyena(Head& h) {
    // Sandy grey with small dark spots, a bristly dark crest, tall ears and a long dark muzzle.
    Color fur{0.78f, 0.7f, 0.52f};
    Color dark{0.26f, 0.2f, 0.15f};
    h.skull(fur, Vec3(0.95f, 0.95f, 1.05f));
    // The same cube noise as the cow's patches, with cubes of 1/14 unit and a higher threshold, so
    // the marks come out smaller and sparser. There is no limit on position, so they can fall
    // anywhere on the head.
    h.paint([](const Vec3& p) { return render::hashNoise(3, int(std::floor((p.x + 1) * 14)), int(std::floor(p.y * 14)), int(std::floor(p.z * 14))) > 0.8f; }, dark);
    for (float s : {-1.0f, 1.0f}) {
        Vec3 base = h.surface(Vec3(s * 0.5f, 0.9f, -0.1f), 0.9f);
        h.ball(base + Vec3(s * 0.04f, 0.1f, 0), Vec3(0.075f, 0.13f, 0.035f), fur, Vec3(0, 0, -s * 15));
        h.ball(base + Vec3(s * 0.04f, 0.1f, 0.02f), Vec3(0.045f, 0.09f, 0.025f), dark, Vec3(0, 0, -s * 15));
    }
    // Five bristles from the forehead to the nape. The lean grows with each one, from -30 degrees
    // for the first to -78 for the last, so the crest lies flatter toward the back.
    for (int i = 0; i < 5; ++i) h.spike(h.surface(Vec3(0, 1, 0.35f - 0.3f * float(i)), 0.92f), 0.1f, 0.035f, Vec3(-30 - 12 * float(i), 0, 0), dark, 4);
    h.eyes(0.33f, 0.25f, 0.04f, Color(0.55f, 0.35f, 0.1f));
    Vec3 base = h.surface(Vec3(0, -0.15f, 1), 0.8f);
    h.b.append(render::frustum(0.13f, 0.08f, 0.27f, 6, Color(0.3f, 0.24f, 0.2f)), trs(base, Vec3(90, 0, 0)));
    h.nose(base + Vec3(0, 0.03f, 0.27f), 0.045f);
    for (float s : {-1.0f, 1.0f}) h.spike(base + Vec3(s * 0.055f, -0.07f, 0.2f), 0.05f, 0.015f, Vec3(180, 0, 0), kWhite, 3);
}

void parrot(Head& h) {
    Color red{0.9f, 0.12f, 0.12f};
    h.r = 0.25f;
    h.skull(red, Vec3(0.9f, 1.0f, 1.0f));
    const Color crest[] = {{1.0f, 0.85f, 0.1f}, {0.15f, 0.45f, 0.95f}, {0.2f, 0.75f, 0.3f}};
    // The loop count must match the three colours in crest, which is indexed directly. The
    // feathers lean back by 25, 40 and 55 degrees.
    for (int i = 0; i < 3; ++i) h.spike(h.surface(Vec3(0, 1, 0.1f - 0.25f * float(i)), 0.9f), 0.16f, 0.05f, Vec3(-25 - 15 * float(i), 0, 0), crest[i], 4);
    for (float s : {-1.0f, 1.0f}) h.ball(h.surface(Vec3(s * 0.5f, 0.15f, 1), 0.85f), Vec3(0.09f, 0.08f, 0.05f), kWhite);
    h.eyes(0.5f, 0.18f, 0.035f);
    Vec3 base = h.surface(Vec3(0, -0.05f, 1), 0.85f);
    h.ball(base + Vec3(0, 0, 0.04f), Vec3(0.09f, 0.1f, 0.1f), Color(0.95f, 0.9f, 0.75f));
    h.spike(base + Vec3(0, -0.04f, 0.1f), 0.1f, 0.05f, Vec3(150, 0, 0), Color(0.2f, 0.2f, 0.2f), 5);
}

void zebra(Head& h) {
    // A horse's long face and dark muzzle under the stripes, and an upright mane.
    h.c = Vec3(0, 0.36f, -0.04f);
    h.skull(kWhite, Vec3(0.82f, 0.98f, 1.05f), 3);
    // A stripe every 1/8 = 0.125 in height, 0.4 of that, 0.05, thick. The |x| term bends the
    // stripes the same way on both sides: at |x| 0.2 it adds 0.3 to the phase, which lowers the
    // stripe by 0.3 / 8, about 0.04.
    h.paint([&h](const Vec3& p) { return fract((p.y - h.c.y) * 8 + std::abs(p.x) * 1.5f) < 0.4f; }, kBlack);
    h.pointedEars(0.42f, 0.2f, 0.07f, kWhite, kBlack, 10);
    for (int i = 0; i < 6; ++i) h.block(h.c + Vec3(0, 0.26f - 0.03f * float(i), -0.04f - 0.07f * float(i)), Vec3(0.05f, 0.14f, 0.07f), i % 2 ? kWhite : kBlack, Vec3(-35, 0, 0));
    h.eyes(0.5f, 0.25f, 0.042f);
    // The long face: a striped bridge down to a broad dark muzzle with nostrils.
    Vec3 base = h.surface(Vec3(0, -0.35f, 1), 0.7f);
    // 110 degrees tips the bridge forward and 20 degrees below level, carrying the face down to
    // the muzzle.
    h.b.append(render::frustum(0.14f, 0.12f, 0.26f, 8, kWhite), trs(base + Vec3(0, 0.02f, 0), Vec3(110, 0, 0)));
    for (int i = 0; i < 3; ++i) h.block(base + Vec3(0, -0.02f - 0.05f * float(i), 0.06f + 0.06f * float(i)), Vec3(0.27f, 0.025f, 0.05f), kBlack, Vec3(20, 0, 0));
    Vec3 tip = base + Vec3(0, -0.16f, 0.2f);
    h.ball(tip, Vec3(0.14f, 0.1f, 0.11f), Color(0.18f, 0.18f, 0.2f));
    for (float s : {-1.0f, 1.0f}) h.ball(tip + Vec3(s * 0.06f, 0.02f, 0.09f), Vec3(0.022f, 0.03f, 0.015f), kBlack);
}

void koala(Head& h) {
    Color fur{0.62f, 0.64f, 0.68f};
    h.skull(fur, Vec3(1.05f, 0.95f, 0.95f));
    h.ears(Vec3(0.95f, 0.6f, -0.05f), Vec3(0.14f, 0.15f, 0.06f), fur, Vec3(0), kWhite);
    h.eyes(0.34f, 0.22f, 0.04f);
    h.ball(h.surface(Vec3(0, -0.05f, 1), 0.95f), Vec3(0.085f, 0.12f, 0.07f), Color(0.15f, 0.15f, 0.17f));
    h.ball(h.surface(Vec3(0, -0.6f, 1), 0.9f), Vec3(0.12f, 0.06f, 0.06f), kWhite);
}

// One row per animal. The name is also the key in the mesh names and template paths, so renaming
// an animal changes what its loaders must ask for. fur colours the paws and is separate from the
// colours inside the head function: a change to one does not reach the other. tailTip is unused by
// tails 0 and 3.
struct AnimalDef {
    std::string_view name;
    HeadFn head;
    Color fur;       // arms and tail
    int tail;        // 0 none, 1 bushy, 2 thin, 3 curly, 4 stub, 5 tuft
    Color tailTip;
};

// The first row's limbs are also used for the "body_default" mesh, so reordering the table changes
// that mesh.
const AnimalDef kAnimals[] = {
    {"Panda", panda, kBlack, 4, kWhite},
    {"Cow", cow, {0.97f, 0.96f, 0.93f}, 5, kBlack},
    {"Cat", cat, {0.62f, 0.63f, 0.68f}, 2, {0.30f, 0.31f, 0.36f}},
    {"Chicken", chicken, kWhite, 5, kWhite},
    {"Bear", bear, {0.55f, 0.33f, 0.17f}, 4, {0.55f, 0.33f, 0.17f}},
    {"Rhino", rhino, {0.6f, 0.62f, 0.64f}, 5, kBlack},
    {"Vulture", vulture, {0.22f, 0.17f, 0.15f}, 5, {0.22f, 0.17f, 0.15f}},
    {"Sheep", sheep, {0.98f, 0.97f, 0.92f}, 4, {0.98f, 0.97f, 0.92f}},
    {"Fox", fox, {0.92f, 0.36f, 0.08f}, 1, kWhite},
    {"Monkey", monkey, {0.45f, 0.3f, 0.18f}, 3, {0.45f, 0.3f, 0.18f}},
    {"Polarbear", polarbear, {0.97f, 0.96f, 0.9f}, 4, {0.97f, 0.96f, 0.9f}},
    {"Pig", pig, {0.98f, 0.68f, 0.72f}, 3, {0.98f, 0.68f, 0.72f}},
    {"Lion", lion, {0.95f, 0.75f, 0.35f}, 5, {0.75f, 0.38f, 0.12f}},
    {"Duck", duck, {0.55f, 0.45f, 0.35f}, 4, kWhite},
    {"Bulldog", bulldog, {0.88f, 0.72f, 0.52f}, 4, {0.88f, 0.72f, 0.52f}},
    {"Bison", bison, {0.3f, 0.2f, 0.13f}, 5, {0.3f, 0.2f, 0.13f}},
    {"Crocodile", crocodile, {0.3f, 0.62f, 0.25f}, 2, {0.3f, 0.62f, 0.25f}},
    {"Flamingo", flamingo, {0.98f, 0.45f, 0.62f}, 4, kBlack},
    {"Raccoon", raccoon, {0.6f, 0.6f, 0.62f}, 1, kBlack},
    {"Wolf", wolf, {0.52f, 0.48f, 0.44f}, 1, {0.9f, 0.86f, 0.78f}},
    {"Tiger", tiger, {1.0f, 0.55f, 0.12f}, 2, kBlack},
    {"Sloth", sloth, {0.62f, 0.52f, 0.4f}, 4, {0.62f, 0.52f, 0.4f}},
    {"Unicorn", unicorn, kWhite, 5, {1.0f, 0.55f, 0.8f}},
    {"Eagle", eagle, {0.35f, 0.22f, 0.12f}, 5, kWhite},
    {"Corgi", corgi, {0.88f, 0.55f, 0.3f}, 4, kWhite},
    {"Camel", camel, {0.85f, 0.68f, 0.45f}, 5, {0.6f, 0.45f, 0.3f}},
    {"Hyena", hyena, {0.8f, 0.66f, 0.45f}, 5, {0.3f, 0.22f, 0.15f}},
    {"Parrot", parrot, {0.9f, 0.12f, 0.12f}, 2, {0.15f, 0.45f, 0.95f}},
    {"Zebra", zebra, kWhite, 5, kBlack},
    {"Koala", koala, {0.62f, 0.64f, 0.68f}, 4, {0.62f, 0.64f, 0.68f}},
};

// Jacket colours: the outfit alternatives every body chooses from.
const Color kJackets[] = {
    {0.85f, 0.15f, 0.15f}, {0.15f, 0.45f, 0.9f}, {0.98f, 0.75f, 0.1f}, {0.2f, 0.7f, 0.35f}, {0.6f, 0.25f, 0.75f},
};

// The shape is fixed and jacket colours the trunk and sleeves while the collar stays off-white, so
// the alternatives can be swapped on one renderer with nothing else moving.
MeshData buildTorso(Color jacket) {
    MeshBuilder b;
    b.append(render::capsule(0.24f, 0.6f, 8, jacket), trs(Vec3(0, 0.45f, 0), Vec3(-12, 0, 0)));
    b.append(render::box(Vec3(0.5f, 0.07f, 0.08f), Color(0.95f, 0.95f, 0.95f)), trs(Vec3(0, 0.98f, 0.05f)));  // collar
    for (float s : {-1.0f, 1.0f})
        b.append(render::capsule(0.075f, 0.5f, 6, jacket), trs(Vec3(s * 0.28f, 0.55f, 0.12f), Vec3(-55, 0, s * 18)));
    return b.take();
}

MeshData buildLimbs(const AnimalDef& a) {
    const Color pants{0.18f, 0.2f, 0.26f};
    MeshBuilder b;
    for (float s : {-1.0f, 1.0f}) {
        // Bent knees over the skis; paws poke out of the sleeves.
        b.append(render::capsule(0.09f, 0.55f, 6, pants), trs(Vec3(s * 0.13f, 0.08f, 0.05f), Vec3(-20, 0, 0)));
        b.append(render::icosphere(0.075f, 1, a.fur), trs(Vec3(s * 0.4f, 0.45f, 0.48f)));
        b.append(render::box(Vec3(0.16f, 0.12f, 0.26f), Color(0.25f, 0.25f, 0.28f)), trs(Vec3(s * 0.13f, 0.07f, 0.05f)));
    }
    // Where the tail joins the body, low on the back; each tail shape is placed from here.
    const Vec3 root(0, 0.35f, -0.22f);
    switch (a.tail) {
    case 1:  // bushy, with a light tip
        b.append(render::icosphere(1, 1, a.fur), trs(root + Vec3(0, 0.05f, -0.18f), Vec3(-30, 0, 0), Vec3(0.12f, 0.12f, 0.26f)));
        b.append(render::icosphere(1, 1, a.tailTip), trs(root + Vec3(0, 0.14f, -0.4f), Vec3(-30, 0, 0), Vec3(0.08f, 0.08f, 0.1f)));
        break;
    case 2:  // thin
        b.append(render::capsule(0.035f, 0.5f, 5, a.fur), trs(root, Vec3(-120, 0, 0)));
        b.append(render::icosphere(0.045f, 1, a.tailTip), trs(root + Vec3(0, 0.24f, -0.43f)));
        break;
    case 3:  // curly
        // Five balls along a corkscrew of radius 0.07, each 1.2 radians further round and 0.05
        // further back. The last is at 4.8 radians, about three quarters of a turn.
        for (int i = 0; i < 5; ++i) {
            float t = float(i) * 1.2f;
            b.append(render::icosphere(0.045f, 1, a.fur), trs(root + Vec3(0.07f * std::sin(t), 0.07f * std::cos(t), -0.05f * float(i))));
        }
        break;
    case 4:  // stub
        // The stub is drawn in tailTip, not fur, so a row that wants a plain stub has to repeat
        // its fur colour there.
        b.append(render::icosphere(0.07f, 1, a.tailTip), trs(root));
        break;
    case 5:  // thin with a tuft
        b.append(render::capsule(0.025f, 0.35f, 5, a.fur), trs(root, Vec3(-150, 0, 0)));
        // The tuft's offset is the end of the tail worked out by hand: 0.35 at -150 degrees gives
        // y -0.30 and z -0.17. A new length or angle needs a new offset.
        b.append(render::icosphere(0.06f, 1, a.tailTip), trs(root + Vec3(0, -0.3f, -0.17f)));
        break;
    // 0, or a number not listed above, gives no tail.
    default:
        break;
    }
    return b.take();
}

// One pair of skis for all the animals. The skis lie at x 0.13 either side, the same as the boots
// in buildLimbs(), and their undersides are at y 0. Move one and the other has to follow.
MeshData buildSkis() {
    MeshBuilder b;
    const Color ski{0.9f, 0.2f, 0.1f};
    const Color pole{0.75f, 0.75f, 0.78f};
    for (float s : {-1.0f, 1.0f}) {
        b.append(render::box(Vec3(0.1f, 0.03f, 1.5f), ski), trs(Vec3(s * 0.13f, 0.015f, 0.1f)));
        b.append(render::box(Vec3(0.1f, 0.03f, 0.15f), ski), trs(Vec3(s * 0.13f, 0.05f, 0.88f), Vec3(-35, 0, 0)));  // tips
        // The pole leans forward 25 degrees, so at the paws' height of 0.45 it has reached z 0.50,
        // close to their 0.48. The basket follows the same slope: at y 0.12 the pole is at z 0.3 +
        // 0.1 * tan 25, about 0.35.
        b.append(render::cylinder(0.015f, 1.0f, 5, pole), trs(Vec3(s * 0.42f, 0.02f, 0.3f), Vec3(25, 0, 0)));
        b.append(render::cylinder(0.05f, 0.01f, 8, Color(0.2f, 0.2f, 0.2f)), trs(Vec3(s * 0.42f, 0.12f, 0.35f)));
    }
    return b.take();
}

// One flag for the whole process, like the mesh library it goes with: registering the looks in a
// second world reuses the meshes already there.
bool meshesBuilt = false;

// Used for both storing and finding a head, so the two names cannot drift apart.
std::string headMeshName(std::string_view name) { return "head_" + std::string(name); }

}  // namespace

void buildCharacterMeshes() {
    if (meshesBuilt) return;
    meshesBuilt = true;
    engine::MeshLibrary& lib = engine::MeshLibrary::get();
    for (const AnimalDef& a : kAnimals) {
        // A fresh Head for each animal, so no radius, centre or queued paint carries over from the
        // one before.
        Head h;
        a.head(h);
        lib.add(headMeshName(a.name), h.finish());
        lib.add("limbs_" + std::string(a.name), buildLimbs(a));
    }
    for (size_t i = 0; i < std::size(kJackets); ++i) lib.add("torso_" + std::to_string(i), buildTorso(kJackets[i]));
    // The same shape as the other torsos, in plain grey.
    lib.add("torso_low", buildTorso(Color(0.4f, 0.4f, 0.45f)));
    lib.add("skis", buildSkis());
    // A single merged mesh with torso and limbs together: the second jacket on the first animal's
    // limbs.
    lib.add("body_default", render::merge({{buildTorso(kJackets[1])}, {buildLimbs(kAnimals[0])}}));
}

void registerCharacterLooks(engine::World& world) {
    // Must come first, since the mesh ids looked up below are kept inside the templates.
    buildCharacterMeshes();
    engine::MeshLibrary& lib = engine::MeshLibrary::get();
    for (const AnimalDef& a : kAnimals) {
        const std::string name(a.name);
        const engine::MeshId head = lib.find(headMeshName(name));
        // The template runs later, long after this loop has ended, so it holds its own copies of
        // the mesh id and the name.
        world.registerTemplate(CharacterManagment::headPath(name), [head, name](engine::World& w) {
            engine::GameObject* o = w.createObject(name + "_head");
            o->addComponent<engine::MeshRenderer>()->mesh = head;
            return o;
        });
        const engine::MeshId limbs = lib.find("limbs_" + name);
        world.registerTemplate("Bodies/" + name + "_body", [limbs](engine::World& w) {
            engine::GameObject* o = w.createObject("Body");
            // Kept inactive while it is put together and switched on at the end, once the
            // renderers, jacket choices and selector are all set.
            o->setActive(false);
            engine::GameObject* torso = w.createObject("Torso", &o->transform());
            auto* renderer = torso->addComponent<engine::MeshRenderer>();
            auto* part = torso->addComponent<BodyPart>();
            // The order of kJackets is the order of the choices: index 2 here is "torso_2". The
            // renderer starts on index 0.
            for (size_t i = 0; i < std::size(kJackets); ++i)
                part->alternatives.push_back(engine::MeshLibrary::get().find("torso_" + std::to_string(i)));
            part->lowQualityMesh = engine::MeshLibrary::get().find("torso_low");
            renderer->mesh = part->alternatives[0];
            w.createObject("Limbs", &o->transform())->addComponent<engine::MeshRenderer>()->mesh = limbs;
            auto* selector = o->addComponent<CharacterOutfitSelector>();
            // Taken from kJackets like the list in the torso's BodyPart, so the count and the
            // choices stay equal when a jacket is added. gatherParts() comes after the torso and
            // its part exist.
            selector->alternativesCount = static_cast<int>(std::size(kJackets));
            selector->gatherParts();
            o->setActive(true);
            return o;
        });
    }
    // An object with no abilities on it, under the same kind of path as the animals' ability
    // holders.
    world.registerTemplate("Abilities/Default_abilities", [](engine::World& w) { return w.createObject("Default_abilities"); });
}

}  // namespace slopes
