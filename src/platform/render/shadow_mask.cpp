#include "platform/render/shadow_mask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/procedural.h"
#include "platform/render/render_queue.h"

namespace render {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void convexHull2D(std::vector<Vec2>& p) {
    // Monotone chain; a turn that is not strictly left drops the middle point.
    std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return;
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    thread_local std::vector<Vec2> h;
    h.resize(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    p.assign(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(k - 1));  // the last point is the first again
}

bool isConvex(const engine::MeshData& mesh) {
    const std::vector<Vec3> corners = distinctCorners(mesh);
    if (corners.size() < 4) return false;
    const float tolerance = 1e-4f * (glm::length(mesh.bounds.extents) + 1.0f);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                   c = mesh.vertices[mesh.indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len < 1e-12f) continue;
        for (const Vec3& p : corners)
            if (glm::dot(n, p - a) / len > tolerance) return false;
    }
    return true;
}

const ShadowMask::Caster& ShadowMask::casterOf(engine::MeshId mesh) {
    const auto& lib = engine::MeshLibrary::get();
    if (libraryRevision_ != lib.revision()) {
        casters_.clear();
        libraryRevision_ = lib.revision();
    }
    const size_t id = static_cast<size_t>(mesh);
    if (id >= casters_.size()) casters_.resize(id + 1);
    Caster& c = casters_[id];
    if (!c.known) {
        c.known = true;
        if (const engine::MeshData* d = lib.data(mesh)) {
            c.corners = distinctCorners(*d);
            c.convex = isConvex(*d);
            if (!c.convex) {
                std::vector<uint32_t> triangles;
                for (uint32_t index : d->indices) {
                    const Vec3& p = d->vertices[index].position;
                    triangles.push_back(static_cast<uint32_t>(std::find(c.corners.begin(), c.corners.end(), p) -
                                                              c.corners.begin()));
                }
                std::vector<uint32_t> rest;
                splitIntoParts(c, triangles, rest);
                joinFlatFaces(c, rest);
            }
            thinOut(c);
        }
    }
    return c;
}

namespace {

// How far the farthest of `ids` lies outside the hull of the first `count` of them (by the
// planes of its faces), or infinity while that hull is flat.
float outsideHull(const std::vector<Vec3>& corners, const std::vector<uint32_t>& ids, size_t count) {
    engine::MeshData picked;
    for (size_t k = 0; k < count; ++k) picked.vertices.push_back(engine::MeshVertex{corners[ids[k]], Vec3(0, 1, 0), {}});
    const engine::MeshData hull = convexHull(picked);
    if (hull.indices.size() < 12) return std::numeric_limits<float>::max();
    float worst = 0;
    for (size_t i = 0; i + 2 < hull.indices.size(); i += 3) {
        const Vec3 a = hull.vertices[hull.indices[i]].position, b = hull.vertices[hull.indices[i + 1]].position,
                   c = hull.vertices[hull.indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length < 1e-12f) continue;
        for (uint32_t id : ids) worst = std::max(worst, glm::dot(n, corners[id] - a) / length);
    }
    return worst;
}

// Puts `ids` (into corners) in farthest-point order, the corner farthest from their middle
// first, then each time the one farthest from all before it, and keeps the fewest of them
// (in steps) whose hull lies within `tolerance` of the hull of all.
void keepFarthest(const std::vector<Vec3>& corners, std::vector<uint32_t>& ids, float tolerance) {
    if (ids.size() <= 8) return;
    Vec3 middle(0);
    for (uint32_t i : ids) middle += corners[i];
    middle /= static_cast<float>(ids.size());
    size_t next = 0;
    for (size_t k = 0; k < ids.size(); ++k)
        if (glm::distance(corners[ids[k]], middle) > glm::distance(corners[ids[next]], middle)) next = k;
    std::vector<float> far(ids.size(), std::numeric_limits<float>::max());
    for (size_t k = 0; k < ids.size(); ++k) {
        std::swap(ids[k], ids[next]);
        std::swap(far[k], far[next]);
        const Vec3 p = corners[ids[k]];
        next = k + 1;
        for (size_t j = k + 1; j < ids.size(); ++j) {
            far[j] = std::min(far[j], glm::distance(corners[ids[j]], p));
            if (far[j] > far[next]) next = j;
        }
    }
    for (size_t count = 8; count < ids.size(); count += std::max<size_t>(count / 2, 4))
        if (outsideHull(corners, ids, count) <= tolerance) {
            ids.resize(count);
            return;
        }
}

}  // namespace

void ShadowMask::thinOut(Caster& c) {
    // A round part (a head, a limb) has far more corners than its shadow needs, and every
    // corner is cast, and its hull taken, every frame: a well spread few make a hull within
    // kCornerTolerance of the whole one.
    if (c.convex) {
        std::vector<uint32_t> ids(c.corners.size());
        for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
        keepFarthest(c.corners, ids, kCornerTolerance);
        std::vector<Vec3> kept;
        for (uint32_t i : ids) kept.push_back(c.corners[i]);
        c.corners = std::move(kept);
        return;
    }
    std::vector<uint32_t> partCorners, partEnds;
    for (size_t part = 0, from = 0; part < c.partEnds.size(); from = c.partEnds[part++]) {
        std::vector<uint32_t> ids(c.partCorners.begin() + static_cast<std::ptrdiff_t>(from),
                                  c.partCorners.begin() + static_cast<std::ptrdiff_t>(c.partEnds[part]));
        keepFarthest(c.corners, ids, kCornerTolerance);
        partCorners.insert(partCorners.end(), ids.begin(), ids.end());
        partEnds.push_back(static_cast<uint32_t>(partCorners.size()));
    }
    c.partCorners = std::move(partCorners);
    c.partEnds = std::move(partEnds);
    // Only the corners still used are cast.
    std::vector<uint32_t> renumbered(c.corners.size(), UINT32_MAX);
    std::vector<Vec3> kept;
    auto use = [&](uint32_t& i) {
        if (renumbered[i] == UINT32_MAX) {
            renumbered[i] = static_cast<uint32_t>(kept.size());
            kept.push_back(c.corners[i]);
        }
        i = renumbered[i];
    };
    for (uint32_t& i : c.partCorners) use(i);
    for (uint32_t& i : c.faces) use(i);
    c.corners = std::move(kept);
}

void ShadowMask::splitIntoParts(Caster& c, const std::vector<uint32_t>& triangles, std::vector<uint32_t>& rest) {
    // Triangles that share a corner belong to one part.
    std::vector<uint32_t> root(c.corners.size());
    for (uint32_t i = 0; i < root.size(); ++i) root[i] = i;
    auto find = [&root](uint32_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const uint32_t a = find(triangles[k]);
        root[find(triangles[k + 1])] = a;
        root[find(triangles[k + 2])] = find(a);
    }
    std::vector<std::vector<uint32_t>> partTriangles(c.corners.size());
    for (size_t k = 0; k + 2 < triangles.size(); k += 3)
        for (int j = 0; j < 3; ++j) partTriangles[find(triangles[k])].push_back(triangles[k + static_cast<size_t>(j)]);
    const float tolerance = 1e-4f;
    for (std::vector<uint32_t>& tris : partTriangles) {
        if (tris.empty()) continue;
        std::vector<uint32_t> corners = tris;
        std::sort(corners.begin(), corners.end());
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        // Convex when every corner lies on or behind the plane of every face, as for a whole mesh.
        bool convex = corners.size() >= 4;
        float size = 0;
        for (uint32_t i : corners) size = std::max(size, glm::length(c.corners[i] - c.corners[corners[0]]));
        for (size_t k = 0; convex && k + 2 < tris.size(); k += 3) {
            const Vec3 a = c.corners[tris[k]], b = c.corners[tris[k + 1]], d = c.corners[tris[k + 2]];
            const Vec3 n = glm::cross(b - a, d - a);
            const float len = glm::length(n);
            if (len < 1e-12f) continue;
            for (uint32_t i : corners)
                if (glm::dot(n, c.corners[i] - a) / len > tolerance * (size + 1.0f)) {
                    convex = false;
                    break;
                }
        }
        if (convex) {
            c.partCorners.insert(c.partCorners.end(), corners.begin(), corners.end());
            c.partEnds.push_back(static_cast<uint32_t>(c.partCorners.size()));
        } else {
            rest.insert(rest.end(), tris.begin(), tris.end());
        }
    }
}

void ShadowMask::joinFlatFaces(Caster& c, const std::vector<uint32_t>& triangles) {
    const size_t count = triangles.size() / 3;
    std::vector<Vec3> normals(count);
    std::vector<bool> used(count, false);
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> byEdge;  // an edge as a triangle runs along it
    for (size_t t = 0; t < count; ++t) {
        const uint32_t* k = &triangles[3 * t];
        const Vec3 a = c.corners[k[0]], b = c.corners[k[1]], d = c.corners[k[2]];
        const Vec3 n = glm::cross(b - a, d - a);
        const float length = glm::length(n);
        // A triangle without area casts nothing.
        if (!(length > 1e-6f * (glm::dot(b - a, b - a) + glm::dot(d - a, d - a)))) {
            used[t] = true;
            continue;
        }
        normals[t] = n / length;
        for (int j = 0; j < 3; ++j) byEdge.emplace(std::make_pair(k[j], k[(j + 1) % 3]), static_cast<uint32_t>(t));
    }
    std::vector<uint32_t> face;
    for (size_t t = 0; t < count; ++t) {
        if (used[t]) continue;
        used[t] = true;
        const Vec3 n = normals[t];
        face.assign(triangles.begin() + static_cast<std::ptrdiff_t>(3 * t),
                    triangles.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        // Turning the same way as the face at every corner (or going straight on).
        auto convexAt = [&](uint32_t a, uint32_t b, uint32_t d) {
            const Vec3 u = c.corners[b] - c.corners[a], v = c.corners[d] - c.corners[b];
            return glm::dot(n, glm::cross(u, v)) >= -1e-5f * glm::length(u) * glm::length(v);
        };
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < face.size() && !grew; ++i) {
                const size_t j = (i + 1) % face.size();
                const auto other = byEdge.find({face[j], face[i]});
                if (other == byEdge.end() || used[other->second]) continue;
                const uint32_t u = other->second;
                if (glm::dot(normals[u], n) < 1 - 1e-5f) continue;
                const uint32_t* k = &triangles[3 * u];
                const uint32_t w = k[0] != face[i] && k[0] != face[j] ? k[0] : k[1] != face[i] && k[1] != face[j] ? k[1] : k[2];
                if (std::find(face.begin(), face.end(), w) != face.end()) continue;
                const Vec3 p = c.corners[face[i]];
                if (std::abs(glm::dot(n, c.corners[w] - p)) > 1e-5f * (glm::length(c.corners[w] - p) + 1e-3f)) continue;
                const uint32_t before = face[(i + face.size() - 1) % face.size()], after = face[(j + 1) % face.size()];
                if (!convexAt(before, face[i], w) || !convexAt(face[i], w, face[j]) || !convexAt(w, face[j], after)) continue;
                face.insert(face.begin() + static_cast<std::ptrdiff_t>(i + 1), w);
                used[u] = true;
                grew = true;
            }
        }
        c.faces.insert(c.faces.end(), face.begin(), face.end());
        c.faceEnds.push_back(static_cast<uint32_t>(c.faces.size()));
    }
}

