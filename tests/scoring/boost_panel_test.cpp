// The in-run boost panel: how long it stays, how it goes on death, and its buttons keeping
// their places while it is up.
#include "course/level.h"
#include "platform/ui/factory.h"
#include "scoring/boost_listener.h"
#include "scoring/boost_panel.h"
#include "scoring/boosts.h"
#include "scoring_fixture.h"
#include "skier/controller.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

// Drives the in-run boost panel through the static level events and fixed frames, then reads back
// what is shown and where. The fixture puts three boosts with one unit in stock into a Boosts list
// and gives them buttons in the same grid, while the driving components sit on a separate object,
// so switching the panel's root off does not switch them off. Tests raise levelReset, let frames
// pass, press buttons or raise playerDead, and check the panel's active flag, the root's state and
// the grid positions. The head start flag is static, so it is cleared before and after a test.
class BoostPanelTest : public ScoringTest {
protected:
    Boosts* list = nullptr;
    Boostbuttons* panel = nullptr;
    engine::GameObject* root = nullptr;
    std::vector<BoostButtonUi*> buttons;

    void SetUp() override {
        ScoringTest::SetUp();
        Controller::headstarting = false;
        list = engine::world().createObject("Boosts")->addComponent<Boosts>();
        // This order fixes the indices used below: buttons are made by walking the same list, so 0
        // is the head start, 1 the shield and 2 the score multiplier.
        for (BoostId id : {BoostId::headstart, BoostId::shield, BoostId::scoreMultiplier}) {
            Boost* b = id == BoostId::headstart ? engine::world().createObject("B")->addComponent<HeadStartBoost>()
                                                : engine::world().createObject("B")->addComponent<Boost>();
            b->id = id;
            b->maxActivationsOnRound = 1;
            b->maxStock = 5;
            list->boosts.push_back(b);
            // The id must be set by now, because the stock is saved under a path built from it.
            b->setInStockCount(1);
        }
        ui::UIRoot* ui = ui::makeRoot(engine::world(), "UI");
        ui::Widget* w = ui::makeWidget(ui->gameObject(), "BoostPanel", {0, 0}, {700, 180});
        root = &w->gameObject();
        ui::Grid* grid = ui::makeGrid(*root, "BoostGrid", {0, 0}, {700, 180}, {225, 180}, 0);
        root->addComponent<BoostButonGrid>()->grid = grid;
        engine::GameObject* drivers = engine::world().createObject("Drivers");
        panel = drivers->addComponent<Boostbuttons>();
        panel->boostUiRoot = root;
        for (Boost* b : list->boosts) {
            auto* u = drivers->addComponent<BoostButtonUi>();
            u->boostId = b->id;
            u->button = ui::makeButton(grid->gameObject(), "Use", "", {0, 0}, {205, 165});
            u->countLabel = ui::makeLabel(u->button->gameObject(), "Count", "", {0, 0}, {50, 40});
            // Called by hand once the id, button and label are assigned, since addComponent
            // returns before those fields are filled.
            u->setUp();
            buttons.push_back(u);
        }
        root->setActive(false);
    }
    void TearDown() override {
        Controller::headstarting = false;
        ScoringTest::TearDown();
    }
    void step() { engine::world().step(0.02f, 0.02f); }
    void run(float s) {
        // Adding a half rounds to the nearest frame count: 0.3 s is 15 frames, even if the float
        // division lands just under 15.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) step();
    }
    ui::Vec2 placeOf(int i) { return ui::widgetOf(buttons[static_cast<size_t>(i)]->button->gameObject())->position(); }
};

}  // namespace

