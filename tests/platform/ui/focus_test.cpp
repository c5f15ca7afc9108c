// Keyboard and pad focus: screen order, directions, what can be focused, showing and hiding.
#include "platform/ui/button.h"
#include "platform/ui/focus.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/sprite.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::Key;
using engine::PadButton;
using engine::Color;

namespace {

class FocusTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui::Focus::get().reset();
        ui::Focus::steeringTakesArrows = nullptr;
        ui::Focus::pauseButtonNames.clear();
    }
    void TearDown() override {
        ui::Focus::steeringTakesArrows = nullptr;
        ui::Focus::pauseButtonNames.clear();
        UiFixture::TearDown();
        ui::Focus::get().reset();
    }
    ui::Button* button(const char* name, Vec2 at, Vec2 size = {300, 150}) {
        ui::Button* b = ui::makeButton(root->gameObject(), name, name, at, size, Color(0.3f, 0.5f, 0.9f, 1));
        b->onClick.add([this, name] { clicks.push_back(name); });
        return b;
    }
    void key(Key k, bool shift = false) {
        frame([&](engine::Input& in) {
            if (shift) in.keyPressed(Key::Shift);
            in.keyPressed(k);
        });
        frame([&](engine::Input& in) {
            in.keyReleased(k);
            in.keyReleased(Key::Shift);
        });
    }
    void pad(PadButton b) {
        frame([&](engine::Input& in) { in.padButtonPressed(b); });
        frame([&](engine::Input& in) { in.padButtonReleased(b); });
    }
    std::string focused() const {
        const ui::Button* b = ui::Focus::get().focused();
        return b ? b->gameObject().name : "";
    }
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(FocusTest, TabGoesInScreenOrderAndWrapsAndTheFirstKeyOnlyShowsTheFocus) {
    button("Play", {0, 300}, {620, 220});
    button("Left", {-240, 0});
    button("Right", {240, 0});
    button("Gear", {0, -300}, {150, 150});
    frame();
    EXPECT_FALSE(ui::Focus::get().visible());
    key(Key::Tab);  // shows the focus on the biggest button, moves nothing
    EXPECT_TRUE(ui::Focus::get().visible());
    EXPECT_EQ(focused(), "Play");
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        key(Key::Tab);
        order.push_back(focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Left", "Right", "Gear", "Play"}));
    key(Key::Tab, true);
    EXPECT_EQ(focused(), "Gear");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, ArrowsAndTheDPadGoToTheNearestButtonThatWay) {
    button("Play", {0, 300}, {620, 220});
    button("Left", {-240, 0});
    button("Right", {240, 0});
    button("Gear", {0, -300}, {150, 150});
    frame();
    key(Key::Down);  // shows
    struct Step {
        Key key;
        const char* then;
    };
    // Down from PLAY takes the row under it, not the gear straight below beyond it; up from
    // the gear, PLAY is straight ahead; with nothing that way the focus stays.
    const Step steps[] = {{Key::Down, "Left"}, {Key::Right, "Right"}, {Key::Right, "Right"},
                          {Key::Down, "Gear"}, {Key::Up, "Play"},     {Key::Up, "Play"}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.then);
    }
    pad(PadButton::DPadDown);
    EXPECT_EQ(focused(), "Left");
}

