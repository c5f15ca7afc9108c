#include "skier/run_report.h"

#include "course/level_data.h"
#include "flow/game_controller.h"
#include "pickups/collected_coins.h"
#include "platform/engine/trace.h"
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
};
Tally tally;

int setsFinished() {
    return (LevelData::visualLevel - tally.startVisualLevel) * LevelData::maxLevel + LevelData::level -
           tally.startLevel;
}
}  // namespace

void RunReport::install() {
    uninstall();
    GameController::roundStartedEvent.add(&tally, [] { RunReport::onRoundStarted(); });
    Controller::playerDead.add(&tally, [] { RunReport::onPlayerDead(); });
    GameController::gameEndedEvent.add(&tally, [] { RunReport::onGameEnded(); });
}

void RunReport::uninstall() {
    GameController::roundStartedEvent.removeOwner(&tally);
    Controller::playerDead.removeOwner(&tally);
    GameController::gameEndedEvent.removeOwner(&tally);
    tally = Tally{};
}

void RunReport::onRoundStarted() {
    // A continue starts the round again in the same run: keep counting from the first start.
    if (tally.running) {
        tally.dead = false;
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
}

void RunReport::onGameEnded() {
    if (!tally.running) return;
    engine::trace::RunSummary run;
    float endZ = tally.dead ? tally.endZ : Controller::characterPosition.z;
    run.distance = static_cast<double>(tally.startZ - endZ);
    run.score = static_cast<int64_t>(run.distance);
    run.sets = setsFinished();
    run.coins = CollectedCoins::wholeCoins();
    run.death = tally.dead ? "obstacle" : "abandoned";
    engine::trace::reportRun(run);
    tally = Tally{};
}

}  // namespace slopes
