// What the renderer draws this frame, worked out on the CPU: the scene's visible mesh
// renderers culled against the camera (and the shadow casters against the light), grouped
// into instanced batches by mesh and material, with the per-instance data laid out in one
// array ready for upload. Runs without GL, so it can be tested and measured headless.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/mesh.h"

namespace engine {
class World;
}

namespace render {

// One instance as the GPU sees it: the model matrix by columns, then the tint.
struct InstanceData {
    float model[16];
    float tint[4];
};
static_assert(sizeof(InstanceData) == 80);

// Material switches that change how a batch is drawn (the tint goes per instance).
struct BatchFlags {
    bool unlit = false;
    bool receiveShadows = true;
    bool transparent = false;
    bool mirrored = false;  // negative scale: triangles wind the other way
    // Takes the shadows projected onto the ground plane: a flat receiver that casts none
    // (the ground), within the shadow distance. Only set while those shadows are cast.
    bool ground = false;
    // The mobile shader: flat ambient light, no fog.
    bool mobile = false;
    friend bool operator==(const BatchFlags&, const BatchFlags&) = default;
};

struct Batch {
    engine::MeshId mesh = -1;
    BatchFlags flags;
    uint32_t firstInstance = 0;  // into RenderQueue::instances()
    uint32_t instanceCount = 0;
};

// Six planes (normal, distance) facing inwards, from a view-projection matrix.
struct Frustum {
    engine::Vec4 planes[6];
    static Frustum fromMatrix(const engine::Mat4& viewProjection);
    bool intersects(const engine::Bounds& box) const;
};

// Which shadow casters to gather: opaque renderers with castShadows whose shadow can fall
// where the camera looks.
struct ShadowCulling {
    // Shadow map: casters inside the light's view-projection volume.
    const engine::Mat4* lightVolume = nullptr;
    // Shadows projected onto the ground plane: casters within maxDistance of the camera
    // whose footprint along the light meets the view.
    bool projected = false;
    engine::Vec3 lightDirection{0, -1, 0};
    float planeHeight = 0;
    float maxDistance = 0;
    float detailDistance = 0;  // beyond it casters use their far shadow stand-in (0: never)
};

class RenderQueue {
public:
    // Collects the enabled mesh renderers of active objects, and the shadow casters when
    // casting is given. Beyond farDistance (0: never) meshes with a far stand-in draw that
    // instead; shadows always use the stand-in.
    void build(const engine::World& world, const engine::Mat4& viewProjection, const engine::Vec3& cameraPosition,
               const ShadowCulling* casting, float farDistance = 0);

    // Opaque batches first (small meshes before big ones, nearest instances first within a
    // batch), then transparent ones back to front.
    const std::vector<Batch>& batches() const { return batches_; }
    size_t opaqueBatchCount() const { return opaqueCount_; }
    const std::vector<Batch>& shadowBatches() const { return shadowBatches_; }
    const std::vector<InstanceData>& instances() const { return instances_; }
    int culledCount() const { return culled_; }

private:
    struct Item {
        uint64_t key;
        float depth;
        uint32_t renderer;
    };
    void emit(const std::vector<Item>& items, std::vector<Batch>& out);

    std::vector<engine::MeshRenderer*> renderers_;
    std::vector<Item> opaque_, transparent_, casters_;
    std::vector<Batch> batches_, shadowBatches_;
    std::vector<InstanceData> instances_;
    size_t opaqueCount_ = 0;
    int culled_ = 0;
};

}  // namespace render
