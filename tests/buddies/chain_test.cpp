/*
 * Runs a whole follower chain in a small world and checks its order, spacing and links. A mover
 * places the skier along a path function each step and updates the chain, whose members then
 * follow the trail the skier leaves. The character is always first and the yeti target last, with
 * buddies between them. The skier heads towards -Z, so a larger z means further back. Tests build
 * the chain with addBuddy(), line it up with resetPositions() and let time pass with run().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <vector>

#include "buddies/combined_follow.h"
#include "buddies/follower.h"
#include "buddies/skier_state.h"
#include "buddies/target_to_follow.h"
#include "characters/character_loader.h"
#include "characters/character_managment.h"
#include "platform/engine/files.h"
#include "platform/engine/world.h"

using namespace slopes;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kSpacing = 1.2f;
constexpr float kDt = 1.0f / 60;

// Moves the chain's head like the skier does: a path function of time, then UpdateFollow.
struct HeadMover : engine::Component {
    // Must be set before the first step, since update() calls it unconditionally. SetUp installs
    // one that stays at the origin.
    std::function<Vec3(float)> pathAt;
    TargetToFollow* chain = nullptr;
    float speed = 10;
    float t = 0;
    void update() override {
        t += engine::time().deltaTime;
        // The head moves first, so that UpdateFollow works from this frame's position and not the
        // last one.
        transform().setPosition(pathAt(t));
        // Half a unit of travel expressed as time: 0.05 s at speed 10.
        CombinedFollow::smoothingDuration = 0.5f / speed;
        chain->UpdateFollow();
    }
};

// Distance from p to the recorded trail: the polyline from the head through the points.
float distanceToTrail(const FollowPath& path, const Vec3& p) {
    auto toSegment = [&p](Vec3 a, Vec3 b) {
        Vec3 ab = b - a;
        // Projects p onto the segment and clamps to its ends, so a point beyond b is measured to b
        // itself. For two equal points the division would be by zero, so t stays 0 and the
        // distance is taken to a.
        float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t));
    };
    // The head is usually a little past the newest recorded point, so the piece between them has
    // to count as trail too.
    float best = toSegment(path.m_transform->position(), path.data->getAt(0).position);
    // Covers the newest 40 points, far more trail than a chain of five members needs.
    for (int i = 0; i + 1 < 40; ++i)
        best = std::min(best, toSegment(path.data->getAt(i).position, path.data->getAt(i + 1).position));
    return best;
}

GameObject* buildFollower(engine::World& w) {
    GameObject* root = w.createObject("Follower");
    // Kept inactive until every component and callback is in place, so nothing starts up half
    // wired.
    root->setActive(false);
    root->addComponent<CombinedFollow>();
    auto* f = root->addComponent<Follower>();
    auto* loader = root->addComponent<CharacterLoader>();
    // Both callbacks hold a plain pointer to the Follower, which sits on the same object as the
    // loader.
    loader->setAbilities = [f](const std::vector<Ability*>& a) { f->setAbilities(a); };
    loader->isCharacter = [f] { return f->isCharacter; };
    root->setActive(true);
    return root;
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("slopes_chain_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The save root is global, so TearDown puts this value back for the tests that follow.
        previousRoot = engine::SaveFolder::get().root();
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        CharacterManagment::reset();
        // The yeti target and the cleanup list are static and may still refer to objects of the
        // previous world, so they are cleared by hand.
        TargetToFollow::forgetYetiTarget();
        CombinedFollow::combinedFollowReadyToCleanup.clear();
        engine::world().registerTemplate("Follower", buildFollower);
        engine::world().registerTemplate("Heads/Panda_head", [](engine::World& w) { return w.createObject("head"); });

        GameObject* skier = engine::world().createObject("Skier");
        skier->setActive(false);
        skier->addComponent<FollowPath>();
        chain = skier->addComponent<TargetToFollow>();
        chain->magnitude = kSpacing;
        mover = skier->addComponent<HeadMover>();
        mover->chain = chain;
        mover->pathAt = [](float) { return Vec3(0); };
        // Half a turn about the up axis makes the skier face -Z, so the starting trail lies
        // towards +Z.
        skier->transform().setRotation(glm::angleAxis(engine::kPi, engine::kVecUp));  // faces -Z
        skier->setActive(true);
        chain->character.transform = &skier->transform();
        chain->character.addPlayer = [this] { ++added; };
        // The members must exist before they can be placed, so this comes ahead of
        // resetPositions().
        chain->resetFollowers();
        chain->resetPositions();
    }
    void TearDown() override {
        CharacterManagment::reset();
        engine::SaveFolder::get().setRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }
    CombinedFollow* addBuddy() {
        GameObject* o = engine::world().instantiate("Follower");
        auto* member = o->getComponent<CombinedFollow>();
        // The newcomer goes in just ahead of the yeti target, so buddies stand in the order they
        // were added.
        chain->AddFollower(member, true, false);
        return member;
    }
    void run(float seconds) {
        // The step count is cut to a whole number: 0.32 s is 19.2 steps and runs 19.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) engine::world().step(kDt, kDt);
    }
    std::filesystem::path dir;
    std::string previousRoot;
    TargetToFollow* chain = nullptr;
    HeadMover* mover = nullptr;
    int added = 0;
};

TEST_F(ChainTest, ResetLeavesTheCharacterFirstAndTheYetiTargetLast) {
    ASSERT_EQ(chain->combinedFollowers.size(), 2u);
    // The yeti target is a member of the chain but has no Follower, hence two members and one
    // follower object.
    ASSERT_EQ(chain->followerObjects.size(), 1u);
    EXPECT_TRUE(chain->followerObjects[0]->isCharacter);
    EXPECT_EQ(chain->combinedFollowers.back(), chain->tail);
    EXPECT_EQ(SkierState::yetiFollowTarget, &chain->tail->transform());
    // The yeti target is a regular member one spacing behind the character.
    EXPECT_NEAR(chain->tail->transform().position().z, kSpacing, 1e-4f);
    EXPECT_FLOAT_EQ(chain->tail->weight, 0.75f);
}

TEST_F(ChainTest, MembersKeepTheirSpacingAlongTheRecordedPath) {
    struct Path {
        const char* name;
        std::function<Vec3(float)> at;
    };
    // The turning path swings sideways at up to 4 * 1.3 = 5.2 units a second while moving ahead at
    // 10, enough to show members cutting corners.
    const Path paths[] = {
        {"straight", [](float t) { return Vec3(0, 0, -10 * t); }},
        {"turning", [](float t) { return Vec3(4 * std::sin(t * 1.3f), 0, -10 * t); }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        // Called by hand to give each path a new world and chain. The members are looked up again
        // afterwards because the old ones are gone.
        SetUp();
        for (int i = 0; i < 3; ++i) addBuddy();
        chain->resetPositions();
        mover->pathAt = p.at;
        mover->t = 0;
        run(6);
        const auto& members = chain->combinedFollowers;
        ASSERT_EQ(members.size(), 5u);  // character, three buddies, yeti target
        // The character sits exactly on the head, without the lag that smoothing gives the others.
        EXPECT_EQ(members[0]->transform().position(), mover->transform().position());
        for (size_t k = 1; k < members.size(); ++k) {
            SCOPED_TRACE(k);
            const Vec3 at = members[k]->transform().position();
            EXPECT_LT(distanceToTrail(*chain->paht, at), 0.35f);
            // Gaps close to the spacing; the smoothing lets each member trail a little.
            EXPECT_NEAR(glm::length(at - members[k - 1]->transform().position()), kSpacing, 0.5f);
            EXPECT_GT(at.z, members[k - 1]->transform().position().z);  // behind, in order
        }
    }
}

TEST_F(ChainTest, ADeadMiddleBuddySlidesOutThenItsFollowerIsRelinked) {
    CombinedFollow* first = addBuddy();
    CombinedFollow* middle = addBuddy();
    CombinedFollow* last = addBuddy();
    chain->resetPositions();
    mover->pathAt = [](float t) { return Vec3(0, 0, -10 * t); };

    middle->destroyed();
    EXPECT_FALSE(middle->isAlive);
    // A full slide takes kSpacing / 3 = 0.4 s. This runs 19 steps, about 0.32 s, so the gap is
    // still closing and the links are unchanged.
    run(kSpacing / 3 * 0.8f);
    EXPECT_GT(middle->followMagnitude, 0);
    EXPECT_EQ(last->previous, middle);
    // Seven more steps make about 0.43 s. The slide is over, so the last buddy now follows the
    // first, and the dead one is inactive and out of both lists.
    run(kSpacing / 3 * 0.3f);
    EXPECT_EQ(last->previous, first);
    EXPECT_FALSE(middle->gameObject().activeSelf());
    EXPECT_EQ(chain->combinedFollowers.size(), 4u);
    EXPECT_EQ(chain->followerObjects.size(), 3u);
}

TEST_F(ChainTest, TheCharacterNeverSlidesOut) {
    CombinedFollow* character = chain->combinedFollowers.front();
    // The same call that removes a buddy leaves the character alive and in front, even after a
    // full second.
    character->destroyed();
    run(1);
    EXPECT_TRUE(character->isAlive);
    EXPECT_EQ(chain->combinedFollowers.front(), character);
}

TEST_F(ChainTest, AContinueLinesEveryoneUpAtTheCentreAgain) {
    addBuddy();
    addBuddy();
    static int softResets = 0;
    // The static initialiser runs once per process, so a repeated run needs this to start from
    // zero.
    softResets = 0;
    TargetToFollow::softResetEvent.add(&softResets, [] { ++softResets; });
    int players = -1;
    chain->character.setPlayers = [&players](int n) { players = n; };
    mover->pathAt = [](float t) { return Vec3(3, 0, -10 * t); };
    run(2);
    // Left on, the mover would put the head back at x = 3 on the next step.
    mover->setEnabled(false);

    chain->softResetFollowers();
    TargetToFollow::softResetEvent.removeOwner(&softResets);
    const Vec3 head = mover->transform().position();
    EXPECT_EQ(head.x, 0);
    EXPECT_EQ(softResets, 1);
    // The character and two buddies; the yeti target is not counted as a player.
    EXPECT_EQ(players, 3);
    const auto& members = chain->combinedFollowers;
    for (size_t k = 1; k < members.size(); ++k) {
        EXPECT_NEAR(members[k]->transform().position().x, 0, 1e-4f);
        // Member k stands k spacings behind the head, so the second is 2.4 units back.
        EXPECT_NEAR(members[k]->transform().position().z, head.z + kSpacing * static_cast<float>(k), 0.05f);
    }
}

TEST_F(ChainTest, APickupAddsTheBuddyAtTheEndAndOneMoreSkier) {
    GameObject* buddy = engine::world().instantiate("Follower");
    TargetToFollow::takeBuddy = [buddy](int) { return buddy->getComponent<CombinedFollow>(); };
    chain->onCharacterCollected(2);
    // The hook is static and holds this test's buddy, so it is cleared before the world is
    // replaced.
    TargetToFollow::takeBuddy = nullptr;
    EXPECT_EQ(added, 1);
    ASSERT_EQ(chain->combinedFollowers.size(), 3u);
    EXPECT_EQ(chain->combinedFollowers[1], buddy->getComponent<CombinedFollow>());
    // The yeti target now follows the new buddy, which keeps it last.
    EXPECT_EQ(chain->tail->previous, buddy->getComponent<CombinedFollow>());
    EXPECT_FALSE(chain->followerObjects.back()->isCharacter);
}

}  // namespace
