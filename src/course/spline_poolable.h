// A pooled object that moves along an authored spline (a premade layout's spline
// record). Template: root (this, SplineSpawnTarget), child "Spline" (BezierSpline),
// child "Walker" (SplineWalker with the mesh and collider).
#pragma once

#include "course/bezier.h"
#include "course/level_instruction.h"
#include "course/level_spawn_target.h"
#include "course/pooled_item.h"

namespace slopes {

class SplinePoolable : public PooledItem {
public:
    SplineWalker* walker = nullptr;
    BezierSpline* spline = nullptr;
    SplineSpawnTarget* spawnData = nullptr;
    float delay = 0;  // authored, not read

    void awake() override;
    // Takes the record's control points and duration and starts from the beginning.
    void initiateOnce(const SplineInstruction& record);
    void resetItem() override;
    void activate() override;
    void dispose() override;
};

}  // namespace slopes