void ShadowMask::add(std::span<const Vec2> points, uint32_t caster, float strength, Vec2& lo, Vec2& hi) {
    footprints_.push_back(
        {static_cast<uint32_t>(hullPoints_.size()), static_cast<uint32_t>(points.size()), caster, strength});
    hullPoints_.insert(hullPoints_.end(), points.begin(), points.end());
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

void ShadowMask::build(const RenderQueue& queue, const Vec3& camera, const ShadowMaskSettings& s) {
    width_ = height_ = 0;
    tileColumns_ = tileRows_ = 0;
    texels_.clear();
    tiles_.clear();
    footprints_.clear();
    hullPoints_.clear();
    const Vec3 light = glm::length(s.lightDirection) > 0 ? glm::normalize(s.lightDirection) : Vec3(0, -1, 0);
    const float down = std::min(light.y, -0.05f);  // a light along the ground would cast forever
    const auto& instances = queue.instances();
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    uint32_t casterCount = 0;

    for (const Batch& b : queue.shadowBatches()) {
        if (b.mesh < 0) continue;
        const Caster& caster = casterOf(b.mesh);
        if (caster.corners.size() < 3) continue;
        for (uint32_t i = 0; i < b.instanceCount; ++i) {
            const engine::Mat4 model = glm::make_mat4(instances[b.firstInstance + i].model);
            points_.clear();
            Vec2 plo(std::numeric_limits<float>::max()), phi(std::numeric_limits<float>::lowest());
            for (const Vec3& c : caster.corners) {
                Vec3 w(model * Vec4(c, 1));
                Vec3 g = w + light * ((s.planeHeight - w.y) / down);
                points_.emplace_back(g.x, g.z);
                plo = glm::min(plo, points_.back());
                phi = glm::max(phi, points_.back());
            }
            if (!std::isfinite(plo.x + plo.y + phi.x + phi.y)) continue;  // a broken transform casts nothing
            float strength = 1;
            if (s.fadeEnd > 0) {
                Vec2 c = (plo + phi) * 0.5f;
                float d = glm::length(Vec3(c.x, s.planeHeight, c.y) - camera);
                float t = std::clamp((d - s.fadeStart) / std::max(s.fadeEnd - s.fadeStart, 1e-3f), 0.0f, 1.0f);
                strength = 1 - t * t * (3 - 2 * t);
            }
            if (strength <= 0) continue;
            if (caster.convex) {
                convexHull2D(points_);
                if (points_.size() >= 3) add(points_, casterCount, strength, lo, hi);
                ++casterCount;
                continue;
            }
            for (size_t part = 0, from = 0; part < caster.partEnds.size(); from = caster.partEnds[part++]) {
                partPoints_.clear();
                for (size_t k = from; k < caster.partEnds[part]; ++k) partPoints_.push_back(points_[caster.partCorners[k]]);
                convexHull2D(partPoints_);
                if (partPoints_.size() >= 3) add(partPoints_, casterCount, strength, lo, hi);
            }
            for (size_t face = 0, from = 0; face < caster.faceEnds.size(); from = caster.faceEnds[face++]) {
                partPoints_.clear();
                for (size_t k = from; k < caster.faceEnds[face]; ++k) partPoints_.push_back(points_[caster.faces[k]]);
                // Cast along the light, faces turned to it keep their winding seen from above
                // and cover the shadow; the rest flip or flatten and add nothing.
                const Vec2 o = partPoints_[0];
                float turn = 0;
                for (size_t k = 2; k < partPoints_.size(); ++k) {
                    const Vec2 u = partPoints_[k - 1] - o, v = partPoints_[k] - o;
                    turn += u.x * v.y - u.y * v.x;
                }
                if (turn >= 0) continue;
                add(partPoints_, casterCount, strength, lo, hi);
            }
            ++casterCount;
                    }
    }
    if (footprints_.empty()) return;
    // Texels on a world-aligned grid, so shadow edges stay put as the patch follows the
    // camera; an empty texel all round, so sampling past the patch finds no shadow.
    texel_ = std::max(s.texelSize, 1e-3f);
    const int limit = std::max(s.maxTexels, 4);
    while ((hi.x - lo.x) / texel_ + 3 > static_cast<float>(limit) || (hi.y - lo.y) / texel_ + 3 > static_cast<float>(limit))
        texel_ *= 2;
    origin_ = Vec2(std::floor(lo.x / texel_) - 1, std::floor(lo.y / texel_) - 1) * texel_;
    width_ = static_cast<int>(std::ceil((hi.x - origin_.x) / texel_)) + 1;
    height_ = static_cast<int>(std::ceil((hi.y - origin_.y) / texel_)) + 1;
    texels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    tileColumns_ = (width_ + kTile - 1) / kTile;
    tileRows_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(tileColumns_) * static_cast<size_t>(tileRows_), 0);
    for (size_t i = 0; i < footprints_.size();) {
        size_t j = i + 1;
        while (j < footprints_.size() && footprints_[j].caster == footprints_[i].caster) ++j;
        fill(std::span<const Footprint>(footprints_).subspan(i, j - i));
        i = j;
    }
}

