#include "scoring/install_scoring.h"

#include "buddies/buddies_picked_up_counter.h"
#include "flow/flow_hooks.h"
#include "hazards/near_miss_counter.h"
#include "hazards/tree_cut_counter.h"
#include "flow/startup.h"
#include "platform/engine/world.h"
#include "scoring/distance_travelled.h"
#include "scoring/head_start_trail.h"
#include "scoring/kavrin_curve_resources.h"
#include "scoring/player_save.h"
#include "pickups/collected_coins.h"
#include "scoring/scoring.h"
#include "scoring/scoring_hooks.h"
#include "scoring/scoring_screens.h"
#include "scoring/wallet.h"
#include "skier/run_report.h"
#include "skier/skier_hooks.h"

namespace slopes {

void installScoring() {
    GameInitialization::Hooks& init = GameInitialization::hooks();
    init.playerSave = [] { PlayerSave::Initialize(); };
    init.scoring = [] { Scoring::Initialize(); };
    init.curves = [] { KavrinCurveResources::Initialize(); };

    FlowHooks::walletHasCoins = [](int64_t amount) { return Wallet::hasCoins(amount); };
    FlowHooks::walletUseCoins = [](int64_t amount) { return Wallet::useCoins(amount); };
    FlowHooks::commitScore = [] { Scoring::commitScores(); };

    SkierHooks::distanceClear = [] { DistanceTravelled::clear(); };
    SkierHooks::distanceResetStartposition = [](float z) { DistanceTravelled::resetStartposition(z); };
    SkierHooks::distanceUpdate = [](float z) { DistanceTravelled::update(z); };

    // The run's counters. Near misses and trees cut come from the hazards.
    ScoringHooks::coinsCollected = [] { return CollectedCoins::totalCollected(); };
    ScoringHooks::coinMultiplier = [] { return CollectedCoins::multiplier(); };
    ScoringHooks::buddiesFound = [] { return BuddiesPickedUpCounter::buddiesFound(); };
    ScoringHooks::nearMisses = [] { return NearMissCounter::nearMisses(); };
    ScoringHooks::treesCut = [] { return TreeCutCounter::treesCut(); };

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
        // Until the hazards' counter is hooked in, the report keeps its own count.
        if (ScoringHooks::nearMisses) run.nearMisses = r->nearMisses;
    };

    flow::addSceneContents(InitSceneLoader::SCENE_MENU, [](engine::World& w) { buildScoringScreens(w); });
    // After the skier's own contents: the trail hangs on the skier.
    flow::addSceneContents(InitSceneLoader::SCENE_GAME, [](engine::World& w) {
        if (engine::GameObject* skier = w.find("Skier")) HeadStartTrail::build(w, *skier);
    });
}

}  // namespace slopes
