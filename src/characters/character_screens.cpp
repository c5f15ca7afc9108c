/*
 * Builds the character select screen and the main menu's skier out of widgets and the components
 * that drive them. The select screen has a rotatable preview, a carousel with one card per roster
 * entry, and two closed sheets for upgrades and the slot machine. The builders share one pattern:
 * make the widgets, add the component, fill in its pointers, and then start it by hand with load,
 * refresh, awake or initialize. Button and drag callbacks hold raw pointers to those components,
 * so a component has to live as long as the widgets that call it. installCharacterScreens hands
 * the builders to the flow code, which lies outside this folder.
 */
#include "characters/character_screens.h"

#include <string>

#include "characters/character.h"
#include "characters/character_hooks.h"
#include "characters/character_managment.h"
#include "characters/character_select.h"
#include "characters/slot_machine.h"
#include "characters/upgrade_button.h"
#include "course/level.h"
#include "flow/action_button.h"
#include "flow/flow_hooks.h"
#include "flow/kavrin_button.h"
#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "ui/button_effect.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace slopes {

namespace {
using ::ui::Color;
using ::ui::Vec2;
using namespace palette;

::ui::Button* pressable(engine::GameObject& parent, const std::string& name, const char* text, Vec2 pos, Vec2 size,
                        Color color, std::function<void()> action, std::string_view sprite = "UI-Button") {
    return makeActionButton(parent, name, text, pos, size, color, std::move(action), sprite);
}

::ui::Label* label(engine::GameObject& parent, const char* name, const char* text, Vec2 pos, Vec2 size, float font,
                   Color color, bool bold = false, ::ui::HAlign align = ::ui::HAlign::Center) {
    ::ui::Label* l = ::ui::makeLabel(parent, name, text, pos, size, font, color);
    l->bold = bold;
    l->align = align;
    // Shrink keeps long names and prices inside their box. A caller that wants several lines
    // changes it afterwards, as the upgrade subtitle does.
    l->overflow = ::ui::Overflow::Shrink;
    return l;
}

// The coins the player owns, refreshed whenever they change.
class CoinsReadout : public engine::Component {
public:
    ::ui::Label* label = nullptr;
    void onEnable() override {
        // Removing first means a repeated enable cannot subscribe the readout twice. The refresh
        // after it picks up changes made while the readout was disabled and unsubscribed.
        CharacterHooks::coinsChanged.remove(this, &CoinsReadout::refresh);
        CharacterHooks::coinsChanged.add(this, &CoinsReadout::refresh);
        refresh();
    }
    void onDisable() override { CharacterHooks::coinsChanged.remove(this, &CoinsReadout::refresh); }
    void refresh() {
        // coinsPill sets the label after it adds the component, so a refresh that comes earlier
        // has nothing to write to.
        if (label) label->setText(std::to_string(CharacterHooks::ownedCoins ? CharacterHooks::ownedCoins() : 0));
    }
};

// Sub-panels close when their screen goes away, so the screen always opens on the carousel.
class ClosePanelsOnDisable : public engine::Component {
public:
    std::vector<engine::GameObject*> panels;
    void onDisable() override {
        for (engine::GameObject* p : panels) p->setActive(false);
    }
};

void coinsPill(engine::GameObject& parent, const char* name) {
    ::ui::Sprite* pill = ::ui::makePanel(parent, name, {40, -40}, {380, 110}, kCard);
    // With anchor and pivot both at {0, 1}, the position {40, -40} is an inset of 40 from the
    // parent's top left corner, whatever the screen's size.
    pill->anchorMin = pill->anchorMax = {0, 1};
    pill->pivot = {0, 1};
    ::ui::makeSprite(pill->gameObject(), "CoinIcon", "UI-Icon-Coin", {-130, 0}, {80, 80});
    auto* readout = pill->gameObject().addComponent<CoinsReadout>();
    // The text starts as "0" and takes the real amount at the next refresh.
    readout->label = label(pill->gameObject(), "Label", "0", {50, 0}, {260, 90}, type::kSubhead, kInk, true, ::ui::HAlign::Left);
}

// Adjusts a widget that another builder made, found by its name. A missing child, or one without a
// widget, is passed over silently, so renaming the child elsewhere leaves it where it was with no
// error.
void moveWidget(engine::GameObject& screen, const char* name, Vec2 to, Vec2 size) {
    if (engine::Transform* t = screen.transform().find(name))
        if (auto* w = ::ui::widgetOf(t->gameObject())) {
            w->setPosition(to);
            w->size = size;
        }
}

// A full-screen sheet over the select screen, closed at first: the object that opens and
// closes, and the screen-sized area its contents go in.
struct Sheet {
    engine::GameObject* root;
    engine::GameObject* area;
};
Sheet sheet(engine::GameObject& screen, const char* name, const char* title, const char* closeName) {
    ::ui::Sprite* bg = ::ui::makeSprite(screen, name, "UI-White", {0, 0}, {100, 100}, Color(0.80f, 0.90f, 0.98f, 1));
    // Past the screen's edges: a stretched sprite's soft border would let the screen below
    // show through along them.
    bg->stretchToParent(-80, -80, -80, -80);
    // Above the confetti's depth of 5, so a burst cannot show over an open sheet. Blocking touches
    // keeps taps on the sheet from reaching the carousel below it.
    bg->depth = 20;
    bg->blocksTouches = true;
    engine::GameObject& s = bg->gameObject();
    ::ui::Widget* areaWidget = ::ui::makeWidget(s, "Area");
    // Undoes the background's overhang: the background reaches 80 past each edge and this inset of
    // 80 brings the area back to the screen's own edges. Contents placed in the area are therefore
    // measured against the real screen, while contents placed in the root would be measured
    // against the larger sheet.
    areaWidget->stretchToParent(80, 80, 80, 80);
    engine::GameObject& a = areaWidget->gameObject();
    ::ui::makeSprite(a, "Gradient", "UI-Gradient", {0, 0}, {100, 100}, kSky)->stretchToParent();
    label(a, "Title", title, {0, 700}, {1000, 160}, type::kTitle, kInk, true);
    engine::GameObject* sp = &s;
    pressable(a, closeName, "UI-Icon-ArrowLeft", {-400, -760}, {180, 180}, kNeutral, [sp] { sp->setActive(false); });
    // The callers fill the area after this, so the contents are added while the sheet is already
    // inactive.
    s.setActive(false);
    return {&s, &a};
}

::ui::ModelView* headView(engine::GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
    engine::GameObject& o = *parent.world().createObject(name, &parent.transform());
    auto* v = o.addComponent<::ui::ModelView>();
    v->setPosition(pos);
    v->size = size;
    return v;
}

// The folder and postfix have to give the same path as CharacterManagment::headPath and the
// registered templates: "Panda" becomes "Heads/Panda_head". Each call adds a separate piece, so
// two users never overwrite each other's loadedObject.
StringPiece* headLoader(engine::GameObject& on) {
    auto* piece = on.addComponent<StringPiece>();
    piece->setFolderAndPostFix("Heads", "_head");
    return piece;
}

// ---- the carousel ----

void buildCarouselButton(engine::GameObject& content, Character& c, CharacterSelect& screen) {
    // Builds one card and ties it to its roster entry. The new card becomes the last child of
    // content, and buildCharacterSelectScreen depends on that to find it again.
    const std::string& name = c.characterName;
    auto* sel = &screen;
    (void)sel;
    ::ui::Button* card = ::ui::makeButton(content, "Char-" + name, "", {0, 0}, {236, 326}, kWhite, "UI-Panel");
    engine::GameObject& o = card->gameObject();
    auto* b = o.addComponent<CharacterSelectButton>();
    auto* kb = o.addComponent<KavrinButton>();
    // A tap takes two steps: the card's onClick signals the KavrinButton, which carries UI_Click
    // in its own onClick list. The Buy button below has its own action and goes directly to
    // UI_BuyCharacter.
    kb->onClick.push_back([b] { b->UI_Click(); });
    addButtonEffect(*card);
    card->onClick.add([kb] { kb->UI_simpleSignal(); });
    b->button = card;
    b->background = o.getComponent<::ui::Sprite>();
    b->centerSelected = o.addComponent<CenterSelected>();
    o.addComponent<CenterOnCall>();
    b->piece = headLoader(o);
    // The head and the "?" placeholder share the centre {0, 48}, so one can stand in for the other
    // without moving anything on the card.
    b->head = headView(o, "Head", {0, 48}, {216, 200});
    b->head->supersample = 2;
    ::ui::Sprite* ph = ::ui::makeSprite(o, "HeadPlaceholder", "UI-Circle", {0, 48}, {150, 150}, Color(0.78f, 0.8f, 0.85f, 1));
    label(ph->gameObject(), "Mark", "?", {0, 0}, {120, 120}, type::kTitle, kWhite, true);
    b->placeholder = ph;
    b->nameLabel = label(o, "Name", "", {0, -78}, {224, 46}, type::kSmall, kInk, true);
    ::ui::Button* buy = pressable(o, "Buy-" + name, "", {0, -128}, {212, 58}, kInk, [b] { b->UI_BuyCharacter(); });
    ::ui::makeSprite(buy->gameObject(), "CoinIcon", "UI-Icon-Coin", {-66, 0}, {42, 42});
    auto* price = buy->gameObject().addComponent<PriceLabelColors>();
    price->label = label(buy->gameObject(), "Price", "", {22, 0}, {140, 48}, type::kSmall, PriceLabelColors::CAN_AFFORD, true);
    b->priceLabel = price;
    b->buyButton = buy;
    // The check mark sits on the same spot as the Buy button, {0, -128}. There is room for one of
    // them at a time.
    b->ownedMark = ::ui::makeSprite(o, "Owned", "UI-Icon-Check", {0, -128}, {54, 54}, kGo);
    // Comes last because the views, labels, marks and buttons assigned above would still be unset
    // in an earlier call.
    b->load(c);
}

// Stacks one card per ability and connects each to its own UpgradeButton. A new kind needs a row
// in the table and also room in the column, which is nearly full.
void buildUpgradeCards(engine::GameObject& panel) {
    struct Kind {
        CharacterAbility ability;
        const char* icon;
        Color tint;
    };
    const Kind kinds[] = {
        {CharacterAbility::CoinMultiplier, "UI-Icon-Coin", Color(0.95f, 0.75f, 0.15f, 1)},
        {CharacterAbility::DistanceMultiplier, "UI-Icon-Star", Color(0.30f, 0.52f, 0.85f, 1)},
        {CharacterAbility::CoinMagnetRadius, "UI-Icon-Magnet", Color(0.90f, 0.30f, 0.30f, 1)},
        {CharacterAbility::ObjectConverter, "UI-Icon-Saw", Color(0.45f, 0.62f, 0.30f, 1)},
        {CharacterAbility::Freeze, "UI-Icon-Snowflake", Color(0.35f, 0.75f, 0.95f, 1)},
    };
    coinsPill(panel, "UpgradeCoins");
    // Centres run 470, 220, -30, -280, -530. Cards are 232 high at a step of 250, which leaves
    // gaps of 18. The last one ends at -646, just above the close button, whose top edge is at
    // -670.
    float y = 470;
    for (const Kind& k : kinds) {
        ::ui::Sprite* card = ::ui::makePanel(panel, "UpgradeCard-" + toString(k.ability), {0, y}, {980, 232}, kCard);
        engine::GameObject& c = card->gameObject();
        ::ui::Sprite* disc = ::ui::makeSprite(c, "IconDisc", "UI-Circle", {-400, 22}, {128, 128}, k.tint);
        ::ui::makeSprite(disc->gameObject(), "Icon", k.icon, {0, 0}, {78, 78}, k.ability == CharacterAbility::CoinMultiplier ? kWhite : kWhite);
        auto* up = c.addComponent<UpgradeButton>();
        up->ability = k.ability;
        up->storeCard.title = label(c, "Title", "", {-80, 62}, {500, 64}, type::kBody, kInk, true, ::ui::HAlign::Left);
        up->storeCard.subtitle = label(c, "Subtitle", "", {-80, -4}, {500, 80}, type::kCaption, kInk, false, ::ui::HAlign::Left);
        // Overrides the Shrink set by label, so a longer description breaks into lines in its box
        // of 500 by 80.
        up->storeCard.subtitle->overflow = ::ui::Overflow::Wrap;
        // Six pips at a step of 52, from x = -300 to -40. At 38 wide they stand 14 apart, and all
        // start in the PIP_OFF colour.
        for (int i = 0; i < 6; ++i)
            up->storeCard.pips.push_back(::ui::makeSprite(c, "Pip" + std::to_string(i), "UI-Circle",
                                                          {-300.0f + 52.0f * static_cast<float>(i), -84}, {38, 38},
                                                          UpgradeButton::PIP_OFF));
        ::ui::Button* buy = pressable(c, "Upgrade-" + toString(k.ability), "", {358, 0}, {224, 168}, kInk,
                                      [up] { up->purchaseUpgrade(); });
        ::ui::makeSprite(buy->gameObject(), "CoinIcon", "UI-Icon-Coin", {-70, 0}, {56, 56});
        auto* price = buy->gameObject().addComponent<PriceLabelColors>();
        price->label = label(buy->gameObject(), "Price", "", {24, 0}, {140, 64}, type::kBody, PriceLabelColors::CAN_AFFORD, true);
        up->storeCard.priceLabel = price;
        up->storeCard.press = buy;
        // Called once the ability and the whole store card are filled in. The lambda above
        // captured the pointer earlier, but it runs only on a press.
        up->initialize();
        y -= 250;
    }
}

// Lays out the reel, the reveal view and the spin button, and then hands their pointers to
// SlotMachineUI. The animator owns the moving heads, while the UI component holds the single large
// one, the texts and the button.
void buildSlotMachine(engine::GameObject& panel) {
    label(panel, "Subtitle", "A new character, picked at random", {0, 600}, {900, 70}, type::kBody, kInk);
    coinsPill(panel, "SlotCoins");
    ::ui::Sprite* frame = ::ui::makePanel(panel, "SlotFrame", {0, 230}, {640, 640}, Color(0.90f, 0.30f, 0.30f, 1));
    ::ui::Sprite* window = ::ui::makePanel(frame->gameObject(), "SlotWindow", {0, 20}, {440, 540}, kWhite, "UI-Panel", true);
    engine::GameObject& reelRoot = ::ui::makeWidget(window->gameObject(), "Reel", {0, 0}, {440, 540})->gameObject();
    auto* animator = reelRoot.addComponent<SlotMachineUiAnimator>();
    // The window is 540 high, so cells of 180 show three at a time. The reel gets four heads, one
    // more than fits, which covers the moment when one cell is leaving and another is entering.
    // Change the window height, the cell height and the head count together. The pay lines at 92
    // and -92 also follow from this, since the middle cell spans -90 to 90.
    animator->cellHeight = 180;
    animator->loader = headLoader(reelRoot);
    for (int i = 0; i < 4; ++i) {
        ::ui::ModelView* v = headView(reelRoot, ("ReelHead" + std::to_string(i)).c_str(), {0, 0}, {380, 170});
        animator->reel.push_back(v);
    }
    // The pay line across the middle cell.
    ::ui::makeSprite(window->gameObject(), "PayLine", "UI-White", {0, 92}, {440, 6}, Color(0.95f, 0.75f, 0.15f, 0.9f));
    ::ui::makeSprite(window->gameObject(), "PayLine2", "UI-White", {0, -92}, {440, 6}, Color(0.95f, 0.75f, 0.15f, 0.9f));

    // Added before the play button because that button's action captures this pointer.
    auto* ui = panel.addComponent<SlotMachineUI>();
    ui->animator = animator;
    ui->loader = headLoader(panel);
    // Centred at {0, 20} in the frame exactly like the window, so the single head takes the reel's
    // place.
    ui->objectroot3D = headView(frame->gameObject(), "SlotReveal", {0, 20}, {440, 440});
    ui->objectroot3D->supersample = 2;
    ui->nameLabel = label(panel, "SlotName", "", {0, -150}, {800, 100}, type::kHeadline, kInk, true);
    ui->newLabel = label(frame->gameObject(), "SlotNew", "NEW!", {220, 250}, {240, 90}, type::kHeadline, kWarm, true);
    ui->newLabel->effect = ::ui::TextEffect::Outline;
    ui->newLabel->effectColor = kWhite;
    ui->newLabel->transform().setLocalRotation(engine::Quat(engine::Vec3(0, 0, -0.3f)));
    ::ui::Button* play = pressable(panel, "SlotPlayButton", "", {0, -330}, {560, 190}, kGo, [ui] { ui->UI_click(); });
    label(play->gameObject(), "Spin", "SPIN", {-110, 0}, {240, 100}, type::kHeadline, kWhite, true);
    engine::GameObject& priceRoot = ::ui::makePanel(play->gameObject(), "PriceRoot", {140, 0}, {230, 110}, kInk)->gameObject();
    ::ui::makeSprite(priceRoot, "CoinIcon", "UI-Icon-Coin", {-70, 0}, {60, 60});
    ui->priceLabel = label(priceRoot, "Price", "200", {25, 0}, {140, 70}, type::kBody, PriceLabelColors::CAN_AFFORD, true);
    ui->priceRoot = &priceRoot;
    ui->buttonCollider = play;
    ui->statusLabel = label(panel, "SlotStatus", "", {0, -480}, {900, 70}, type::kBody, kInk, true);
}

}  // namespace

