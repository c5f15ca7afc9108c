/*
 * Fills the leaderboard page each time it is enabled. onEnable() clears the old content and sends
 * one request through the bridge, and onScores() sorts and prints the answer. pending_ links the
 * two: an answer counts only while it is set, and onDisable() clears it.
 */
#include "services/score_view_online.h"

#include <algorithm>

#include "platform/engine/trace.h"
#include "platform/ui/label.h"
#include "scoring/local_high_scores.h"
#include "scoring/score_board_ui.h"
#include "services/game_service_bridge.h"

namespace slopes {

void ScoreViewOnline::onEnable() {
    if (board && board->title) board->title->setText(TITLE);
    if (board && board->leftContent) board->leftContent->setText("");
    if (board && board->rightContent) board->rightContent->setText("");
    if (topStrip) topStrip->setText("");
    rows_.clear();
    GameServiceBridge::scoresReceivedEvent.remove(this, &ScoreViewOnline::onScores);
    GameServiceBridge::scoresReceivedEvent.add(this, &ScoreViewOnline::onScores);
    if (!GameServiceBridge::isReady()) {
        // Signed out: the device's own scores instead.
        if (board) board->setView(ScoreView::Local);
        return;
    }
    if (!pending_) {
        // Set before the request, because onScores() drops an answer that arrives while this is
        // false.
        pending_ = true;
        if (pendingMark) pendingMark->gameObject().setActive(true);
        GameServiceBridge::requestScores();
    }
}

void ScoreViewOnline::onDisable() {
    GameServiceBridge::scoresReceivedEvent.remove(this, &ScoreViewOnline::onScores);
    pending_ = false;
    if (pendingMark) pendingMark->gameObject().setActive(false);
    if (board) board->clearCards();
}

void ScoreViewOnline::onScores(ScoreList scores) {
    // Ignores answers that nobody on this page is waiting for, such as one arriving after the page
    // was closed.
    if (!pending_) return;
    pending_ = false;
    if (pendingMark) pendingMark->gameObject().setActive(false);
    // Loading failed: the page stays as empty as onEnable() left it.
    if (!scores) return;
    rows_ = *scores;
    // Works on the page's own copy; equal scores keep the order the service sent.
    std::stable_sort(rows_.begin(), rows_.end(), ScoreDataItem::compareByScoreBiggerBetter);
    if (board) board->printAsSplitContent(rows_);
    const std::string rank = GameServiceBridge::playerRankFormatted();
    const std::vector<int64_t>& local = LocalHighScores::scores();
    // An empty local list counts as 0. Without a rank the strip reads, for example, "RANK -
    // BEST 900    YOURS 700".
    const int64_t localBest = local.empty() ? 0 : *std::max_element(local.begin(), local.end());
    if (topStrip)
        topStrip->setText("RANK " + (rank.empty() ? std::string("-") : rank) + "    BEST " +
                          std::to_string(GameServiceBridge::bestScore()) + "    YOURS " + std::to_string(localBest));
    std::string scoresText;
    for (const ScoreDataItem& r : rows_) scoresText += (scoresText.empty() ? "" : ",") + r.scoreFormatted();
    engine::trace::event("leaderboardShown",
                         {{"rows", static_cast<int64_t>(rows_.size())}, {"rank", rank}, {"scores", scoresText}});
}

}  // namespace slopes
