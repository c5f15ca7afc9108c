/*
 * Turns the scene's mesh renderers into sorted lists of instanced batches, using CPU work alone.
 * Each build() call empties the queue's lists, tests world bounds against the camera frustum and,
 * when shadows are wanted, against the light's reach, and packs mesh id and draw switches into an
 * integer key. Sorting by that key brings equal draws together, and emit() turns each run of equal
 * keys into one batch. Opaque, transparent and caster batches all point into the single instances_
 * array, so a batch is meaningful only together with the instances of the same build.
 */
#include "platform/render/render_queue.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/world.h"
#include "platform/render/lod.h"
#include "platform/render/model_views.h"

namespace render {

using engine::Bounds;
using engine::Mat4;
using engine::MeshRenderer;
using engine::Vec3;
using engine::Vec4;

// A point is inside clip space when -w <= x <= w, and likewise for y and z. Written with matrix
// rows, the left side becomes dot(row3 + row0, p) >= 0, so each sum or difference is a plane whose
// positive side is inside.
Frustum Frustum::fromMatrix(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);  // left
    f.planes[1] = row(3) - row(0);  // right
    f.planes[2] = row(3) + row(1);  // bottom
    f.planes[3] = row(3) - row(1);  // top
    f.planes[4] = row(3) + row(2);  // near
    f.planes[5] = row(3) - row(2);  // far
    // Dividing by the normal's length turns w into a distance in world units. A plane with a zero
    // normal is left as it is, which avoids dividing by zero.
    for (Vec4& p : f.planes) {
        float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

// Conservative: a box is rejected once it lies wholly behind one plane. A box outside near a
// corner, yet behind no single plane, still counts as visible.
bool Frustum::intersects(const Bounds& box) const {
    for (const Vec4& p : planes) {
        Vec3 n(p);
        float d = glm::dot(n, box.center) + p.w;
        // The box's half width along the normal. With normal (1,0,0) and extents (2,1,1) r is 2,
        // so a centre 1.5 behind the plane still passes, since -1.5 + 2 is not negative.
        float r = glm::dot(glm::abs(n), box.extents);
        if (d + r < 0) return false;
    }
    return true;
}

namespace {

// These bits share the low byte of the key, below the mesh id, so a new flag has to stay under
// 256.
constexpr uint64_t kUnlit = 1, kReceive = 2, kTransparent = 4, kMirrored = 8, kGround = 16, kMobile = 32;

// Mesh 3 with unlit and receiveShadows gives 3 * 256 + 1 + 2 = 771. The tint stays out of the key,
// so differently tinted objects can share a batch. kGround depends on the camera and is added by
// build().
uint64_t makeKey(engine::MeshId mesh, const engine::Material& m, bool mirrored) {
    uint64_t flags = (m.unlit ? kUnlit : 0) | (m.receiveShadows ? kReceive : 0) |
                     (m.blend == engine::BlendMode::Transparent ? kTransparent : 0) | (mirrored ? kMirrored : 0) |
                     (engine::shaderOf(m) == engine::ShaderId::Mobile ? kMobile : 0);
    // The step through uint32_t keeps a negative id from spreading its sign bits over the top of
    // the key.
    return (static_cast<uint64_t>(static_cast<uint32_t>(mesh)) << 8) | flags;
}

// Undoes makeKey(); the instance range is filled in by emit().
Batch batchFor(uint64_t key) {
    Batch b;
    b.mesh = static_cast<engine::MeshId>(key >> 8);
    b.flags.unlit = key & kUnlit;
    b.flags.receiveShadows = key & kReceive;
    b.flags.transparent = key & kTransparent;
    b.flags.mirrored = key & kMirrored;
    b.flags.ground = key & kGround;
    b.flags.mobile = key & kMobile;
    return b;
}

}  // namespace

namespace {

// The box and the patch of ground plane it shades, as one box.
Bounds shadowFootprint(const Bounds& box, const ShadowCulling& c) {
    Vec3 lo = box.min(), hi = box.max();
    // Keeps the divisor at -0.05 or steeper, so a nearly level light cannot stretch the footprint
    // without limit.
    float dy = std::min(c.lightDirection.y, -0.05f);
    // Both heights are copied before the loop starts, so widening lo and hi inside it does not
    // change them. With the plane at 0, a top at 2 and light (0.6, -0.8, 0), the factor is -2 /
    // -0.8 = 2.5 and the shadow shifts 1.5 along x.
    for (float y : {lo.y, hi.y}) {
        Vec3 shift = c.lightDirection * ((c.planeHeight - y) / dy);
        Vec3 a = Vec3(lo.x, c.planeHeight, lo.z) + Vec3(shift.x, 0, shift.z);
        Vec3 b = Vec3(hi.x, c.planeHeight, hi.z) + Vec3(shift.x, 0, shift.z);
        lo = glm::min(lo, glm::min(a, b));
        hi = glm::max(hi, glm::max(a, b));
    }
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Projected shadows lie on the ground plane: they fall on flat receivers that cast nothing
// (the ground), as far as the shadows reach.
bool receivesProjected(const MeshRenderer& r, const Bounds& box, const Vec3& camera, const ShadowCulling& c) {
    constexpr float kFlat = 0.5f;  // metres of height at most
    if (!r.material.receiveShadows || r.material.castShadows || r.material.unlit || 2 * box.extents.y > kFlat)
        return false;
    // Measured to the closest point of the box: a wide ground under the camera counts as near even
    // when its centre is far off.
    Vec3 nearest = glm::clamp(camera, box.min(), box.max());
    return glm::dot(nearest - camera, nearest - camera) < c.maxDistance * c.maxDistance;
}

}  // namespace

void RenderQueue::build(const engine::World& world, const Mat4& viewProjection, const Vec3& cameraPosition,
                        const ShadowCulling* casting, float farDistance) {
    renderers_.clear();
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    batches_.clear();
    shadowBatches_.clear();
    instances_.clear();
    culled_ = 0;

    world.findComponents<MeshRenderer>(renderers_);
    const Frustum view = Frustum::fromMatrix(viewProjection);
    Frustum cast;
    if (casting && casting->lightVolume) cast = Frustum::fromMatrix(*casting->lightVolume);
    const auto& library = engine::MeshLibrary::get();

    for (uint32_t i = 0; i < renderers_.size(); ++i) {
        const MeshRenderer* r = renderers_[i];
        if (!r->enabled() || r->gameObject().layer == kModelViewLayer) continue;  // drawn by its model view
        const engine::MeshData* mesh = library.data(r->mesh);
        if (!mesh || mesh->indices.empty()) continue;
        Bounds box = r->worldBounds();
        const Mat4& m = r->transform().localToWorld();
        // A negative determinant means the transform mirrors the mesh, which reverses its triangle
        // winding.
        bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        bool transparent = r->material.blend == engine::BlendMode::Transparent;
        const engine::MeshId far = farMesh(r->mesh);
        // Squared distance, compared below with squared limits to spare the square root.
        const float depth = glm::dot(box.center - cameraPosition, box.center - cameraPosition);
        if (view.intersects(box)) {
            engine::MeshId drawn = farDistance > 0 && depth > farDistance * farDistance ? far : r->mesh;
            uint64_t key = makeKey(drawn, r->material, mirrored);
            if (casting && casting->projected && receivesProjected(*r, box, cameraPosition, *casting)) key |= kGround;
            (transparent ? transparent_ : opaque_).push_back({key, depth, i});
        } else {
            ++culled_;
        }
        // Tested apart from the view check above, because an object out of sight can still throw
        // its shadow into view.
        if (casting && !transparent && r->material.castShadows) {
            bool casts = false;
            if (casting->lightVolume) {
                casts = cast.intersects(box);
            } else if (casting->projected) {
                // Widened by the box's half diagonal, so a large object whose centre is just past
                // the limit still counts.
                float reach = casting->maxDistance + glm::length(box.extents);
                casts = glm::dot(box.center - cameraPosition, box.center - cameraPosition) < reach * reach &&
                        view.intersects(shadowFootprint(box, *casting));
            }
            const bool coarse = casting->detailDistance > 0 && depth > casting->detailDistance * casting->detailDistance;
            const engine::MeshId caster =
                casting->projected ? (coarse ? farShadowMesh(r->mesh) : shadowMesh(r->mesh)) : far;
            // A default material and cleared flags let casters of one mesh share a batch whatever
            // their own materials say. Mirroring stays in the key, since it changes the winding.
            if (casts) casters_.push_back({makeKey(caster, engine::Material{}, mirrored) & ~(kUnlit | kReceive), 0, i});
        }
    }

    // Opaque: by batch, nearest first inside each, so the depth test rejects what is hidden
    // before it is shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.depth < b.depth;
    });
    // Farthest first for blending. The key breaks ties, so equal draws at one depth end up side by
    // side and can still be batched.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.key < b.key;
    });
    std::sort(casters_.begin(), casters_.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    emit(opaque_, batches_);
    // Marks where the opaque batches end; taken before the transparent ones are appended.
    opaqueCount_ = batches_.size();
    // Small things stand in front of big ones (objects on the ground): draw them first.
    std::sort(batches_.begin(), batches_.end(), [&](const Batch& a, const Batch& b) {
        float ra = glm::dot(library.data(a.mesh)->bounds.extents, library.data(a.mesh)->bounds.extents);
        float rb = glm::dot(library.data(b.mesh)->bounds.extents, library.data(b.mesh)->bounds.extents);
        if (ra != rb) return ra < rb;
        return a.firstInstance < b.firstInstance;
    });
    emit(transparent_, batches_);
    emit(casters_, shadowBatches_);
}

// Keys A, A, B on an empty instance list give two batches: first 0 with count 2, then first 2 with
// count 1. Equal keys that are not neighbours become separate batches.
void RenderQueue::emit(const std::vector<Item>& items, std::vector<Batch>& out) {
    // Items arrive sorted; each run of one key becomes one instanced batch.
    for (size_t i = 0; i < items.size();) {
        Batch b = batchFor(items[i].key);
        b.firstInstance = static_cast<uint32_t>(instances_.size());
        size_t j = i;
        for (; j < items.size() && items[j].key == items[i].key; ++j) {
            const MeshRenderer* r = renderers_[items[j].renderer];
            InstanceData d;
            std::memcpy(d.model, &r->transform().localToWorld()[0][0], sizeof d.model);
            const engine::Color& t = r->material.tint;
            d.tint[0] = t.r;
            d.tint[1] = t.g;
            d.tint[2] = t.b;
            d.tint[3] = t.a;
            instances_.push_back(d);
        }
        b.instanceCount = static_cast<uint32_t>(j - i);
        out.push_back(b);
        i = j;
    }
}

}  // namespace render
