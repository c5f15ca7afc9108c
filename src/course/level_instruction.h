// Authored layouts (level instructions) and the records they are made of. A premade
// piece picks one layout of its list each time it is laid. Layouts are read-only once
// loaded: pieces keep their per-use choices (kinds, rotations) to themselves.
//
// File format, "LevelData/Layouts/<name>":
//   {"instructions": [{"name": "forest_a", "fillMode": "keepOriginals", "length": 40,
//      "allowedItems": ["tree1"], "powerupSpawnPoints": [[0, 0, -20]],
//      "instructions": [{"target": "tree1", "offset": [1, 0, -30], "rotation": [0, 0, 0, 1],
//                        "preserveTarget": false, "autoRotateHillAngle": true,
//                        "randomRotateAroundY": true}, ...],
//      "splineInstructions": [{"id": 0, "target": "SkiDude", "offset": [0, 0, -10],
//                              "rotation": [0, 0, 0, 1], "points": [[0,0,0], ...], "duration": 4}]}]}
// Spawn records are stored in ascending z order, spline records in descending z order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "course/content.h"
#include "course/object_id.h"
#include "platform/engine/math.h"

namespace slopes {

// How object kinds are chosen when a layout is used.
enum class Fillmode : int { random = 0, fillSingleFromList = 1, keepOriginals = 2, fillrandomFromLIst = 3 };
std::string_view fillmodeName(Fillmode mode);
std::optional<Fillmode> fillmodeFromName(std::string_view name);

struct SpawnInstruction {
    ObjectId target = ObjectId::tree1;
    bool preserveTarget = false;
    engine::Vec3 offset{0};
    engine::Quat rotation = engine::kQuatIdentity;
    bool autoRotateHillAngle = false;
    bool randomRotateAroundY = false;

    // Sets target unless preserveTarget.
    void setTarget(ObjectId kind) {
        if (!preserveTarget) target = kind;
    }
    // The rotation to place the object with: a random turn about up (none in low
    // quality, where the yaw is dropped), then the lean of the slope. The record is unchanged.
    engine::Quat getRotation() const;
};

struct SplineInstruction {
    int id = 0;
    MovingObstacleID target = MovingObstacleID::SkiDude;
    engine::Vec3 offset{0};
    engine::Quat rotation = engine::kQuatIdentity;
    std::vector<engine::Vec3> points;
    float duration = 1;
};

struct LevelInstruction {
    std::string name;  // for the trace and the content checker
    Fillmode fillMode = Fillmode::keepOriginals;
    std::vector<ObjectId> allowedItems;
    std::vector<SpawnInstruction> instructions;
    std::vector<SplineInstruction> splineInstructions;
    bool hasSplineInstructions = false;  // absent in the file means none
    std::vector<engine::Vec3> powerupSpawnPoints;
    float length = 0;
};

class LevelInstructions {
public:
    std::string path;
    std::vector<LevelInstruction> instructions;

    // One layout, uniformly at random; null when the list is empty.
    const LevelInstruction* getRandom() const;

    // Loads (once, then cached for the process) the layout list at a resource path.
    // Problems go to `report`; a list that fails to load comes back null.
    static const LevelInstructions* load(std::string_view path, SchemaReport& report);
    // Parses a list from JSON (the checker and tests use it on fixtures).
    static std::unique_ptr<LevelInstructions> parse(const Json& json, std::string_view file, SchemaReport& report);
    static void clearCache();
};

}  // namespace slopes
