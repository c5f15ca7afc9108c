/*
 * Builds the scoring widgets inside screens that already exist: the readouts and boost buttons of
 * a run, the results with their score board, the shop cards and the menu badges.
 * buildScoringScreens() looks up each screen by name and passes it to its builder, which creates
 * widgets and hands their pointers to the components that drive them. A component is added before
 * its fields are set, so calls such as setUp(), initialize() and refresh() come after the
 * assignments. Boosts must be built first, as the run and shop builders read their list.
 */
#include "scoring/scoring_screens.h"

#include <string>

#include "audio/audio_manager.h"
#include "flow/action_button.h"
#include "flow/kavrin_button.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "buddies/speech_bubble.h"
#include "scoring/boost_button.h"
#include "scoring/boost_panel.h"
#include "scoring/boosts.h"
#include "scoring/coin_result_effects.h"
#include "scoring/execute_on_out_of_coins_dismissed.h"
#include "scoring/ingame_readouts.h"
#include "scoring/more_coins_effects.h"
#include "scoring/multiplier_label_effect.h"
#include "scoring/results_labels.h"
#include "scoring/score_board_ui.h"
#include "ui/button_effect.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
using ::ui::Color;
using ::ui::Vec2;
using namespace palette;

// How one boost looks, shared by its button in a run and its card in the shop, so both show the
// same icon and tint.
struct BoostLook {
    BoostId id;
    const char* useName;
    const char* buyName;
    const char* icon;
    const char* shortName;
    Color tint;
};
// A boost without a row here gets neither a button nor a card, so a new BoostId needs an entry.
const BoostLook kLooks[] = {
    {BoostId::headstart, "UseHeadStartButton", "BuyHeadStartButton", "UI-Icon-ArrowDown", "HEAD START",
     Color(0.95f, 0.45f, 0.25f, 1)},
    {BoostId::shield, "UseShieldButton", "BuyShieldButton", "UI-Icon-Shield", "SHIELD", Color(0.25f, 0.55f, 0.95f, 1)},
    {BoostId::scoreMultiplier, "UseScoreMultiplierButton", "BuyScoreMultiplierButton", "UI-Icon-Star", "SCORE x5",
     Color(0.95f, 0.75f, 0.15f, 1)},
};
// The pointer leads into the static table and stays valid; an id without a row gives null, which
// both callers skip.
const BoostLook* lookOf(BoostId id) {
    for (const BoostLook& l : kLooks)
        if (l.id == id) return &l;
    return nullptr;
}

// Searches below UIRoot. A missing root or screen is logged and gives null, so the caller leaves
// out that one screen and still builds the others.
engine::GameObject* screenNamed(engine::World& w, const char* name) {
    engine::GameObject* root = w.find("UIRoot");
    engine::Transform* t = root ? root->transform().find(name) : nullptr;
    if (!t) engine::log::warning(std::string("scoring: no screen \"") + name + "\" to fill");
    return t ? &t->gameObject() : nullptr;
}

::ui::Label* label(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size, float font,
                   Color color, ::ui::HAlign align = ::ui::HAlign::Center, bool bold = false) {
    ::ui::Label* l = ::ui::makeLabel(parent, name, text, pos, size, font, color);
    l->align = align;
    l->bold = bold;
    // Long text gets smaller instead of leaving its box, so the size passed in is a limit and the
    // font only the largest size used.
    l->overflow = ::ui::Overflow::Shrink;
    return l;
}

// A readout that must stay legible over sky and snow alike.
void outlined(::ui::Label* l) {
    l->effect = ::ui::TextEffect::Outline;
    l->effectColor = Color(1, 1, 1, 0.9f);
    l->effectDistance = Vec2(3, -3);
}

// Moves a widget the flow made (positions suit the results' content).
void moveWidget(engine::GameObject& screen, const char* name, Vec2 to) {
    // A name that isn't on the screen, or an object without a widget, is passed over silently.
    if (engine::Transform* t = screen.transform().find(name))
        if (auto* w = ::ui::widgetOf(t->gameObject())) w->setPosition(to);
}

::ui::Button* pressable(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size,
                        Color color, std::function<void()> action) {
    return makeActionButton(parent, name, text, pos, size, color, std::move(action));
}

// ---- in a run ----

