// Keyboard and pad focus: screen order, directions, what can be focused, showing and hiding.
#include "platform/ui/button.h"
#include "platform/ui/focus.h"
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
