/*
 * Follows a run through game events and hands one summary to the engine trace at its end. The
 * state sits in a single file-wide tally, whose address also serves as the owner key for the four
 * subscriptions. A round start records the starting point, hits and the death fill in the cause
 * and end position, and the game's end turns these into a RunSummary and empties the tally.
 */
#include "skier/run_report.h"

#include <cstdint>

#include "buddies/follower.h"
#include "course/level_data.h"
#include "course/object_id.h"
#include "flow/game_controller.h"
#include "pickups/collected_coins.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "skier/controller.h"

namespace slopes {

namespace {
struct Tally {
    bool running = false;
    bool dead = false;
    float startZ = 0;
    float endZ = 0;
    int startLevel = 1;
    int startVisualLevel = 1;
    std::string_view cause;
    std::string_view deathCause;
    int64_t deathFrame = -1;
};
Tally tally;

// Counts across visual levels, each worth maxLevel sets. With a maxLevel of 10, a run from visual
// level 1, level 3 to visual level 2, level 2 gives 1 * 10 + 2 - 3 = 9.
int setsFinished() {
    return (LevelData::visualLevel - tally.startVisualLevel) * LevelData::maxLevel + LevelData::level -
           tally.startLevel;
}
}  // namespace

void RunReport::noteHitCause(std::string_view cause) {
    // The hit that killed the player may be reported just after the death in the same
    // frame (the other side of the contact); later hits do not rename the death.
    if (tally.dead && tally.deathFrame != engine::world().time().frameCount) return;
    tally.cause = cause;
    if (tally.dead) tally.deathCause = cause;
}

void RunReport::install() {
    // Dropping earlier handlers first keeps a second install from counting events twice; it also
    // discards a run in progress.
    uninstall();
    Follower::hitObstacleEvent.add(&tally, [](ObjectId id) { RunReport::noteHitCause(objectIdName(id)); });
    GameController::roundStartedEvent.add(&tally, [] { RunReport::onRoundStarted(); });
    Controller::playerDead.add(&tally, [] { RunReport::onPlayerDead(); });
    GameController::gameEndedEvent.add(&tally, [] { RunReport::onGameEnded(); });
}

void RunReport::uninstall() {
    GameController::roundStartedEvent.removeOwner(&tally);
    Follower::hitObstacleEvent.removeOwner(&tally);
    Controller::playerDead.removeOwner(&tally);
    GameController::gameEndedEvent.removeOwner(&tally);
    tally = Tally{};
}

void RunReport::onRoundStarted() {
    // A continue starts the round again in the same run: keep counting from the first start.
    if (tally.running) {
        // With dead cleared, a continued run that ends without another death is measured to the
        // skier's current position and reported as abandoned.
        tally.dead = false;
        tally.cause = {};
        return;
    }
    tally = Tally{};
    tally.running = true;
    tally.startZ = Controller::characterPosition.z;
    tally.startLevel = LevelData::level;
    tally.startVisualLevel = LevelData::visualLevel;
}

void RunReport::onPlayerDead() {
    tally.dead = true;
    tally.endZ = Controller::characterPosition.z;
    // The cause may still be empty here; a hit noted later in this same frame fills it in through
    // noteHitCause.
    tally.deathCause = tally.cause;
    tally.deathFrame = engine::world().time().frameCount;
}

void RunReport::onGameEnded() {
    if (!tally.running) return;
    engine::trace::RunSummary run;
    float endZ = tally.dead ? tally.endZ : Controller::characterPosition.z;
    // Skiing lowers z, so start minus end is positive: from 0 to -120.7 gives a distance of 120.7
    // and, with the fraction cut off, a score of 120.
    run.distance = static_cast<double>(tally.startZ - endZ);
    run.score = static_cast<int64_t>(run.distance);
    run.sets = setsFinished();
    run.coins = CollectedCoins::wholeCoins();
    run.nearMisses = nearMisses ? nearMisses() : 0;
    run.death = !tally.dead ? std::string("abandoned") : tally.deathCause.empty() ? std::string("obstacle") : std::string(tally.deathCause);
    // Runs after the defaults are set, so the hook can overwrite any of them before the report
    // goes out.
    if (fillResults) fillResults(run);
    engine::trace::reportRun(run);
    // Clears running as well, so a second end event without a new round reports nothing.
    tally = Tally{};
}

}  // namespace slopes