void buildHud(engine::GameObject& hud, engine::GameObject& drivers) {
    // Top left, over the sky: the slope ahead of the skier is the lower part of the screen.
    ::ui::Widget* box = ::ui::makeWidget(hud, "Readouts", {40, -36}, {620, 330});
    // Anchor and pivot both at the top left make the position an offset from that corner: 40 to
    // the right and 36 down.
    box->anchorMin = box->anchorMax = {0, 1};
    box->pivot = {0, 1};
    engine::GameObject& b = box->gameObject();
    // A frosted backing under the readouts, so trees and snow passing behind never eat the
    // numbers.
    ::ui::Sprite* backing = ::ui::makeSprite(b, "ReadoutsBacking", "UI-Panel", {318, -165}, {684, 330},
                                             Color(0.95f, 0.97f, 1.0f, 0.82f));
    // Keeps the backing behind the readouts, which are its siblings in the box.
    backing->depth = -1;

    ::ui::Label* score = label(b, "ScoresLabel", "0", {310, -60}, {620, 120}, type::kTitle, kInk, ::ui::HAlign::Left, true);
    outlined(score);
    // The component goes on drivers and only its label into the HUD, so hiding the HUD does not
    // disable the component.
    auto* scores = drivers.addComponent<ScoresLabel>();
    scores->label = score;

    ::ui::makeSprite(b, "CoinIcon", "UI-Icon-Coin", {40, -170}, {76, 76});
    ::ui::Label* coins = label(b, "CoinsLabel", "0", {230, -170}, {280, 90}, type::kHeadline, kInk, ::ui::HAlign::Left, true);
    outlined(coins);
    drivers.addComponent<CoinsLabelIngame>()->label = coins;

    // Multipliers pop on change: each label has a holder with its effect.
    auto effectHolder = [&](const char* name, Vec2 pos, Vec2 size, const char* text, float font, Color color) {
        // The effect sits on the holder, not on the label. Its hide run switches the label off,
        // and play() refuses to start on an inactive object, so on the label itself it could not
        // start again to bring the number back.
        engine::GameObject& holder = ::ui::makeWidget(b, name, pos, size)->gameObject();
        ::ui::Label* l = label(holder, "Label", text, {0, 0}, size, font, color, ::ui::HAlign::Left, true);
        outlined(l);
        auto* fx = holder.addComponent<MultiplierLabelEffect>();
        fx->label = l;
        // The label was assigned after the component was added, so the resting colour is set here
        // and does not depend on what awake() found.
        fx->defautl = color;
        // Up and down flash first and end on the resting colour, so nothing jumps when they
        // finish. Hide keeps the colour and takes only its alpha to 0.
        fx->up = {kGold, color};
        fx->down = {Color(0.85f, 0.2f, 0.2f, 1), color};
        fx->hide = {color, Color(color.r, color.g, color.b, 0)};
        return std::pair{l, fx};
    };
    auto [coinMult, coinFx] = effectHolder("CoinMultiplier", {545, -170}, {200, 80}, "x1", type::kSubhead, kWarm);
    auto* cm = drivers.addComponent<CoinMultiplierLabel>();
    cm->label = coinMult;
    cm->effect = coinFx;
    // Called by hand because the label and the effect were not yet set when the component was
    // added.
    cm->onEnable();

    auto [scoreMult, scoreFx] = effectHolder("ScoreMultiplier", {300, -262}, {260, 80}, "x1", type::kSubhead,
                                             Color(0.20f, 0.45f, 0.85f, 1));
    auto* sm = drivers.addComponent<ScoreMultiplierLabel>();
    sm->label = scoreMult;
    sm->effect = scoreFx;
    // What each number multiplies: a coin beside the coins' one, the word for the score's.
    ::ui::makeSprite(b, "CoinMultiplierIcon", "UI-Icon-Coin", {418, -170}, {46, 46});
    // Whatever belongs in the box must be created before the loop below, which shifts every child
    // once by half of the 620 by 330 box. ScoresLabel goes from {310, -60} to {0, 105}; a child
    // added after the loop needs centre coordinates from the start.
    label(b, "ScoreMultiplierCaption", "SCORE", {85, -262}, {160, 60}, type::kSmall, Color(0.20f, 0.45f, 0.85f, 1),
          ::ui::HAlign::Left, true);
    // Laid out above from the box's top left; children are placed from its centre.
    for (engine::Transform* t : b.transform().children())
        if (auto* cw = ::ui::widgetOf(t->gameObject())) cw->setPosition(cw->position() + Vec2(-310, 165));

    // The boost panel: a column down the right edge under the pause button, beside the
    // skier rather than over its head, so its speech bubble stays in sight.
    // Anchored to the top right, as the pause button is: the skier sits lower on taller screens.
    ::ui::Widget* panelW = ::ui::makeWidget(hud, "BoostPanel", {-140, -500}, {225, 540});
    panelW->anchorMin = panelW->anchorMax = {1, 1};
    engine::GameObject& panel = panelW->gameObject();
    ::ui::Grid* grid = ::ui::makeGrid(panel, "BoostGrid", {0, 0}, {225, 540}, {225, 180}, 0);
    // The panel's height of 540 holds three cells of 180, one for each row of kLooks; a fourth
    // boost needs a taller panel or smaller cells.
    grid->arrangement = ::ui::Grid::Arrangement::Columns;
    // Bubbles step aside for the panel and the readouts.
    panel.addComponent<BubbleKeepOut>();
    // Registered on the box as well as on the panel, since each covers its own part of the screen.
    b.addComponent<BubbleKeepOut>();
    auto* relayout = panel.addComponent<BoostButonGrid>();
    relayout->grid = grid;
    // Lives on drivers, outside the panel it is given, so it stays enabled while the panel is
    // hidden.
    auto* show = drivers.addComponent<Boostbuttons>();
    show->boostUiRoot = &panel;
    // The panel starts hidden; its buttons are still created below, under the inactive object.
    panel.setActive(false);
    // Without a Boosts instance the list is empty and the panel gets no buttons.
    for (Boost* boost : Boosts::instance ? Boosts::instance->boosts : std::vector<Boost*>{}) {
        const BoostLook* look = lookOf(boost->id);
        if (!look) continue;
        // One component per boost, all on drivers. The button's action keeps a plain pointer to
        // it, so drivers must live as long as the button.
        auto* ui = drivers.addComponent<BoostButtonUi>();
        ui->boostId = boost->id;
        ::ui::Button* button = pressable(grid->gameObject(), look->useName, look->icon, {0, 0}, {205, 165}, look->tint,
                                         [ui] { ui->UI_activate(); });
        // Moves the icon up to make room for the name: at height 86 around y 18 it reaches down to
        // -25, while the name's box, 40 high around -56, ends at -36.
        if (auto* icon = button->icon()) {
            icon->setPosition({0, 18});
            icon->size = {86, 86};
        }
        label(button->gameObject(), "Name", look->shortName, {0, -56}, {190, 40}, type::kCaption, kWhite, ::ui::HAlign::Center, true);
        ::ui::Sprite* badge = ::ui::makeSprite(button->gameObject(), "Badge", "UI-Circle", {85, 68}, {62, 62}, kWhite);
        ui->countLabel = label(badge->gameObject(), "Count", "0", {0, 0}, {52, 44}, type::kSmall, kInk, ::ui::HAlign::Center, true);
        ui->button = button;
        // Comes last, once the boost id, the count label and the button are all in place.
        ui->setUp();
    }
}

