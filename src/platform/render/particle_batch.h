// Particles of the scene's emitters as billboard instances, gathered on the CPU and sorted
// back to front for blending.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace render {

struct ParticleInstance {
    float centerSize[4];  // world position, then the quad's edge length
    float color[4];
};
static_assert(sizeof(ParticleInstance) == 32);

class ParticleBatch {
public:
    void build(engine::World& world, const engine::Vec3& cameraPosition);
    const std::vector<ParticleInstance>& instances() const { return instances_; }

private:
    std::vector<ParticleInstance> instances_;
    std::vector<float> depth_;
    std::vector<uint32_t> order_;
    std::vector<ParticleInstance> unsorted_;
};

}  // namespace render
