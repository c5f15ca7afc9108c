// Level pieces: stretches of the course laid one after another along -Z. The course
// tells a piece where it starts, activates it and asks its length; the piece places
// pooled objects on its stretch. Placed objects are not owned by the piece: they give
// themselves back at a level reset or when they pass the disposer.
//
// Pieces are described in the level sets ("LevelData/N", {"pieces": [...]}) by kind:
//   {"kind": "PremadeLevelPiece", "layouts": "LevelData/Layouts/forest", "randomIndex": true}
//   ("layouts" may also hold a layout list inline: {"instructions": [...]})
//   {"kind": "PremadeLevelPieceWithSplines", "layouts": "...", "powerupSpawnPoints": [...]}
//   {"kind": "GridGeneratePiece", "rowXPositions": [-3, 0, 3], "allowedObjects": ["tree1"],
//    "fillWithSameObject": true, "minZoffset": 3, "maxZoffset": 7, "generateLength": 50,
//    "circleRadius": 1}
//   {"kind": "LevelPieceEmpty", "pieceLength": 20}
// The special kinds (head start, groomers, yeti, enemy skiers): feature_pieces.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "course/content.h"
#include "course/level_instruction.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

class BaseLevelPiece : public engine::Component {
public:
    BaseLevelPiece();
    ~BaseLevelPiece() override;

    float length() const { return length_; }
    // True while the piece still works out its length; the course waits.
    bool waitForLength = false;
    engine::Vec3 position{0};
    std::vector<engine::Vec3> powerupSpawnPoints;
    bool wasActive = false;

    virtual void activate() { wasActive = true; }
    // Stops work spread over frames; objects already placed stay.
    virtual void clear() {}
    virtual engine::Vec3 getPowerupSpawnPoint();
    virtual engine::Vec3 getEndPosition() const { return position - engine::Vec3(0, 0, length_); }
    virtual void setPosition(const engine::Vec3& p) { position = p; }

    // Load-time warm-up: start (then stop) every routine the piece can run, so the
    // routine store already has room for every piece placing at once.
    virtual void beginWarmUp() {}
    virtual void endWarmUp() {}

    // For the trace: the piece's kind and the layout in use ("" when it has none).
    virtual std::string_view kindName() const = 0;
    virtual std::string_view layoutName() const { return {}; }

    // A place this far behind the skier is past the disposer's reach: pieces placing
    // over several frames skip what a very fast skier has already left behind there,
    // since nothing would ever give it back.
    static constexpr float PASSED_DISTANCE = 20;
    static bool passedBy(const engine::Vec3& p);

protected:
    float length_ = 0;

private:
    void onLevelReset();
};

class PremadeLevelPiece : public BaseLevelPiece {
public:
    using Fillmode = slopes::Fillmode;

    const LevelInstructions* premadeMadeLevelSet = nullptr;
    bool randomIndex = true;
    int selectIndex = 0;
    // The layout in use (read-only: the list is shared).
    const LevelInstruction* instruction = nullptr;
    Fillmode fillMode = Fillmode::keepOriginals;
    std::vector<ObjectId> allowedItems;

    void setInstructions(const LevelInstructions* set);
    // A list of its own (a set that writes its layouts inline).
    void setInstructions(std::unique_ptr<LevelInstructions> own);
    void activate() override;
    void clear() override;
    void beginWarmUp() override;
    void endWarmUp() override { stopRoutines(); }
    std::string_view kindName() const override { return "PremadeLevelPiece"; }
    std::string_view layoutName() const override;

    // The kind each spawn record of the layout in use gets this time (after the fill).
    const std::vector<ObjectId>& chosenTargets() const { return targets_; }

protected:
    bool chooseLayout();
    void fill();
    engine::Routine placeRoutine(bool firstToLast, bool warmUpOnly = false);
    engine::Routine splineRoutine(bool warmUpOnly = false);
    void stopRoutines();

    std::vector<ObjectId> targets_;
    std::unique_ptr<LevelInstructions> ownLayouts_;
    engine::RoutineId placing_ = 0;
    engine::RoutineId splines_ = 0;
};

class PremadeLevelPieceWithSplines : public PremadeLevelPiece {
public:
    void activate() override;
    void clear() override;
    std::string_view kindName() const override { return "PremadeLevelPieceWithSplines"; }
};

class GridGeneratePiece : public BaseLevelPiece {
public:
    std::vector<float> rowXPositions;
    float minZoffset = 3;
    float maxZoffset = 7;
    float generateLength = 50;
    float circleRadius = 1;
    std::vector<ObjectId> allowedObjects;
    bool fillWithSameObject = false;
    static constexpr float emptySpace = 5;
    ObjectId target = ObjectId::tree1;

    void activate() override;
    void clear() override;
    void beginWarmUp() override;
    void endWarmUp() override { clear(); }
    std::string_view kindName() const override { return "GridGeneratePiece"; }

private:
    engine::Routine rowRoutine(bool warmUpOnly = false);
    void makeObject(const engine::Vec3& grid);
    engine::RoutineId rows_ = 0;
};

class LevelPieceEmpty : public BaseLevelPiece {
public:
    float pieceLength = 20;
    void awake() override { length_ = pieceLength; }
    void setPieceLength(float l) {
        pieceLength = l;
        length_ = l;
    }
    std::string_view kindName() const override { return "LevelPieceEmpty"; }
};

// Builders of pieces by kind name, used when the level sets load.
class LevelPieceKinds {
public:
    // Adds the piece component to `object` from its description; null on failure
    // (problems reported through `desc`).
    using Builder = std::function<BaseLevelPiece*(engine::GameObject& object, const Field& desc)>;
    static void registerKind(std::string name, Builder builder);
    static bool isRegistered(std::string_view name);
    // The general kinds and the special ones whose builders may come later.
    static bool isKnownName(std::string_view name);
    // Makes a child object of `parent` holding the piece; null (and reported) on failure.
    static BaseLevelPiece* build(const Field& desc, engine::Transform* parent);
};

}  // namespace slopes
