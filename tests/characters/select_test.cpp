// Buying, selecting and upgrading between runs, and the slot machine, against a fake
// wallet: what is charged, what is granted, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "characters/abilities.h"
#include "characters/ability_holders.h"
#include "characters/character.h"
#include "characters/character_hooks.h"
#include "characters/character_managment.h"
#include "characters/character_select.h"
#include "characters/slot_machine.h"
#include "characters/unlocked_characters.h"
#include "characters/upgrade_button.h"
#include "flow/flow_hooks.h"
#include "platform/engine/world.h"
#include "platform/services/analytics.h"
#include "platform/ui/label.h"
#include "platform/ui/model_view.h"
#include "platform/ui/sprite.h"
#include "../support/scratch_save_folder.h"

using namespace slopes;
using engine::GameObject;

namespace {

// The coins: taking them can fail as a save that could not be written does.
struct FakeWallet {
    // Static because the hooks below are captureless lambdas shared by the whole process;
    // install() is what gives each test fresh values.
    static inline int64_t coins = 0;
    static inline bool saveFails = false;
    static inline int64_t charged = 0;
    static inline std::vector<std::string> notices;
    // Has to run after the hook resets in SetUp, so that these fakes are the ones left installed.
    static void install() {
        coins = 0;
        saveFails = false;
        charged = 0;
        notices.clear();
        FlowHooks::walletHasCoins = [](int64_t n) { return n >= 0 && coins >= n; };
        // Takes all of n or nothing: a refusal changes neither total and raises no event. The
        // balance is lowered before coinsChanged is raised, so a listener that reads ownedCoins
        // sees what is left, for example 0 after paying 1500 from 1500.
        FlowHooks::walletUseCoins = [](int64_t n) {
            if (saveFails || n < 0 || coins < n) return false;
            coins -= n;
            charged += n;
            CharacterHooks::coinsChanged.invoke();
            return true;
        };
        CharacterHooks::ownedCoins = [] { return coins; };
        // Notices are collected instead of shown, so a test can compare the exact text or check
        // that there was none.
        CharacterHooks::outOfCoinsNotification = [](const std::string& text) { notices.push_back(text); };
    }
};

class SelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that saves made during setup go to the scratch folder. The optional lets
        // TearDown destroy it at a chosen moment and SetUp build a new one, which the table tests
        // do for each row.
        saves_.emplace("slopes_select_");
        engine::World::reset();
        CharacterManagment::reset();
        Abilities::resetForTests();
        FlowHooks::resetForTests();
        CharacterHooks::resetForTests();
        services::Analytics::clearForTests();
        for (std::string_view name : CharacterManagment::allNames()) registerHead(std::string(name));
        engine::world().registerTemplate("Follower", [](engine::World& w) { return w.createObject("Follower"); });
        registerAbilityHolders(engine::world());
        FakeWallet::install();
        CharacterManagment::Initialize();
    }
    void TearDown() override {
        CharacterManagment::reset();
        Abilities::resetForTests();
        FlowHooks::resetForTests();
        CharacterHooks::resetForTests();
        engine::World::reset();
        saves_.reset();
    }
    static void registerHead(const std::string& name) {
        engine::world().registerTemplate(CharacterManagment::headPath(name),
                                         [](engine::World& w) { return w.createObject("head"); });
    }
    // A carousel button the way the screen builds one, without the widgets it can go without.
    CharacterSelectButton* button(std::string_view name) {
        GameObject* o = engine::world().createObject("Char-" + std::string(name));
        auto* b = o->addComponent<CharacterSelectButton>();
        b->piece = o->addComponent<StringPiece>();
        b->piece->setFolderAndPostFix("Heads", "_head");
        b->background = o->addComponent<::ui::Sprite>();
        // The head view and the placeholder sit on child objects of their own, so one can be
        // switched off while the other and the button stay on.
        GameObject* h = engine::world().createObject("Head", &o->transform());
        b->head = h->addComponent<::ui::ModelView>();
        b->placeholder = engine::world().createObject("Placeholder", &o->transform())->addComponent<::ui::Widget>();
        // Loading comes last because it works on the widgets wired up above. The name has to be in
        // the roster, as the result of find is dereferenced.
        b->load(*CharacterData::find(name));
        return b;
    }
    std::optional<testsupport::ScratchSaveFolder> saves_;
};

