// Markers on templates: what kind of course object a template makes. Other code reads
// `target` to learn an object's kind (near-misses, missions).
#pragma once

#include "course/bezier.h"
#include "course/object_id.h"
#include "platform/engine/object.h"

namespace slopes {

struct SpawnInstruction;
struct SplineInstruction;

class LevelSpawnTarget : public engine::Component {
public:
    ObjectId target = ObjectId::tree1;
    bool preserveTarget = false;
    bool autoRotateHillAngle = false;
    bool randomRotateAroundY = false;

    // Authoring: the marker set from a record (the reverse of SpawnInstruction::setup).
    void setUpFromInstruction(const SpawnInstruction& record);
};

// On every spline-mover template.
class SplineSpawnTarget : public engine::Component {
public:
    MovingObstacleID target = MovingObstacleID::SkiDude;
    BezierSpline* spline = nullptr;
    SplineWalker* walker = nullptr;

    void setUpFromInstruction(const SplineInstruction& record);
};

}  // namespace slopes
