/*
 * Checks the meshes that registerCourseMeshes puts into the shared MeshLibrary: names resolve,
 * geometry is well formed, sizes suit the game, and far versions resemble the near ones. The
 * fixture registers the meshes once before a suite's first test, and the parameterised size suite
 * inherits that step. Tests then look meshes up by name and measure them from their vertices with
 * the helpers of mesh_checks.h, so they do not depend on the bounds stored in the library. Since
 * the library is shared by the tests, registering again must leave ids and contents as they were,
 * which one test checks.
 */
#include "course/course_meshes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mesh_checks.h"
#include "platform/engine/mesh.h"
#include "platform/render/lod.h"

namespace slopes {
namespace {

namespace test = render::test;
using engine::MeshLibrary;
using render::farMesh;

class CourseMeshes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerCourseMeshes(); }
    // A missing mesh is recorded as a failure and answered with an empty one, so callers can go on
    // without a null check. The empty mesh is static because a reference to it is returned.
    static const engine::MeshData& mesh(std::string_view name) {
        const engine::MeshData* d = MeshLibrary::get().data(MeshLibrary::get().find(name));
        EXPECT_NE(d, nullptr) << name;
        static const engine::MeshData empty;
        return d ? *d : empty;
    }
};

// The list written out here guards against a name being dropped from courseMeshNames, which the
// second loop alone would not notice.
TEST_F(CourseMeshes, EveryNameTheCourseUsesIsRegistered) {
    // The names course, hazards and pickups code look up.
    const char* const required[] = {
        "tree1_a", "tree1_b", "tree1_c", "tree1_rare", "tree2_a", "tree2_b", "tree2_c", "tree2_rare",
        "bush_a", "bush_b", "rock1", "rock2", "rock3big", "rockcircle", "fence", "fence_double", "flag_red",
        "flag_blue", "coin", "fake_coin", "snowcat", "skier_enemy", "yeti", "ground_segment", "wall_segment",
        "snow_pile", "shield_bubble", "magnet", "letter_tile", "buddy_pickup"};
    for (const char* name : required) EXPECT_GE(MeshLibrary::get().find(name), 0) << name;
    for (std::string_view name : courseMeshNames()) EXPECT_GE(MeshLibrary::get().find(name), 0) << name;
}

TEST_F(CourseMeshes, AreWellFormedAndStandOnTheGround) {
    for (std::string_view name : courseMeshNames()) {
        SCOPED_TRACE(std::string(name));
        const engine::MeshData& m = mesh(name);
        // 36 indices are 12 triangles, as many as a plain box needs. The assertion ends the test
        // at the first smaller mesh.
        ASSERT_GE(m.indices.size(), 36u);
        EXPECT_TRUE(test::indicesInRange(m));
        EXPECT_EQ(test::badNormals(m), 0);
        // Low poly: a phone draws hundreds of these.
        EXPECT_LT(m.indices.size() / 3, name == "ground_segment" || name == "wall_segment" ? 2500u : 1500u);
        engine::Bounds b = test::boundsOf(m);
        // Objects have their origin at the foot, so placing one at ground height makes it stand
        // there. The ground and wall segments are exempt.
        if (name != "ground_segment" && name != "wall_segment") {
            EXPECT_NEAR(b.min().y, 0.0f, 0.02f);
        }
        // The library's bounds match the vertices (they feed culling and visibility).
        EXPECT_NEAR(glm::length(m.bounds.center - b.center), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(m.bounds.extents - b.extents), 0.0f, 1e-4f);
    }
}

// Limits in world units, both ends included. Height is the top above the mesh's origin, not the
// distance between its lowest and highest points.
struct Size {
    const char* name;
    float minHeight, maxHeight;
    float minWidth, maxWidth;  // along X
};

class CourseMeshSizes : public CourseMeshes, public ::testing::WithParamInterface<Size> {};

