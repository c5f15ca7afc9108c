/*
 * Builds meshes with the procedural generators and measures them with the helpers of
 * mesh_checks.h: closed edges, outward winding, unit normals, bounds and enclosed volume. The
 * parameterised suite puts a table of solids through one shared body. The tests after it pin down
 * what that body does not check, such as repeatable jitter, transform order, dropped triangles and
 * recolouring. The last two build convex hulls from generated solids and compare them with the
 * solid or with its full hull.
 */
#include "platform/render/procedural.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mesh_checks.h"
#include "platform/engine/world.h"

namespace render {
namespace {

using test::badNormals;
using test::boundsOf;
using test::openEdges;
using test::signedVolume;

const Color kGrey{0.5f, 0.5f, 0.5f};

// Runs counter-clockwise around an area of 0.8 * 0.8 - 0.4 * 0.6 = 0.4, so a depth of 0.2 gives a
// volume of 0.08.
std::vector<Vec2> uShape() {
    // Concave: a U opening downwards.
    return {{0.4f, 0}, {0.4f, 0.8f}, {-0.4f, 0.8f}, {-0.4f, 0}, {-0.2f, 0}, {-0.2f, 0.6f}, {0.2f, 0.6f}, {0.2f, 0}};
}

struct Solid {
    std::string name;
    std::function<MeshData()> make;
    Vec3 expectMin, expectMax;  // equal: bounds not checked
    double expectVolume;  // 0: only positive
};

class ClosedSolids : public ::testing::TestWithParam<Solid> {};

TEST_P(ClosedSolids, AreClosedWoundOutwardsWithUnitFaceNormals) {
    const Solid& s = GetParam();
    MeshData m = s.make();
    ASSERT_FALSE(m.indices.empty());
    EXPECT_TRUE(test::indicesInRange(m));
    EXPECT_EQ(openEdges(m), 0);
    EXPECT_EQ(badNormals(m), 0);
    double volume = signedVolume(m);
    EXPECT_GT(volume, 0.0) << "faces wind inwards";
    // The slack is relative because faceted solids fall short of the round formula: the box may
    // measure 0.85 to 1.15, and a 32-sided cylinder is about 0.6 per cent low.
    if (s.expectVolume > 0) {
        EXPECT_NEAR(volume, s.expectVolume, s.expectVolume * 0.15);
    }
    engine::Bounds b = boundsOf(m);
    bool checkBounds = s.expectMin != s.expectMax;
    for (int i = 0; i < 3 && checkBounds; ++i) {
        EXPECT_NEAR(b.min()[i], s.expectMin[i], 1e-3f) << "axis " << i;
        EXPECT_NEAR(b.max()[i], s.expectMax[i], 1e-3f) << "axis " << i;
    }
    // Flat shading: no vertex is shared between faces.
    EXPECT_EQ(m.vertices.size(), m.indices.size());
}

constexpr float kPiF = engine::kPi;
// Expected figures follow from the shape. The six-sided frustum has corners at z = 1 and -1 but
// reaches only cos 30° = 0.866 along x. The capsule's height of 2 includes both caps of radius
// 0.5, leaving a cylinder of length 1: 0.785 + 0.524 = 1.309.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClosedSolids,
    ::testing::Values(
        Solid{"box", [] { return box({2, 1, 0.5f}, kGrey); }, {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}, 1.0},
        // Polygonal solids are smaller than their round ideals; 32 sides get within a few per cent.
        Solid{"cylinder", [] { return cylinder(0.5f, 2, 32, kGrey); }, {-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f},
              kPiF * 0.25 * 2},
        Solid{"cone", [] { return cone(1, 3, 32, kGrey); }, {-1, 0, -1}, {1, 3, 1}, kPiF * 1 * 3 / 3.0},
        Solid{"frustum", [] { return frustum(1, 0.5f, 1, 6, kGrey); }, {-0.866f, 0, -1}, {0.866f, 1, 1}, 0},
        Solid{"icosphere", [] { return icosphere(1, 2, kGrey); }, {-1, -1, -1}, {1, 1, 1}, 4.0 / 3.0 * kPiF},
        Solid{"capsule", [] { return capsule(0.5f, 2, 16, kGrey); }, {-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f},
              kPiF * 0.25 * 1 + 4.0 / 3.0 * kPiF * 0.125},
        Solid{"extruded U", [] { auto u = uShape(); return extrude(u, 0.2f, kGrey); }, {-0.4f, 0, -0.1f},
              {0.4f, 0.8f, 0.1f}, (0.8 * 0.8 - 0.4 * 0.6) * 0.2},
        Solid{"lathe vase",
              [] {
                  // The profile starts and ends at radius 0, so the turned surface closes on the
                  // axis; the widest radius, 0.6, sets the x and z bounds.
                  Vec2 p[] = {{0, 0}, {0.5f, 0}, {0.3f, 0.5f}, {0.6f, 1}, {0, 1.2f}};
                  return lathe(p, 12, kGrey);
              },
              {-0.6f, 0, -0.6f}, {0.6f, 1.2f, 0.6f}, 0},
        Solid{"merged and mirrored",
              [] {
                  MeshData b = box({1, 1, 1}, kGrey);
                  // The negative x scale turns the second box inside out unless merge reverses its
                  // triangles: its volume would count as -1 and the sum would be 0, not 2. Turned
                  // by 30 degrees, its half width is 0.5 * (0.866 + 0.5) = 0.683, hence the bound
                  // -2 - 0.683 = -2.683.
                  return merge({{b, trs({2, 0, 0})}, {b, trs({-2, 0, 0}, {0, 30, 0}, {-1, 1, 1})}});
              },
              {-2.683f, -0.5f, -0.683f}, {2.5f, 0.5f, 0.683f}, 2.0},
        Solid{"jittered sphere",
              [] {
                  MeshData m = icosphere(1, 1, kGrey);
                  // Corners are stored once per face, so the copies must shift alike or edges open
                  // up, and the normals must follow the moved faces.
                  jitter(m, 0.1f, 42);
                  return m;
              },
              {}, {}, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        // gtest accepts only letters, digits and underscores in a parameter name, so "extruded U"
        // becomes extruded_U.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Procedural, JitterIsRepeatableAndMovesSharedCornersTogether) {
    MeshData a = icosphere(1, 1, kGrey), b = icosphere(1, 1, kGrey), c = icosphere(1, 1, kGrey);
    jitter(a, 0.1f, 7);
    jitter(b, 0.1f, 7);
    jitter(c, 0.1f, 8);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    bool same = true, differs = false;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        // The comparison is exact: one seed must give identical floats, while a single differing
        // vertex is enough to tell seeds 7 and 8 apart.
        same = same && a.vertices[i].position == b.vertices[i].position;
        differs = differs || a.vertices[i].position != c.vertices[i].position;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
    EXPECT_EQ(openEdges(a), 0);
}

TEST(Procedural, PlaneFacesUpAndSpansItsSize) {
    MeshData p = plane(4, 9, 4, 3, kGrey);
    EXPECT_EQ(p.indices.size(), 4u * 3u * 6u);
    EXPECT_EQ(badNormals(p), 0);
    for (const auto& v : p.vertices) EXPECT_FLOAT_EQ(v.normal.y, 1.0f);
    engine::Bounds b = boundsOf(p);
    EXPECT_FLOAT_EQ(b.extents.x, 2);
    EXPECT_FLOAT_EQ(b.extents.z, 4.5f);
    EXPECT_FLOAT_EQ(b.extents.y, 0);
}

TEST(Procedural, TrsMatchesTheEngineTransformOrder) {
    engine::World world;
    engine::GameObject* o = world.createObject("probe");
    // Three different angles and an uneven scale, so that swapping rotation axes or scaling after
    // rotating would change the matrix.
    Vec3 t{1, 2, 3}, e{30, 45, 60}, s{1, 2, 0.5f};
    o->transform().setLocalPosition(t);
    o->transform().setLocalEulerAngles(e);
    o->transform().setLocalScale(s);
    Mat4 expected = o->transform().localToWorld();
    Mat4 actual = trs(t, e, s);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f);
}

TEST(Procedural, AppendWithColourRecoloursAndTransformsNormals) {
    MeshBuilder b;
    // A scale of 3 along x would stretch or shrink the x normals, so they pass badNormals only if
    // brought back to unit length.
    b.append(box({1, 1, 1}, kGrey), trs({0, 0, 0}, {0, 0, 90}, {3, 1, 1}), Color{1, 0, 0});
    MeshData m = b.take();
    EXPECT_EQ(badNormals(m), 0);
    for (const auto& v : m.vertices) EXPECT_EQ(v.color, (Color{1, 0, 0}));
    EXPECT_GT(signedVolume(m), 0);
}

TEST(Procedural, DegenerateTrianglesAreDropped) {
    MeshBuilder b;
    // Neither triangle has any area: the first has its points on one line, the next repeats a
    // corner. No normal can be derived from them.
    b.triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    b.triangle({0, 0, 0}, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(b.triangleCount(), 0u);
    b.triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(b.triangleCount(), 1u);
}

TEST(Procedural, PaintFacesSeesEachFaceOnce) {
    MeshData m = box({1, 1, 1}, kGrey);
    int faces = 0;
    paintFaces(m, [&](const Vec3&, const Vec3& n, Color old) {
        ++faces;
        return n.y > 0.5f ? Color{1, 1, 1} : old;
    });
    EXPECT_EQ(faces, 12);
    int white = 0;
    for (const auto& v : m.vertices) white += v.color == Color{1, 1, 1};
    EXPECT_EQ(white, 6);  // the two top triangles
}

TEST(Procedural, ExtrudeAcceptsEitherWinding) {
    auto u = uShape();
    std::vector<Vec2> reversed(u.rbegin(), u.rend());
    MeshData a = extrude(u, 0.2f, kGrey), b = extrude(reversed, 0.2f, kGrey);
    // If extrude did not orient the outline itself, one order would give 0.08 and the other -0.08.
    EXPECT_NEAR(signedVolume(a), signedVolume(b), 1e-5);
    EXPECT_GT(signedVolume(b), 0);
}

}  // namespace
}  // namespace render

namespace render {
namespace {

TEST(ConvexHull, WrapsAConcaveSolidClosedAndOutwardAndRefusesFlatInput) {
    // An L-shaped prism: its hull is the prism over the L's outline with the notch filled.
    const std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    MeshData hull = convexHull(extrude(ell, 1.0f, kGrey));
    ASSERT_FALSE(hull.indices.empty());
    EXPECT_EQ(test::openEdges(hull), 0);
    EXPECT_NEAR(test::signedVolume(hull), 3.5, 1e-4);  // the L's 3 plus the half-square notch
    EXPECT_EQ(test::badNormals(hull), 0);
    // Every corner of the solid lies inside or on it.
    MeshData solid = extrude(ell, 1.0f, kGrey);
    for (const auto& v : solid.vertices)
        for (size_t i = 0; i + 2 < hull.indices.size(); i += 3) {
            Vec3 a = hull.vertices[hull.indices[i]].position;
            // The dot product is the corner's height above the face plane; at or below zero for
            // every face means inside the hull, with 1e-4 for rounding.
            EXPECT_LE(glm::dot(hull.vertices[hull.indices[i]].normal, v.position - a), 1e-4f);
        }

    EXPECT_TRUE(convexHull(plane(2, 2, 3, 3, kGrey)).indices.empty());
    EXPECT_TRUE(convexHull(MeshData{}).indices.empty());
}

TEST(CoarseHull, KeepsFewSpreadCornersOfTheMeshInsideItsHull) {
    const MeshData ball = icosphere(1.0f, 2, kGrey);  // 162 corners
    const double full = test::signedVolume(convexHull(ball));
    MeshData coarse = coarseHull(ball, 10);
    ASSERT_FALSE(coarse.indices.empty());
    EXPECT_EQ(test::openEdges(coarse), 0);
    EXPECT_EQ(test::badNormals(coarse), 0);
    std::vector<Vec3> corners;
    for (const auto& v : coarse.vertices)
        if (std::find(corners.begin(), corners.end(), v.position) == corners.end()) corners.push_back(v.position);
    EXPECT_LE(corners.size(), 10u);
    // Exact matches show that corners are picked from the mesh, not averaged or moved, which also
    // keeps the volume within the full hull's.
    for (const Vec3& c : corners)
        EXPECT_TRUE(std::any_of(ball.vertices.begin(), ball.vertices.end(),
                                [&](const auto& v) { return v.position == c; }));
    // Spread out, the ten span well over a third of the ball; never more than its hull.
    const double volume = test::signedVolume(coarse);
    EXPECT_GT(volume, 0.4 * full);
    EXPECT_LE(volume, full + 1e-4);

    // Few enough corners already: the full hull. Fewer than a solid needs: nothing.
    EXPECT_NEAR(test::signedVolume(coarseHull(box({1, 2, 3}, kGrey), 10)), 6.0, 1e-4);
    EXPECT_TRUE(coarseHull(ball, 3).indices.empty());
}

}  // namespace
}  // namespace render
