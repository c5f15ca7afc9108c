#include "scoring/install_scoring.h"

#include "flow/flow_hooks.h"
#include "flow/startup.h"
#include "scoring/distance_travelled.h"
#include "scoring/player_save.h"
#include "scoring/scoring.h"
#include "scoring/scoring_screens.h"
#include "scoring/wallet.h"
#include "skier/run_report.h"
#include "skier/skier_hooks.h"

namespace slopes {

void installScoring() {
    GameInitialization::Hooks& init = GameInitialization::hooks();
    init.playerSave = [] { PlayerSave::Initialize(); };
    init.scoring = [] { Scoring::Initialize(); };

    FlowHooks::walletHasCoins = [](int64_t amount) { return Wallet::hasCoins(amount); };
    FlowHooks::walletUseCoins = [](int64_t amount) { return Wallet::useCoins(amount); };
    FlowHooks::commitScore = [] { Scoring::commitScores(); };

    SkierHooks::distanceClear = [] { DistanceTravelled::clear(); };
    SkierHooks::distanceResetStartposition = [](float z) { DistanceTravelled::resetStartposition(z); };
    SkierHooks::distanceUpdate = [](float z) { DistanceTravelled::update(z); };

    RunReport::fillResults = [](engine::trace::RunSummary& run) {
        // A run left from the pause screen never reached its results: report it as it stood.
        GameResultSet live;
        const GameResultSet* r = &Scoring::gameResults();
        if (!Scoring::resultsComputed()) {
            Scoring::computeResults(live);
            r = &live;
        }
        run.score = r->finalScoreTotal;
        run.coins = r->coins;
        run.nearMisses = r->nearMisses;
    };

    flow::addSceneContents(InitSceneLoader::SCENE_MENU, [](engine::World& w) { buildScoringScreens(w); });
}

}  // namespace slopes