TEST_F(FocusTest, ReturnSpaceAndPadAPressAndATouchHidesTheFocus) {
    button("Play", {0, 300}, {620, 220});
    button("Gear", {0, -300}, {150, 150});
    frame();
    key(Key::Enter);  // shows only
    EXPECT_TRUE(clicks.empty());
    key(Key::Enter);
    key(Key::Space);
    pad(PadButton::A);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play", "Play"}));
    tap({5, 5});  // a corner with nothing on it
    EXPECT_FALSE(ui::Focus::get().visible());
    key(Key::Enter);  // shows again, presses nothing
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(FocusTest, CoveredAndInvisibleButtonsAreNotFocused) {
    button("Play", {0, 300}, {620, 220});
    button("Gear", {0, -300}, {150, 150});
    // A tap area a player cannot see.
    ui::makeButton(root->gameObject(), "Secret", "", {0, 800}, {1000, 200}, Color(1, 1, 1, 0), "");
    frame();
    key(Key::Tab);
    EXPECT_EQ(focused(), "Play");
    key(Key::Tab);
    key(Key::Tab);
    EXPECT_EQ(focused(), "Play");  // Play, Gear, Play: the tap area is skipped
    // A dialog's blocker over the lower half covers the gear.
    ui::Sprite* blocker = ui::makeSprite(root->gameObject(), "Blocker", "UI-White", {0, -480}, {1080, 960}, Color(0, 0, 0, 0.5f));
    blocker->blocksTouches = true;
    blocker->depth = 5;
    frame();
    key(Key::Tab);
    EXPECT_EQ(focused(), "Play");
    EXPECT_EQ(ui::Focus::get().candidates().size(), 1u);
}

TEST_F(FocusTest, WhileTheArrowsSteerOnlyTabMovesTheFocus) {
    button("Left", {-240, 0});
    button("Right", {240, 0});
    bool steering = true;
    ui::Focus::steeringTakesArrows = [&] { return steering; };
    frame();
    key(Key::Tab);
    const std::string first = focused();
    key(Key::Right);
    key(Key::Left);
    EXPECT_EQ(focused(), first);
    key(Key::Tab);
    EXPECT_NE(focused(), first);
    steering = false;
    key(first == "Left" ? Key::Left : Key::Right);
    EXPECT_EQ(focused(), first);
}

TEST_F(FocusTest, StartAndPPressThePauseButton) {
    button("Pause", {400, 800}, {150, 150});
    button("Other", {0, 0}, {620, 220});
    ui::Focus::pauseButtonNames = {"Missing", "Pause"};
    frame();
    pad(PadButton::Start);
    key(Key::P);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Pause", "Pause"}));
}

TEST_F(FocusTest, TheRingIsDrawnOnlyWhileTheFocusShows) {
    button("Play", {0, 300}, {620, 220});
    frame();
    engine::DrawList2D plain, ringed;
    ui::buildDrawList(plain);
    key(Key::Tab);
    ui::buildDrawList(ringed);
    EXPECT_EQ(ringed.vertices.size(), plain.vertices.size() + 8u * 4u);  // two frames of four bars
}

TEST_F(FocusTest, AButtonScrolledOutOfItsListIsReachedAndScrolledIntoView) {
    struct Case {
        const char* name;
        bool snap;
        ui::ScrollList::Limits limits;
    };
    // A snapping carousel centres the focused item; a free list moves no further than it must.
    const Case cases[] = {{"snapping carousel", true, ui::ScrollList::Limits::ChildCentres},
                          {"free list", false, ui::ScrollList::Limits::ContentEdges}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Focus::get().reset();
        engine::GameObject& screen = ui::makeWidget(root->gameObject(), c.name)->gameObject();
        ui::Button* play = ui::makeButton(screen, "Play", "Play", {0, 400}, {620, 220}, Color(0.3f, 0.5f, 0.9f, 1));
        ui::ScrollList* list = ui::makeScrollList(screen, "List", {0, -400}, {800, 300}, {200, 200});
        list->snapToChildren = c.snap;
        list->limits = c.limits;
        for (int i = 0; i < 10; ++i)
            ui::makeButton(list->content(), "Item" + std::to_string(i), std::to_string(i), {0, 0}, {180, 180},
                           Color(0.9f, 0.6f, 0.2f, 1));
        list->resetPosition();
        frame();
        // Items 4 to 9 start out of view, clipped away, yet a key can reach every one.
        EXPECT_EQ(ui::Focus::get().candidates().size(), 11u);
        const ui::Rect view = list->widget()->screenRect();
        // Whole inside the view (give or take the focus's small lift).
        auto inView = [&view] {
            const ui::Rect r = ui::Focus::get().focused()->widget()->screenRect();
            const float lift = 0.04f * r.width;
            return r.x >= view.x - lift && r.x + r.width <= view.x + view.width + lift;
        };
        key(Key::Tab);
        key(Key::Down);
        ASSERT_EQ(focused().rfind("Item", 0), 0u) << focused();
        for (int step = 0; step < 12 && focused() != "Item9"; ++step) {
            key(Key::Right);
            frames(90);
            EXPECT_TRUE(inView()) << focused();
            if (c.snap) {
                const ui::Rect r = ui::Focus::get().focused()->widget()->screenRect();
                EXPECT_NEAR(r.x + r.width / 2, view.x + view.width / 2, 1.0f) << focused();
            }
        }
        EXPECT_EQ(focused(), "Item9");
        // Back along to the first: the list follows the other way.
        for (int step = 0; step < 12 && focused() != "Item0"; ++step) key(Key::Left);
        frames(120);
        EXPECT_EQ(focused(), "Item0");
        EXPECT_TRUE(inView());
        // A dialog over the list: nothing in it, in view or not, can be reached.
        ui::Sprite* blocker = ui::makeSprite(screen, "Blocker", "UI-White", {0, -400}, {1080, 600}, Color(0, 0, 0, 0.5f));
        blocker->blocksTouches = true;
        blocker->depth = 5;
        frame();
        EXPECT_EQ(ui::Focus::get().candidates(), (std::vector<ui::Button*>{play}));
        screen.setActive(false);
        frame();
    }
}

TEST_F(FocusTest, TheButtonADialogCoveredGetsTheFocusBackWhenTheDialogGoes) {
    button("Play", {0, 300}, {620, 220});
    ui::Button* gear = button("Gear", {0, -300}, {150, 150});
    ui::Sprite* dialog = ui::makeSprite(root->gameObject(), "Dialog", "UI-White", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
    dialog->blocksTouches = true;
    dialog->depth = 5;
    ui::Button* ok = ui::makeButton(dialog->gameObject(), "Ok", "OK", {0, 0}, {300, 150}, Color(0.3f, 0.8f, 0.4f, 1));
    ok->onClick.add([dialog] { dialog->gameObject().setActive(false); });
    dialog->gameObject().setActive(false);
    gear->onClick.add([dialog] { dialog->gameObject().setActive(true); });
    frame();
    key(Key::Tab);
    key(Key::Tab);
    ASSERT_EQ(focused(), "Gear");
    key(Key::Enter);  // the gear opens the dialog, which takes the focus
    frame();
    EXPECT_EQ(focused(), "Ok");
    key(Key::Enter);  // answered: back where the player was
    frame();
    EXPECT_EQ(focused(), "Gear");
    // A dialog whose answer also takes the gear's screen away: the focus does not jump back
    // to the gear when that screen comes again.
    ok->onClick.add([gear] { gear->gameObject().setActive(false); });
    key(Key::Enter);
    frame();
    ASSERT_EQ(focused(), "Ok");
    key(Key::Enter);
    frame();
    EXPECT_EQ(focused(), "Play");
    gear->gameObject().setActive(true);
    frames(3);
    EXPECT_EQ(focused(), "Play");
}
