/*
 * Connects the game's hooks to the ad system and the game service bridge, and adds the widgets
 * that use them. installServices() only stores callbacks: the start-up hooks create the services
 * when they are run, and the scene callback builds the widgets in the world it is given. The flow,
 * scoring and mission code thus reach the services through their hook structs alone. Each builder
 * looks up its screen under "UIRoot" and gives up with a warning if it is absent, so one missing
 * screen does not stop the other builders.
 */
#include "services/install_services.h"

#include "flow/action_button.h"
#include "flow/flow_hooks.h"
#include "flow/kavrin_button.h"
#include "flow/startup.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "missions/mission_hooks.h"
#include "scoring/score_board_ui.h"
#include "scoring/scoring_hooks.h"
#include "services/ad_rewards.h"
#include "services/game_service_bridge.h"
#include "services/kavrin_ad_system.h"
#include "services/score_view_online.h"
#include "services/sign_in_button.h"
#include "ui/button_effect.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
using ::ui::Color;
using ::ui::Vec2;
using namespace palette;

// Only the address matters: it is the owner key under which the forwarding handlers are added and
// removed.
const char kForward = 0;

// Returns null, after a warning, both when the root is missing and when the name is not found
// under it; callers must test the result.
engine::Transform* findUnder(engine::World& w, const char* root, const char* name) {
    engine::GameObject* r = w.find(root);
    engine::Transform* t = r ? r->transform().find(name) : nullptr;
    if (!t) engine::log::warning(std::string("services: no \"") + name + "\" to add to");
    return t;
}

::ui::Button* pressable(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size,
                        Color color, std::function<void()> action) {
    return makeActionButton(parent, name, text, pos, size, color, std::move(action));
}

::ui::Label* label(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size, float font,
                   Color color, bool bold = true) {
    ::ui::Label* l = ::ui::makeLabel(parent, name, text, pos, size, font, color);
    l->bold = bold;
    // Text too long for its box is made smaller, so the sizes passed in act as upper limits.
    l->overflow = ::ui::Overflow::Shrink;
    return l;
}

// Builds two things in turn: the coin doubler, then the leaderboard page inside the existing score
// board. Only the second depends on the board.
void buildResultsExtras(engine::World& w) {
    engine::Transform* results = findUnder(w, "UIRoot", "ResultsScreen");
    if (!results) return;
    engine::GameObject& scr = results->gameObject();
    // Beside the coins: watching an ad doubles them. A finger's height (132) tall.
    engine::GameObject& holder = ::ui::makeWidget(scr, "DoubleCoins", {0, 260}, {560, 132})->gameObject();
    // Created before the buttons because the click handler captures the pointer.
    auto* dc = holder.addComponent<DoubleCoinsWithAd>();
    ::ui::Button* on = pressable(holder, "DoubleCoinsButton", "", {0, 0}, {560, 132}, kGo,
                                 [dc] { dc->UI_doubleCoinsWithAd(); });
    ::ui::makeSprite(on->gameObject(), "Play", "UI-Icon-Play", {-215, 0}, {64, 64}, kWhite);
    label(on->gameObject(), "Text", "WATCH AD: COINS x2", {40, 0}, {440, 70}, type::kSmall, kWhite);
    ::ui::Button* off = ::ui::makeButton(holder, "DoubleCoinsButtonDisabled", "", {0, 0}, {560, 132}, kGo);
    // The twin face has the same size and place but takes no presses and is drawn grey. It has no
    // click handler of its own.
    off->setInteractable(false);
    if (auto* face = off->gameObject().getComponent<::ui::Sprite>()) face->grey = 1;
    label(off->gameObject(), "Text", "COINS x2", {0, 0}, {440, 70}, type::kSmall, kWhite);
    // DoubleCoinsWithAd gets both faces as objects, so it can swap them without knowing how they
    // were built.
    dc->activeButton = &on->gameObject();
    dc->disabledButton = &off->gameObject();

    // The score board's leaderboard page.
    engine::Transform* boardT = results->find("ResultsContent/ScoreBoard");
    ScoreBoardUI* board = boardT ? boardT->gameObject().getComponent<ScoreBoardUI>() : nullptr;
    // The coin doubler above is already complete here, so leaving early costs only the leaderboard
    // page.
    if (!board || !board->onlineRoot) {
        engine::log::warning("services: no score board for the leaderboard page");
        return;
    }
    // Sits on the board's onlineRoot together with its labels. The page tests its pointers before
    // use, so it copes with being enabled before they are all filled in.
    auto* view = board->onlineRoot->addComponent<ScoreViewOnline>();
    view->board = board;
    view->topStrip = label(*board->onlineRoot, "TopStrip", "", {0, 106}, {860, 40}, type::kCaption, kNeutral);
    view->pendingMark = label(*board->onlineRoot, "Pending", "...", {0, -20}, {300, 90}, type::kHeadline, kInk);
    // Starts hidden; the page's onEnable() shows it when a request goes out, and the answer or
    // onDisable() hides it again.
    view->pendingMark->gameObject().setActive(false);
}

