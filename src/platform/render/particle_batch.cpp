/*
 * Gathers the visible particles of active emitters into one list, with their squared camera
 * distances in a parallel array, then sorts a list of indices by distance and copies the instances
 * out in that order. The working vectors are members that are cleared and refilled on each build.
 */
#include "platform/render/particle_batch.h"

#include <algorithm>

#include "platform/engine/particles.h"
#include "platform/engine/world.h"

namespace render {

void ParticleBatch::build(engine::World& world, const engine::Vec3& cameraPosition) {
    unsorted_.clear();
    depth_.clear();
    for (const engine::ParticleEmitter* e : world.particles().emitters()) {
        if (!e || e->gameObject().destroyed() || !e->isActiveAndEnabled()) continue;
        const engine::Particle* parts = e->particles();
        for (int i = 0; i < e->aliveCount(); ++i) {
            const engine::Particle& p = parts[i];
            if (p.size <= 0 || p.color.a <= 0) continue;
            engine::Vec3 at = e->worldPosition(i);
            unsorted_.push_back({{at.x, at.y, at.z, p.size}, {p.color.r, p.color.g, p.color.b, p.color.a}});
            engine::Vec3 d = at - cameraPosition;
            depth_.push_back(glm::dot(d, d));
        }
    }
    // Blended, so the farthest go first.
    order_.resize(unsorted_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Sorting indices keeps depth_ and unsorted_ in step, as neither is moved.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });
    instances_.clear();
    for (uint32_t i : order_) instances_.push_back(unsorted_[i]);
}

}  // namespace render
