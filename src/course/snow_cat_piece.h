// Snow-groomer pieces. SnowCatPiece places one authored arrangement of groomers at once;
// SnowCatPiece2 places groomers one per frame from lists of x and z positions, each with
// a speed of its own, and holds the course until it knows its length.
//
//   {"kind": "SnowCatPiece", "useRandom": true, "index": 0, "emprySpaceAfterLast": 5,
//    "alternatives": [{"points": [{"position": [-3, 0, -4], "rotation": [0, 0.7071, 0, 0.7071]}, ...]}, ...]}
//   {"kind": "SnowCatPiece2", "xPositions": [-3, 0, 3], "zPositions": [0, 12, 24],
//    "usexRandomPositions": false, "emptySpaceAfterLast": 15, "minSpeed": 0.7, "maxSpeed": 3}
#pragma once

#include <vector>

#include "course/level_piece.h"

namespace slopes {

class SnowCatPiece : public BaseLevelPiece {
public:
    struct spawnPoint {
        engine::Vec3 position{0};
        engine::Quat rotation = engine::kQuatIdentity;
    };
    struct SnowCatAlternativeSpawnPoints {
        std::vector<spawnPoint> points;
    };

    std::vector<SnowCatAlternativeSpawnPoints> alternatives;
    const std::vector<spawnPoint>* relativePositions = nullptr;
    float emprySpaceAfterLast = 5;
    bool useRandom = true;
    int index = 0;
    static inline const engine::Vec3 emptySpaceBefore{0, 0, -10};

    void activate() override;
    std::string_view kindName() const override { return "SnowCatPiece"; }
};

class SnowCatPiece2 : public BaseLevelPiece {
public:
    std::vector<float> xPositions;
    std::vector<float> zPositions;
    bool usexRandomPositions = false;
    static constexpr float emptySpace = -15;
    float emptySpaceAfterLast = 15;
    float minSpeed = 0.7f;
    float maxSpeed = 3;

    void activate() override;
    void clear() override;
    void beginWarmUp() override;
    void endWarmUp() override { clear(); }
    std::string_view kindName() const override { return "SnowCatPiece2"; }

private:
    engine::Routine placeRoutine(bool warmUpOnly = false);
    engine::RoutineId placing_ = 0;
};

}  // namespace slopes
