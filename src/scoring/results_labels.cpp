/*
 * Keeps the results labels in step with the shared result set. Two of the labels subscribe to its
 * updated event in awake, redraw on that event and when enabled, and unsubscribe on destroy; the
 * statistics text has no subscription and is rewritten only when enabled.
 */
#include "scoring/results_labels.h"

#include "platform/ui/label.h"
#include "scoring/scoring.h"

namespace slopes {

void ResultsView::awake() {
    // Removing first keeps a single subscription if awake runs twice.
    Scoring::gameResults().resultUpdatedEvent.remove(this, &ResultsView::refresh);
    Scoring::gameResults().resultUpdatedEvent.add(this, &ResultsView::refresh);
}
void ResultsView::onDestroy() { Scoring::gameResults().resultUpdatedEvent.remove(this, &ResultsView::refresh); }
// The result set outlives the label, so its event must not keep this pointer.
ResultsView::~ResultsView() { onDestroy(); }
void ResultsView::refresh() {
    if (coinsLabel) coinsLabel->setText("COINS " + std::to_string(Scoring::gameResults().TotalCoins()));
}

void CoinBonusLabel::awake() {
    Scoring::gameResults().resultUpdatedEvent.remove(this, &CoinBonusLabel::refresh);
    Scoring::gameResults().resultUpdatedEvent.add(this, &CoinBonusLabel::refresh);
}
void CoinBonusLabel::onDestroy() { Scoring::gameResults().resultUpdatedEvent.remove(this, &CoinBonusLabel::refresh); }
CoinBonusLabel::~CoinBonusLabel() { onDestroy(); }
void CoinBonusLabel::refresh() {
    if (label) label->setText("COIN BONUS " + std::to_string(Scoring::gameResults().coinScoreBonus));
}

void StatsLabel::onEnable() {
    if (label) label->setText(Scoring::gameResults().ToString());
}

}  // namespace slopes