// ---- results ----

void buildResults(engine::GameObject& scr) {
    engine::GameObject& content = ::ui::makeWidget(scr, "ResultsContent", {0, 0}, {1080, 1920})->gameObject();
    // The tally moves the widgets made below, so it gets a pointer to each along with the list of
    // places it may take.
    auto* tally = content.addComponent<CoinResultEffects>();

    ::ui::Widget* scoreW = ::ui::makeWidget(content, "ResultsScore", {0, 600}, {1000, 150});
    tally->score = scoreW;
    tally->scoreLabel = label(scoreW->gameObject(), "Label", "SCORE 0", {0, 0}, {1000, 150}, type::kHero, kInk,
                              ::ui::HAlign::Center, true);
    // Entry 0 of each position list equals the place where the widget is created; change the two
    // together, or the widget jumps when the tally first places it.
    tally->scorePositions[0] = {0, 600};
    tally->scorePositions[1] = {0, 640};

    ::ui::Sprite* stamp = ::ui::makePanel(content, "HiscoreStamp", {0, 500}, {420, 100}, Color(0.90f, 0.25f, 0.30f, 1));
    ::ui::makeSprite(stamp->gameObject(), "Star", "UI-Icon-Star", {-160, 0}, {80, 80}, kGold);
    label(stamp->gameObject(), "Label", "NEW BEST!", {40, 0}, {320, 90}, type::kSubhead, kWhite, ::ui::HAlign::Center, true);
    // A slight turn about z alone; the star and the text are children of the stamp and tilt with
    // it.
    stamp->transform().setRotation(engine::Quat(engine::Vec3(0, 0, 0.10f)));
    tally->hiscoreStamp = stamp;

    ::ui::Widget* amount = ::ui::makeWidget(content, "ResultsCoins", {0, 375}, {560, 100});
    ::ui::makeSprite(amount->gameObject(), "CoinIcon", "UI-Icon-Coin", {-220, 0}, {84, 84});
    auto* coinsView = amount->gameObject().addComponent<ResultsView>();
    coinsView->coinsLabel = label(amount->gameObject(), "Label", "COINS 0", {50, 0}, {440, 100}, type::kHeadline, kInk,
                                  ::ui::HAlign::Left, true);
    tally->coinAmount = amount;
    tally->coinAmountPositions[0] = {0, 375};
    // The middle places set the coins and the bonus side by side at the same height, at x -200 and
    // 250.
    tally->coinAmountPositions[1] = {-200, 375};
    tally->coinAmountPositions[2] = {0, 375};

    ::ui::Widget* bonus = ::ui::makeWidget(content, "ResultsCoinBonus", {0, 375}, {520, 90});
    auto* bonusLabel = bonus->gameObject().addComponent<CoinBonusLabel>();
    bonusLabel->label = label(bonus->gameObject(), "Label", "COIN BONUS 0", {0, 0}, {520, 90}, type::kSubhead, kWarm,
                              ::ui::HAlign::Center, true);
    tally->coinBonus = bonus;
    tally->coinBonusPositions[0] = {0, 375};
    tally->coinBonusPositions[1] = {250, 375};
    // In the last places the coins are back in the centre and the bonus is up at 620, between the
    // score's two heights of 600 and 640.
    tally->coinBonusPositions[2] = {0, 620};

    // The score board.
    ::ui::Sprite* board = ::ui::makePanel(content, "ScoreBoard", {0, -20}, {940, 430}, kCard);
    engine::GameObject& bo = board->gameObject();
    auto* sb = bo.addComponent<ScoreBoardUI>();
    sb->title = label(bo, "Title", "STATISTICS", {0, 160}, {640, 80}, type::kSubhead, kInk, ::ui::HAlign::Center, true);
    // The three roots only mark which view is on. The title and the two columns hang on the board
    // itself, so they stay visible when a root is switched off and every view refills the same
    // labels.
    sb->statsRoot = &::ui::makeWidget(bo, "StatsView", {0, 0}, {940, 430})->gameObject();
    sb->localRoot = &::ui::makeWidget(bo, "LocalView", {0, 0}, {940, 430})->gameObject();
    sb->onlineRoot = &::ui::makeWidget(bo, "OnlineView", {0, 0}, {940, 430})->gameObject();
    sb->leftContent = label(bo, "LeftContent", "", {-190, -50}, {460, 310}, type::kSmall, kInk, ::ui::HAlign::Left);
    sb->rightContent = label(bo, "RightContent", "", {230, -50}, {360, 310}, type::kSmall, kInk, ::ui::HAlign::Right, true);
    // Rows start at the top in both columns, so the first name and the first score line up however
    // few rows there are.
    sb->leftContent->verticalAlign = sb->rightContent->verticalAlign = ::ui::VAlign::Top;
    // The board's text is ink on a light card, not white: the player's colour pops back to it.
    sb->playerTagEnd = "[-]";
    // Needs leftContent: without it the base font size stays 0 and matchFontSizes() cannot undo an
    // earlier shrink.
    sb->initialize();
    // The arrows capture the board component by pointer; they are children of the same board
    // object.
    pressable(bo, "ScoreBoardPrevButton", "UI-Icon-ArrowLeft", {-390, 150}, {132, 132}, Color(0.30f, 0.52f, 0.85f, 1),
              [sb] { sb->UI_previousView(); });
    pressable(bo, "ScoreBoardNextButton", "UI-Icon-ArrowRight", {390, 150}, {132, 132}, Color(0.30f, 0.52f, 0.85f, 1),
              [sb] { sb->UI_nextView(); });
    ::ui::Button* online = pressable(scr, "LeaderboardButton", "UI-Icon-Trophy", {-40, -40}, {140, 140}, kWarm,
                                     [sb] { sb->UI_showOnline(); });
    ::ui::widgetOf(online->gameObject())->setAnchor({1, 1});

    ::ui::Label* stats = label(content, "StatsLabel", "", {0, -900}, {1040, 60}, type::kCaption, Color(0.13f, 0.20f, 0.32f, 0.55f));
    content.addComponent<StatsLabel>()->label = stats;

    // Makes room for the content in widgets the screen already has. The board reaches from y 195
    // down to -235, so the play button goes to -380 and the shop and home buttons below it, to
    // either side of the centre.
    moveWidget(scr, "Title", {0, 810});
    moveWidget(scr, "PlayButton", {0, -380});
    moveWidget(scr, "ShopButton", {240, -620});
    moveWidget(scr, "HomeButton", {-240, -620});
}

