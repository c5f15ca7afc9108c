// The score board's leaderboard page: asks the game service for the scores around the
// player and prints them best first, with the player's rank, the service's best score and
// the device's best in a strip on top.
#pragma once

#include "platform/engine/object.h"
#include "services/game_service_interface.h"

namespace ui {
class Label;
}

namespace slopes {

class ScoreBoardUI;

class ScoreViewOnline : public engine::Component {
public:
    static constexpr const char* TITLE = "LEADERBOARDS";

    ScoreBoardUI* board = nullptr;
    ui::Label* topStrip = nullptr;
    ui::Label* pendingMark = nullptr;

    bool requestPending() const { return pending_; }
    const std::vector<ScoreDataItem>& shownRows() const { return rows_; }

    void onEnable() override;
    void onDisable() override;
    void onScores(ScoreList scores);

private:
    bool pending_ = false;
    std::vector<ScoreDataItem> rows_;
};

}  // namespace slopes
