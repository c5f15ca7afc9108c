// How the game shows itself: the buddies' bubbles (what their number adds, whole on the
// screen, clear of the panels), the screens' motion and the comfort setting that calms it,
// and the icons on the buttons.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "game_run.h"
#include "picture.h"

using integ::Device;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

// Root space at the default 720x1280: 1080 x 1920 design units around the centre, and
// the bubble's own half size with its margin.
constexpr double kHalfWidth = 540, kHalfHeight = 960;
constexpr double kBubbleHalfX = 125 + 16, kBubbleHalfY = 70 + 16;

// Plain string code, not <regex>: it trips the compiler's uninitialised-use warning under
// the sanitizers.
double numberIn(const std::string& text) {
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at);
}

// "N.NX": digits, a point, one digit, then X.
bool isMultiplierText(const std::string& text) {
    const size_t point = text.find('.');
    if (point == 0 || point == std::string::npos || text.size() != point + 3 || text[point + 2] != 'X') return false;
    for (size_t i = 0; i < point; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return std::isdigit(static_cast<unsigned char>(text[point + 1])) != 0;
}

}  // namespace

TEST(SpeechBubbles, ABuddysBubbleSaysWhatItsNumberAddsAndStaysWholeOnTheScreen) {
    Device device;
    device.setTimeLimit(300);
    Launch run = device.launch(Script(), 400, 5, std::vector<std::string>{"--bot"});
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    const std::vector<size_t> bubbles = tr.findAll("speechBubble");
    ASSERT_FALSE(bubbles.empty()) << "no bubble in 400 s of bot play";
    int texts = 0, moved = 0;
    for (size_t i : bubbles) {
        const integ::Json& b = tr[i];
        const double x = b["x"].get<double>(), y = b["y"].get<double>();
        EXPECT_LE(std::abs(x), kHalfWidth - kBubbleHalfX + 0.5) << b.dump();
        EXPECT_LE(std::abs(y), kHalfHeight - kBubbleHalfY + 0.5) << b.dump();
        if (b["clamped"].get<bool>() || b["steppedAside"].get<bool>()) ++moved;
        if (b["content"] != "text") continue;
        ++texts;
        const std::string text = b["text"], caption = b["caption"];
        EXPECT_TRUE(isMultiplierText(text)) << text;
        const bool coin = b["coin"].get<bool>();
        // The number is the buddy's own; the caption is what the readout gains: a coin
        // multiplier counts twice, a score multiplier once.
        EXPECT_EQ(caption.rfind(coin ? "COINS +" : "SCORE +", 0), 0u) << caption;
        EXPECT_NEAR(numberIn(caption), numberIn(text) * (coin ? 2 : 1), 0.051) << text << " / " << caption;
        if (coin) {
            // The coin readout moved by exactly what the caption says as the buddy joined
            // (a frame before its bubble).
            size_t after = Trace::npos, before = Trace::npos;
            for (size_t k : tr.findAll("coinMultiplier")) {
                if (k >= i) break;
                before = after;
                after = k;
            }
            ASSERT_NE(before, Trace::npos);
            EXPECT_NEAR(tr[after]["value"].get<double>() - tr[before]["value"].get<double>(), numberIn(caption), 0.051)
                << tr.excerpt(before, after + 1);
        }
    }
    EXPECT_GE(texts, 1) << "no buddy told its multiplier";
    // Buddies further back ski higher on the screen, under the readouts: some bubble had
    // to step aside or be kept on the screen.
    EXPECT_GE(moved, 1);
}

namespace {

struct Motion {
    std::string screen, way;
    double seconds;
    bool scale;
    double ut;
};

std::vector<Motion> motions(const Trace& tr) {
    std::vector<Motion> out;
    for (size_t i : tr.findAll("screenMotion"))
        out.push_back({tr[i]["screen"], tr[i]["way"], tr[i]["seconds"].get<double>(), tr[i]["scale"].get<bool>(), tr.ut(i)});
    return out;
}

}  // namespace

TEST(ScreenMotion, EveryMenuChangeMovesAndReducedMotionShortensItToAFade) {
    // Into the options and back, then the same with reduced motion switched on there.
    Script s;
    s.at(kMenuReady, "press OptionsButton")
        .at(kMenuReady + 1, "press BackButton")
        .at(kMenuReady + 2, "press OptionsButton")
        .at(kMenuReady + 2.5, "press MoreOptionsButton")
        .at(kMenuReady + 3, "press ReducedMotionToggle")
        .at(kMenuReady + 3.5, "press LessOptionsButton")
        .at(kMenuReady + 4, "press BackButton")
        .at(kMenuReady + 5, "press ShopButton")
        .at(kMenuReady + 6, "press BackButton");
    Device device;
    Launch run = device.launch(s, kMenuReady + 7, 5);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    ASSERT_EQ(tr.count("scriptError"), 0u) << tr.excerpt();
    struct Expect {
        double from, to;
        double seconds;
        bool scale;
    };
    const Expect phases[] = {{kMenuReady - 0.05, kMenuReady + 1.9, 0.2, true}, {kMenuReady + 3.6, kMenuReady + 7, 0.07, false}};
    for (const Expect& e : phases) {
        int ins = 0, outs = 0;
        for (const Motion& m : motions(tr)) {
            if (m.ut < e.from || m.ut > e.to) continue;
            EXPECT_NEAR(m.seconds, e.seconds, 0.001) << m.screen << " at " << m.ut;
            EXPECT_EQ(m.scale, e.scale) << m.screen << " at " << m.ut;
            (m.way == "in" ? ins : outs)++;
        }
        // Menu -> options -> menu (or shop -> menu): every screen that goes, goes moving,
        // and every one that comes, comes moving.
        EXPECT_GE(ins, 2) << "from " << e.from;
        EXPECT_GE(outs, 2) << "from " << e.from;
    }
    size_t switched = Trace::npos;
    for (size_t i : tr.findAll("playOptions"))
        if (tr[i]["reducedMotion"] == true) switched = i;
    ASSERT_NE(switched, Trace::npos);
    EXPECT_LT(tr.ut(switched), kMenuReady + 3.6);
    // The state goes on when the screen has gone: 0.2 s, or the shortened fade.
    for (const auto& [press, wait] : {std::pair{kMenuReady, 0.2}, std::pair{kMenuReady + 5, 0.07}}) {
        // A press lands in the frame that holds its time, which may start a little before.
        const size_t out = tr.findAfter(press - 0.05, "screenMotion");
        const size_t entered = tr.findAfter(press - 0.05, "enter");
        ASSERT_NE(out, Trace::npos);
        ASSERT_NE(entered, Trace::npos);
        EXPECT_NEAR(tr.ut(entered) - tr.ut(out), wait, 2 * integ::kFrame) << tr.excerpt(out, entered + 1);
    }
}

