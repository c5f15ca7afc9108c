/*
 * Places a line of enemies down the slope from the piece's position and hands them a curve, a
 * sideways speed and a time offset through a hook. The draws come from the shared random sequence,
 * so their order is part of the behaviour. Once the line stands, lengthFor turns its end into the
 * piece's length.
 */
#include "course/ski_test_piece.h"

#include <cmath>

#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "course/feature_piece_hooks.h"
#include "util/shared_random.h"

namespace slopes {

using engine::Vec3;

void SkiTestPiece::setCurves(std::vector<engine::AnimationCurve> authored) {
    curves = std::move(authored);
    for (engine::AnimationCurve& c : curves) {
        c.preWrapMode = engine::WrapMode::Loop;
        c.postWrapMode = engine::WrapMode::Loop;
    }
}

float SkiTestPiece::lengthFor(float lineEndZ, float skierZ, float speed) const {
    const float gap = std::abs(lineEndZ - skierZ) + emptyAfterLast;
    // Example: a gap of 30 at speed 10 and share 0.5 closes at 5, taking 6 s, in which the skier
    // covers 60.
    const float closing = speed - speed * relativeSpeedToPlayer;
    if (!(closing > 1e-3f) || !(speed > 0)) return gap;
    return gap / closing * speed;
}

void SkiTestPiece::activate() {
    BaseLevelPiece::activate();
    const int curveCount = static_cast<int>(curves.size());
    auto drawCurve = [&] { return curveCount > 0 ? sharedRange(0, curveCount) : 0; };
    auto drawPhase = [&] { return sharedRange(minTimeOffset, maxTimeOffset); };
    auto drawXSpeed = [&] { return sharedRange(minXSpeed, maxXSpeed); };
    auto drawGap = [&] { return Vec3(0, 0, sharedRange(minoffset, maxoffset)); };

    int curve = drawCurve();
    float phase = drawPhase();
    float xSpeed = drawXSpeed();
    Vec3 gap = drawGap();
    Vec3 p = position;
    for (int i = 0; i < count; ++i) {
        // A spot already passed gets no enemy, but the draws below still run, so their number does
        // not depend on the skier.
        PooledItem* enemy = passedBy(p) ? nullptr : ObjectPool::getObject(ObjectId::SkiierEnemy, p, engine::kQuatIdentity);
        p += gap;
        if (!sameCurveOnAll) curve = drawCurve();
        if (!sameTimeOffsetOnAll) phase = drawPhase();
        if (!sameXSpeedOnAll) xSpeed = drawXSpeed();
        if (!sameOffsetOnAll) gap = drawGap();
        if (enemy && curveCount > 0 && FeaturePieceHooks::setEnemyPath)
            FeaturePieceHooks::setEnemyPath(*enemy, curves[static_cast<size_t>(curve)], xSpeed, relativeSpeedToPlayer,
                                            static_cast<float>(i) * phase);
    }
    // p is one gap past the last enemy: 4 enemies spaced -7 from 0 end at -21, and p is -28.
    length_ = lengthFor(p.z, LevelHooks::skierPosition().z, LevelData::currentMaxSpeed);
}

}  // namespace slopes