// Fills an existing screen object. The order matters in several places: the roster must exist
// before the carousel, the cards before the list is reset, and the sheets before the buttons that
// open them.
void buildCharacterSelectScreen(engine::GameObject& scr) {
    coinsPill(scr, "CharacterCoins");

    ::ui::ModelView* preview = headView(scr, "CharacterPreview", {0, 345}, {640, 520});
    preview->continuous = true;
    preview->supersample = 1;
    auto* selected = preview->gameObject().addComponent<SelectedCharacterUI>();
    selected->view = preview;
    selected->nameLabel = label(scr, "SelectedName", "", {0, 45}, {760, 96}, type::kHeadline, kInk, true);
    selected->showBody = true;
    // Run by hand after the view, the name label and showBody are set, so the first picture
    // already has the body and the name.
    selected->refresh();
    auto* rotate = preview->gameObject().addComponent<RotatePlayer>();
    rotate->target = selected->pivot;
    rotate->view = preview;
    // Called here so that it runs with the target and the view in place.
    rotate->awake();
    auto* drag = preview->gameObject().addComponent<::ui::DragArea>();
    drag->onDrag.add([rotate](Vec2 d) { rotate->drag(d); });
    // The flag is true from the start of a drag to its end, which lets RotatePlayer tell a held
    // model from a free one. Both ends must stay connected, or the flag sticks.
    drag->onDragStart.add([rotate] { rotate->dragging = true; });
    drag->onDragEnd.add([rotate] { rotate->dragging = false; });
    preview->gameObject().addComponent<ObjectRootScaleIn>();

    // Confetti over the preview when a character is bought.
    engine::GameObject& burst = ::ui::makeWidget(scr, "BuyEffect", {0, 345}, {10, 10})->gameObject();
    // Over the preview, whose centre {0, 345} the burst shares, and under the sheets at depth 20.
    burst.getComponent<::ui::Widget>()->depth = 5;
    const Color confetti[] = {kGold, kWarm, kGo, kNeutral, Color(0.9f, 0.3f, 0.6f, 1), kWhite};
    std::vector<::ui::Sprite*> particles;
    // Shape, size and colour repeat at different steps (3, 2 and 6) so that the pieces look mixed.
    // Piece 9 is a circle because 9 % 3 is 0, measures 26 by 14 because it is odd, and takes
    // kNeutral because 9 % 6 is 3.
    for (int i = 0; i < 28; ++i) {
        ::ui::Sprite* p = ::ui::makeSprite(burst, "Confetti" + std::to_string(i), i % 3 ? "UI-White" : "UI-Circle", {0, 0},
                                           {i % 2 ? 26.0f : 18.0f, i % 2 ? 14.0f : 30.0f}, confetti[i % 6]);
        p->gameObject().setActive(false);
        particles.push_back(p);
    }
    auto* effect = burst.addComponent<BuyEffectHandler>();
    effect->particles = particles;
    // awake needs the particle list, so it follows the assignment. The burst is switched off only
    // after that and stays hidden until a purchase.
    effect->awake();
    burst.setActive(false);

    ::ui::ScrollList* list = ::ui::makeScrollList(scr, "CharacterCarousel", {0, -232}, {864, 340}, {250, 340});
    list->snapToChildren = true;
    auto* select = scr.addComponent<CharacterSelect>();
    select->m_scrollView = list;
    select->scrollPanel = ::ui::widgetOf(list->gameObject());
    auto* centerer = list->gameObject().addComponent<CenterOnChildImmediate>();
    centerer->list = list;
    select->centerImmediate = list->gameObject().addComponent<CenterImmediate>();
    select->centerImmediate->centerer = centerer;
    // The loop below reads the roster, which would be empty if nobody had set it up yet. When it
    // is already set up, this call returns at once.
    CharacterManagment::Initialize();
    for (Character* c : CharacterData::characters) {
        buildCarouselButton(list->content(), *c, *select);
        // The card just built is the last child of the content, so back() is that card, and
        // buttons keeps the roster order. Adding anything else to the content after the card would
        // put a null or a wrong entry here.
        select->buttons.push_back(list->content().transform().children().back()->gameObject().getComponent<CharacterSelectButton>());
    }
    // Waits until all cards are in, because the list's extent depends on its children.
    list->resetPosition();

    const Sheet upgrades = sheet(scr, "UpgradePanel", "UPGRADES", "UpgradeCloseButton");
    buildUpgradeCards(*upgrades.area);
    const Sheet slots = sheet(scr, "SlotMachinePanel", "LUCKY SPIN", "SlotCloseButton");
    buildSlotMachine(*slots.area);
    engine::GameObject* up = upgrades.root;
    engine::GameObject* sl = slots.root;
    pressable(scr, "UpgradesButton", "UPGRADES", {-250, -545}, {440, 160}, kNeutral, [up] { up->setActive(true); });
    pressable(scr, "SlotMachineButton", "LUCKY SPIN", {250, -545}, {440, 160}, Color(0.90f, 0.30f, 0.30f, 1),
              [sl] { sl->setActive(true); });
    // The shop button is not made here. It is moved down to sit below the two buttons above, on
    // the right.
    moveWidget(scr, "ShopButton", {300, -760}, {400, 160});
    auto* closer = scr.addComponent<ClosePanelsOnDisable>();
    // Takes the sheet roots, not their areas: switching off an area alone would leave the
    // background there, still blocking touches.
    closer->panels = {upgrades.root, slots.root};
}

