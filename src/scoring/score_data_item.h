// One row of a score board: a name (a rank such as "1." or a player's name) and a score.
#pragma once

#include <cstdint>
#include <string>

namespace slopes {

struct ScoreDataItem {
    std::string name;
    int64_t score = 0;
    // The score in plain digits.
    std::string scoreFormatted() const { return std::to_string(score); }

    // Highest score first (a sort predicate).
    static bool compareByScoreBiggerBetter(const ScoreDataItem& a, const ScoreDataItem& b) { return a.score > b.score; }
};

}  // namespace slopes
