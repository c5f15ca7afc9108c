// The results screen's score board: the run's statistics or the device's top scores,
// stepped through with two arrows, and the online leaderboard's place.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "scoring/score_data_item.h"

namespace ui {
class Label;
}

namespace slopes {

enum class ScoreView { Local = 0, Stats = 1 };

class ScoreBoardUI : public engine::Component {
public:
    static constexpr int MAX_SCORE_TO_DISPLAY = 5;
    static constexpr const char* COLOR_TAG_PLAYER = "[FFCD03FF]";
    static constexpr const char* COLOR_TAG_REVERT = "[FFFFFFFF]";
    static inline const ScoreView views[] = {ScoreView::Local, ScoreView::Stats};
    static inline int currentViewIndex = 1;

    engine::GameObject* localRoot = nullptr;
    engine::GameObject* onlineRoot = nullptr;
    engine::GameObject* statsRoot = nullptr;
    ui::Label* title = nullptr;
    ui::Label* leftContent = nullptr;
    ui::Label* rightContent = nullptr;
    // What ends the player's colour: the revert colour for a board with white text; a board
    // whose text has another colour pops back to it ("[-]").
    std::string playerTagEnd = COLOR_TAG_REVERT;

    void initialize();
    void setView(ScoreView view);
    void UI_nextView();
    void UI_previousView();
    // The leaderboard page (its view, added by the services, asks for the scores).
    void UI_showOnline();
    void printAsSplitContent(const std::vector<ScoreDataItem>& rows);
    void clearCards() {}

    void onEnable() override;
    void onDisable() override { clearCards(); }

    ScoreView currentView() const { return views[currentViewIndex]; }

private:
    void showStats();
    void showLocal();
    void matchFontSizes();
    float baseFontSize_ = 0;
};

}  // namespace slopes
