// The five best scores of this device, best first, equal scores once ("localhi").
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/named_containers.h"
#include "scoring/score_data_item.h"

namespace slopes {


class LocalHighScores {
public:
    static constexpr size_t MAX_SCORES = 5;

    // The run just committed beat the best score; cleared when the next run's level starts.
    static inline bool isNewHiscore = false;

    // Adds and saves; true when `score` is now the best local score.
    static bool commitNewScore(int64_t score);
    // Rows named "1.", "2.", ... best first.
    static std::vector<ScoreDataItem> getTopScores();
    static const std::vector<int64_t>& scores();
    static void save();

    static void resetForTests();

private:
    static LocalHighScoreContainer& data();
    static void onLevelStart();
    static inline std::unique_ptr<LocalHighScoreContainer> data_;
};

}  // namespace slopes
