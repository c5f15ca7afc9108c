// Geometric checks shared by the mesh tests.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/engine/mesh.h"

namespace render::test {

// Signed volume enclosed by the triangles; positive when they wind outwards.
inline double signedVolume(const engine::MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::dvec3 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Closed and consistently wound: after welding equal positions, every directed edge has
// exactly one twin running the other way. Returns the number of edges that do not.
inline int openEdges(const engine::MeshData& m) {
    auto key = [](const engine::Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    using K = decltype(key(engine::Vec3(0)));
    std::map<std::pair<K, K>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            K a = key(m.vertices[m.indices[i + static_cast<size_t>(k)]].position);
            K b = key(m.vertices[m.indices[i + static_cast<size_t>((k + 1) % 3)]].position);
            ++edges[{a, b}];
        }
    int bad = 0;
    for (const auto& [e, n] : edges) {
        auto twin = edges.find({e.second, e.first});
        if (n != 1 || twin == edges.end() || twin->second != 1) ++bad;
    }
    return bad;
}

// Faces whose stored normal is not unit length or disagrees with their winding.
inline int badNormals(const engine::MeshData& m) {
    int bad = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        engine::Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        float len = glm::length(face);
        for (const auto* v : {&a, &b, &c}) {
            bool unit = std::abs(glm::length(v->normal) - 1.0f) < 1e-3f;
            bool agrees = len < 1e-9f || glm::dot(v->normal, face / len) > 0.99f;
            if (!unit || !agrees) {
                ++bad;
                break;
            }
        }
    }
    return bad;
}

inline bool indicesInRange(const engine::MeshData& m) {
    if (m.indices.size() % 3 != 0) return false;
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) return false;
    return true;
}

inline engine::Bounds boundsOf(const engine::MeshData& m) {
    engine::Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace render::test
