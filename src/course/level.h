// The course: streams the endless slope ahead of the skier and owns the run's course
// events. Two things stream: the ground with its side walls, a ring of identical wall
// segments moved from behind the skier to in front of it; and the content, level pieces
// from the level data, each laid where the previous one ended. The course always exists
// at least FORWARD_DRAW_DISTANCE units ahead of the skier.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "course/course_physics.h"
#include "course/ring_queue.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class MeshRenderer;
}

namespace slopes {

class BaseLevelPiece;

// What the course needs from folders above it (and from ones not built yet). Each hook
// is filled at start-up by the folder that owns the answer; unset hooks fall back as noted.
struct LevelHooks {
    // skier: Controller.characterPosition. Unset: the origin.
    static inline std::function<engine::Vec3()> characterPosition;
    // pickups: CollectableCharactersLogic.initialize(), resetDistance(), checkPowerup(z)
    // and triggerCollectablePowerup(point). Unset: no pickups are placed.
    static inline std::function<void()> powerupsInitialize;
    static inline std::function<void()> powerupsResetDistance;
    static inline std::function<bool(float skierZ)> checkPowerup;
    static inline std::function<void(const engine::Vec3& point)> triggerCollectablePowerup;
    // characters: CenterImmediate.recenterOnEnable = true.
    static inline std::function<void()> recenterCarousel;
    // app: release resources nothing references any more (the run's start is the one
    // moment a pause is acceptable).
    static inline std::function<void()> releaseUnusedResources;

    // skier: how far up the slope the end of the buddy chain is from the skier (the yeti
    // follows it). Unset: 0.
    static inline std::function<float()> chainTailDistance;

    static engine::Vec3 skierPosition() { return characterPosition ? characterPosition() : engine::Vec3(0); }
    static void resetForTests();
};

// One ground-and-walls segment; its root is at the segment's start (highest z).
class WallPiece : public engine::Component {
public:
    float length = 9;
    static inline const engine::Vec3 storagePostion{-1000, 0, 0};
    void activate() {}
    void clear() { transform().setPosition(storagePostion); }
};

class Level : public engine::Component {
public:
    // The round has started: the skier, input, camera and hazards begin.
    static inline engine::Event<> levelStart;
    // A run goes on after the player died.
    static inline engine::Event<> levelContinue;
    // A new run: everything returns to its start state; pooled objects give themselves back.
    static inline engine::Event<> levelReset;

    static constexpr float FORWARD_DRAW_DISTANCE = 25;
    static constexpr int WALL_SEGMENT_COUNT = 10;
    static constexpr float CLEAR_RADIUS = 12;
    static inline bool editMode = false;
    // Set by the end-of-run flow when the player continues; consumed at the next game start.
    static inline bool continueLevel = false;
    // Where the next piece starts.
    static inline engine::Vec3 position{0};
    static inline float hillAngle = 27;
    static inline float levelWidth = 8.8f;
    static inline Level* Instance = nullptr;

    float targetDistance = 0;
    float currentWallPieceZ = 5;
    float startEmpty = 40;
    uint32_t staticObjects = layerBit(LAYER_STATIC_OBSTACLES);
    uint32_t movingObjects = layerBit(LAYER_MOVING_OBSTACLES);
    uint32_t mask = 0;
    RingQueue<WallPiece*> wallPieces;
    RingQueue<WallPiece*> storageWallPieces;
    int activeWallPieceCount = 7;
    bool lastPieceTimeBased = false;
    BaseLevelPiece* currentActivePiece = nullptr;

    Level();
    ~Level() override;
    void awake() override;
    void start() override;
    void update() override;

    // Round started: stream and raise levelStart.
    void startLevel();
    // Game started: raise levelReset, or levelContinue after a bought continue.
    void resetLevel();
    // Game ended: stop streaming.
    void onGameEnded();
    void updateWalls(float t);
    // Gives back every pooled object with a collider within CLEAR_RADIUS of the skier.
    void clearAroundCharacter();

    bool streaming() const { return streaming_; }
    // Segments made in all (10 at creation; more only if a frame ever needed them).
    int wallSegmentsMade() const { return wallSegmentsMade_; }
    // Tints the ground and banks of every segment (the set's snow).
    void tintGround(const engine::Color& tint);

private:
    void onLevelReset();
    std::vector<engine::MeshRenderer*> groundRenderers_;
    engine::Color groundTint_{1, 1, 1, 1};
    void backCheck();
    void forwardCheck();
    WallPiece* makeWallSegment();

    bool streaming_ = false;
    int wallSegmentsMade_ = 0;
    std::vector<engine::Collider*> overlap_;
};

}  // namespace slopes