namespace {

// Scans a convex polygon (texel units, either winding) into the texels it touches: each
// row is cut at four heights, and along a cut the covered share of every texel is exact,
// so edges come out smooth both ways. Between the cuts' inner ends every texel is covered
// whole, and that span is most of a shadow: full(row, from, to), then partial(row, col, share).
template <class Full, class Partial>
void scanPolygon(std::span<const Vec2> polygon, int width, int height, Full full, Partial partial) {
    constexpr int kCuts = 4;
    const size_t n = polygon.size();
    if (n < 3) return;
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < n; ++i) {
        if (polygon[i].y < polygon[bottom].y) bottom = i;
        if (polygon[i].y > polygon[top].y) top = i;
    }
    // Two chains of edges from the lowest corner to the highest, one each way round; the
    // cuts rise, so each chain only ever steps forward.
    // Each edge's slope is worked out once, as a chain reaches it, not at every cut.
    struct Chain {
        size_t from, to;
        int step;
        float slope;  // x per z; NaN along a level edge
    } chains[2] = {{bottom, (bottom + 1) % n, 1, 0}, {bottom, (bottom + n - 1) % n, -1, 0}};
    auto slopeOf = [&](const Chain& c) {
        const Vec2 a = polygon[c.from], b = polygon[c.to];
        return b.y > a.y ? (b.x - a.x) / (b.y - a.y) : std::numeric_limits<float>::quiet_NaN();
    };
    for (Chain& c : chains) c.slope = slopeOf(c);
    auto xAt = [&](Chain& c, float z) {
        if (polygon[c.to].y < z && c.to != top) {
            do {
                c.from = c.to;
                c.to = (c.to + n + static_cast<size_t>(c.step)) % n;
            } while (polygon[c.to].y < z && c.to != top);
            c.slope = slopeOf(c);
        }
        const Vec2 a = polygon[c.from];
        return std::isnan(c.slope) ? std::min(a.x, polygon[c.to].x) : a.x + (z - a.y) * c.slope;
    };
    const float minY = polygon[bottom].y, maxY = polygon[top].y;
    const float maxX = static_cast<float>(width);
    const int r0 = std::max(static_cast<int>(std::floor(minY)), 0), r1 = std::min(static_cast<int>(maxY), height - 1);
    for (int r = r0; r <= r1; ++r) {
        float xl[kCuts], xr[kCuts];
        float outer = maxX, outerR = 0, innerL = 0, innerR = maxX;
        bool every = true, any = false;
        for (int cut = 0; cut < kCuts; ++cut) {
            const float z = static_cast<float>(r) + (static_cast<float>(cut) + 0.5f) / kCuts;
            float l = 0, rr = 0;
            if (z >= minY && z < maxY) {
                const float a = xAt(chains[0], z), b = xAt(chains[1], z);
                l = std::max(std::min(a, b), 0.0f);
                rr = std::min(std::max(a, b), maxX);
            }
            if (l >= rr) {
                xl[cut] = xr[cut] = 0;
                every = false;
                continue;
            }
            xl[cut] = l;
            xr[cut] = rr;
            any = true;
            outer = std::min(outer, l);
            outerR = std::max(outerR, rr);
            innerL = std::max(innerL, l);
            innerR = std::min(innerR, rr);
        }
        if (!any) continue;
        int fullFrom = static_cast<int>(std::ceil(innerL)), fullTo = static_cast<int>(std::floor(innerR));
        if (!every || fullFrom >= fullTo) fullFrom = fullTo = static_cast<int>(outer);
        if (fullFrom < fullTo) full(r, fullFrom, fullTo);
        auto part = [&](int from, int to) {
            for (int c = from; c < to; ++c) {
                float covered = 0;
                for (int cut = 0; cut < kCuts; ++cut)
                    covered += std::max(std::min(xr[cut], static_cast<float>(c + 1)) - std::max(xl[cut], static_cast<float>(c)), 0.0f);
                partial(r, c, covered / kCuts);
            }
        };
        const int first = static_cast<int>(outer), last = std::min(static_cast<int>(std::ceil(outerR)), width);
        part(first, std::min(fullFrom, last));
        part(std::max(fullTo, first), last);
    }
}

}  // namespace

