// The head-start piece: while a head start runs the course hands out only this piece,
// which covers the whole head-start distance with a stretch of fake forest kept just
// ahead of the skier, then leaves empty slope to land on.
//
// "HeadStartLevelPiece": {"kind": "LevelPieceHeadStart", "emptySpaceAfter": 25,
//   "decorationCleanupDistance": 60}
#pragma once

#include <cstdint>

#include "course/level_piece.h"
#include "course/pooled_item.h"
#include "course/ring_queue.h"

namespace slopes {

// Fills a stretch of the course with FakeTree objects by the skier's progress: always
// 30 units ahead of it while it is inside the stretch, the oldest given back 20 behind it.
class TreeSpawner : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~TreeSpawner() override { unsubscribe(); }
    static constexpr float minStep = 1, maxStep = 2;
    static constexpr float minx = -4, maxx = 4;
    static constexpr float clearDistance = 20;
    static constexpr float FILL_AHEAD = 30;
    static constexpr int CAPACITY = 50;

    float minzValue = 0;
    float maxZvalue = 0;
    engine::Vec3 interalPosition{0};
    engine::Vec3 fillTarget{0};

    void awake() override;
    void onDestroy() override;
    void update() override;

    void activate(float from, float to);
    void stop() { setEnabled(false); }
    // Gives back every tree still placed.
    void giveBackAll();
    int placedCount() const { return static_cast<int>(current.size()); }

private:
    // A tree and the generation it had when placed: a tree its pool has since handed to
    // someone else is no longer ours to give back.
    struct Placed {
        PooledItem* item = nullptr;
        uint32_t generation = 0;
        bool stillOurs() const { return item && item->isActive && item->generation == generation; }
    };
    RingQueue<Placed> current;
    void onLevelReset();
    void unsubscribe();
};

// A decoration of the head start: it switches itself off once the skier is more than
// `cleanupDistance` away, or at a level reset.
class HeadStartObject : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~HeadStartObject() override { unsubscribe(); }
    float cleanupDistance = 60;
    float cleanupDistanceSqr = 3600;

    void awake() override { cleanupDistanceSqr = cleanupDistance * cleanupDistance; }
    void onDestroy() override;
    void update() override;
    void activate(const engine::Vec3& position);

private:
    void onLevelReset();
    void unsubscribe();
};

class LevelPieceHeadStart : public BaseLevelPiece {
public:
    static constexpr float emptySpaceAfter = 25;
    TreeSpawner* spawner = nullptr;
    HeadStartObject* decoration = nullptr;

    void activate() override;
    std::string_view kindName() const override { return "LevelPieceHeadStart"; }
};

}  // namespace slopes
