// Low-poly mesh builders for the game's procedural art. Everything is flat shaded: each
// face has its own vertices, so its normal is the face's own and the facets read clearly.
// Front faces wind counter-clockwise seen from outside.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/mesh.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

// Translation, rotation (degrees, applied Z then X then Y like the engine's transforms), scale.
Mat4 trs(Vec3 translation, Vec3 eulerDegrees = Vec3(0), Vec3 scale = Vec3(1));

// Accumulates flat-shaded faces in the current colour.
class MeshBuilder {
public:
    void setColor(Color c) { color_ = c; }
    Color color() const { return color_; }
    // Counter-clockwise seen from the front. Degenerate triangles are dropped.
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    // Copies a mesh under a transform (mirroring transforms keep the winding outward);
    // with a colour, its vertex colours are replaced.
    void append(const MeshData& mesh, const Mat4& transform = Mat4(1), std::optional<Color> color = {});
    size_t triangleCount() const { return data_.indices.size() / 3; }
    // Room for this many more triangles, made now.
    void reserve(size_t triangles);
    MeshData take();

private:
    MeshData data_;
    Color color_{1, 1, 1, 1};
};

// Primitives. Solids of revolution and extrusions stand on y = 0 unless told otherwise.
MeshData box(Vec3 size, Color color);                               // centred on the origin
MeshData cylinder(float radius, float height, int segments, Color color);
MeshData cone(float radius, float height, int segments, Color color);
MeshData frustum(float bottomRadius, float topRadius, float height, int segments, Color color);
MeshData icosphere(float radius, int subdivisions, Color color);    // centred on the origin
MeshData capsule(float radius, float height, int segments, Color color);  // total height, base at y = 0
MeshData plane(float width, float depth, int segmentsX, int segmentsZ, Color color);  // y = 0, faces +Y
// A plane on y = 0 facing +Y with its grid lines at the given x and z (each ascending):
// fine where detail matters, coarse elsewhere.
MeshData grid(std::span<const float> xs, std::span<const float> zs, Color color);
// A closed prism: the outline (a simple polygon in XY, either winding) pushed depth along Z,
// centred on z = 0.
MeshData extrude(std::span<const Vec2> outline, float depth, Color color);
// A solid of revolution about +Y: profile points (radius, y) from bottom to top. A radius
// of 0 at either end closes the solid there.
MeshData lathe(std::span<const Vec2> profile, int segments, Color color);

struct MeshPart {
    const MeshData& mesh;
    Mat4 transform{1};
    std::optional<Color> color;
};
MeshData merge(std::initializer_list<MeshPart> parts);

// Edits. Displacement moves every vertex by a function of its position, so vertices that
// share a position move together and the surface stays closed; normals are then refreshed.
void transformMesh(MeshData& mesh, const Mat4& transform);
void displace(MeshData& mesh, const std::function<Vec3(const Vec3&)>& offset);
// Pseudo-random lumps of up to `amount` in each axis, repeatable for a seed.
void jitter(MeshData& mesh, float amount, uint32_t seed);
void recomputeFlatNormals(MeshData& mesh);
// Recolours faces by their centre and normal (snow caps, colour variation).
void paintFaces(MeshData& mesh, const std::function<Color(const Vec3& centre, const Vec3& normal, Color old)>& paint);

// Each place a vertex of the mesh stands, once, in the order first met.
std::vector<Vec3> distinctCorners(const MeshData& mesh);
// The convex hull of the mesh's corners as a closed flat-shaded solid; empty when they
// span no volume. Its faces facing any direction cover its outline exactly once, which
// makes it a cheap stand-in for what a mesh's shadow needs.
MeshData convexHull(const MeshData& mesh, Color color = Color{0.5f, 0.5f, 0.5f, 1});
// The hull of at most maxCorners of the mesh's corners, picked to spread as far apart as
// they can: a solid inside the full hull with a fraction of its faces. A far shadow's
// outline needs no more.
MeshData coarseHull(const MeshData& mesh, int maxCorners, Color color = Color{0.5f, 0.5f, 0.5f, 1});

// Small deterministic hash noise in [0, 1), for repeatable variation.
float hashNoise(uint32_t seed, int x, int y = 0, int z = 0);

}  // namespace render