void ShadowMask::fill(std::span<const Footprint> group) {
    // Overlapping shadows take the darker, never the sum: shade is shade. The pieces of one
    // open caster are one shadow, though: their shares add up first, or their shared edges
    // would show as light seams.
    const float strength = std::min(group.front().strength, 1.0f);
    auto toTexels = [&](const Footprint& f) {
        polygon_.clear();
        for (uint32_t i = 0; i < f.count; ++i) polygon_.push_back((hullPoints_[f.first + i] - origin_) / texel_);
        return std::span<const Vec2>(polygon_);
    };
    auto put = [&](int r, int c, float share) {
        uint8_t& out = texels_[index(r, c)];
        const uint8_t v = static_cast<uint8_t>(std::min(share, 1.0f) * strength * 255.0f + 0.5f);
        if (v <= out) return;
        out = v;
        markTiles(r, c, c + 1);
    };
    if (group.size() == 1) {
        const uint8_t full = static_cast<uint8_t>(strength * 255.0f + 0.5f);
        scanPolygon(toTexels(group.front()), width_, height_,
                    [&](int r, int from, int to) {
                        uint8_t* row = &texels_[index(r, 0)];
                        for (int c = from; c < to; ++c) row[c] = std::max(row[c], full);
                        if (full) markTiles(r, from, to);
                    },
                    put);
        return;
    }
    // Every share is back to zero after each caster, so the buffer only ever needs to grow.
    // Each row keeps the span of texels it took, so only those are read back: a figure's
    // box is mostly open snow (skis lie across it).
    if (shares_.size() < texels_.size()) shares_.resize(texels_.size(), 0.0f);
    if (rowFrom_.size() < static_cast<size_t>(height_)) {
        rowFrom_.resize(static_cast<size_t>(height_), std::numeric_limits<int>::max());
        rowTo_.resize(static_cast<size_t>(height_), -1);
    }
    int r0 = height_, r1 = -1;
    auto took = [&](int r, int from, int last) {
        r0 = std::min(r0, r);
        r1 = std::max(r1, r);
        int& lo = rowFrom_[static_cast<size_t>(r)];
        int& hi = rowTo_[static_cast<size_t>(r)];
        lo = std::min(lo, from);
        hi = std::max(hi, last);
    };
    for (const Footprint& f : group)
        scanPolygon(toTexels(f), width_, height_,
                    [&](int r, int from, int to) {
                        float* shares = &shares_[index(r, 0)];
                        for (int c = from; c < to; ++c) shares[c] += 1;
                        took(r, from, to - 1);
                    },
                    [&](int r, int c, float share) {
                        shares_[index(r, c)] += share;
                        took(r, c, c);
                    });
    // The tiles are marked a run of darkened texels at a time, not texel by texel.
    for (int r = r0; r <= r1; ++r) {
        int& c0 = rowFrom_[static_cast<size_t>(r)];
        int& c1 = rowTo_[static_cast<size_t>(r)];
        float* shares = &shares_[index(r, 0)];
        uint8_t* row = &texels_[index(r, 0)];
        int run = -1;
        for (int c = c0; c <= c1; ++c) {
            const float share = shares[c];
            shares[c] = 0;
            const uint8_t v = share > 0 ? static_cast<uint8_t>(std::min(share, 1.0f) * strength * 255.0f + 0.5f) : 0;
            if (v > row[c]) {
                row[c] = v;
                if (run < 0) run = c;
            } else if (run >= 0) {
                markTiles(r, run, c);
                run = -1;
            }
        }
        if (run >= 0) markTiles(r, run, c1 + 1);
        c0 = std::numeric_limits<int>::max();
        c1 = -1;
    }
}

