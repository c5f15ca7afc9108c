/*
 * Two ways to put groomers on the course. SnowCatPiece places its chosen arrangement and knows its
 * length within activate. SnowCatPiece2 hands the work to a routine that places one a frame, with
 * waitForLength set until the length is known; clear stops that routine and lifts the wait.
 */
#include "course/snow_cat_piece.h"

#include <algorithm>
#include <cmath>

#include "course/object_pool.h"
#include "course/feature_piece_hooks.h"
#include "util/shared_random.h"

namespace slopes {

using engine::Vec3;

// ---- SnowCatPiece ----

void SnowCatPiece::activate() {
    BaseLevelPiece::activate();
    // Serves a piece with no alternatives, which returns on the next line.
    length_ = emprySpaceAfterLast;
    if (alternatives.empty()) return;
    if (useRandom) index = sharedRange(0, static_cast<int>(alternatives.size()));
    index = std::clamp(index, 0, static_cast<int>(alternatives.size()) - 1);
    relativePositions = &alternatives[static_cast<size_t>(index)].points;
    float m = 0;
    for (const spawnPoint& p : *relativePositions) {
        ObjectPool::getObject(ObjectId::Snowcat, position + emptySpaceBefore + p.position, p.rotation);
        m = std::min(m, p.position.z);
    }
    // Offsets run down the slope, so the lowest z is the farthest: -4 and -12 give 12 + 5 = 17.
    length_ = std::abs(m) + emprySpaceAfterLast;
}

// ---- SnowCatPiece2 ----

void SnowCatPiece2::activate() {
    BaseLevelPiece::activate();
    // Comes first because it stops a routine still running and drops waitForLength, which is then
    // set again.
    clear();
    waitForLength = true;
    length_ = 0;
    placing_ = startRoutine(placeRoutine());
}

void SnowCatPiece2::clear() {
    if (placing_) stopRoutine(placing_);
    placing_ = 0;
    waitForLength = false;
}

void SnowCatPiece2::beginWarmUp() {
    clear();
    placing_ = startRoutine(placeRoutine(true));
}

engine::Routine SnowCatPiece2::placeRoutine(bool warmUpOnly) {
    if (warmUpOnly) {
        co_await engine::WaitFrame{};
        co_return;
    }
    const int xs = static_cast<int>(xPositions.size());
    const int zs = static_cast<int>(zPositions.size());
    float maxZ = 0;
    if (xs > 0 && zs > 0) {
        // Groomers face across the slope's run, towards +Z turned by nothing: they drive
        // along their own forward axis, which the template turns across the slope.
        const engine::Quat facing = engine::lookRotation(Vec3(0, 0, 1));
        const int xo = sharedRange(0, xs);
        const int zo = sharedRange(0, zs);
        // The shorter list repeats: with 2 x and 3 z values and xo = 1, the x indices are 1, 0, 1.
        const int n = std::max(xs, zs);
        const Vec3 start = position;
        maxZ = start.z;
        for (int i = 0; i < n; ++i) {
            float x = xPositions[static_cast<size_t>((i + xo) % xs)];
            if (usexRandomPositions) x = xPositions[static_cast<size_t>(sharedRange(0, xs))];
            // Authored distances count down the slope whatever their sign, after a lead of 15: 0,
            // 12 and 24 become -15, -27 and -39, for a length of 39 + 15 = 54.
            const float z = -std::abs(zPositions[static_cast<size_t>((i + zo) % zs)]) + emptySpace;
            maxZ = std::min(maxZ, start.z + z);
            const float speed = sharedRange(minSpeed, maxSpeed);
            const Vec3 at = start + Vec3(x, 0, z);
            if (!passedBy(at))
                if (PooledItem* cat = ObjectPool::getObject(ObjectId::Snowcat, at, facing))
                    if (FeaturePieceHooks::setSnowCatSpeed) FeaturePieceHooks::setSnowCatSpeed(*cat, speed);
            if (i + 1 < n) co_await engine::WaitFrame{};
        }
    } else {
        maxZ = position.z;
    }
    length_ = std::abs(position.z - maxZ) + emptySpaceAfterLast;
    co_await engine::WaitFrame{};
    waitForLength = false;
    placing_ = 0;
}

}  // namespace slopes
