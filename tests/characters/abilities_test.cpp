/*
 * Checks abilities from their data to their effect: the value each level gives, the saved record
 * of levels, what applying and removing them does, and how CharacterLoader hands them to a skier.
 * Abilities are built from holder templates registered in the world, while levels, multipliers and
 * hooks are static and outlive it. The fixture therefore resets both around each test and keeps
 * the record in a scratch folder. AbilityFilesTest adds a scratch resource folder, so that holder
 * files with faulty values can be written, built and compared with the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "characters/abilities.h"
#include "characters/ability_holders.h"
#include "characters/ability_kinds.h"
#include "characters/animal_looks.h"
#include "characters/body_outfit.h"
#include "characters/character_loader.h"
#include "characters/character_managment.h"
#include "characters/character_piece.h"
#include "pickups/collected_coins.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "../support/scratch_save_folder.h"

using namespace slopes;
using engine::GameObject;

namespace {

class AbilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that whatever is read or saved from here on uses the scratch folder.
        saves_.emplace("slopes_abilities_");
        dir = saves_->path();
        engine::World::reset();
        clear();
        registerAbilityHolders(engine::world());
        CollectedCoins::clear();
    }
    // The static state is dropped while the scratch folder still exists; only then does the folder
    // go.
    void TearDown() override {
        clear();
        saves_.reset();
    }
    // These statics survive World::reset(), so a level, a multiplier or a hook from one test would
    // otherwise reach the next.
    static void clear() {
        Abilities::resetForTests();
        AbilityHooks::resetForTests();
        CoinMultiplierAbility::resetForTests();
        CoinMagnetAbility::resetForTests();
        CollectedCoins::resetForTests();
        CharacterManagment::reset();
    }
    // Builds a new holder on each call, so asking twice for the same name gives two separate
    // carriers. The result is null if the holder could not be made.
    template <class T>
    T* holderAbility(const char* holder) {
        GameObject* o = engine::world().instantiate(std::string("Abilities/") + holder + "_abilities");
        return o ? o->getComponentInChildren<T>(true) : nullptr;
    }
    // Tells whether levels were saved at all, whatever the file holds.
    bool recordWritten() const { return std::filesystem::exists(dir / Abilities::savename); }
    std::optional<testsupport::ScratchSaveFolder> saves_;
    std::filesystem::path dir;
};

TEST_F(AbilitiesTest, EachKindsValueFollowsItsLevel) {
    auto* coins = holderAbility<CoinMultiplierAbility>("CoinMultiplier");
    auto* distance = holderAbility<DistanceMultiplierAbility>("ScoreMultiplier");
    auto* magnet = holderAbility<CoinMagnetAbility>("CoinMagnet");
    auto* freeze = holderAbility<FreezeAbility>("Freeze");
    ASSERT_TRUE(coins && distance && magnet && freeze);
    struct Row {
        float coin, distance, radius, cooldown;
    };
    // One row for each level from 0 to 6; a higher MAX_UPGRADE_LEVEL needs more rows, as the loop
    // uses the level as the index. Per level the coin multiplier grows by 0.2, the distance by 1
    // and the radius by 0.25, and the cooldown falls by 1 s. Level 3 gives 1.6, 4, 2.25 and 3.
    const Row table[] = {{1.0f, 1, 1.5f, 6}, {1.2f, 2, 1.75f, 5}, {1.4f, 3, 2.0f, 4}, {1.6f, 4, 2.25f, 3},
                         {1.8f, 5, 2.5f, 2}, {2.0f, 6, 2.75f, 1}, {2.2f, 7, 3.0f, 0}};
    for (int level = 0; level <= Abilities::MAX_UPGRADE_LEVEL; ++level) {
        SCOPED_TRACE(level);
        for (Ability* a : std::initializer_list<Ability*>{coins, distance, magnet, freeze}) {
            a->setAbilityLevel(level);
            a->refresh();
        }
        const Row& r = table[level];
        EXPECT_NEAR(coins->multiplier(), r.coin, 1e-5f);
        EXPECT_NEAR(distance->multiplier(), r.distance, 1e-5f);
        EXPECT_NEAR(magnet->m_collider->radius, r.radius, 1e-5f);
        EXPECT_NEAR(freeze->coolDown, r.cooldown, 1e-5f);
    }
}

TEST_F(AbilitiesTest, LevelsAreWrittenOnlyWhenTheyChange) {
    auto* coins = holderAbility<CoinMultiplierAbility>("CoinMultiplier");
    // Reading a level that was never set gives 0 and does not create the record.
    EXPECT_EQ(coins->abilityLevel(), 0);
    EXPECT_FALSE(recordWritten());
    // Static because the handler captures nothing, and set to 0 separately so that a repeated run
    // starts afresh.
    static int changes = 0;
    changes = 0;
    coins->data->abilityLevelChangedEvent.add(&changes, [] { ++changes; });
    // Setting the level it already has is no change: no event, no write.
    coins->setAbilityLevel(0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(recordWritten());
    coins->setAbilityLevel(3);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(recordWritten());
    // Read back after a restart.
    Abilities::resetForTests();
    engine::World::reset();
    registerAbilityHolders(engine::world());
    // The levels in memory were dropped above, so the 3 can only come from the saved record.
    EXPECT_EQ(holderAbility<CoinMultiplierAbility>("CoinMultiplier")->abilityLevel(), 3);
}

TEST_F(AbilitiesTest, ADamagedLevelStaysWithinTheTable) {
    // Writes into the container directly, past setAbilityLevel, as a damaged record would.
    auto& record = Abilities::abilityLevelContainer();
    record.data.emplace();
    (*record.data)[CharacterAbility::Freeze] = 40;
    auto* freeze = holderAbility<FreezeAbility>("Freeze");
    freeze->refresh();
    EXPECT_EQ(freeze->abilityLevel(), Abilities::MAX_UPGRADE_LEVEL);
    // Held at level 6 the cooldown is 6 - 6 = 0 s; level 40 taken as it stands would give -34 s.
    EXPECT_FLOAT_EQ(freeze->coolDown, 0.0f);
}

TEST_F(AbilitiesTest, EveryCarrierAddsItsOwnShareAndTheFlagCountsCarriers) {
    auto* a = holderAbility<CoinMultiplierAbility>("CoinMultiplier");
    auto* b = holderAbility<CoinMultiplierAbility>("CoinMultiplier");
    a->applyAbility();
    b->setAbilityLevel(5);  // a level bought in between: b adds 2.0, a keeps its 1.0
    b->applyAbility();
    // A base of 2, plus twice each carrier's multiplier: 2 + 2 + 4 = 8.
    EXPECT_NEAR(CollectedCoins::multiplier(), 2 + 2 * 1.0f + 2 * 2.0f, 1e-5f);
    // Removal takes back what was added when the ability was applied. Using the level of the
    // moment, 2.0, would take off 4 and leave 4 instead of 6.
    a->removeAbility();
    // One carrier is left, so the flag stays on; a plain switch would have gone off with the first
    // removal.
    EXPECT_TRUE(CoinMultiplierAbility::isCoinMultiplierOn());
    EXPECT_NEAR(CollectedCoins::multiplier(), 2 + 2 * 2.0f, 1e-5f);
    a->removeAbility();  // a second removal takes nothing more
    EXPECT_NEAR(CollectedCoins::multiplier(), 2 + 2 * 2.0f, 1e-5f);
    b->removeAbility();
    EXPECT_FALSE(CoinMultiplierAbility::isCoinMultiplierOn());
    EXPECT_NEAR(CollectedCoins::multiplier(), 2.0f, 1e-5f);
}

TEST_F(AbilitiesTest, HigherFoldersReceiveTheirEffects) {
    // Static because the hooks below are lambdas without captures.
    static std::vector<std::string> got;
    got.clear();
    AbilityHooks::addDistanceMultiplier = [](float m) { got.push_back("distance+" + std::to_string(static_cast<int>(m))); };
    AbilityHooks::removeDistanceMultiplier = [](float m) { got.push_back("distance-" + std::to_string(static_cast<int>(m))); };
    AbilityHooks::setBladesLevel = [](GameObject&, int level) { got.push_back("blades" + std::to_string(level)); };
    AbilityHooks::clearBlades = [](GameObject&) { got.push_back("bladesClear"); };
    AbilityHooks::setFreezeCooldown = [](float s) { got.push_back("cooldown" + std::to_string(static_cast<int>(s))); };
    // Gives an object to two kinds and null to the others, which must do without one. It is set
    // before the holders are built, because building the saw already reaches for its blades.
    AbilityHooks::buildEffect = [](CharacterAbility kind, engine::World& w, engine::Transform& parent) -> GameObject* {
        if (kind == CharacterAbility::ObjectConverter) return w.createObject("Blades", &parent);
        if (kind == CharacterAbility::Freeze) return w.createObject("Caster", &parent);
        return nullptr;
    };
    auto* distance = holderAbility<DistanceMultiplierAbility>("ScoreMultiplier");
    auto* saw = holderAbility<ConvertToCoinsAbility>("CoinConverter");
    auto* freeze = holderAbility<FreezeAbility>("Freeze");
    got.clear();  // refresh at creation passes the level to the blades
    // Setting a level calls no hook here. The order in `got` shows this: the saw's level is set
    // before the distance is applied, yet its entry comes after.
    distance->setAbilityLevel(2);
    saw->setAbilityLevel(4);
    freeze->setAbilityLevel(1);
    distance->applyAbility();
    saw->applyAbility();
    freeze->applyAbility();
    EXPECT_TRUE(saw->gameObject().activeSelf());
    distance->removeAbility();
    saw->removeAbility();
    freeze->removeAbility();
    EXPECT_FALSE(saw->gameObject().activeSelf());
    EXPECT_FALSE(freeze->gameObject().activeSelf());
    // The blades and the caster hang on their abilities' objects: off with them.
    ASSERT_NE(saw->blades, nullptr);
    EXPECT_FALSE(saw->blades->activeInHierarchy());
    // The single child is the caster, so switching the ability's object off takes it along.
    EXPECT_EQ(freeze->gameObject().transform().children().size(), 1u);
    // Level 2 gives a distance of 1 + 2 = 3, and level 1 a cooldown of 6 - 1 = 5 s. Removing the
    // freeze calls none of the hooks recorded here.
    EXPECT_EQ(got, (std::vector<std::string>{"distance+3", "blades4", "cooldown5", "distance-3", "bladesClear"}));
}

// An ability kind nobody wrote data for.
struct UnauthoredAbility : Ability {
    void refresh() override {}
    CharacterAbility getType() const override { return CharacterAbility::None; }
};

// The data's objects go with the world that made them; the next world gets its own
// (under the address sanitizer the stale ones would be read after they were freed).
TEST_F(AbilitiesTest, DataIsMadeAgainInTheWorldAfterAReset) {
    AbilityData* first = Abilities::getAbilityData(CharacterAbility::Freeze);
    ASSERT_NE(first, nullptr);
    // The serial tells one world from the next without relying on their addresses.
    const uint64_t before = engine::world().serial();
    engine::World::reset();
    ASSERT_NE(engine::world().serial(), before);
    AbilityData* again = Abilities::getAbilityData(CharacterAbility::Freeze);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ability, CharacterAbility::Freeze);
    // Looking the id up in the current world and getting the same object back proves that the data
    // belongs to this world.
    EXPECT_EQ(engine::world().findObject(again->gameObject().id()), &again->gameObject());
}

TEST_F(AbilitiesTest, AKindWithoutDataIsLoggedAndLeftOut) {
    static std::vector<std::string> logged;
    logged.clear();
    const int sink = engine::log::addSink([](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    // The ability without data sits on the root and a good one below it, so leaving out the first
    // must not lose the second.
    engine::world().registerTemplate("Abilities/Odd_abilities", [](engine::World& w) {
        GameObject* o = w.createObject("Odd_abilities");
        o->addComponent<UnauthoredAbility>();
        w.createObject("Freeze", &o->transform())->addComponent<FreezeAbility>();
        return o;
    });
    GameObject* root = engine::world().createObject("Skier");
    // Kept inactive while it is put together, so that the loader does not wake before its
    // callbacks are set.
    root->setActive(false);
    engine::world().createObject("Abilities", &root->transform())->addComponent<AbilityPiece>();
    auto* loader = root->addComponent<CharacterLoader>();
    // Static for the capture-free callback. The pointers belong to the world and are good only as
    // long as its objects are.
    static std::vector<Ability*> handed;
    loader->setAbilities = [](const std::vector<Ability*>& found) { handed = found; };
    loader->isCharacter = [] { return true; };
    root->setActive(true);
    // The name picks the template: "Odd" leads to "Abilities/Odd_abilities".
    loader->load("Odd");
    engine::log::removeSink(sink);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0]->getType(), CharacterAbility::Freeze);
    // Counted rather than merely found, so that the same complaint is not repeated.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& m) { return m.find("no ability data for None") != std::string::npos; }),
              1);
}

TEST_F(AbilitiesTest, AReloadHandsOverTheNewAbilities) {
    registerCharacterLooks(engine::world());
    GameObject* root = engine::world().createObject("Skier");
    root->setActive(false);
    engine::world().createObject("Abilities", &root->transform())->addComponent<AbilityPiece>();
    auto* loader = root->addComponent<CharacterLoader>();
    static std::vector<Ability*> handed;
    loader->setAbilities = [](const std::vector<Ability*>& found) { handed = found; };
    loader->isCharacter = [] { return true; };
    root->setActive(true);
    loader->load("CoinMagnet");
    ASSERT_EQ(handed.size(), 1u);
    Ability* old = handed[0];
    loader->reload("Freeze");
    // Still one entry: the new list replaces the old one instead of being added to it.
    ASSERT_EQ(handed.size(), 1u);
    // The old pointer is only compared, never read, since its object may be gone after the reload.
    EXPECT_NE(handed[0], old);
    EXPECT_EQ(handed[0]->getType(), CharacterAbility::Freeze);
}

TEST_F(AbilitiesTest, AFreshBodyWearsTheOutfitItDrew) {
    // The real body template: the selector on the root enables before the parts below wake.
    registerCharacterLooks(engine::world());
    std::vector<int> seen;
    // Several seeds, so that outfits other than the first come up.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::shared().setSeed(seed);
        GameObject* body = engine::world().instantiate("Bodies/Cat_body");
        auto* selector = body->getComponent<CharacterOutfitSelector>();
        auto* part = body->getComponentInChildren<BodyPart>(true);
        ASSERT_TRUE(selector && part);
        EXPECT_EQ(part->gameObject().getComponent<engine::MeshRenderer>()->mesh,
                  part->alternatives[static_cast<size_t>(selector->currentIndex)]);
        seen.push_back(selector->currentIndex);
    }
    // A part that ignored the selector and stayed on its first mesh would pass the check above if
    // each draw were 0, so at least one must differ.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int i) { return i != 0; }), 0);
}

}  // namespace

namespace {

// Holder files written into a scratch resource folder (with the shipped ability data),
// each checked when its holder is built.
class AbilityFilesTest : public AbilitiesTest {
protected:
    void SetUp() override {
        AbilitiesTest::SetUp();
        res = dir / "res";
        std::filesystem::create_directories(res / "Abilities");
        // Moving the resource root hides all the shipped files, so the ability data the holders
        // need is copied along.
        std::filesystem::copy(std::filesystem::path(SLOPES_RESOURCE_DIR) / "AbilityData", res / "AbilityData");
        sink = engine::log::addSink([](engine::LogLevel, std::string_view m) { logged().emplace_back(m); });
        logged().clear();
    }
    // The sink and the resource root are put back before the base class removes the scratch folder
    // they were used with.
    void TearDown() override {
        engine::log::removeSink(sink);
        engine::Resources::setRoot(SLOPES_RESOURCE_DIR);
        AbilitiesTest::TearDown();
    }
    // A function with a static list, because the sink captures nothing and could not reach a
    // member.
    static std::vector<std::string>& logged() {
        static std::vector<std::string> lines;
        return lines;
    }
    bool loggedContaining(const std::string& part) const {
        return std::any_of(logged().begin(), logged().end(), [&](const std::string& m) { return m.find(part) != std::string::npos; });
    }
    // Builds the holder "Test" from `json`; the abilities it carries.
    std::vector<Ability*> build(const std::string& json) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the holder reads it. Truncating drops the text of the case before.
        std::ofstream(res / "Abilities" / "Test_abilities.json", std::ios::trunc) << json;
        engine::Resources::setRoot(res.string());
        Abilities::resetForTests();
        // A new world forgets its templates, so they are registered again after it, with the root
        // already on the scratch folder.
        engine::World::reset();
        registerAbilityHolders(engine::world());
        GameObject* o = engine::world().instantiate("Abilities/Test_abilities");
        std::vector<Ability*> out;
        // A holder that could not be made gives an empty list, the same as one that carries no
        // abilities.
        if (o) o->getComponentsInChildren<Ability>(out, true);
        return out;
    }
    std::filesystem::path res;
    int sink = 0;
};

TEST_F(AbilityFilesTest, ARunawayListIsRefusedWithItsFileAndField) {
    std::string many = R"({"abilities": [)";
    // The comma goes before each entry but the first, which keeps the list valid JSON: it must be
    // refused for its length, not for its syntax.
    for (int i = 0; i < 1000; ++i) many += std::string(i ? "," : "") + R"({"kind": "CoinMagnetRadius"})";
    many += "]}";
    EXPECT_TRUE(build(many).empty());
    EXPECT_TRUE(loggedContaining("Abilities/Test_abilities: abilities: holds 1000 entries; at most 8 are allowed"));
    logged().clear();
    // A short list of the same kind of entries passes in silence, so it was the number of entries
    // that was refused.
    EXPECT_EQ(build(R"({"abilities": [{"kind": "CoinMagnetRadius"}, {"kind": "Freeze"}]})").size(), 2u);
    EXPECT_TRUE(logged().empty());
}

TEST_F(AbilityFilesTest, ValuesThatGiveNonsenseAtSomeLevelAreReportedAndTheDefaultsStand) {
    struct Case {
        const char* entry;
        const char* expected;  // empty: sound
    };
    // Values are judged at the worst level, not just at the start. For the coin multiplier, 2 -
    // 0.1 x 6 = 1.4 is still sound; for the distance, 1 - 0.1 x 6 = 0.4 is below 1; for the
    // radius, 0.5 - 6 = -5.5 is below 0. A field left out takes its default, so a freeze with only
    // a step starts from 6 s.
    const Case cases[] = {
        {R"({"kind": "Freeze", "base": 0, "step": 10})", "abilities[0]: the freeze cooldown falls below 0"},
        {R"({"kind": "Freeze", "step": 10})", "the freeze cooldown falls below 0"},  // -54 s at the top level
        {R"({"kind": "Freeze", "step": 1})", ""},  // the shipped table: 0 at the top level
        {R"({"kind": "Freeze", "base": 7, "step": 1})", ""},
        {R"({"kind": "CoinMultiplier", "base": 0, "step": 0})", "abilities[0]: the coin multiplier falls below 1"},
        {R"({"kind": "CoinMultiplier", "base": 2, "step": -0.1})", ""},
        {R"({"kind": "DistanceMultiplier", "base": 1, "step": -0.1})", "the distance multiplier falls below 1"},
        {R"({"kind": "CoinMagnetRadius", "base": 0.5, "step": -1})", "the magnet radius falls below 0"},
        {R"({"kind": "CoinMagnetRadius", "base": 0, "step": 0})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        logged().clear();
        std::vector<Ability*> built = build(std::string(R"({"abilities": [)") + c.entry + "]}");
        // Faulty numbers do not cost the ability itself; it is built with the defaults.
        ASSERT_EQ(built.size(), 1u);
        if (!*c.expected) {
            EXPECT_TRUE(logged().empty()) << logged().front();
            continue;
        }
        EXPECT_TRUE(loggedContaining(c.expected));
        // Even where the expected text has no position in it, the report must name the file and
        // the entry.
        EXPECT_TRUE(loggedContaining("Abilities/Test_abilities: abilities[0]"));
        // Every level of what was built is sound.
        for (int level = 0; level <= Abilities::MAX_UPGRADE_LEVEL; ++level) {
            built[0]->setAbilityLevel(level);
            built[0]->refresh();
            // Each cast is null for the other kinds, so only the check for the kind that was built
            // runs.
            if (auto* f = dynamic_cast<FreezeAbility*>(built[0])) { EXPECT_GE(f->coolDown, 0.0f); }
            if (auto* m = dynamic_cast<CoinMultiplierAbility*>(built[0])) { EXPECT_GE(m->multiplier(), 1.0f); }
            if (auto* d = dynamic_cast<DistanceMultiplierAbility*>(built[0])) { EXPECT_GE(d->multiplier(), 1.0f); }
            if (auto* g = dynamic_cast<CoinMagnetAbility*>(built[0])) { EXPECT_GE(g->currentRadius(), 0.0f); }
        }
    }
}

}  // namespace

namespace {

// Levels under keys that name no ability are dropped once, with one line, and never saved again.
TEST_F(AbilitiesTest, UnknownAbilityKeysInTheRecordAreDroppedAndNotSavedAgain) {
    {
        // A separate container saves the bad record under the real name. The shared one must not
        // be touched before this, because it reads the file on first use.
        DictionaryContainer record;
        record.path = Abilities::savename;
        record.data.emplace();
        (*record.data)[static_cast<CharacterAbility>(-1)] = 3;
        (*record.data)[static_cast<CharacterAbility>(99)] = 2;
        (*record.data)[static_cast<CharacterAbility>(INT32_MAX)] = 1;
        (*record.data)[CharacterAbility::Freeze] = 4;
        // Asserted, since without the file the test would only see an empty record.
        ASSERT_TRUE(record.save());
    }
    static std::vector<std::string> logged;
    logged.clear();
    const int sink = engine::log::addSink([](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    // This first use loads the record and drops the unknown keys, so the sink is needed around
    // this call only.
    auto& levels = Abilities::abilityLevelContainer();
    engine::log::removeSink(sink);
    ASSERT_TRUE(levels.data);
    EXPECT_EQ(levels.data->size(), 1u);
    EXPECT_EQ(levels.data->at(CharacterAbility::Freeze), 4);
    // Three bad keys, one line: they are listed together, in ascending order.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("abdata"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("-1, 99, 2147483647"), std::string::npos) << logged[0];
    // Goes from 4 to 5 on purpose, because an unchanged level is not written and the old file
    // would stay as it was.
    holderAbility<FreezeAbility>("Freeze")->setAbilityLevel(5);
    // Reads the file through a container of its own, so this checks what was saved and not what is
    // in memory.
    auto again = DataContainer::create<DictionaryContainer>(Abilities::savename);
    ASSERT_TRUE(again->data);
    for (const auto& [kind, level] : *again->data) {
        // The known kinds have the values 1 to 5; None is not one that may be saved.
        EXPECT_GE(static_cast<int>(kind), 1);
        EXPECT_LE(static_cast<int>(kind), 5);
    }
    EXPECT_EQ(again->data->at(CharacterAbility::Freeze), 5);
}

}  // namespace