uint32_t ShadeMesh::corner(int x, int y) {
    uint32_t& index = cornerIndex_[static_cast<size_t>(y) * static_cast<size_t>(columns_ + 1) + static_cast<size_t>(x)];
    if (!index) {
        corners_.emplace_back(static_cast<float>(x), static_cast<float>(y));
        index = static_cast<uint32_t>(corners_.size());
    }
    return index - 1;
}

void ShadeMesh::build(std::span<const uint8_t> tiles, int columns, int rows) {
    corners_.clear();
    indices_.clear();
    rectangles_.clear();
    columns_ = columns;
    if (columns <= 0 || rows <= 0 || tiles.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) return;
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    const size_t points = static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1);
    taken_.assign(cells, 0);
    isCorner_.assign(points, 0);
    cornerIndex_.assign(points, 0);
    // Room for the most the tiles can make (a rectangle's fan has at most four triangles and
    // five corners a tile), grown ahead, so a shadow moving about allocates nothing.
    const size_t markedTiles = static_cast<size_t>(std::count_if(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(cells),
                                                                 [](uint8_t t) { return t != 0; }));
    auto room = [](auto& v, size_t n) {
        if (v.capacity() < n) v.reserve(2 * n);
    };
    room(indices_, 12 * markedTiles);
    room(corners_, 5 * markedTiles);
    room(rectangles_, 4 * markedTiles);
    room(outline_, 2 * static_cast<size_t>(columns + rows) + 4);
    auto marked = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x);
        return tiles[i] && !taken_[i];
    };
    auto point = [&](int x, int y) -> uint8_t& {
        return isCorner_[static_cast<size_t>(y) * static_cast<size_t>(columns + 1) + static_cast<size_t>(x)];
    };
    // Greedy rectangles: a run along the row, then down the rows while the whole run is marked.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if (!marked(x, y)) continue;
            int x1 = x + 1;
            while (x1 < columns && marked(x1, y)) ++x1;
            int y1 = y + 1;
            while (y1 < rows) {
                bool whole = true;
                for (int k = x; k < x1 && whole; ++k) whole = marked(k, y1);
                if (!whole) break;
                ++y1;
            }
            for (int r = y; r < y1; ++r)
                std::fill_n(taken_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(x)),
                            x1 - x, uint8_t{1});
            rectangles_.insert(rectangles_.end(), {x, y, x1, y1});
            point(x, y) = point(x1, y) = point(x1, y1) = point(x, y1) = 1;
            x = x1 - 1;
        }
    for (size_t k = 0; k < rectangles_.size(); k += 4) {
        const int x0 = rectangles_[k], y0 = rectangles_[k + 1], x1 = rectangles_[k + 2], y1 = rectangles_[k + 3];
        // The outline, counter-clockwise from (x0, y0), with every corner lying on it; and
        // which of the four corners has no other corner on either side next to it.
        outline_.clear();
        int quiet = -1, at[4];
        bool extra[4] = {};
        at[0] = 0;
        outline_.push_back(corner(x0, y0));
        for (int x = x0 + 1; x < x1; ++x)
            if (point(x, y0)) {
                outline_.push_back(corner(x, y0));
                extra[0] = true;
            }
        at[1] = static_cast<int>(outline_.size());
        outline_.push_back(corner(x1, y0));
        for (int y = y0 + 1; y < y1; ++y)
            if (point(x1, y)) {
                outline_.push_back(corner(x1, y));
                extra[1] = true;
            }
        at[2] = static_cast<int>(outline_.size());
        outline_.push_back(corner(x1, y1));
        for (int x = x1 - 1; x > x0; --x)
            if (point(x, y1)) {
                outline_.push_back(corner(x, y1));
                extra[2] = true;
            }
        at[3] = static_cast<int>(outline_.size());
        outline_.push_back(corner(x0, y1));
        for (int y = y1 - 1; y > y0; --y)
            if (point(x0, y)) {
                outline_.push_back(corner(x0, y));
                extra[3] = true;
            }
        for (int c = 0; c < 4 && quiet < 0; ++c)
            if (!extra[c] && !extra[(c + 3) % 4]) quiet = c;  // the sides leaving and reaching corner c
        const size_t n = outline_.size();
        if (quiet >= 0) {
            // A fan from that corner: its own two sides need no more points.
            const size_t from = static_cast<size_t>(at[quiet]);
            for (size_t i = 1; i + 1 < n; ++i)
                indices_.insert(indices_.end(), {outline_[from], outline_[(from + i) % n], outline_[(from + i + 1) % n]});
        } else {
            // A fan from the middle, which lies on no side.
            corners_.emplace_back(0.5f * static_cast<float>(x0 + x1), 0.5f * static_cast<float>(y0 + y1));
            const uint32_t middle = static_cast<uint32_t>(corners_.size() - 1);
            for (size_t i = 0; i < n; ++i) indices_.insert(indices_.end(), {middle, outline_[i], outline_[(i + 1) % n]});
        }
    }
}

float ShadowMask::at(float x, float z) const {
    if (empty()) return 0;
    int c = static_cast<int>(std::floor((x - origin_.x) / texel_)), r = static_cast<int>(std::floor((z - origin_.y) / texel_));
    if (c < 0 || r < 0 || c >= width_ || r >= height_) return 0;
    return static_cast<float>(texels_[index(r, c)]) / 255.0f;
}

}  // namespace render
