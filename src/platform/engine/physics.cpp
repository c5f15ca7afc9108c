#include "platform/engine/physics.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace engine {

void Collider::onEnable() { world().physics().add(this); }
void Collider::onDisable() { world().physics().remove(this); }

Physics::Physics() = default;
Physics::~Physics() = default;

void Physics::add(Collider* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Physics::remove(Collider* c) { std::erase(colliders_, c); }

void Physics::dispatchContacts() {}

}  // namespace engine