TEST(ScreenMotion, TheWipeNeverFlashesTheScreenWithReducedMotion) {
    Script s;
    s.at(kMenuReady, "event InitiateStateChange")
        .at(kMenuReady + 1.5, "press OptionsButton")
        .at(kMenuReady + 2, "press MoreOptionsButton")
        .at(kMenuReady + 2.5, "press ReducedMotionToggle")
        .at(kMenuReady + 3, "event InitiateStateChange");
    Device device;
    Launch run = device.launch(s, kMenuReady + 5, 5);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const std::vector<size_t> wipes = run.trace.findAll("transitionWipe");
    ASSERT_EQ(wipes.size(), 2u) << run.trace.excerpt();
    EXPECT_EQ(run.trace[wipes[0]]["reducedMotion"], false);
    EXPECT_FLOAT_EQ(run.trace[wipes[0]]["peakAlpha"].get<float>(), 1.0f);
    EXPECT_EQ(run.trace[wipes[1]]["reducedMotion"], true);
    EXPECT_LT(run.trace[wipes[1]]["peakAlpha"].get<float>(), 0.6f);
}

namespace {

using integ::Picture;

}  // namespace

TEST(ButtonIcons, TheMenusButtonsCarryTheirIcons) {
    Device::Window window;
    window.offscreen = true;
    window.size = "540x960";
    const std::filesystem::path shot = std::filesystem::path(testing::TempDir()) / "menu_icons.png";
    window.shots = {{5.0, shot}};
    Device device;
    Launch run = device.launch(Script(), 5.1, 5, window);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    Picture p;
    ASSERT_TRUE(p.load(shot));
    // Left of each word, the icon's square holds ink; a plain spot of the same button
    // beside or above it holds none.
    struct Icon {
        const char* button;
        double x, y, side, plainX, plainY;
    };
    // The squares hold the icons' left parts, where the centred word alone would not reach
    // (a menu without icons has no ink there at all).
    const Icon icons[] = {{"PLAY", -105, 150, 40, -260, 150}, {"SHOP", 140, -320, 30, 60, -320},
                          {"MISSIONS", 70, -120, 30, 83, -57}};
    for (const Icon& i : icons) {
        EXPECT_GT(p.inkShare(i.x, i.y, i.side), 0.08) << "no icon on " << i.button;
        EXPECT_LT(p.inkShare(i.plainX, i.plainY, 16), 0.02) << i.button << " is not where it was";
    }
}

TEST(TouchTargets, EveryScreensButtonsAreAFingerWide) {
    // 44 points on a 360-point-wide phone, in the 1080-unit-wide design: 132 units.
    constexpr double kFinger = 132;
    Script s;
    s.at(kMenuReady, "press OptionsButton")
        .at(kMenuReady + 1, "press BackButton")
        .at(kMenuReady + 2, "press ShopButton")
        .at(kMenuReady + 3, "press BackButton")
        .at(kMenuReady + 4, "press MissionsButton")
        .at(kMenuReady + 5, "press BackButton")
        .at(kMenuReady + 6, "press CharactersButton")
        .at(kMenuReady + 7, "press BackButton")
        .at(kMenuReady + 8, "press DailyButton")
        .at(kMenuReady + 9, "press BackButton")
        .at(kMenuReady + 10, "press PlayButton")
        .at(kMenuReady + 10.5, "press DragButton")
        .at(kMenuReady + 14, "back")
        .at(kMenuReady + 15, "press ResumeButton")
        .at(kMenuReady + 20, "event PlayerDeath");
    Device device;
    Launch run = device.launch(s, kMenuReady + 28, 5);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    std::set<std::string> screens;
    for (size_t i : tr.findAll("touchTargets")) {
        const integ::Json& e = tr[i];
        screens.insert(e["screen"].get<std::string>());
        const std::string smallest = e["smallest"];
        // The character cards' price pills are the cards' own look (the card itself is the
        // big target); they are left to those cards.
        if (smallest.rfind("Buy-", 0) == 0) continue;
        EXPECT_GE(std::min(e["width"].get<double>(), e["height"].get<double>()), kFinger - 0.5) << e.dump();
    }
    for (const char* screen : {"MainMenuScreen", "OptionsScreen", "ShopScreen", "MissionsScreen", "CharacterSelectScreen",
                               "DailyChallengeScreen", "InputSelectScreen", "GameHud", "PauseScreen", "EndOfRunScreen",
                               "ResultsScreen"})
        EXPECT_TRUE(screens.count(screen)) << screen << " was never measured";
}
