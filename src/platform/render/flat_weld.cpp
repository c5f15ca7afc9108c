#include "platform/render/flat_weld.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace render {

namespace {

struct Key {
    std::array<uint32_t, 3> position;
    std::array<uint32_t, 7> attributes;  // normal and colour bits; all zero for "any"
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
        for (uint32_t v : k.position) mix(v);
        for (uint32_t v : k.attributes) mix(v);
        return static_cast<size_t>(h);
    }
};

template <typename T>
uint32_t bits(T v) {
    uint32_t b;
    static_assert(sizeof b == sizeof v);
    std::memcpy(&b, &v, sizeof b);
    return b == 0x80000000u ? 0 : b;  // -0 and 0 are one place
}

std::array<uint32_t, 3> positionKey(const engine::MeshVertex& v) {
    return {bits(v.position.x), bits(v.position.y), bits(v.position.z)};
}

std::array<uint32_t, 7> attributeKey(const engine::MeshVertex& v) {
    return {bits(v.normal.x), bits(v.normal.y), bits(v.normal.z), bits(v.color.r),
            bits(v.color.g),  bits(v.color.b),  bits(v.color.a)};
}

}  // namespace

WeldedMesh weldFlatShaded(const engine::MeshData& mesh) {
    WeldedMesh out;
    const size_t triangles = mesh.indices.size() / 3;
    out.indices.reserve(triangles * 3);
    out.vertices.reserve(triangles + triangles / 4);
    // A welded vertex is found by its place and attributes (as a face vertex) and by its
    // place alone (as any other corner).
    std::unordered_map<Key, uint32_t, KeyHash> exact, anyAt;
    exact.reserve(triangles * 2);
    anyAt.reserve(triangles * 2);
    auto add = [&](const engine::MeshVertex& v, const Key& k) {
        uint32_t id = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(v);
        exact.emplace(k, id);
        anyAt.emplace(Key{k.position, {}}, id);
        return id;
    };
    auto find = [](const std::unordered_map<Key, uint32_t, KeyHash>& m, const Key& k) -> const uint32_t* {
        auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    };

    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t c[3] = {mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]};
        if (c[0] >= mesh.vertices.size() || c[1] >= mesh.vertices.size() || c[2] >= mesh.vertices.size()) {
            // Indices past the vertices: nothing sound to weld, so the mesh is left unwelded.
            return {mesh.vertices, mesh.indices, mesh.indices};
        }
        // The corners keep their order: the face vertex is also where the fog is measured,
        // so moving it would change the picture.
        for (int k = 0; k < 3; ++k) {
            const engine::MeshVertex& v = mesh.vertices[c[k]];
            const Key place{positionKey(v), {}};
            const Key exactKey{place.position, attributeKey(v)};
            const uint32_t* id = find(k == 2 ? exact : anyAt, k == 2 ? exactKey : place);
            out.indices.push_back(id ? *id : add(v, exactKey));
        }
    }
    out.positionIndices.reserve(out.indices.size());
    for (uint32_t i : out.indices)
        out.positionIndices.push_back(anyAt.at(Key{positionKey(out.vertices[i]), {}}));
    return out;
}

}  // namespace render
