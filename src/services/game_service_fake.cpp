#include "services/game_service_fake.h"

#include <algorithm>
#include <memory>

#include "services/service_dialogs.h"
#include "platform/engine/random.h"
#include "util/yielders.h"

namespace slopes {

// Latin, Arabic, Thai and Chinese: the leaderboard must draw every one as glyphs.
const char* const GameServiceFake::CANNED_NAMES[7] = {
    "Mika", "ليلى", "สมชาย", "王小龙", "Søren", "يوسف", "陈静",
};

void GameServiceFake::authenticate() {
    bestScore_ = 0;
    playerId_ = "abc123";
    playerName_ = "LocalPlayer";
    playerRankFormatted_.clear();
    m_isReady = true;
    initializationCompleteEvent.invoke();
}

void GameServiceFake::showLeaderboards() {
    if (!m_isReady) return;
    showNote("UI-Icon-Check", "Fake leaderboards",
             "3rd party Leaderboard overlay - view your placement and hi-score, then close overlay to return to game menus.");
}

void GameServiceFake::dispose() { world().destroy(&gameObject()); }

void GameServiceFake::requestScores() {
    if (pending_) stopRoutine(pending_);
    pending_ = startRoutine(answerLater());
}

engine::Routine GameServiceFake::answerLater() {
    co_await KavrinYielders::waitHalfSecond;
    pending_ = 0;
    answer();
}

void GameServiceFake::answer() {
    static const int64_t kScores[6] = {99999, 20000, 10000, 1000, 235, 4};
    rows_.clear();
    for (int i = 0; i < 6; ++i) rows_.push_back({CANNED_NAMES[i], kScores[i]});
    rows_.push_back({CANNED_NAMES[6], engine::Random::shared().range(5, 5000)});
    rows_.push_back({playerName_, lastKnownPlayerScore});
    // The player's rank is their place on the list as it is shown, best first: counted on
    // the rows in the order they come, the player would always be eighth.
    std::vector<ScoreDataItem> sorted = rows_;
    std::stable_sort(sorted.begin(), sorted.end(), ScoreDataItem::compareByScoreBiggerBetter);
    for (size_t i = 0; i < sorted.size(); ++i) {
        bestScore_ = std::max(bestScore_, sorted[i].score);
        if (sorted[i].name == playerName_) playerRankFormatted_ = std::to_string(i + 1);
    }
    scoresReceivedEvent.invoke(&rows_);
}

}  // namespace slopes
