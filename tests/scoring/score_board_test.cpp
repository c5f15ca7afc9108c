// The results' score board: which view shows, what each column says.
#include "platform/ui/label.h"
#include "scoring/score_board_ui.h"
#include "scoring_fixture.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

// Builds a ScoreBoardUI by hand from bare objects and labels, then reads back the text and the
// active flags it leaves on them. SetUp wires the board while its object is inactive, so a test
// decides how it is first shown: by activating the object or by calling setView. The figures come
// from process-wide scoring state, which the base fixture resets before and after each test, so a
// test fills in what it needs before it sets the view.
class ScoreBoardTest : public ScoringTest {
protected:
    ScoreBoardUI* board = nullptr;

    void SetUp() override {
        ScoringTest::SetUp();
        engine::World& w = engine::world();
        engine::GameObject* o = w.createObject("Board");
        o->setActive(false);
        board = o->addComponent<ScoreBoardUI>();
        board->localRoot = w.createObject("Local");
        board->statsRoot = w.createObject("Stats");
        board->onlineRoot = w.createObject("Online");
        board->title = w.createObject("Title")->addComponent<::ui::Label>();
        board->leftContent = w.createObject("Left")->addComponent<::ui::Label>();
        board->rightContent = w.createObject("Right")->addComponent<::ui::Label>();
        board->initialize();
    }
};

TEST_F(ScoreBoardTest, OpensOnTheStatisticsAndStepsThroughBothViews) {
    // The index is static and the fixture's reset does not touch it, so it is set here to start
    // from a known view.
    ScoreBoardUI::currentViewIndex = 0;
    board->gameObject().setActive(true);
    EXPECT_EQ(board->currentView(), ScoreView::Stats);
    EXPECT_EQ(board->title->text(), "STATISTICS");
    EXPECT_TRUE(board->statsRoot->activeSelf());
    EXPECT_FALSE(board->localRoot->activeSelf());
    board->UI_nextView();
    EXPECT_EQ(board->currentView(), ScoreView::Local);
    EXPECT_EQ(board->title->text(), "LOCAL TOP SCORES");
    EXPECT_TRUE(board->localRoot->activeSelf());
    board->UI_nextView();
    EXPECT_EQ(board->currentView(), ScoreView::Stats);
    // Two steps back from Stats end on Stats again, so the cycle holds two views and wraps. Online
    // is not part of it and has its own call.
    board->UI_previousView();
    board->UI_previousView();
    EXPECT_EQ(board->currentView(), ScoreView::Stats);
    board->UI_showOnline();
    EXPECT_TRUE(board->onlineRoot->activeSelf());
    EXPECT_FALSE(board->statsRoot->activeSelf());
    // Shown again: the statistics, whatever was up.
    board->gameObject().setActive(false);
    board->gameObject().setActive(true);
    EXPECT_EQ(board->currentView(), ScoreView::Stats);
    EXPECT_FALSE(board->onlineRoot->activeSelf());
}

TEST_F(ScoreBoardTest, StatisticsListTheRunsFigures) {
    RewardMultiplier::setMissionSetsCompleted(12);
    GameResultSet& r = Scoring::gameResults();
    r.realDistance = 1234;
    r.coins = 7;
    r.coinScoreBonus = 182;
    r.nearMisses = 3;
    r.treesCut = 2;
    r.buddiesFound = 1;
    board->setView(ScoreView::Stats);
    EXPECT_EQ(board->leftContent->text(),
              "multiplier\ndistance\ncoins collected\ncoin bonus\nnear-misses\ntrees cut\nbuddies found");
    // 12 completed sets print as 13X, one more than the count. Names and figures are separate
    // labels paired by line, so both need the same number of lines in the same order.
    EXPECT_EQ(board->rightContent->text(), "13X\n1234\n7\n182\n3\n2\n1");
}

TEST_F(ScoreBoardTest, TopScoresAreRankedAndThePlayersRowIsMarked) {
    board->setView(ScoreView::Local);
    EXPECT_EQ(board->leftContent->text(), "");  // no rows yet: an empty list
    LocalHighScores::commitNewScore(300);
    LocalHighScores::commitNewScore(900);
    board->setView(ScoreView::Local);
    // The ranks follow the score, not the order of the commits: 300 came first but prints second.
    EXPECT_EQ(board->leftContent->text(), "1.\n2.");
    EXPECT_EQ(board->rightContent->text(), "900\n300");

    // The hook supplies the name that rows are compared with. Only Pip's row matches, and it is
    // coloured in both columns, each with a closing tag so that later rows keep the normal colour.
    ScoringHooks::playerName = [] { return std::string("Pip"); };
    board->printAsSplitContent({{"Ann", 5000}, {"Pip", 4200}});
    EXPECT_EQ(board->leftContent->text(), "Ann\n[FFCD03FF]Pip[FFFFFFFF]");
    EXPECT_EQ(board->rightContent->text(), "5000\n[FFCD03FF]4200[FFFFFFFF]");
    // Different sizes would make the lines of the two labels drift apart.
    EXPECT_EQ(board->leftContent->fontSize, board->rightContent->fontSize);
}

}  // namespace
