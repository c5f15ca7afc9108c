#include "platform/render/flat_weld.h"

#include <gtest/gtest.h>

#include <string>

#include "course/course_meshes.h"
#include "platform/render/procedural.h"

namespace render {
namespace {

using engine::MeshData;
using engine::MeshVertex;

// The picture a flat-shaded mesh makes depends on each triangle's corners in order (its
// place, its winding, where its fog is measured) and on its last corner's normal and
// colour. Welding must keep both.
void expectSamePicture(const MeshData& in, const WeldedMesh& out, const std::string& name) {
    ASSERT_EQ(out.indices.size(), in.indices.size()) << name;
    ASSERT_EQ(out.positionIndices.size(), in.indices.size()) << name;
    for (uint32_t i : out.indices) ASSERT_LT(i, out.vertices.size()) << name;
    for (uint32_t i : out.positionIndices) ASSERT_LT(i, out.vertices.size()) << name;
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const MeshVertex& face = in.vertices[in.indices[t + 2]];
        const MeshVertex& last = out.vertices[out.indices[t + 2]];
        EXPECT_EQ(last.normal, face.normal) << name << " triangle " << t / 3;
        EXPECT_EQ(last.color.r, face.color.r) << name;
        EXPECT_EQ(last.color.a, face.color.a) << name;
        for (const auto* list : {&out.indices, &out.positionIndices})
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(out.vertices[(*list)[t + k]].position, in.vertices[in.indices[t + k]].position)
                    << name << " triangle " << t / 3 << " corner " << k;
    }
}

TEST(FlatWeld, EveryCourseMeshDrawsTheSameWithAboutOneVertexPerTriangle) {
    slopes::registerCourseMeshes();
    const auto& lib = engine::MeshLibrary::get();
    size_t before = 0, after = 0;
    for (size_t i = 0; i < lib.size(); ++i) {
        const MeshData& m = *lib.data(static_cast<engine::MeshId>(i));
        WeldedMesh w = weldFlatShaded(m);
        expectSamePicture(m, w, lib.name(static_cast<engine::MeshId>(i)));
        before += m.vertices.size();
        after += w.vertices.size();
    }
    ASSERT_GT(before, 0u);
    // Three vertices a triangle came in; welded, well under half of that remains.
    EXPECT_LT(after * 2, before);
}

TEST(FlatWeld, FacesOfOneColourShareTheirVertices) {
    // A flat grid of one colour: its faces may share face vertices too.
    const float xs[] = {0, 1, 2, 3}, zs[] = {0, 1, 2, 3};
    MeshData g = grid(xs, zs, Color{0.9f, 0.9f, 1.0f});
    WeldedMesh w = weldFlatShaded(g);
    expectSamePicture(g, w, "grid");
    EXPECT_LE(w.vertices.size(), 16u);  // the 4x4 corners, nothing more
}

TEST(FlatWeld, TrianglesMeetingAtACornerKeepTheirOwnColours) {
    // A fan of differently coloured triangles around one point: each needs its own face vertex.
    MeshData fan;
    const int n = 6;
    fan.vertices.push_back({{0, 0, 0}, {0, 1, 0}, {1, 1, 1, 1}});
    for (int i = 0; i <= n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / n;
        fan.vertices.push_back({{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {1, 1, 1, 1}});
    }
    MeshData flat;  // unshared, the way the mesh builders make them
    for (int i = 0; i < n; ++i) {
        Color c{static_cast<float>(i) / n, 0.5f, 1.0f - static_cast<float>(i) / n, 1};
        for (uint32_t v : {0u, static_cast<uint32_t>(i + 2), static_cast<uint32_t>(i + 1)}) {
            MeshVertex copy = fan.vertices[v];
            copy.color = c;
            flat.indices.push_back(static_cast<uint32_t>(flat.vertices.size()));
            flat.vertices.push_back(copy);
        }
    }
    WeldedMesh w = weldFlatShaded(flat);
    expectSamePicture(flat, w, "fan");
    EXPECT_LT(w.vertices.size(), flat.vertices.size());
}

TEST(FlatWeld, OddInputComesBackUsable) {
    struct Case {
        const char* name;
        MeshData mesh;
    };
    MeshData outOfRange;
    outOfRange.vertices = {{{0, 0, 0}}, {{1, 0, 0}}};
    outOfRange.indices = {0, 1, 5};
    MeshData degenerate;  // all three corners in one place
    degenerate.vertices = {{{1, 1, 1}}, {{1, 1, 1}}, {{1, 1, 1}}};
    degenerate.indices = {0, 1, 2};
    MeshData ragged;  // a stray index after the last whole triangle
    ragged.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 0, 1}}};
    ragged.indices = {0, 1, 2, 1};
    Case cases[] = {{"empty", MeshData{}}, {"degenerate", degenerate}};
    for (const Case& c : cases) expectSamePicture(c.mesh, weldFlatShaded(c.mesh), c.name);

    // Indices past the vertices are handed back as they came, for the renderer to refuse.
    WeldedMesh bad = weldFlatShaded(outOfRange);
    EXPECT_EQ(bad.indices, outOfRange.indices);
    EXPECT_EQ(bad.vertices.size(), outOfRange.vertices.size());

    WeldedMesh r = weldFlatShaded(ragged);
    EXPECT_EQ(r.indices.size(), 3u);
}

}  // namespace
}  // namespace render
