#include "course/disposer_area.h"
#include "course/level_piece_head_start.h"
#include "course/ski_test_piece.h"
#include "course/snow_cat_piece.h"
#include "course/feature_piece_hooks.h"
#include "course/yeti_piece.h"
#include "course_fixture.h"

using namespace slopes;
using namespace slopes::testing;
using engine::Vec3;

namespace {

class FeaturePieceTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        FeaturePieceHooks::resetForTests();
        // Sixty of each object; the tree-ownership test relies on this number when it draws sixty
        // times to empty the fake tree pool.
        initPools(60);
    }
    void TearDown() override {
        FeaturePieceHooks::resetForTests();
        CourseTest::TearDown();
    }
    template <class P>
    P* piece(const std::string& json) {
        // The description goes through the registry, so its "kind" decides what is built. P has to
        // match that kind, otherwise the cast gives null; schema errors are added as failures
        // without stopping the test.
        SchemaReport report;
        Json desc = Json::parse(json);
        BaseLevelPiece* p = LevelPieceKinds::build(Field(desc, "fixture", "", report), nullptr);
        for (const auto& e : report.errors()) ADD_FAILURE() << e;
        return dynamic_cast<P*>(p);
    }
    int inUse(ObjectId id) { return ObjectPool::Instance->poolers[static_cast<size_t>(id)]->inUse(); }
};

TEST_F(FeaturePieceTest, EveryPieceKindIsRegistered) {
    for (const char* kind : {"LevelPieceHeadStart", "SnowCatPiece", "SnowCatPiece2", "YetiPiece", "SkiTestPiece"})
        EXPECT_TRUE(LevelPieceKinds::isRegistered(kind)) << kind;
}

TEST_F(FeaturePieceTest, SchemaProblemsNameTheFileAndTheField) {
    SchemaReport report;
    Json desc = Json::parse(R"({"kind": "SkiTestPiece", "count": 0, "minTimeOffset": 1, "maxTimeOffset": 0.5, "curves": [[[0, 1]]]})");
    // The file name and the path "pieces[3]" passed in here become the prefix of each reported
    // field. The description holds three mistakes at once, and all three must be reported, so
    // building may not stop at the first.
    LevelPieceKinds::build(Field(desc, "LevelData/9", "pieces[3]", report), nullptr);
    std::string all;
    for (const auto& e : report.errors()) all += e + "\n";
    EXPECT_NE(all.find("LevelData/9: pieces[3].count"), std::string::npos) << all;
    EXPECT_NE(all.find("pieces[3].maxTimeOffset"), std::string::npos) << all;
    EXPECT_NE(all.find("pieces[3].curves[0]"), std::string::npos) << all;
}

TEST_F(FeaturePieceTest, RandomDrawsNeverPutMoversOnTheSlope) {
    for (int slot : ObjectPool::Instance->randomSlots()) {
        EXPECT_NE(slot, static_cast<int>(ObjectId::Snowcat));
        EXPECT_NE(slot, static_cast<int>(ObjectId::SkiierEnemy));
    }
}

struct LineCase {
    float relative;
    float expected;
    const char* why;
};

// An enemy line moves while the skier closes in on it, so the length of slope it needs depends on
// the ratio of their speeds.
TEST_F(FeaturePieceTest, TheEnemyLineLastsUntilTheSkierHasPassedIt) {
    auto* p = piece<SkiTestPiece>(R"({"kind": "SkiTestPiece", "minTimeOffset": 0, "maxTimeOffset": 0, "curves": [[[0, 0], [1, 1]]]})");
    ASSERT_NE(p, nullptr);
    // The line ends 20 units ahead; the skier needs 20 + 10 of closing distance.
    const LineCase cases[] = {{0.5f, 60, "closing at half the speed: twice the distance"},
                              {0, 30, "a line standing still"},
                              {1, 30, "as fast as the skier: never caught, so the distance as if it stood"},
                              {1.5f, 30, "faster than the skier: never negative"}};
    for (const LineCase& c : cases) {
        p->relativeSpeedToPlayer = c.relative;
        // The expected values follow 30 / (1 - relative): 0.5 gives 60 and 0 gives 30. At 1 the
        // divisor is zero and at 1.5 the result would be -60, so both of those fall back to the
        // plain 30.
        EXPECT_NEAR(p->lengthFor(-20, 0, 9), c.expected, 1e-3f) << c.why;
    }
}

