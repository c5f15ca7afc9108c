// The eight authored level sets, played in order, and the course speed, which rises
// each time a set is finished, up to MAX_SPEED. Set n is the resource "LevelData/n":
//   {"maxSpeed": 10, "pieces": [{"kind": "PremadeLevelPiece", ...}, ...],
//    "latePieces": [...]}
// (piece descriptions: level_piece.h). `latePieces`, optional, replace `pieces` once the
// run has been through all the sets (its second lap, wherever it started), so the second
// lap stays at least as dense as the first lap's last set instead of falling back to a
// gentle start. A set that is missing, broken
// or empty is reported when the sets load and skipped in play.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "course/content.h"
#include "course/level_piece.h"
#include "platform/engine/object.h"

namespace slopes {

class LevelData : public engine::Component {
public:
    static constexpr std::string_view PATH_LEVEL_DATA_TEMPLATES = "LevelData/";
    static constexpr float START_SPEED = 9;
    static constexpr float SPEED_PER_SET = 1.2f;
    static constexpr float SPEED_PER_HEAD_START = 1;
    // The course never runs faster: the content is checked passable up to this speed,
    // and a 20-minute run reaches it after about ten.
    static constexpr float MAX_SPEED = 45;

    std::vector<BaseLevelPiece*> pieces;
    std::vector<BaseLevelPiece*> latePieces;
    float maxSpeed = 10;
    int currentPiece = -1;
    std::string resourcePath;
    const Json* description = nullptr;

    // 1-based number of the current set.
    static inline int level = 1;
    static inline int maxLevel = 8;
    // Index = number - 1; null where a set could not be loaded.
    static inline std::vector<LevelData*> levels;
    static inline LevelData* currentLevel = nullptr;
    // The course speed: the skier's target speed and the reference of moving hazards.
    static inline float currentMaxSpeed = START_SPEED;
    // 1 plus the times the sets wrapped around in this run.
    static inline int visualLevel = 1;
    // Sets begun in this run, the first one included; lap() counts rounds of all the sets
    // from wherever the run started.
    static inline int setsBegun = 1;
    static int lap() { return (setsBegun - 1) / std::max(1, maxLevel) + 1; }
    static inline BaseLevelPiece* headStartPiece = nullptr;
    // The head-start piece "HeadStartLevelPiece" describes, built under a holder of its
    // own; null (problems in the report) when it names no piece kind the course builds.
    static BaseLevelPiece* makeHeadStartPiece(const Json& json, std::string_view file, SchemaReport& report);

    // Hook: skier's Controller.headstarting. Unset: never.
    static inline std::function<bool()> headstarting;

    ~LevelData() override;

    // Normal mode loads "LevelData/1".."LevelData/<maxLevel>"; edit mode keeps the sets
    // already put into `levels`.
    static void loadLevels(bool editMode);
    // A set from its description (tests, the checker); null when it holds no piece.
    static LevelData* makeSet(const Json& json, std::string_view file, SchemaReport& report);
    static void resetLevel();
    static BaseLevelPiece* getNextLevelPiece();
    static void advanceLevel();
    // For the head-start boost (it calls this when activated): the course speed rises by 1.
    static void onHeadStartActivated() { raiseSpeed(SPEED_PER_HEAD_START); }
    static void raiseSpeed(float by);
    // Destroys the loaded sets and the head-start piece.
    static void unloadLevels();

    BaseLevelPiece* getNext();
    // The pieces played now: `latePieces` after the first lap when the set has them.
    const std::vector<BaseLevelPiece*>& activePieces() const;
    // Builds the set's pieces, as children of its object, from its description.
    void instantiatePieces();

private:
    SchemaReport* loadReport_ = nullptr;
};

}  // namespace slopes
