#include "course/yeti_piece.h"

#include <algorithm>

#include "course/level.h"
#include "course/object_pool.h"
#include "course/feature_piece_hooks.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

void YetiPiece::awake() {
    // Raised only when a yeti piece is laid, well into a run.
    yetiSpawnedEvent.reserveDispatch(16);
    FeaturePieceHooks::yetiGone.reserveDispatch(16);
    FeaturePieceHooks::yetiGone.remove(this, &YetiPiece::onYetiGone);
    FeaturePieceHooks::yetiGone.add(this, &YetiPiece::onYetiGone);
    setEnabled(false);
}

void YetiPiece::onDestroy() { unsubscribe(); }

void YetiPiece::unsubscribe() { FeaturePieceHooks::yetiGone.remove(this, &YetiPiece::onYetiGone); }

void YetiPiece::activate() {
    BaseLevelPiece::activate();
    waitForLength = true;
    length_ = 0;
    spawnPoint = position;
    spawned_ = nullptr;
    setEnabled(true);
    engine::trace::event("yetiSpawnedEvent", {{"z", spawnPoint.z}});
    yetiSpawnedEvent.invoke();
}

void YetiPiece::update() {
    const engine::Transform* target = FeaturePieceHooks::yetiFollowTarget ? FeaturePieceHooks::yetiFollowTarget() : nullptr;
    // Without a chain to follow the yeti comes for the skier itself.
    const float followedZ = target ? target->position().z : LevelHooks::skierPosition().z;
    if (!(followedZ < spawnPoint.z - SPAWN_BEHIND)) return;
    setEnabled(false);
    // The kept yeti if there is one (no allocation in play), else a one-off.
    PooledItem* yeti = ObjectPool::getDynamic("Yeti", spawnPoint, engine::kQuatIdentity);
    if (!yeti && engine::world().hasTemplate("Yeti")) yeti = ObjectPool::instantiateCached("Yeti", spawnPoint, engine::kQuatIdentity);
    if (!yeti) {
        // Without a yeti nothing would ever release the course.
        waitForLength = false;
        length_ = position.z - (LevelHooks::skierPosition().z - RESUME_AHEAD);
        return;
    }
    if (FeaturePieceHooks::setYetiAttackCount) FeaturePieceHooks::setYetiAttackCount(*yeti, attackCount);
    spawned_ = yeti;
    spawnedGeneration_ = yeti->generation;
}

void YetiPiece::onYetiGone(const PooledItem* yeti) {
    // Another piece's yeti (or one from before a reset) is none of this piece's business.
    // The kept yeti is let out again later: its generation tells the chases apart.
    if (!yeti || yeti != spawned_ || yeti->generation != spawnedGeneration_) return;
    spawned_ = nullptr;
    const Vec3 resume = LevelHooks::skierPosition() + Vec3(0, 0, -RESUME_AHEAD);
    length_ = std::max(0.0f, position.z - resume.z);
    waitForLength = false;
}

void YetiPiece::clear() {
    setEnabled(false);
    spawned_ = nullptr;
    waitForLength = false;
    BaseLevelPiece::clear();
}

}  // namespace slopes