TEST_F(SelectTest, BuyingChargesOnlyWhatCanBePaidAndSavedAndNeverTwice) {
    struct Case {
        const char* name;
        int64_t coins;
        bool ownedBefore;
        bool saveFails;
        bool bought;
        int64_t coinsAfter;
        const char* notice;  // the out-of-coins text, if any
    };
    // Bulldog is tried at its price of 1500 and one coin below it. In the first Cow row bought is
    // false because no purchase takes place, though the character still becomes selected. The
    // second has enough coins, so only the failed save stops it.
    const Case cases[] = {
        {"Bulldog", 1500, false, false, true, 0, nullptr},  // exactly the price
        {"Bulldog", 1499, false, false, false, 1499, "This character costs 1500 coins!"},
        {"Tiger", 0, false, false, false, 0, "This character costs 3000 coins!"},
        {"Cow", 5000, true, false, false, 5000, nullptr},     // owned: selected, not charged
        {"Cow", 5000, false, true, false, 5000, nullptr},     // not saved: nothing granted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.coins));
        TearDown();
        SetUp();
        if (c.ownedBefore) CharacterData::find(c.name)->unlock();
        FakeWallet::coins = c.coins;
        FakeWallet::saveFails = c.saveFails;
        static int boughtEvents = 0;
        boughtEvents = 0;
        CharacterSelectButton::boughtCharacterEvent.add(&boughtEvents, [] { ++boughtEvents; });
        CharacterSelectButton* b = button(c.name);

        EXPECT_EQ(b->UI_BuyCharacter(), c.bought);
        CharacterSelectButton::boughtCharacterEvent.removeOwner(&boughtEvents);

        EXPECT_EQ(FakeWallet::coins, c.coinsAfter);
        EXPECT_EQ(UnlockedCharacters::isUnlocked(c.name), c.bought || c.ownedBefore);
        // None of the cases uses Panda, the starting selection, so a match proves that this button
        // changed it.
        EXPECT_EQ(CharacterManagment::selectedCharacter() == c.name, c.bought || c.ownedBefore);
        EXPECT_EQ(boughtEvents, c.bought ? 1 : 0);
        if (c.notice) {
            EXPECT_EQ(FakeWallet::notices, std::vector<std::string>{c.notice});
        } else {
            EXPECT_TRUE(FakeWallet::notices.empty());
        }
        const auto& sent = services::Analytics::sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "buy:" + std::string(c.name)), c.bought ? 1 : 0);
    }
}

TEST_F(SelectTest, ALockedCharacterCannotBeSelectedByATap) {
    CharacterSelectButton* b = button("Koala");
    b->UI_Click();
    EXPECT_EQ(CharacterManagment::selectedCharacter(), "Panda");
    // Unlocked without going through the button: the same button, not loaded again, has to accept
    // the next tap, so it cannot rely on ownership read at load time.
    CharacterData::find("Koala")->unlock();
    b->UI_Click();
    EXPECT_EQ(CharacterManagment::selectedCharacter(), "Koala");
}

TEST_F(SelectTest, SelectingRecoloursOnlyTheOldAndTheNewSelection) {
    CharacterData::find("Cow")->unlock();
    // The old selection, the new one and two bystanders. Initialize selected Panda, so its button
    // starts in the selected colour.
    std::vector<CharacterSelectButton*> row = {button("Panda"), button("Cow"), button("Cat"), button("Chicken")};
    EXPECT_EQ(row[0]->background->color, row[0]->colorSelected);
    for (auto* b : row) b->background->color = ::ui::Color(0, 0, 0, 1);  // marks what gets repainted
    static std::vector<engine::Transform*> centred;
    centred.clear();
    CharacterSelectButton::selectionTransformChanged.add(&centred, [](engine::Transform* t) { centred.push_back(t); });
    row[1]->UI_Click();
    CharacterSelectButton::selectionTransformChanged.removeOwner(&centred);
    EXPECT_EQ(row[0]->background->color, row[0]->colorUnselected);
    EXPECT_EQ(row[1]->background->color, row[1]->colorSelected);
    EXPECT_EQ(row[2]->background->color, ::ui::Color(0, 0, 0, 1));
    EXPECT_EQ(row[3]->background->color, ::ui::Color(0, 0, 0, 1));
    EXPECT_EQ(centred, std::vector<engine::Transform*>{&row[1]->transform()});
}

