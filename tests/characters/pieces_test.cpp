/*
 * Follows a character name from the request to the object on the skier. A piece builds a path from
 * folder, name and postfix, instantiates the template registered there and gives up its previous
 * object only once it has a replacement. A loader does this for the pieces of a skier, hands the
 * abilities it finds to a callback and, for the player's skier, loads again when the selection
 * changes. Templates live in the world and the selection is static, so both are reset before each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "characters/ability.h"
#include "characters/body_outfit.h"
#include "characters/character_loader.h"
#include "characters/character_managment.h"
#include "characters/character_piece.h"
#include "quality/game_quality.h"
#include "platform/engine/files.h"
#include "platform/engine/world.h"

using namespace slopes;
using engine::GameObject;
using engine::World;

namespace {

// Reports Freeze because it is a kind with data; an ability of kind None would be left out of what
// the loader hands over.
struct TestAbility : Ability {
    void refresh() override {}
    CharacterAbility getType() const override { return CharacterAbility::Freeze; }
};

// Names the object after its path, which later tells which template a piece used. The lambda
// copies both arguments because it is called after this function has returned.
void registerNamed(const std::string& path, bool withAbility = false) {
    engine::world().registerTemplate(path, [path, withAbility](World& w) {
        GameObject* o = w.createObject(path);
        if (withAbility) o->addComponent<TestAbility>();
        return o;
    });
}

// An empty piece gives a text instead of a null access, so a failed comparison stays readable.
std::string loadedName(const CharacterPiece& piece) {
    return piece.loadedObject ? piece.loadedObject->name : "<none>";
}

class PiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Selecting saves a record; keep it out of the player's folder.
        dir = std::filesystem::temp_directory_path() /
              ("slopes_pieces_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process id and test name keep parallel runs apart; this clears what an aborted run may
        // have left under the same name.
        std::filesystem::remove_all(dir);
        previousRoot = engine::SaveFolder::get().root();
        engine::SaveFolder::get().setRoot(dir.string());
        World::reset();
        CharacterManagment::reset();
    }
    void TearDown() override {
        CharacterManagment::reset();
        // The save folder is shared by the whole process, so it is pointed back before the
        // temporary one is deleted.
        engine::SaveFolder::get().setRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string previousRoot;
};

TEST_F(PiecesTest, StringPieceFallsBackToDefaultThenKeepsWhatItHad) {
    GameObject* root = engine::world().createObject("root");
    auto* piece = root->addComponent<StringPiece>();
    piece->setFolderAndPostFix("Heads", "_head");
    registerNamed("Heads/Fox_head");

    piece->loadPiece("Fox");
    EXPECT_EQ(loadedName(*piece), "Heads/Fox_head");
    GameObject* fox = piece->loadedObject;
    EXPECT_EQ(fox->transform().parent(), &root->transform());

    piece->loadPiece("Cow");  // no Cow head, no Default: keeps the fox
    // Compares pointers, because a second fox from the same template would carry the same name.
    EXPECT_EQ(piece->loadedObject, fox);
    EXPECT_FALSE(fox->destroyed());

    registerNamed("Heads/Default_head");
    // The same request as before now finds the fallback: Cow_head is still missing, Default_head
    // is there.
    piece->loadPiece("Cow");
    EXPECT_EQ(loadedName(*piece), "Heads/Default_head");
    EXPECT_TRUE(fox->destroyed());  // replaced pieces go at the end of the frame
}

TEST_F(PiecesTest, PieceNamesWithAndWithoutFolder) {
    GameObject* root = engine::world().createObject("root");
    auto* abilities = root->addComponent<AbilityPiece>();
    EXPECT_EQ(abilities->createString("Panda"), "Abilities/Panda_abilities");
    // With an empty folder the slash goes too: "Panda_x", not "/Panda_x".
    abilities->setFolderAndPostFix("", "_x");
    EXPECT_EQ(abilities->createString("Panda"), "Panda_x");
}

TEST_F(PiecesTest, LoadPieceAndReturnLeavesTheLoadedObjectAlone) {
    GameObject* root = engine::world().createObject("root");
    auto* piece = root->addComponent<StringPiece>();
    piece->setFolderAndPostFix("Heads", "_head");
    registerNamed("Heads/Fox_head");
    piece->loadPiece("Fox");
    GameObject* kept = piece->loadedObject;
    GameObject* copy = piece->loadPieceAndReturn("Fox");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, kept);
    EXPECT_EQ(piece->loadedObject, kept);
    // Neither a Nobody head nor a Default head is registered, so there is nothing to return.
    EXPECT_EQ(piece->loadPieceAndReturn("Nobody"), nullptr);
}

TEST_F(PiecesTest, BodyPieceShowsItsBuiltInDefaultOnlyWithoutAResource) {
    GameObject* root = engine::world().createObject("root");
    GameObject* builtIn = engine::world().createObject("builtin", &root->transform());
    // Hidden at first, so that only loadPiece can be what shows it.
    builtIn->setActive(false);
    auto* body = root->addComponent<BodyPiece>();
    body->setFolderAndPostFix("Bodies", "_body");
    body->defaultPiece = builtIn;
    registerNamed("Bodies/Default_body");  // never used by a body piece
    registerNamed("Bodies/Zebra_body");

    body->loadPiece("Cow");
    EXPECT_TRUE(builtIn->activeSelf());
    // The built-in piece is shown and hidden but does not count as loaded, so loadedObject stays
    // null.
    EXPECT_EQ(body->loadedObject, nullptr);

    body->loadPiece("Zebra");
    EXPECT_EQ(loadedName(*body), "Bodies/Zebra_body");
    EXPECT_FALSE(builtIn->activeSelf());
}

TEST_F(PiecesTest, LoaderHandsOverAbilitiesAndOnlyThePlayersSkierFollowsTheSelection) {
    registerNamed("Heads/Fox_head");
    registerNamed("Heads/Cow_head");
    registerNamed("Abilities/Default_abilities", true);

    // The callback keeps the pointer got and is called on later loads too, so the vector behind it
    // has to outlive the loader's use.
    auto makeSkier = [](bool isPlayer, std::vector<Ability*>* got) {
        GameObject* root = engine::world().createObject("Follower");
        root->setActive(false);
        auto* head = engine::world().createObject("Head", &root->transform())->addComponent<StringPiece>();
        head->setFolderAndPostFix("Heads", "_head");
        engine::world().createObject("Abilities", &root->transform())->addComponent<AbilityPiece>();
        auto* loader = root->addComponent<CharacterLoader>();
        loader->setAbilities = [got](const std::vector<Ability*>& found) { *got = found; };
        loader->isCharacter = [isPlayer] { return isPlayer; };
        root->setActive(true);
        loader->gatherPieces();
        return std::pair{loader, head};
    };
    std::vector<Ability*> playerAbilities, buddyAbilities;
    auto [player, playerHead] = makeSkier(true, &playerAbilities);
    auto [buddy, buddyHead] = makeSkier(false, &buddyAbilities);
    player->load("Fox");
    buddy->load("Fox");
    // No Fox abilities are registered, so both skiers get the single one from the Default
    // template.
    EXPECT_EQ(playerAbilities.size(), 1u);
    EXPECT_EQ(buddyAbilities.size(), 1u);

    // Neither loader is called here. The player's loads Cow on its own because its isCharacter
    // answers true; the buddy keeps the fox although a Cow head is available.
    CharacterManagment::selectCharacter("Cow");
    EXPECT_EQ(loadedName(*playerHead), "Heads/Cow_head");
    EXPECT_EQ(loadedName(*buddyHead), "Heads/Fox_head");
}

TEST_F(PiecesTest, OutfitIndexPicksAnAlternativeAndLowQualityTheSimpleMesh) {
    GameObject* root = engine::world().createObject("body");
    root->setActive(false);
    auto* renderer = root->addComponent<engine::MeshRenderer>();
    auto* part = root->addComponent<BodyPart>();
    // The numbers are all different, so the mesh on the renderer tells which source it came from.
    part->alternatives = {10, 11, 12};
    part->lowQualityMesh = 99;
    auto* selector = root->addComponent<CharacterOutfitSelector>();
    // Fixes the choice in place of a random draw, and is set while the root is inactive because
    // the outfit is picked on activation: index 2 gives mesh 12.
    selector->debugIndex = 2;
    root->setActive(true);
    EXPECT_EQ(renderer->mesh, 12);

    part->setMesh(7);  // beyond the alternatives: unchanged
    EXPECT_EQ(renderer->mesh, 12);

    // The quality switch is global, so it is on for this one call only and off again before the
    // check.
    GameQuality::setUsingLowQuality(true);
    part->setMesh(0);
    GameQuality::setUsingLowQuality(false);
    // Index 0 is valid and would give 10; 99 shows that low quality overrides the index.
    EXPECT_EQ(renderer->mesh, 99);
}

}  // namespace