TEST_P(CourseMeshSizes, HaveGameScale) {
    const Size& s = GetParam();
    engine::Bounds b = test::boundsOf(mesh(s.name));
    // Extents are half sizes, hence the doubling: a rock3big with extents.x of 1.0 is 2.0 wide,
    // inside its range of 1.8 to 3.5.
    float height = b.max().y, width = b.extents.x * 2;
    EXPECT_GE(height, s.minHeight);
    EXPECT_LE(height, s.maxHeight);
    EXPECT_GE(width, s.minWidth);
    EXPECT_LE(width, s.maxWidth);
}

// The last argument names each case after its mesh, so a failure shows which one is off. Test
// names must be unique and may hold only letters, digits and underscores, so a mesh can be listed
// just once.
INSTANTIATE_TEST_SUITE_P(Scale, CourseMeshSizes,
                         ::testing::Values(Size{"tree1_a", 2.5f, 4.0f, 1.5f, 3.0f}, Size{"tree1_b", 2.5f, 4.0f, 1.2f, 3.0f},
                                           Size{"tree1_c", 2.5f, 4.0f, 1.5f, 3.0f},
                                           Size{"tree1_rare", 2.5f, 4.0f, 1.5f, 3.0f},
                                           Size{"tree2_a", 2.5f, 4.0f, 1.2f, 3.0f}, Size{"tree2_b", 2.5f, 4.0f, 1.0f, 3.0f},
                                           Size{"tree2_c", 2.5f, 4.0f, 1.2f, 3.2f},
                                           Size{"tree2_rare", 2.5f, 4.0f, 1.2f, 3.0f},
                                           Size{"rock1", 0.6f, 1.5f, 0.8f, 2.0f}, Size{"rock2", 0.6f, 1.5f, 0.6f, 2.0f},
                                           Size{"rock3big", 1.0f, 1.8f, 1.8f, 3.5f},
                                           Size{"fence", 0.9f, 1.2f, 1.8f, 2.2f},
                                           Size{"fence_double", 0.9f, 1.2f, 3.6f, 4.4f},
                                           Size{"flag_red", 1.4f, 2.0f, 0.8f, 1.3f},
                                           Size{"coin", 0.6f, 1.0f, 0.6f, 1.0f},
                                           Size{"snowcat", 1.8f, 2.8f, 1.8f, 3.0f},
                                           Size{"skier_enemy", 1.4f, 2.0f, 0.4f, 1.2f},
                                           Size{"yeti", 2.3f, 3.5f, 1.4f, 3.0f},
                                           Size{"ground_segment", 0.0f, 0.5f, 13.0f, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourseMeshes, FarStandInsKeepTheShapeWithFewerFaces) {
    int withFar = 0;
    for (std::string_view name : courseMeshNames()) {
        engine::MeshId id = MeshLibrary::get().find(name);
        engine::MeshId far = farMesh(id);
        // farMesh answers with the same id when a mesh has no far version. Those are skipped, and
        // the count after the loop keeps the test from passing with hardly anything compared.
        if (far == id) continue;
        ++withFar;
        SCOPED_TRACE(std::string(name));
        const engine::MeshData& n = *MeshLibrary::get().data(id);
        const engine::MeshData& f = *MeshLibrary::get().data(far);
        EXPECT_TRUE(test::indicesInRange(f));
        EXPECT_EQ(test::badNormals(f), 0);
        EXPECT_LT(f.indices.size(), n.indices.size());
        engine::Bounds bn = test::boundsOf(n), bf = test::boundsOf(f);
        // Swapping at the detail distance must not make things jump in size or sink.
        EXPECT_NEAR(bf.max().y, bn.max().y, bn.max().y * 0.15f + 0.05f);
        // The tolerance grows with the mesh: a half width of 1.0 may differ by 0.25 + 0.05 = 0.3.
        // The fixed part leaves room for very narrow meshes.
        EXPECT_NEAR(bf.extents.x, bn.extents.x, bn.extents.x * 0.25f + 0.05f);
        EXPECT_NEAR(bf.min().y, bn.min().y, 0.05f);
    }
    EXPECT_GE(withFar, 15);
}

TEST_F(CourseMeshes, GroundSegmentTilesAlongTheRun) {
    const engine::MeshData& g = mesh("ground_segment");
    engine::Bounds b = test::boundsOf(g);
    EXPECT_NEAR(b.extents.z * 2, kGroundLength, 1e-3f);
    // Centred on z = 0 and kGroundLength long, a segment reaches half that length each way, so
    // segments placed kGroundLength apart meet exactly at their edges.
    EXPECT_NEAR(b.center.z, 0, 1e-3f);
    EXPECT_GE(b.extents.x, 6.0f + 1.0f);  // out to the banks' feet at 6, and on under them
    // Where one segment ends the next begins: heights on the two end edges match.
    std::map<long, float> front, back;
    for (const auto& v : g.vertices) {
        // Rounding x to hundredths gives both edges the same whole-number key despite small float
        // differences: 1.234 becomes 123.
        long x = std::lround(v.position.x * 100);
        if (std::abs(v.position.z - kGroundLength * 0.5f) < 1e-4f) front[x] = v.position.y;
        if (std::abs(v.position.z + kGroundLength * 0.5f) < 1e-4f) back[x] = v.position.y;
    }
    ASSERT_FALSE(front.empty());
    // The sizes are compared before the loop because back[x] adds an entry for a missing key,
    // which would change the size.
    EXPECT_EQ(front.size(), back.size());
    for (const auto& [x, y] : front) EXPECT_NEAR(back[x], y, 1e-5f) << "x " << x / 100.0;
}

TEST_F(CourseMeshes, CoinStandsUprightFacingZ) {
    engine::Bounds b = test::boundsOf(mesh("coin"));
    // The disc is thin along z and, by the next check, equally wide and high within 0.02.
    EXPECT_LT(b.extents.z, b.extents.x * 0.4f);
    EXPECT_NEAR(b.extents.x, b.extents.y, 0.02f);
}

TEST_F(CourseMeshes, RegisteringAgainReplacesWithIdenticalMeshes) {
    auto& lib = MeshLibrary::get();
    size_t count = lib.size();
    engine::MeshId tree = lib.find("tree1_a");
    // A copy, not a reference, because registering again may overwrite the stored vertices and the
    // comparison would then be of the new data with itself.
    std::vector<engine::MeshVertex> before = lib.data(tree)->vertices;
    registerCourseMeshes();
    // Count and id must both stay the same, so that ids handed out before a second registration
    // still name the same mesh.
    EXPECT_EQ(lib.size(), count);
    EXPECT_EQ(lib.find("tree1_a"), tree);
    const auto& after = lib.data(tree)->vertices;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].position, before[i].position);
}

TEST_F(CourseMeshes, RareTreesStandOutFromTheirKind) {
    // The rare ones carry extra colours (decorations) their common siblings lack.
    auto colours = [](const engine::MeshData& m) {
        // Multiplying by 20 and cutting off the fraction sorts each channel into steps of 0.05, so
        // slight shading differences do not count as new colours: 0.52 and 0.54 both become 10.
        std::set<std::tuple<int, int, int>> s;
        for (const auto& v : m.vertices)
            s.insert({static_cast<int>(v.color.r * 20), static_cast<int>(v.color.g * 20), static_cast<int>(v.color.b * 20)});
        return s;
    };
    for (auto [common, rare] : {std::pair{"tree1_a", "tree1_rare"}, std::pair{"tree2_a", "tree2_rare"}}) {
        auto c = colours(mesh(common)), r = colours(mesh(rare));
        int extra = 0;
        // Only colours the rare tree has and the common one lacks are counted; colours missing
        // from the rare tree do not matter.
        for (const auto& k : r) extra += !c.count(k);
        EXPECT_GE(extra, 2) << rare;
    }
}

}  // namespace
}  // namespace slopes
