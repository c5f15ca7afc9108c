// The enemy-skier piece: sends a line of enemy skiers down the slope, each weaving along
// a curve while it skis at a share of the course speed, and lasts until the skier has
// caught up with the line and passed it.
//
//   {"kind": "SkiTestPiece", "count": 4, "minoffset": -6, "maxoffset": -8,
//    "sameOffsetOnAll": true, "minTimeOffset": 0.3, "maxTimeOffset": 0.6,
//    "sameTimeOffsetOnAll": false, "minXSpeed": 0.1, "maxXSpeed": 0.2, "sameXSpeedOnAll": true,
//    "curves": [{"keys": [{"time": 0, "value": -1}, {"time": 0.5, "value": 1}, {"time": 1, "value": -1}]}],
//    "sameCurveOnAll": true, "relativeSpeedToPlayer": 0.5, "emptyAfterLast": 10}
// A curve may also be written as its keys alone: [[0, -1], [0.5, 1], [1, -1]].
#pragma once

#include <vector>

#include "course/level_piece.h"
#include "platform/engine/curve.h"

namespace slopes {

class SkiTestPiece : public BaseLevelPiece {
public:
    int count = 1;
    float minoffset = -1, maxoffset = -1;
    bool sameOffsetOnAll = true;
    float minTimeOffset = 0, maxTimeOffset = 0;
    bool sameTimeOffsetOnAll = false;
    float minXSpeed = 0.1f, maxXSpeed = 0.1f;
    bool sameXSpeedOnAll = true;
    std::vector<engine::AnimationCurve> curves;
    bool sameCurveOnAll = true;
    float relativeSpeedToPlayer = 0.5f;
    float emptyAfterLast = 10;

    // Every curve repeats before and after its keys.
    void setCurves(std::vector<engine::AnimationCurve> authored);
    void activate() override;
    std::string_view kindName() const override { return "SkiTestPiece"; }

    // The distance the skier covers from `skierZ` until it has passed a line ending at
    // `lineEndZ` by emptyAfterLast, the line skiing at relativeSpeedToPlayer of `speed`.
    // A line as fast as the skier or faster is never caught: then the distance to the
    // line's end plus emptyAfterLast, as if it stood still.
    float lengthFor(float lineEndZ, float skierZ, float speed) const;
};

}  // namespace slopes