// Builds the menu's free-coins card and leaves it hidden. The card is only a picture and a button;
// the logic is in OfferEarnCoins.
void buildMenuOffer(engine::World& w) {
    engine::Transform* menu = findUnder(w, "UIRoot", "MainMenuScreen");
    if (!menu) return;
    engine::GameObject& scr = menu->gameObject();
    engine::Transform* logo = menu->find("Title");
    ::ui::Sprite* card = ::ui::makePanel(scr, "OfferEarnCoins", {0, 560}, {900, 300}, kCard);
    engine::GameObject& c = card->gameObject();
    // The yeti holds up a coin: the offer's picture.
    ::ui::Sprite* yeti = ::ui::makeSprite(c, "Yeti", "UI-Circle", {-320, 0}, {200, 200}, Color(0.92f, 0.95f, 1, 1));
    ::ui::makeSprite(yeti->gameObject(), "EyeL", "UI-Circle", {-35, 30}, {30, 30}, kInk);
    ::ui::makeSprite(yeti->gameObject(), "EyeR", "UI-Circle", {35, 30}, {30, 30}, kInk);
    ::ui::makeSprite(yeti->gameObject(), "Coin", "UI-Icon-Coin", {60, -55}, {90, 90});
    label(c, "Headline", "FREE COINS!", {110, 80}, {560, 90}, type::kSubhead, kWarm);
    // Added to the screen and not to the card, so the component is not on the object that gets
    // switched off below.
    auto* offer = scr.addComponent<OfferEarnCoins>();
    pressable(c, "OfferEarnCoinsButton", "WATCH AN AD", {110, -55}, {520, 130}, kGo, [offer] { offer->UI_watchAd(); });
    offer->offer = &c;
    // Stays null when the menu has no "Title"; the offer is built all the same.
    offer->logo = logo ? &logo->gameObject() : nullptr;
    c.setActive(false);
}

// Adds the sign-in button to the options screen. Its caption starts empty.
void buildSignIn(engine::World& w) {
    engine::Transform* options = findUnder(w, "UIRoot", "OptionsScreen");
    if (!options) return;
    engine::GameObject& scr = options->gameObject();
    auto* signIn = scr.addComponent<SignInButton>();
    ::ui::Button* b = pressable(scr, "SignInButton", "", {0, -420}, {700, 150}, kNeutral,
                                [signIn] { signIn->UI_authenticate(); });
    signIn->button = b;
    // A white layer at 45 percent opacity, as large as the button it lies on.
    signIn->dimmer = ::ui::makePanel(b->gameObject(), "Dimmer", {0, 0}, {700, 150}, Color(1, 1, 1, 0.45f), "UI-Button");
    // Must follow the two assignments above, so that setUp() finds the button and dimmer in place.
    signIn->setUp();
}
}  // namespace

// Meant to run before start-up and before the menu scene is built, since hooks stored later would
// be missed by whatever has already run.
void installServices() {
    GameInitialization::Hooks& init = GameInitialization::hooks();
    init.adSystem = [] { KavrinAdSystem::initialize(); };
    init.leaderboard = [] { GameServiceBridge::initialize(); };

    FlowHooks::adHasPreloaded = [] { return KavrinAdSystem::hasAdPreloaded(); };
    FlowHooks::adShow = [] { KavrinAdSystem::show(); };
    // A static flag, so the flow can set it even when no menu offer exists.
    FlowHooks::markGameStartedSinceLast = [] { OfferEarnCoins::gameStartedSinceLast = true; };
    // The flow's continue listens on its own events: the providers' reports go on to them.
    AdProvider::adOpenedEvent.removeOwner(&kForward);
    // The owner's old handler is removed first, so a repeated install does not report one ad
    // twice.
    AdProvider::adOpenedEvent.add(&kForward, [] { FlowHooks::adOpenedEvent.invoke(); });
    AdProvider::adClosedEvent.removeOwner(&kForward);
    AdProvider::adClosedEvent.add(&kForward, [] { FlowHooks::adClosedEvent.invoke(); });

    ScoringHooks::submitScore = [](int64_t score) { GameServiceBridge::submitScore(score); };
    // An empty name stands for signed out; playerName() is asked only when the service is ready.
    ScoringHooks::playerName = [] { return GameServiceBridge::isReady() ? GameServiceBridge::playerName() : std::string(); };

    // The achievements mirror missions: the bridge says when it is ready and takes their steps.
    MissionHooks::serviceReady = [] { return GameServiceBridge::isReady(); };
    MissionHooks::isAchievementUnlocked = [](const std::string& id) { return GameServiceBridge::isAchievementUnlocked(id); };
    MissionHooks::submitAchievement = [](const std::string& id, int count) {
        GameServiceBridge::submitAchievementState(id, count);
    };
    GameServiceBridge::initializationCompleteEvent.removeOwner(&kForward);
    // Passes readiness on to the missions, which can then query and submit achievements through
    // the hooks above.
    GameServiceBridge::initializationCompleteEvent.add(&kForward, [] { MissionHooks::serviceReadyEvent.invoke(); });

    // The builders run later, with the menu's world. "UIRoot" and its screens must exist by then,
    // or findUnder() only logs.
    flow::addSceneContents(InitSceneLoader::SCENE_MENU, [](engine::World& w) {
        buildResultsExtras(w);
        buildMenuOffer(w);
        buildSignIn(w);
    });
}

}  // namespace slopes