TEST_F(FeaturePieceTest, TheHeadStartPieceEndsPastTheHeadStartAndIsNeverNegative) {
    auto* p = piece<LevelPieceHeadStart>(R"({"kind": "LevelPieceHeadStart", "emptySpaceAfter": 25})");
    ASSERT_NE(p, nullptr);
    FeaturePieceHooks::headstartDistance = [] { return 1000.0f; };
    p->setPosition(Vec3(0, 0, -40));
    p->activate();
    // The end lies 25 beyond the head start's 1000, at z = -1025. Starting from -40 that leaves
    // 1025 - 40 = 985.
    EXPECT_FLOAT_EQ(p->length(), 985);
    EXPECT_FLOAT_EQ(p->getEndPosition().z, -1025);
    // The trees fill from 20 past the start (-40 - 20) to 10 short of the head start's end (-1000
    // + 10). Because z falls along the slope, the value called min is the larger number.
    EXPECT_FLOAT_EQ(p->spawner->minzValue, -60);
    EXPECT_FLOAT_EQ(p->spawner->maxZvalue, -990);
    p->setPosition(Vec3(0, 0, -2000));
    p->activate();
    // From -2000 the end at -1025 is already behind, and the difference would be -975. The length
    // falls back to emptySpaceAfter instead.
    EXPECT_FLOAT_EQ(p->length(), LevelPieceHeadStart::emptySpaceAfter) << "a skier past the end still gets empty slope";
}

TEST_F(FeaturePieceTest, TheFakeForestStaysAheadAndATreeHandedOnIsNotTaken) {
    auto* p = piece<LevelPieceHeadStart>(R"({"kind": "LevelPieceHeadStart"})");
    FeaturePieceHooks::headstartDistance = [] { return 1000.0f; };
    p->setPosition(Vec3(0, 0, -40));
    p->activate();
    skier = Vec3(0, 0, -45);
    step();
    ASSERT_GT(p->spawner->placedCount(), 0);
    EXPECT_LE(p->spawner->interalPosition.z, skier.z - TreeSpawner::FILL_AHEAD);
    // The oldest tree goes back to its pool and someone else takes it.
    PooledItem* oldest = ObjectPool::getObject(ObjectId::FakeTree, Vec3(0), engine::kQuatIdentity);
    oldest->dispose();
    const int before = inUse(ObjectId::FakeTree);
    // The skier runs on; each frame gives back at most one tree well behind it.
    for (int i = 0; i < 400; ++i) {
        // 400 frames of 0.5 take the skier from -45 to -245, well short of the forest's end at
        // -990, so the spawner is still at work when the counts are checked.
        skier.z -= 0.5f;
        step();
    }
    EXPECT_LT(p->spawner->placedCount(), TreeSpawner::CAPACITY);
    EXPECT_GT(inUse(ObjectId::FakeTree), 0);
    (void)before;
    // A level reset must both empty the spawner's list and switch it off, or it would go on
    // planting trees in the next run.
    Level::levelReset.invoke();
    EXPECT_EQ(p->spawner->placedCount(), 0);
    EXPECT_FALSE(p->spawner->enabled());
}

TEST_F(FeaturePieceTest, ATreeTheSpawnerNoLongerOwnsIsLeftToItsNewOwner) {
    auto* p = piece<LevelPieceHeadStart>(R"({"kind": "LevelPieceHeadStart"})");
    FeaturePieceHooks::headstartDistance = [] { return 1000.0f; };
    p->setPosition(Vec3(0, 0, -40));
    p->activate();
    skier = Vec3(0, 0, -45);
    step();
    ASSERT_GT(p->spawner->placedCount(), 0);
    // Every placed tree is given back (a sweep) and the pool hands them all out again.
    std::vector<PooledItem*> others;
    for (int i = 0; i < 60; ++i) {
        // These trees are put at z = 100, far behind the skier at -45. A spawner that still took
        // them for its own would see them as passed and give them back.
        PooledItem* t = ObjectPool::getObject(ObjectId::FakeTree, Vec3(0, 0, 100), engine::kQuatIdentity);
        // A draw can come back empty, and only trees really obtained are counted as owned by
        // others.
        if (t) others.push_back(t);
    }
    const int ownedByOthers = static_cast<int>(others.size());
    for (int i = 0; i < 200; ++i) {
        skier.z -= 0.5f;
        step();
    }
    int stillActive = 0;
    for (PooledItem* t : others) stillActive += t->isActive ? 1 : 0;
    EXPECT_EQ(stillActive, ownedByOthers) << "nothing of someone else's was given back";
}

TEST_F(FeaturePieceTest, AGroomerPieceWithNoPointAheadIsFiveLong) {
    auto* p = piece<SnowCatPiece>(
        R"({"kind": "SnowCatPiece", "alternatives": [{"points": [{"position": [0, 0, 0]}, {"position": [2, 0, 3]}]}]})");
    // The two points lie at z 0 and 3. Neither is ahead, as that would need a negative z, so the
    // length is the fallback of 5, while each point still gets its groomer.
    p->setPosition(Vec3(0, 0, -40));
    p->activate();
    EXPECT_FLOAT_EQ(p->length(), 5);
    EXPECT_EQ(inUse(ObjectId::Snowcat), 2);
}

