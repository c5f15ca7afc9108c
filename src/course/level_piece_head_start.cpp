#include "course/level_piece_head_start.h"

#include <algorithm>

#include "course/level.h"
#include "course/object_pool.h"
#include "course/feature_piece_hooks.h"
#include "util/shared_random.h"

namespace slopes {

using engine::Vec3;

// ---- TreeSpawner ----

void TreeSpawner::awake() {
    current.reserve(CAPACITY);
    Level::levelReset.remove(this, &TreeSpawner::onLevelReset);
    Level::levelReset.add(this, &TreeSpawner::onLevelReset);
    FeaturePieceHooks::headStartEnd.remove(this, &TreeSpawner::stop);
    FeaturePieceHooks::headStartEnd.add(this, &TreeSpawner::stop);
    setEnabled(false);
}

void TreeSpawner::onDestroy() { unsubscribe(); }

void TreeSpawner::unsubscribe() {
    Level::levelReset.remove(this, &TreeSpawner::onLevelReset);
    FeaturePieceHooks::headStartEnd.remove(this, &TreeSpawner::stop);
}

void TreeSpawner::onLevelReset() {
    giveBackAll();
    stop();
}

void TreeSpawner::giveBackAll() {
    while (!current.empty()) {
        Placed p = current.pop();
        if (p.stillOurs()) p.item->dispose();
    }
}

void TreeSpawner::activate(float from, float to) {
    minzValue = from;
    maxZvalue = to;
    interalPosition = Vec3(0, 0, from);
    setEnabled(true);
}

void TreeSpawner::update() {
    const Vec3 skier = LevelHooks::skierPosition();
    fillTarget = skier + Vec3(0, 0, -FILL_AHEAD);
    if (!(minzValue > fillTarget.z && fillTarget.z > maxZvalue)) return;
    while (fillTarget.z < interalPosition.z) {
        interalPosition.z -= sharedRange(minStep, maxStep);
        Vec3 at(sharedRange(minx, maxx), 0, interalPosition.z);
        PooledItem* tree = ObjectPool::getObject(ObjectId::FakeTree, at, engine::kQuatIdentity);
        if (!tree) continue;
        // The queue is sized for the stretch kept alive; should a very long frame overrun
        // it, the oldest tree goes back early rather than the queue growing in play.
        if (current.size() >= static_cast<size_t>(CAPACITY)) {
            Placed oldest = current.pop();
            if (oldest.stillOurs()) oldest.item->dispose();
        }
        current.push(Placed{tree, tree->generation});
    }
    // At most one tree goes back per frame; one its pool has handed on is only dropped.
    while (!current.empty() && !current.front().stillOurs()) current.pop();
    if (!current.empty() && current.front().item->transform().position().z > skier.z + clearDistance) current.pop().item->dispose();
}

// ---- HeadStartObject ----

void HeadStartObject::onDestroy() { unsubscribe(); }

void HeadStartObject::unsubscribe() { Level::levelReset.remove(this, &HeadStartObject::onLevelReset); }

void HeadStartObject::activate(const Vec3& position) {
    transform().setPosition(position);
    gameObject().setActive(true);
    Level::levelReset.remove(this, &HeadStartObject::onLevelReset);
    Level::levelReset.add(this, &HeadStartObject::onLevelReset);
}

void HeadStartObject::update() {
    Vec3 d = transform().position() - LevelHooks::skierPosition();
    if (glm::dot(d, d) > cleanupDistanceSqr) onLevelReset();
}

void HeadStartObject::onLevelReset() {
    Level::levelReset.remove(this, &HeadStartObject::onLevelReset);
    gameObject().setActive(false);
}

// ---- LevelPieceHeadStart ----

void LevelPieceHeadStart::activate() {
    const float distance = FeaturePieceHooks::headstartDistanceOr1000();
    // The piece ends emptySpaceAfter past the head start's end wherever it starts; a skier
    // already past that point still gets that much empty slope, never a negative length.
    length_ = std::max(distance + emptySpaceAfter + position.z, emptySpaceAfter);
    if (spawner) spawner->activate(position.z - 20, position.z - length_ + emptySpaceAfter + 10);
    if (decoration) decoration->activate(position);
    BaseLevelPiece::activate();
}

}  // namespace slopes
