/*
 * Fills one pair of text columns with either the run's statistics or the local top scores.
 * setView() switches the roots, then showStats() or showLocal() rewrites the title and both
 * columns, and matchFontSizes() evens them out. The view index is static, so all boards share it.
 */
#include "scoring/score_board_ui.h"

#include <algorithm>

#include "platform/ui/label.h"
#include "scoring/local_high_scores.h"
#include "scoring/reward_multiplier.h"
#include "scoring/scoring.h"
#include "scoring/scoring_hooks.h"
#include "util/number_format.h"

namespace slopes {

namespace {
constexpr int kViewCount = static_cast<int>(std::size(ScoreBoardUI::views));
}

void ScoreBoardUI::initialize() {
    // Taken before matchFontSizes() first changes the size, so call this once leftContent is set.
    if (leftContent) baseFontSize_ = leftContent->fontSize;
}

// Each time the board is shown it starts at the statistics, whatever was open before.
void ScoreBoardUI::onEnable() { setView(ScoreView::Stats); }

void ScoreBoardUI::setView(ScoreView view) {
    for (int i = 0; i < kViewCount; ++i)
        if (views[i] == view) currentViewIndex = i;
    if (onlineRoot) onlineRoot->setActive(false);
    if (statsRoot) statsRoot->setActive(view == ScoreView::Stats);
    if (localRoot) localRoot->setActive(view == ScoreView::Local);
    if (view == ScoreView::Stats) showStats();
    else showLocal();
}

void ScoreBoardUI::UI_nextView() { setView(views[(currentViewIndex + 1) % kViewCount]); }

// Adding kViewCount keeps the index from going negative: from 0, (0 + 2 - 1) % 2 gives 1.
void ScoreBoardUI::UI_previousView() { setView(views[(currentViewIndex + kViewCount - 1) % kViewCount]); }

void ScoreBoardUI::UI_showOnline() {
    // currentViewIndex is left alone, so the arrows go on from the view shown before the online
    // page.
    if (statsRoot) statsRoot->setActive(false);
    if (localRoot) localRoot->setActive(false);
    // The page's own view (the services') sets the title and fills the columns.
    if (onlineRoot) onlineRoot->setActive(true);
}

void ScoreBoardUI::showStats() {
    const GameResultSet& r = Scoring::gameResults();
    if (title) title->setText("STATISTICS");
    if (leftContent)
        leftContent->setText("multiplier\ndistance\ncoins collected\ncoin bonus\nnear-misses\ntrees cut\nbuddies found");
    if (rightContent) {
        std::string right = formatNumber(static_cast<double>(static_cast<int>(RewardMultiplier::multiplier())), "#") + "X\n";
        right += formatComposite("{0:D}", static_cast<int64_t>(r.realDistance)) + "\n";
        // The order must follow the lines of leftContent, as only the line position ties a value
        // to its caption.
        for (int32_t v : {r.coins, r.coinScoreBonus, r.nearMisses, r.treesCut, r.buddiesFound})
            right += std::to_string(v) + "\n";
        // Drops the last newline, so both columns have seven lines.
        right.pop_back();
        rightContent->setText(right);
    }
    matchFontSizes();
}

void ScoreBoardUI::showLocal() {
    if (title) title->setText("LOCAL TOP SCORES");
    std::vector<ScoreDataItem> rows = LocalHighScores::getTopScores();
    if (rows.size() > static_cast<size_t>(MAX_SCORE_TO_DISPLAY)) rows.resize(MAX_SCORE_TO_DISPLAY);
    printAsSplitContent(rows);
}

void ScoreBoardUI::printAsSplitContent(const std::vector<ScoreDataItem>& rows) {
    const std::string player = ScoringHooks::playerName ? ScoringHooks::playerName() : std::string();
    std::string left, right;
    for (const ScoreDataItem& row : rows) {
        // Without a signed-in name no row is marked, not even one with an empty name.
        const bool mine = !player.empty() && row.name == player;
        // Both columns break together, which keeps each score level with its name.
        if (!left.empty()) {
            left += "\n";
            right += "\n";
        }
        const std::string score = formatComposite("{0:0}", row.score);
        left += mine ? COLOR_TAG_PLAYER + row.name + playerTagEnd : row.name;
        right += mine ? COLOR_TAG_PLAYER + score + playerTagEnd : score;
    }
    if (leftContent) leftContent->setText(left);
    if (rightContent) rightContent->setText(right);
    matchFontSizes();
}

void ScoreBoardUI::matchFontSizes() {
    if (!leftContent || !rightContent) return;
    // Starts again from the original size; otherwise a view that had to shrink would leave later
    // ones small.
    if (baseFontSize_ > 0) leftContent->fontSize = rightContent->fontSize = baseFontSize_;
    // If the columns come out at 40 and 32, both take 32 and their lines stay level.
    const float size = std::min(leftContent->effectiveFontSize(), rightContent->effectiveFontSize());
    leftContent->fontSize = rightContent->fontSize = size;
}

}  // namespace slopes
