// The content checker: loads the authored course resources and checks that every level
// set loads and holds pieces, every id and fill mode is valid, every object stands within
// the walls, and every layout is passable: a skier steering as the controller steers
// (x approaches its target at course speed x 0.7 per second, the target within +-5)
// gets through without touching an obstacle's collider, from any entry x, at every
// course speed of the range.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "course/course_templates.h"
#include "course/level_data.h"
#include "course/level_instruction.h"
#include "course/ski_test_piece.h"
#include "course/snow_cat_piece.h"
#include "moving_obstacles.h"

namespace slopes::content {

struct CheckOptions {
    // From the start speed to the cap: no run ever goes faster.
    float minSpeed = LevelData::START_SPEED;
    float maxSpeed = LevelData::MAX_SPEED;
    float speedStep = 1;
    // Frame times to simulate; steering and contacts happen once a frame.
    std::vector<float> frameSeconds{1.0f / 60.0f, 1.0f / 30.0f};
    // The skier's collider as seen from above.
    float skierRadius = 0.4f;
    // The controller clamps the steering target to this.
    float steerLimit = 5;
    // A placed object must appear at least this far ahead of the skier.
    float placementLead = 5;
    // A pickup point keeps this far from every obstacle and lies within this reach of
    // where a skier can be.
    float pickupClearance = 0.5f;
    float pickupReach = 0.5f;
    // Movers: a groomer's speed when its piece sets none, the enemy skier's weaving width
    // (curve value 1 is this many units), and how far ahead of the skier pieces are laid:
    // movers may have been moving since then.
    float groomerSpeed = 1;
    float groomerEdge = 4.6f;
    float enemyXMagnitude = 3.2f;
};

struct CheckResult {
    std::vector<std::string> errors;
    int sets = 0;
    int pieces = 0;
    int layouts = 0;
    // Layout names by fill mode, kinds of piece used per set (1-based set number).
    std::vector<std::string> layoutNames;
    std::vector<int> fillModesUsed = std::vector<int>(4, 0);
    std::vector<std::vector<std::string>> pieceKindsPerSet;
    std::vector<int> piecesPerSet;
    bool ok() const { return errors.empty(); }
};

// A premade piece chooses among at least this many designs, so a run is not the same
// every time; how far either side of a join between two layouts is checked together.
inline constexpr size_t MIN_DESIGNS_PER_LIST = 4;
inline constexpr float JOIN_WINDOW = 14;

// The design a layout is made from: its name up to "_<difficulty>@<list>" as the layout
// tool names them, else the whole name.
std::string designOf(std::string_view layoutName);

// One layout; problems name the file, the layout and, for a blocked one, the blocking row.
void checkLayout(const LevelInstruction& layout, std::string_view file, const WallSetup& walls,
                 const CheckOptions& options, CheckResult& result);

// Records are placed one a frame (nearest first, or farthest first for pieces with
// splines) from FORWARD_DRAW_DISTANCE ahead: at options.maxSpeed and the slowest frame
// rate each must still appear placementLead ahead of the skier.
void checkPlacementLead(const LevelInstruction& layout, bool firstToLast, std::string_view file, const CheckOptions& options,
                        CheckResult& result);

// Two layouts laid one after the other: a, then the start of b, must be passable from any
// entry, at every speed.
void checkJoin(const LevelInstruction& a, const LevelInstruction& b, std::string_view where, const CheckOptions& options,
               CheckResult& result);

// Special pieces with movers: the skier must get by every area a mover may sweep while
// the skier passes. Problems name `where` (file and piece).
void checkSnowCatPiece(const SnowCatPiece& piece, std::string_view where, const CheckOptions& options, CheckResult& result);
void checkSnowCatPiece2(const SnowCatPiece2& piece, std::string_view where, const CheckOptions& options, CheckResult& result);
void checkSkiTestPiece(const SkiTestPiece& piece, std::string_view where, const CheckOptions& options, CheckResult& result);

// Everything under a resource folder: "Pools", "WallSetupFinal", "Alternatives",
// "LevelData/1".."LevelData/8" and the layouts and pieces they name.
CheckResult checkResources(const std::string& resourceRoot, const CheckOptions& options = {});

}  // namespace slopes::content