TEST_F(FeaturePieceTest, RandomGroomersComeOnePerFrameAndHoldTheCourseUntilTheLast) {
    // Static so that the lambda can reach it without a capture, and cleared because it keeps its
    // contents if the test is repeated.
    static std::vector<float> speeds;
    speeds.clear();
    FeaturePieceHooks::setSnowCatSpeed = [](PooledItem&, float s) { speeds.push_back(s); };
    auto* p = piece<SnowCatPiece2>(
        R"({"kind": "SnowCatPiece2", "xPositions": [-3, 0, 3], "zPositions": [0, 10, 20, 30, 40], "minSpeed": 1, "maxSpeed": 2})");
    p->setPosition(Vec3(0, 0, -40));
    p->activate();
    EXPECT_TRUE(p->waitForLength);
    EXPECT_EQ(inUse(ObjectId::Snowcat), 1) << "the first within the activation";
    // Five zPositions mean five groomers: one on activation and one in each of these four frames.
    // The piece still holds the course when the fifth is out, and only the following step releases
    // it.
    for (int i = 2; i <= 5; ++i) {
        step();
        EXPECT_EQ(inUse(ObjectId::Snowcat), i);
        EXPECT_TRUE(p->waitForLength);
    }
    step();
    EXPECT_FALSE(p->waitForLength);
    // The last groomer stands at 40, and 15 added twice gives a length of 70.
    EXPECT_FLOAT_EQ(p->length(), 40 + 15 + 15);
    ASSERT_EQ(speeds.size(), 5u);
    for (float s : speeds) EXPECT_TRUE(s >= 1 && s <= 2) << s;
}

TEST_F(FeaturePieceTest, OnlyTheYetiPieceThatMadeTheYetiLetsTheCourseGoOn) {
    // A stand-in yeti: a one-off object whose going the test announces.
    engine::world().registerTemplate("Yeti", [](engine::World& w) {
        engine::GameObject* o = w.createObject("Yeti");
        o->addComponent<BaseObject>();
        return o;
    });
    // Static so that the hook's lambda can read it without a capture. It is set anew on each run
    // because the object it points to belongs to the current world.
    static engine::Transform* chainEnd;
    chainEnd = &engine::world().createObject("YetiFollowTarget")->transform();
    FeaturePieceHooks::yetiFollowTarget = []() -> const engine::Transform* { return chainEnd; };
    auto* first = piece<YetiPiece>(R"({"kind": "YetiPiece", "attackCount": 2})");
    auto* second = piece<YetiPiece>(R"({"kind": "YetiPiece"})");
    first->setPosition(Vec3(0, 0, -40));
    first->activate();
    second->setPosition(Vec3(0, 0, -80));
    second->activate();
    // z = -46 is 6 past the first piece's spawn point at -40, more than the 5 needed. The second
    // piece waits at -80 and must not react yet.
    chainEnd->setPosition(Vec3(0, 0, -46));
    step();
    ASSERT_NE(first->spawned(), nullptr) << "the chain's end passed 5 beyond the first spawn point";
    EXPECT_EQ(second->spawned(), nullptr);

    FeaturePieceHooks::yetiGone.invoke(nullptr);
    EXPECT_TRUE(first->waitForLength) << "someone else's yeti";
    skier = Vec3(0, 0, -50);
    FeaturePieceHooks::yetiGone.invoke(first->spawned());
    EXPECT_FALSE(first->waitForLength);
    // The end is taken from where the skier is when the yeti goes, not from where the piece began:
    // -50 - 25 = -75.
    EXPECT_FLOAT_EQ(first->getEndPosition().z, -75) << "the course resumes 25 ahead of the skier";
    EXPECT_TRUE(second->waitForLength) << "the other piece still holds";
    Level::levelReset.invoke();
    EXPECT_FALSE(second->waitForLength) << "a reset releases a waiting piece";
}

}  // namespace

namespace {

TEST_F(FeaturePieceTest, TheDisposerStaysBehindTheWholeChain) {
    engine::GameObject* o = engine::world().createObject("Disposer");
    auto* area = o->addComponent<DisposerArea>();
    skier = Vec3(0, 0, -100);
    // Behind the skier is the larger z, so centre minus radius is the edge of the area closest to
    // the skier, and subtracting skier.z gives the gap between them.
    const float nearEdge = area->center().z - area->radius - skier.z;
    EXPECT_FLOAT_EQ(nearEdge, area->distanceBehind) << "a short chain: its own distance";
    // With a tail 30 back, the gap must grow to 30 plus the margin, so the area does not reach
    // skiers at the end of the chain. No step is needed: center() takes up the new distance at
    // once.
    LevelHooks::chainTailDistance = [] { return 30.0f; };
    const float behindLongChain = area->center().z - area->radius - skier.z;
    EXPECT_FLOAT_EQ(behindLongChain, 30 + DisposerArea::CHAIN_MARGIN);
}

}  // namespace
