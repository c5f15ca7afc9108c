/*
 * Lays the course ahead of the skier, who travels towards -Z. While streaming is on, update
 * returns surplus wall segments to a store, lays the next piece once the draw distance reaches
 * past `position`, where the laid course ends, and extends the ground and walls from the same
 * store. awake fills the store, loads the level sets and subscribes to the game's events: a round
 * start turns streaming on, a game end turns it off, and a game start either continues around the
 * skier or resets the course.
 */
#include "course/level.h"

#include "audio/audio_manager.h"
#include "course/level_data.h"
#include "course/level_piece.h"
#include "course/object_pool.h"
#include "course/pooled_item.h"
#include "course/set_looks.h"
#include "course/side_scenery.h"
#include "flow/flow_hooks.h"
#include "flow/game_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

void LevelHooks::resetForTests() {
    characterPosition = nullptr;
    powerupsInitialize = nullptr;
    powerupsResetDistance = nullptr;
    checkPowerup = nullptr;
    triggerCollectablePowerup = nullptr;
    recenterCarousel = nullptr;
    releaseUnusedResources = nullptr;
    chainTailDistance = nullptr;
}

Level::Level() { Instance = this; }

// The GameController events are static and can outlive this object, so a handler left on them
// would be called on a destroyed level.
Level::~Level() {
    levelReset.remove(this, &Level::onLevelReset);
    GameController::roundStartedEvent.remove(this, &Level::startLevel);
    GameController::gameStartedEvent.remove(this, &Level::resetLevel);
    GameController::gameEndedEvent.remove(this, &Level::onGameEnded);
    // If a newer Level has already taken over Instance, the older one must not wipe it.
    if (Instance == this) Instance = nullptr;
}

void Level::awake() {
    mask = staticObjects | movingObjects;
    overlap_.reserve(256);
    ObjectPool::InitPools();
    if (LevelHooks::powerupsInitialize) LevelHooks::powerupsInitialize();

    wallPieces.reserve(16);
    storageWallPieces.reserve(16);
    // A segment that can't be made is skipped, so the store may start smaller; updateWalls tries
    // again when it runs out.
    for (int i = 0; i < WALL_SEGMENT_COUNT; ++i)
        if (WallPiece* w = makeWallSegment()) storageWallPieces.push(w);

    if (!editMode) LevelData::loadLevels(false);
    position = engine::Vec3(0, 0, -startEmpty);

    // Removing before adding keeps one subscription per handler even if awake runs again; a
    // doubled handler would reset or start the level twice.
    levelReset.remove(this, &Level::onLevelReset);
    levelReset.add(this, &Level::onLevelReset);
    GameController::roundStartedEvent.remove(this, &Level::startLevel);
    GameController::roundStartedEvent.add(this, &Level::startLevel);
    GameController::gameStartedEvent.remove(this, &Level::resetLevel);
    GameController::gameStartedEvent.add(this, &Level::resetLevel);
    GameController::gameEndedEvent.remove(this, &Level::onGameEnded);
    GameController::gameEndedEvent.add(this, &Level::onGameEnded);
    // The lambda captures nothing and writes a static flag, so it stays valid after this level is
    // gone.
    FlowHooks::setContinueLevel = [](bool value) { Level::continueLevel = value; };
}

WallPiece* Level::makeWallSegment() {
    engine::GameObject* o = world().instantiate("WallSetupFinal");
    if (!o) return nullptr;
    WallPiece* w = o->getComponent<WallPiece>();
    if (!w) w = o->addComponent<WallPiece>();
    w->clear();
    ++wallSegmentsMade_;
    std::vector<engine::MeshRenderer*> renderers;
    o->getComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
        // New segments take the current tint, and their renderers are remembered so that
        // tintGround can recolour them later. The list holds raw pointers, so segments must not be
        // destroyed while it is in use.
        r->material.tint = groundTint_;
        groundRenderers_.push_back(r);
    }
    return w;
}

void Level::start() { onLevelReset(); }

void Level::tintGround(const engine::Color& tint) {
    if (tint == groundTint_) return;
    groundTint_ = tint;
    for (engine::MeshRenderer* r : groundRenderers_) r->material.tint = tint;
}

void Level::onLevelReset() {
    if (LevelHooks::recenterCarousel) LevelHooks::recenterCarousel();
    streaming_ = false;
    position = engine::Vec3(0, 0, -startEmpty);
    currentWallPieceZ = 5;
    // The level data goes back first, because the looks on the next line are reset to the
    // LevelData::level it leaves.
    LevelData::resetLevel();
    if (auto* looks = gameObject().getComponent<SetLooks>()) looks->resetTo(LevelData::level);
    if (LevelHooks::powerupsResetDistance) LevelHooks::powerupsResetDistance();
    if (currentActivePiece) currentActivePiece->clear();
    currentActivePiece = nullptr;
    lastPieceTimeBased = false;
    // Laid segments return to the store before updateWalls runs, so the new ground reuses them
    // instead of making more.
    while (!wallPieces.empty()) {
        WallPiece* w = wallPieces.pop();
        w->clear();
        storageWallPieces.push(w);
    }
    // This is the target for a skier at z 0, so the first ground is there before streaming begins.
    updateWalls(-FORWARD_DRAW_DISTANCE);
}

