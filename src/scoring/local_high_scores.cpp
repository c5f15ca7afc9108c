/*
 * Keeps a short sorted list of scores in a stored container that is created on first use. Every
 * access goes through data(), which also tidies the list and attaches the listeners that save on
 * quit and suspend and clear the new-best flag at a level's start. A commit inserts, tidies and
 * saves at once.
 */
#include "scoring/local_high_scores.h"

#include <algorithm>
#include <functional>

#include "course/level.h"
#include "flow/app_suspension.h"
#include "persistence/named_containers.h"

namespace slopes {

namespace {
// Only its address matters: it identifies these listeners, as static functions have no object to
// register under.
const char kOwner = 0;

void sortAndCut(std::vector<int64_t>& s) {
    // The order matters: unique() removes only neighbouring equals, and cutting last keeps
    // duplicates from taking places.
    std::sort(s.begin(), s.end(), std::greater<>());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    if (s.size() > LocalHighScores::MAX_SCORES) s.resize(LocalHighScores::MAX_SCORES);
}
}  // namespace

LocalHighScoreContainer& LocalHighScores::data() {
    if (data_) return *data_;
    data_ = DataContainer::create<LocalHighScoreContainer>("localhi");
    sortAndCut(data_->scores);
    AppSuspension::quittingAppEvent.remove(&kOwner, &LocalHighScores::save);
    AppSuspension::quittingAppEvent.add(&kOwner, &LocalHighScores::save);
    AppSuspension::suspendingAppEvent.remove(&kOwner, &LocalHighScores::save);
    AppSuspension::suspendingAppEvent.add(&kOwner, &LocalHighScores::save);
    Level::levelStart.remove(&kOwner, &LocalHighScores::onLevelStart);
    Level::levelStart.add(&kOwner, &LocalHighScores::onLevelStart);
    return *data_;
}

void LocalHighScores::onLevelStart() { isNewHiscore = false; }

bool LocalHighScores::commitNewScore(int64_t score) {
    std::vector<int64_t>& s = data().scores;
    if (std::find(s.begin(), s.end(), score) == s.end()) s.push_back(score);
    sortAndCut(s);
    save();
    // With 900, 700, 500, 300, 100 stored, 600 drops the 100 and returns false; 900 changes
    // nothing and returns true, since equalling the best counts.
    return !s.empty() && s.front() == score;
}

std::vector<ScoreDataItem> LocalHighScores::getTopScores() {
    std::vector<ScoreDataItem> rows;
    const std::vector<int64_t>& s = data().scores;
    for (size_t i = 0; i < s.size(); ++i) rows.push_back({std::to_string(i + 1) + ".", s[i]});
    return rows;
}

// Refers to the live list, which a later commit alters.
const std::vector<int64_t>& LocalHighScores::scores() { return data().scores; }

void LocalHighScores::save() { data().save(); }

void LocalHighScores::resetForTests() {
    data_.reset();
    isNewHiscore = false;
    AppSuspension::quittingAppEvent.removeOwner(&kOwner);
    AppSuspension::suspendingAppEvent.removeOwner(&kOwner);
    Level::levelStart.removeOwner(&kOwner);
}

}  // namespace slopes
