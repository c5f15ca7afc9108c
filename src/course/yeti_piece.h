// The yeti piece: hands the course over to the chasing yeti. It holds the course (lays
// nothing more) from its activation until the yeti it made is gone, then lets the course
// resume 25 units ahead of the skier.
//
//   {"kind": "YetiPiece", "attackCount": 2}
#pragma once

#include <cstdint>

#include "course/level_piece.h"
#include "platform/engine/event.h"

namespace slopes {

class PooledItem;

class YetiPiece : public BaseLevelPiece {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~YetiPiece() override { unsubscribe(); }
    // A yeti piece has been laid (the chaser-avoiding mission listens).
    static inline engine::Event<> yetiSpawnedEvent;
    static constexpr float SPAWN_BEHIND = 5;
    static constexpr float RESUME_AHEAD = 25;

    int attackCount = 1;
    engine::Vec3 spawnPoint{0};

    void awake() override;
    void onDestroy() override;
    void update() override;
    void activate() override;
    void clear() override;
    std::string_view kindName() const override { return "YetiPiece"; }

    // The yeti this piece made and still waits for; null when none.
    const PooledItem* spawned() const { return spawned_; }

private:
    void onYetiGone(const PooledItem* yeti);
    const PooledItem* spawned_ = nullptr;
    uint32_t spawnedGeneration_ = 0;
    void unsubscribe();
};

}  // namespace slopes