TEST_F(BoostPanelTest, UsingOneBoostLeavesTheOthersWhereTheyAreUntilThePanelShowsAgain) {
    Level::levelReset.invoke();
    run(0.3f);
    ASSERT_TRUE(root->activeInHierarchy());
    const ui::Vec2 shield = placeOf(1), multiplier = placeOf(2);
    // Shows that the grid has really spread the buttons out; if they shared one place, the
    // equalities below would prove nothing.
    EXPECT_NE(placeOf(0).x, shield.x);
    buttons[0]->UI_activate();  // the head start
    EXPECT_FALSE(buttons[0]->button->gameObject().activeSelf());
    run(0.5f);
    EXPECT_EQ(placeOf(1).x, shield.x);
    EXPECT_EQ(placeOf(2).x, multiplier.x);
    buttons[1]->UI_activate();
    run(0.5f);
    EXPECT_EQ(placeOf(2).x, multiplier.x);

    // The next run's panel lays out only what can be used: the last one is centred.
    buttons[0]->boost()->setInStockCount(0);
    // Outlasts the five-second stay, so the next reset shows the panel afresh and lays it out
    // again. With head start and shield spent, the multiplier is alone and its x is 0.
    run(5.0f);
    Level::levelReset.invoke();
    run(0.3f);
    EXPECT_TRUE(buttons[0]->button->gameObject().activeSelf() == false);
    EXPECT_NEAR(placeOf(2).x, 0.0f, 0.5f);
}

TEST_F(BoostPanelTest, ThePanelStaysFiveSecondsAlsoWhileAHeadStartRuns) {
    Level::levelReset.invoke();
    Level::levelStart.invoke();
    buttons[0]->UI_activate();
    // Set directly, so the flag holds for the whole wait whatever the activation did with it.
    Controller::headstarting = true;
    run(4.8f);
    EXPECT_TRUE(panel->active);
    EXPECT_TRUE(root->activeSelf());
    // Now 5.3 s in, past the limit. The flag is checked here and the root 0.3 s later, because
    // scaling out takes time.
    run(0.5f);
    EXPECT_FALSE(panel->active);
    run(0.3f);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(BoostPanelTest, DeathScalesThePanelOutOverAFifthOfASecond) {
    Level::levelReset.invoke();
    run(1.0f);
    Controller::playerDead.invoke();
    EXPECT_FALSE(panel->active);
    run(0.1f);
    ASSERT_TRUE(root->activeSelf());
    // Halfway through the 0.2 s; the wide bounds leave room for easing.
    const float midway = ui::widgetOf(*root)->scale().x;
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.8f);
    run(0.15f);
    EXPECT_FALSE(root->activeSelf());
    // The cancelled hide does not come back later.
    Level::levelReset.invoke();
    // The first showing's hide was due at 5 s. The second begins at 1.25 s, so a leftover hide
    // would strike 3.75 s into it; 4.5 s passes that point yet stays below the new panel's own
    // five seconds.
    run(4.5f);
    EXPECT_TRUE(panel->active);
}

TEST_F(BoostPanelTest, ButtonsFollowTheStockChangesTheyAreTold) {
    Level::levelReset.invoke();
    run(0.3f);
    EXPECT_EQ(buttons[1]->countLabel->text(), "1");
    buttons[1]->boost()->addToInventory(2);
    EXPECT_EQ(buttons[1]->countLabel->text(), "3");  // at once, without a frame
    // An empty stock takes the button away and a refill brings it back, both without a frame in
    // between.
    buttons[2]->boost()->setInStockCount(0);
    EXPECT_FALSE(buttons[2]->button->gameObject().activeSelf());
    buttons[2]->boost()->setInStockCount(4);
    EXPECT_TRUE(buttons[2]->button->gameObject().activeSelf());
}

TEST_F(BoostPanelTest, ABoostLabelShowsItsPrefixAndTheStock) {
    auto* l = engine::world().createObject("L")->addComponent<BoostLabel>();
    l->boost = Boosts::get(BoostId::shield);
    l->countLabel = ui::makeLabel(*engine::world().createObject("Holder"), "Count", "", {0, 0}, {50, 40});
    l->prefix = "x";
    // Writes the first text from the fixture's stock of one; the later change must reach the label
    // without another call.
    l->setUp();
    EXPECT_EQ(l->countLabel->text(), "x1");
    l->boost->addToInventory(1);
    EXPECT_EQ(l->countLabel->text(), "x2");
}