TEST_F(SelectTest, AHeadThatDoesNotLoadLeavesAUsablePlaceholder) {
    // SetUp has already registered every head. Resetting the world drops those templates, and the
    // managers are reset with it because a second Initialize would otherwise change nothing.
    engine::World::reset();
    CharacterManagment::reset();
    // Every head but the wolf's.
    for (std::string_view name : CharacterManagment::allNames())
        if (name != "Wolf") registerHead(std::string(name));
    CharacterManagment::Initialize();
    CharacterSelectButton* b = button("Wolf");
    EXPECT_FALSE(b->headLoaded());
    EXPECT_TRUE(b->placeholder->gameObject().activeSelf());
    EXPECT_FALSE(b->head->gameObject().activeSelf());
    // Exactly the wolf's price. A saved selection without a head falls back to Panda at startup,
    // but buying one within a session selects it all the same.
    FakeWallet::coins = 1500;
    EXPECT_TRUE(b->UI_BuyCharacter());
    EXPECT_EQ(CharacterManagment::selectedCharacter(), "Wolf");
}

TEST_F(SelectTest, UpgradeCardsPriceEachTierAndRefuseWhatCannotBeBought) {
    GameObject* o = engine::world().createObject("Card");
    auto* card = o->addComponent<UpgradeButton>();
    card->ability = CharacterAbility::CoinMultiplier;
    card->storeCard.priceLabel = o->addComponent<PriceLabelColors>();
    card->storeCard.priceLabel->label = engine::world().createObject("Price", &o->transform())->addComponent<::ui::Label>();
    for (int i = 0; i < 6; ++i)
        card->storeCard.pips.push_back(engine::world().createObject("Pip", &o->transform())->addComponent<::ui::Sprite>());
    card->initialize();
    ASSERT_NE(card->targetAbility, nullptr);

    // Level reached -> price paid.
    const int prices[] = {250, 500, 1500, 3000, 7500, 17250};
    // Exactly the sum of the six prices: 250 + 500 + 1500 + 3000 + 7500 + 17250 = 30000. The last
    // purchase empties the wallet.
    FakeWallet::coins = 30000;
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        // The card shows the price of the next level, so at level 0 it reads 250, and each
        // purchase moves it on. Levels count from 1 and the arrays from 0, hence level - 1.
        EXPECT_EQ(card->price, prices[level - 1]);
        EXPECT_EQ(card->storeCard.priceLabel->price(), prices[level - 1]);
        const int64_t before = FakeWallet::coins;
        EXPECT_TRUE(card->purchaseUpgrade());
        EXPECT_EQ(before - FakeWallet::coins, prices[level - 1]);
        EXPECT_EQ(card->level(), level);
        EXPECT_EQ(card->storeCard.pips[static_cast<size_t>(level - 1)]->color, UpgradeButton::PIP_ON);
    }
    // At the top: "MAX" in the cannot-afford colour, and presses do nothing.
    EXPECT_EQ(card->storeCard.priceLabel->label->text(), "MAX");
    EXPECT_EQ(card->storeCard.priceLabel->label->color, PriceLabelColors::CANNOT_AFFORD);
    const int64_t left = FakeWallet::coins;
    EXPECT_FALSE(card->purchaseUpgrade());
    EXPECT_EQ(FakeWallet::coins, left);
    EXPECT_EQ(card->level(), 6);
    // The wallet is at 0 here, yet the press at the top level produced no out-of-coins notice.
    EXPECT_TRUE(FakeWallet::notices.empty());
}

TEST_F(SelectTest, AnUpgradeRefusedForCoinsOrAFailedSaveKeepsTheLevel) {
    GameObject* o = engine::world().createObject("Card");
    auto* card = o->addComponent<UpgradeButton>();
    card->ability = CharacterAbility::Freeze;
    card->initialize();
    FakeWallet::coins = 249;
    EXPECT_FALSE(card->purchaseUpgrade());
    EXPECT_EQ(FakeWallet::notices, std::vector<std::string>{"Upgrade costs 250 coins!"});
    // Now the price can be paid, so the refusal can only come from the save.
    FakeWallet::coins = 250;
    FakeWallet::saveFails = true;
    EXPECT_FALSE(card->purchaseUpgrade());
    EXPECT_EQ(card->level(), 0);
    EXPECT_EQ(FakeWallet::coins, 250);
}