// ---- shop ----

void ownedCoins(engine::GameObject& parent, const char* name, Vec2 pos) {
    ::ui::Sprite* pill = ::ui::makePanel(parent, name, pos, {380, 110}, kCard);
    ::ui::makeSprite(pill->gameObject(), "CoinIcon", "UI-Icon-Coin", {-130, 0}, {80, 80});
    auto* owned = pill->gameObject().addComponent<OwnedCoinLabel>();
    owned->label = label(pill->gameObject(), "Label", "0", {50, 0}, {260, 90}, type::kSubhead, kInk, ::ui::HAlign::Left, true);
}

void buildShop(engine::GameObject& scr) {
    // The effects object below has the same centre and size as this pill, so the two must be moved
    // together.
    ownedCoins(scr, "ShopCoins", {0, 560});
    // After a refused purchase, lights run over the coin counter and a hint blinks.
    engine::GameObject& attention = ::ui::makeWidget(scr, "MoreCoinsEffects", {0, 560}, {380, 110})->gameObject();
    auto* more = attention.addComponent<MoreCoinsEffects>();
    // Seven lights, 60 apart, run from x -180 to 180, the width of the pill. At y 72 with a radius
    // of 13 they clear its top edge at 55. They are added from left to right, and that order is
    // the one they light up in.
    for (int i = 0; i < 7; ++i)
        more->effects.push_back(
            &::ui::makeSprite(attention, "Light" + std::to_string(i), "UI-Circle", {-180.0f + 60 * i, 72}, {26, 26}, kGold)
                 ->gameObject());
    ::ui::Label* hint = label(attention, "EarnMore", "EARN MORE IN A RUN!", {330, 0}, {260, 90}, type::kSmall, kWarm,
                              ::ui::HAlign::Center, true);
    outlined(hint);
    // The hint's box starts at x 200, just outside the pill's right edge at 190.
    more->blinkingLabel = &hint->gameObject();
    auto* onDismissed = attention.addComponent<ExecuteOnOutOfCoinsDismissed>();
    // The callback and the effects it starts are components of the same object, so the captured
    // pointer lasts as long as the callback's owner.
    onDismissed->callbacks.push_back([more] { more->playEffects(); });
    // A named empty list gives the reference below something that lives to the end of the function
    // when there is no Boosts instance; the loop then makes no cards.
    const std::vector<Boost*> none;
    const std::vector<Boost*>& boosts = Boosts::instance ? Boosts::instance->boosts : none;
    // Centre of the first card. Its top edge is at 440, below the coin pill's lower edge at 505.
    float y = 300;
    for (Boost* boost : boosts) {
        const BoostLook* look = lookOf(boost->id);
        if (!look) continue;
        ::ui::Sprite* card = ::ui::makePanel(scr, std::string("BoostCard-") + toString(boost->id), {0, y}, {980, 280}, kCard);
        engine::GameObject& c = card->gameObject();
        ::ui::Sprite* disc = ::ui::makeSprite(c, "IconDisc", "UI-Circle", {-380, 0}, {170, 170}, look->tint);
        ::ui::makeSprite(disc->gameObject(), "Icon", look->icon, {0, 0}, {100, 100}, kWhite);
        auto* card_ = c.addComponent<BoostButton>();
        card_->boostId = boost->id;
        // The texts start empty; the card component gets the labels through storeCard, together
        // with the price and the buy button.
        card_->storeCard.title = label(c, "Title", "", {-40, 80}, {480, 70}, type::kBody, kInk, ::ui::HAlign::Left, true);
        card_->storeCard.details = label(c, "Details", "", {-40, 0}, {480, 90}, type::kCaption, kInk, ::ui::HAlign::Left);
        card_->storeCard.subtitle = label(c, "Subtitle", "", {-40, -85}, {480, 56}, type::kSmall,
                                          Color(0.30f, 0.52f, 0.85f, 1), ::ui::HAlign::Left, true);
        ::ui::Button* buy = pressable(c, look->buyName, "", {355, 0}, {230, 170}, kGo, [card_] { card_->buy(); });
        ::ui::makeSprite(buy->gameObject(), "CoinIcon", "UI-Icon-Coin", {-70, 0}, {60, 60});
        // The button is made with an empty caption, since its price is a label of its own that
        // sits beside the coin icon.
        card_->storeCard.priceLabel = label(buy->gameObject(), "Price", "", {25, 0}, {140, 70}, type::kBody, kWhite,
                                            ::ui::HAlign::Center, true);
        card_->storeCard.buyButton = buy;
        // Cards are 280 high, so a step of 300 leaves a gap of 20; three cards stand at 300, 0 and
        // -300. A boost skipped above never gets here and leaves no hole.
        y -= 300;
    }
}

