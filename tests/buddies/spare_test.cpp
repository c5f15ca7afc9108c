/*
 * Takes three buddies of one kind from the pool in two separate runs, one where the pool has a
 * spare ready and one where the third has to be made on the spot. Each run is written down as
 * lines of text: the third buddy's object tree, then the next random draw and the next object id.
 * Equal lines mean that the spare changes nothing play can see. Both runs start from a reset world
 * and the same seed, without which they could not be compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "buddies/buddy_templates.h"
#include "buddies/collectable_characters.h"
#include "buddies/follower.h"
#include "buddies/follower_template.h"
#include "characters/animal_looks.h"
#include "characters/character_managment.h"
#include "course/level.h"
#include "course/object_pool.h"
#include "platform/engine/files.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "util/shared_random.h"

using namespace slopes;

namespace {

// The third buddy of a kind: made in play, or the pool's spare made ahead.
class BuddySpareTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("slopes_spare_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The save root is shared by the process, so the old one is kept and put back in TearDown.
        previousRoot = engine::SaveFolder::get().root();
        engine::SaveFolder::get().setRoot(dir.string());
    }
    void TearDown() override {
        engine::World::reset();
        Level::levelReset.clear();
        CharacterManagment::reset();
        engine::SaveFolder::get().setRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }

    struct Taken {
        std::vector<std::string> lines;  // the third's tree, then what play draws and numbers next
        bool wasSpare = false;
        int64_t temporary = 0;
    };

    // Walks the tree depth first, one line for each object with its name, id, active state and
    // number of components. Comparing the lines therefore also compares the order of children and
    // the numbering.
    static void describe(engine::GameObject& o, int depth, std::vector<std::string>& out) {
        out.push_back(std::string(static_cast<size_t>(depth), ' ') + o.name + " #" + std::to_string(o.id()) +
                      (o.activeInHierarchy() ? " on " : " off ") + std::to_string(o.components().size()));
        for (engine::Transform* c : o.transform().children()) describe(c->gameObject(), depth + 1, out);
    }

    static Taken takeThree(const std::string& kind, bool spare) {
        engine::World::reset();
        Level::levelReset.clear();
        CharacterManagment::reset();
        // Set before anything is registered or pooled, so that draws made while building count in
        // the comparison too.
        engine::Random::shared().setSeed(23);
        engine::World& w = engine::world();
        registerCharacterLooks(w);
        registerFollowerTemplate(w);
        registerBuddyTemplates(w);
        // Must come before InitPools, so that the pool is built without the means to make a spare.
        if (!spare) ObjectPooler::clearSpareRecipe(kind);
        ObjectPool::InitPools(Json::object(), "test Pools");
        w.step(1.0f / 60, 1.0f / 60);
        Taken t;
        ObjectPooler* pooler = ObjectPool::Instance->dynamicPools.at(kind);
        engine::GameObject* ready = pooler->spare();
        EXPECT_EQ(ready != nullptr, spare);
        Follower* taken[3] = {};
        for (Follower*& f : taken) {
            f = dynamic_cast<Follower*>(ObjectPool::getDynamic(kind));
            EXPECT_NE(f, nullptr);
            // Returns early, since the lines below read the third buddy.
            if (!f) return t;
        }
        t.wasSpare = ready && &taken[2]->gameObject() == ready;
        t.temporary = pooler->temporaryMade();
        for (int i = 0; i < 3; ++i) w.step(1.0f / 60, 1.0f / 60);
        describe(taken[2]->gameObject(), 0, t.lines);
        Level::levelReset.invoke();
        w.step(1.0f / 60, 1.0f / 60);
        // One draw or one object more in either run would shift these two numbers, even if the
        // trees looked the same.
        t.lines.push_back("draw " + std::to_string(sharedRange(0, 1 << 20)) + ", id " +
                          std::to_string(w.createObject("next")->id()));
        return t;
    }

    std::filesystem::path dir;
    std::string previousRoot;
};

TEST_F(BuddySpareTest, TheSpareIsTheBuddyThePoolWouldHaveMade) {
    for (const char* kind : {"Freeze", "CoinMagnet"}) {
        const Taken made = takeThree(kind, false);
        const Taken spared = takeThree(kind, true);
        EXPECT_FALSE(made.wasSpare);
        EXPECT_TRUE(spared.wasSpare) << kind;
        // The third buddy counts as temporary in both runs, whether it was made on demand or ahead
        // of time.
        EXPECT_EQ(made.temporary, 1);
        EXPECT_EQ(spared.temporary, 1);
        // Same objects with the same ids, woken the same way, having drawn the same
        // outfits: the random stream and the numbering go on alike.
        EXPECT_EQ(spared.lines, made.lines) << kind;
        // Two runs that broke off early would have equal, empty lists; this makes sure there was
        // something to compare.
        EXPECT_GT(made.lines.size(), 10u);
    }
}

}  // namespace