void Level::startLevel() {
    streaming_ = true;
    engine::trace::event("levelStart");
    levelStart.invoke();
}

void Level::resetLevel() {
    if (LevelHooks::releaseUnusedResources) LevelHooks::releaseUnusedResources();
    // The flag serves one game start and is then cleared, so the next start resets fully unless it
    // is set again. Continuing keeps the laid course and `position`, and clears pooled objects
    // near the skier.
    if (continueLevel) {
        AudioManager::playEffect(AudioID::continueGame);
        continueLevel = false;
        clearAroundCharacter();
        engine::trace::event("levelContinue");
        levelContinue.invoke();
    } else {
        engine::trace::event("levelReset");
        levelReset.invoke();
    }
}

void Level::onGameEnded() { streaming_ = false; }

void Level::clearAroundCharacter() {
    overlapSphere(LevelHooks::skierPosition(), CLEAR_RADIUS, mask, overlap_);
    for (engine::Collider* c : overlap_) {
        auto* ref = c->gameObject().getComponent<PoolableReference>();
        // Colliders of objects that are not pooled (scenery, the skiers) are left alone.
        if (!ref || !ref->reference) continue;
        ref->reference->dispose();
    }
    // Clearing keeps the reserved capacity but leaves no collider pointers behind for later.
    overlap_.clear();
}

void Level::update() {
    if (!streaming_) return;
    // Surplus segments go back first, so forwardCheck can reuse them in the same frame.
    backCheck();
    forwardCheck();
}

void Level::backCheck() {
    while (static_cast<int>(wallPieces.size()) > activeWallPieceCount) {
        WallPiece* w = wallPieces.pop();
        w->clear();
        storageWallPieces.push(w);
    }
}

void Level::forwardCheck() {
    engine::Vec3 skier = LevelHooks::skierPosition();
    targetDistance = skier.z - FORWARD_DRAW_DISTANCE;
    // With the skier at z -100 and a draw distance of 80 the target is -180, so a course ending at
    // -170 gets a piece. At most one piece is laid per call.
    if (targetDistance < position.z) {
        // A piece that waits for its length holds back the next one, while the walls keep growing.
        // Once it stops waiting, one call takes its end position and returns, and a later call
        // lays the next piece from there.
        if (currentActivePiece && currentActivePiece->waitForLength) {
            lastPieceTimeBased = true;
        } else if (lastPieceTimeBased) {
            lastPieceTimeBased = false;
            position = currentActivePiece ? currentActivePiece->getEndPosition() : position;
            return;
        } else if (BaseLevelPiece* piece = LevelData::getNextLevelPiece()) {
            currentActivePiece = piece;
            if (auto* looks = gameObject().getComponent<SetLooks>()) looks->pieceLaid(LevelData::level, position.z);
            piece->setPosition(position);
            piece->activate();
            if (engine::trace::enabled())
                engine::trace::event("pieceLaid", {{"set", LevelData::level},
                                                   {"kind", piece->kindName()},
                                                   {"layout", piece->layoutName()},
                                                   {"z", position.z},
                                                   {"lap", LevelData::lap()},
                                                   {"speed", LevelData::currentMaxSpeed}});
            if (LevelHooks::checkPowerup && LevelHooks::checkPowerup(skier.z) && LevelHooks::triggerCollectablePowerup)
                LevelHooks::triggerCollectablePowerup(piece->getPowerupSpawnPoint());
            // The end moves down the slope by the piece's length: from -170, a length of 40 gives
            // -210. It moves last, since the looks, the piece and the trace above use the start.
            if (!piece->waitForLength) position.z -= piece->length();
        }
    }
    updateWalls(targetDistance);
}

void Level::updateWalls(float t) {
    bool grown = false;
    // From z 5 with segments 9 long, a target of -20 lays them at 5, -4 and -13, then stops at
    // -22.
    while (t < currentWallPieceZ) {
        if (storageWallPieces.empty()) {
            // More ground than the store holds in one frame (a very long frame at head-start
            // speed): grow the store rather than leave a hole.
            WallPiece* extra = makeWallSegment();
            // Without this exit a failed creation would leave the code below popping from an empty
            // store.
            if (!extra) break;
            grown = true;
            storageWallPieces.push(extra);
        }
        WallPiece* w = storageWallPieces.pop();
        w->transform().setPosition(engine::Vec3(0, 0, currentWallPieceZ));
        w->activate();
        if (auto* scenery = w->gameObject().getComponent<SideScenery>()) scenery->dress(LevelData::level, currentWallPieceZ);
        wallPieces.push(w);
        engine::trace::event("wallSegment", {{"z", currentWallPieceZ}});
        // Stepping by the segment's own length puts the next one where this one ends.
        currentWallPieceZ -= w->length;
    }
    if (grown) engine::log::warning("Level: wall segment store grown to " + std::to_string(wallSegmentsMade_) + " segments");
}

}  // namespace slopes