class SlotTest : public SelectTest {
protected:
    SlotMachineUI* machine() {
        GameObject* o = engine::world().createObject("SlotMachine");
        auto* ui = o->addComponent<SlotMachineUI>();
        ui->loader = o->addComponent<StringPiece>();
        ui->loader->setFolderAndPostFix("Heads", "_head");
        ui->buttonCollider = engine::world().createObject("Play", &o->transform())->addComponent<::ui::Button>();
        GameObject* reel = engine::world().createObject("Reel", &o->transform());
        ui->animator = reel->addComponent<SlotMachineUiAnimator>();
        ui->animator->loader = ui->loader;
        ui->animator->reel.push_back(engine::world().createObject("Cell", &reel->transform())->addComponent<::ui::ModelView>());
        ui->onEnable();
        return ui;
    }
    static void ownAllBut(std::string_view spared) {
        // Leaves one character to win, or none if the spared name matches nobody. Panda is owned
        // already, and unlocking it again just returns false.
        for (Character* c : CharacterData::characters)
            if (c->characterName != spared) c->unlock();
    }
};

TEST_F(SlotTest, ItGrantsTheOneCharacterLeftAndThenRefusesWithoutCharging) {
    struct Case {
        const char* left;  // the only character not owned, or null for none
        int64_t coins;
        bool saveFails;
        bool granted;
        int64_t charged;
    };
    // With a single character left the draw has one possible result, so the winner can be named.
    // The price is 200: the third row is one coin short, and the fourth has the money but cannot
    // save.
    const Case cases[] = {
        {"Zebra", 200, false, true, 200},
        {nullptr, 5000, false, false, 0},
        {"Zebra", 199, false, false, 0},
        {"Zebra", 200, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left ? c.left : "none left");
        TearDown();
        SetUp();
        ownAllBut(c.left ? c.left : "");
        FakeWallet::coins = c.coins;
        FakeWallet::saveFails = c.saveFails;
        SlotMachineUI* ui = machine();
        EXPECT_EQ(ui->UI_click(), c.granted);
        EXPECT_EQ(FakeWallet::charged, c.charged);
        if (c.left) {
            EXPECT_EQ(UnlockedCharacters::isUnlocked(c.left), c.granted);
        }
        if (c.granted) {
            EXPECT_EQ(ui->lastDrawn(), c.left);
            EXPECT_TRUE(ui->wasNew);
            // Winning does not change who skis.
            EXPECT_EQ(CharacterManagment::selectedCharacter(), "Panda");
        }
        // Nothing is left to win now: the button says so and takes nothing.
        if (c.granted || !c.left) {
            EXPECT_FALSE(ui->buttonCollider->interactable());
            // After the Zebra win the wallet is at 0, so a refusal there could also be for lack of
            // coins. The row with nothing left has 5000 and shows that an empty pool alone is
            // enough.
            const int64_t before = FakeWallet::coins;
            EXPECT_FALSE(ui->UI_click());
            EXPECT_EQ(FakeWallet::coins, before);
        }
    }
}

TEST_F(SlotTest, ASecondTapWhileTheReelRunsTakesNothing) {
    // Enough for five spins, so the second refusal cannot be for lack of coins.
    FakeWallet::coins = 1000;
    SlotMachineUI* ui = machine();
    ASSERT_TRUE(ui->UI_click());
    EXPECT_TRUE(ui->animator->running());
    EXPECT_FALSE(ui->buttonCollider->interactable());
    EXPECT_FALSE(ui->UI_click());
    EXPECT_EQ(FakeWallet::charged, SlotMachineUI::CHARACTER_PRICE);
    // Panda plus the one drawn: the character is granted at the tap, while the reel is still
    // running.
    EXPECT_EQ(UnlockedCharacters::unlockedCount(), 2);
}

TEST_F(SlotTest, TheDrawIsUniformAmongTheCharactersNotOwned) {
    ownAllBut("");
    // Clears only the flag, without touching the owned list, so the draw has to go by the flag to
    // find these three.
    CharacterData::find("Cow")->unlocked = false;
    CharacterData::find("Zebra")->unlocked = false;
    CharacterData::find("Tiger")->unlocked = false;
    int cow = 0, zebra = 0, tiger = 0;
    for (int i = 0; i < 3000; ++i) {
        Character* c = SlotMachine::getRandom();
        ASSERT_NE(c, nullptr);
        cow += c->characterName == "Cow";
        zebra += c->characterName == "Zebra";
        tiger += c->characterName == "Tiger";
    }
    // Drawing anyone else would make the sum fall short, so this shows that no owned character
    // came up.
    EXPECT_EQ(cow + zebra + tiger, 3000);
    // Three equal chances over 3000 draws give 1000 each, with a standard deviation of sqrt(3000 *
    // 1/3 * 2/3), about 26. The margin of 120 is over four of those, so chance alone very rarely
    // fails the test.
    for (int n : {cow, zebra, tiger}) EXPECT_NEAR(n, 1000, 120);
}

}  // namespace
