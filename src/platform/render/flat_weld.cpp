#include "platform/render/flat_weld.h"

#include <array>
#include <cstring>
#include <vector>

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

// Open addressing in flat arrays, reused from mesh to mesh: a node per vertex made the
// meshes' upload at the first frame allocate a hundred thousand times.
class KeyTable {
public:
    void reset(size_t entries) {
        size_t capacity = 16;
        while (capacity < 2 * entries) capacity *= 2;
        keys_.resize(capacity);
        values_.assign(capacity, kEmpty);
        mask_ = capacity - 1;
    }
    const uint32_t* find(const Key& k) const {
        for (size_t i = KeyHash{}(k) & mask_;; i = (i + 1) & mask_) {
            if (values_[i] == kEmpty) return nullptr;
            if (keys_[i] == k) return &values_[i];
        }
    }
    // The first value stored under a key stays.
    void insert(const Key& k, uint32_t value) {
        for (size_t i = KeyHash{}(k) & mask_;; i = (i + 1) & mask_) {
            if (values_[i] == kEmpty) {
                keys_[i] = k;
                values_[i] = value;
                return;
            }
            if (keys_[i] == k) return;
        }
    }

private:
    static constexpr uint32_t kEmpty = 0xffffffffu;
    std::vector<Key> keys_;
    std::vector<uint32_t> values_;
    size_t mask_ = 0;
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
    static thread_local KeyTable exact, anyAt;
    exact.reset(triangles * 3);
    anyAt.reset(triangles * 3);
    auto add = [&](const engine::MeshVertex& v, const Key& k) {
        uint32_t id = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(v);
        exact.insert(k, id);
        anyAt.insert(Key{k.position, {}}, id);
        return id;
    };
    auto find = [](const KeyTable& m, const Key& k) { return m.find(k); };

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
        out.positionIndices.push_back(*anyAt.find(Key{positionKey(out.vertices[i]), {}}));
    return out;
}

}  // namespace render