// The same rotatable skier as on the select screen, but without a name label. SelectedCharacterUI
// therefore has to keep working when nameLabel is null.
void buildMainMenuCharacter(engine::GameObject& scr) {
    ::ui::ModelView* view = headView(scr, "MenuCharacter", {0, 440}, {600, 360});
    view->continuous = true;
    view->supersample = 1;
    auto* selected = view->gameObject().addComponent<SelectedCharacterUI>();
    selected->view = view;
    selected->showBody = true;
    selected->refresh();
    auto* rotate = view->gameObject().addComponent<RotatePlayer>();
    rotate->target = selected->pivot;
    rotate->view = view;
    rotate->awake();
    auto* drag = view->gameObject().addComponent<::ui::DragArea>();
    drag->onDrag.add([rotate](Vec2 d) { rotate->drag(d); });
    drag->onDragStart.add([rotate] { rotate->dragging = true; });
    drag->onDragEnd.add([rotate] { rotate->dragging = false; });
}

// Has to run before the flow code builds its screens, since it fills the hooks that code calls.
void installCharacterScreens() {
    FlowHooks::buildCharacterSelectScreen = [](engine::GameObject& screen) { buildCharacterSelectScreen(screen); };
    FlowHooks::buildMainMenuCharacter = [](engine::GameObject& screen) { buildMainMenuCharacter(screen); };
    // Sets a static flag instead of calling a carousel, so a level can ask for recentring while no
    // select screen is open or even built.
    LevelHooks::recenterCarousel = [] { CenterImmediate::recenterOnEnable = true; };
}

}  // namespace slopes