void buildMainMenuBadges(engine::GameObject& scr) {
    ::ui::Sprite* pill = ::ui::makePanel(scr, "MenuCoins", {40, -40}, {380, 110}, kCard);
    // The pill's own top left corner is placed 40 in from the screen's left edge and 40 below its
    // top, whatever the screen's size.
    pill->anchorMin = pill->anchorMax = {0, 1};
    pill->pivot = {0, 1};
    ::ui::makeSprite(pill->gameObject(), "CoinIcon", "UI-Icon-Coin", {-130, 0}, {80, 80});
    auto* owned = pill->gameObject().addComponent<OwnedCoinLabel>();
    owned->label = label(pill->gameObject(), "Label", "0", {50, 0}, {260, 90}, type::kSubhead, kInk, ::ui::HAlign::Left, true);

    ::ui::Sprite* reward = ::ui::makePanel(scr, "MenuRewardMultiplier", {-40, -40}, {240, 110}, kCard);
    // The same from the top right corner, where a negative x leads inwards.
    reward->anchorMin = reward->anchorMax = {1, 1};
    reward->pivot = {1, 1};
    ::ui::Sprite* star = ::ui::makeSprite(reward->gameObject(), "Star", "UI-Icon-Star", {-65, 0}, {70, 70}, kGold);
    (void)star;
    auto* rm = reward->gameObject().addComponent<RewardMultiplierLabel>();
    rm->label = label(reward->gameObject(), "Label", "X1", {45, 0}, {140, 90}, type::kSubhead, kInk, ::ui::HAlign::Left, true);
    // Replaces the "X1" given at creation, now that the component has its label.
    rm->refresh();
}

}  // namespace

void buildScoringScreens(engine::World& w) {
    // Has to come before the screens: buildHud() and buildShop() read Boosts::instance and make no
    // buttons or cards while it is null.
    Boosts::build(w);
    // Components that listen all the time live on an object that is never hidden.
    engine::GameObject* drivers = w.createObject("ScoringReadouts");
    if (engine::GameObject* hud = screenNamed(w, "GameHud")) buildHud(*hud, *drivers);
    if (engine::GameObject* results = screenNamed(w, "ResultsScreen")) buildResults(*results);
    if (engine::GameObject* shop = screenNamed(w, "ShopScreen")) buildShop(*shop);
    if (engine::GameObject* menu = screenNamed(w, "MainMenuScreen")) buildMainMenuBadges(*menu);
}

}  // namespace slopes

