/*
 * Moves a skier along a course frame by frame and checks where pieces and walls land, which set
 * supplies the next piece and what goes back to the pools. Travel runs towards negative z, so a
 * smaller z is further along. A test writes its sets as JSON text, makeLevel() puts them into the
 * static LevelData and starts a Level, and the test then sets skier.z and calls step() to let the
 * course react. Event handlers, the head start hook and the resource root outlive a test, so the
 * test that changes one puts it back.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "course/disposer_area.h"
#include "course/level_piece.h"
#include "course/pooled_item.h"
#include "course_fixture.h"
#include "flow/game_controller.h"
#include "platform/engine/physics.h"
#include "platform/engine/trace.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

// At namespace scope because the headstarting hook is a lambda without captures, which can read
// this flag but not an ordinary local of the test.
bool headStartRunning = false;

// A piece that only learns its length when the test says so.
class TestWaitPiece : public BaseLevelPiece {
public:
    void activate() override {
        // The base runs first, so whatever it does to the flag, waitForLength is true when
        // activate() returns and the course holds at this piece.
        BaseLevelPiece::activate();
        waitForLength = true;
    }
    void finish(float length) {
        length_ = length;
        waitForLength = false;
    }
    std::string_view kindName() const override { return "TestWaitPiece"; }
};

class LevelTest : public CourseTest {
protected:
    // A course over the given sets (edit mode: the test supplies them).
    Level* makeLevel(const std::vector<LevelData*>& sets) {
        // Pools and sets must be in place before the Level exists, because its start, run by the
        // step() below, already resets the course and lays the first walls.
        initPools();
        Level::editMode = true;
        LevelData::levels = sets;
        LevelData::maxLevel = static_cast<int>(sets.size());
        LevelData::level = LevelData::maxLevel;  // the first reset moves on to set 1
        LevelData::loadLevels(true);
        Level* level = engine::world().createObject("Level")->addComponent<Level>();
        step();  // start: the course resets itself
        return level;
    }

    std::vector<float> wallZ(const Level& level) {
        std::vector<float> z;
        for (size_t i = 0; i < level.wallPieces.size(); ++i) z.push_back(level.wallPieces.at(i)->transform().position().z);
        return z;
    }

    static std::string emptyPieces(int n, float length = 20) {
        std::string s = R"({"pieces": [)";
        for (int i = 0; i < n; ++i)
            s += (i ? "," : "") + std::string(R"({"kind": "LevelPieceEmpty", "pieceLength": )") + std::to_string(length) + "}";
        return s + "]}";
    }

    // Counts the objects that are out as itemCount minus what is queued in items, summed over the
    // poolers: a pool of 5 with 3 queued adds 2. A slot may hold no pooler and is then passed
    // over.
    static int inUse() {
        int n = 0;
        for (ObjectPooler* p : ObjectPool::Instance->poolers)
            if (p) n += p->itemCount - static_cast<int>(p->items.size());
        return n;
    }
};

TEST_F(LevelTest, FirstWallsAndTheFirstPiece) {
    Level* level = makeLevel({makeSet(emptyPieces(3))});
    EXPECT_EQ(wallZ(*level), (std::vector<float>{5, -4, -13, -22}));
    EXPECT_FLOAT_EQ(level->currentWallPieceZ, -31);
    level->startLevel();
    // A piece is laid once the skier comes within 25 of its start: -40 + 25 = -15, so -14.9 is
    // just too early and -15.1 just enough. Its length of 20 then moves Level::position on to -60.
    skier.z = -14.9f;
    step();
    EXPECT_EQ(level->currentActivePiece, nullptr);
    EXPECT_FLOAT_EQ(Level::position.z, -40);
    skier.z = -15.1f;
    step();
    ASSERT_NE(level->currentActivePiece, nullptr);
    EXPECT_FLOAT_EQ(level->currentActivePiece->position.z, -40);
    EXPECT_FLOAT_EQ(Level::position.z, -60);
}

TEST_F(LevelTest, AWaitingPieceHoldsTheCourseAndTheNextStartsAtItsEnd) {
    // Registered before the set is made, because a kind that is not registered is reported as
    // unknown and its set is not played.
    LevelPieceKinds::registerKind("TestWaitPiece", [](engine::GameObject& o, const Field&) -> BaseLevelPiece* {
        return o.addComponent<TestWaitPiece>();
    });
    Level* level = makeLevel({makeSet(R"({"pieces": [{"kind": "TestWaitPiece"}, {"kind": "LevelPieceEmpty"}]})")});
    level->startLevel();
    skier.z = -16;
    step();
    auto* waiting = dynamic_cast<TestWaitPiece*>(level->currentActivePiece);
    ASSERT_NE(waiting, nullptr);
    for (int i = 0; i < 5; ++i) {
        skier.z -= 3;
        step();
        EXPECT_EQ(level->currentActivePiece, waiting);
        EXPECT_FLOAT_EQ(Level::position.z, -40);
    }
    EXPECT_TRUE(level->lastPieceTimeBased);
    waiting->finish(30);
    // Noted before the frame in which the length arrives. That frame moves the next start from -40
    // to -70 and must leave the walls alone. The next piece is then due at -70 + 25 = -45, which
    // -46 passes.
    float walls = level->currentWallPieceZ;
    skier.z -= 0.1f;
    step();
    EXPECT_FLOAT_EQ(Level::position.z, -70);
    EXPECT_FLOAT_EQ(level->currentWallPieceZ, walls) << "no walls the frame the course jumps";
    EXPECT_EQ(level->currentActivePiece, waiting);
    skier.z = -46;
    step();
    ASSERT_NE(level->currentActivePiece, waiting);
    EXPECT_FLOAT_EQ(level->currentActivePiece->position.z, -70);
}

TEST_F(LevelTest, AResetReturnsEveryObjectAlsoOfPiecesStillPlacing) {
    // Two dense layouts: the first is still placing when the second is laid.
    std::string records;
    for (int i = 0; i < 30; ++i)
        records += (i ? "," : "") + std::string(R"({"target": "coin", "offset": [0, 0, )") + std::to_string(-10 + i * 0.3) + "]}";
    std::string layouts = R"({"instructions": [{"name": "dense", "length": 10, "instructions": [)" + records + "]}]}";
    std::string set = R"({"pieces": [{"kind": "PremadeLevelPiece", "layouts": )" + layouts +
                      R"(}, {"kind": "PremadeLevelPiece", "layouts": )" + layouts + "}]}";
    Level* level = makeLevel({makeSet(set)});
    level->startLevel();
    skier.z = -16;
    step();
    // The first piece covers -40 to -50, so the second is due at -50 + 25 = -25 and -26 brings it
    // in.
    skier.z = -26;
    step();
    step();
    ASSERT_EQ(level->currentActivePiece->position.z, -50);
    ASSERT_GT(inUse(), 0);
    // Starting the game resets the course, and the count must be zero at once. The forty frames
    // after it give a piece left running from before the reset time to take objects again, which
    // the second count would show.
    GameController::gameStartedEvent.invoke();
    EXPECT_EQ(inUse(), 0);
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(inUse(), 0) << "a piece went on placing after the reset";
}

TEST_F(LevelTest, SetsWrapWithTheSpeedStillRising) {
    std::vector<LevelData*> sets;
    for (int i = 0; i < 8; ++i) sets.push_back(makeSet(emptyPieces(1), "set " + std::to_string(i + 1)));
    makeLevel(sets);
    EXPECT_EQ(LevelData::level, 1);
    EXPECT_FLOAT_EQ(LevelData::currentMaxSpeed, 9);
    // With one piece per set, each request after the first moves on one set and adds 1.2 to the
    // speed: set 1 plays at 9, set 8 at 9 + 1.2 * 7 = 17.4, and the wrap that follows gives 18.6.
    for (int n = 1; n <= 8; ++n) {
        BaseLevelPiece* p = LevelData::getNextLevelPiece();
        EXPECT_EQ(p, sets[static_cast<size_t>(n - 1)]->pieces[0]);
        EXPECT_EQ(LevelData::level, n);
        EXPECT_NEAR(LevelData::currentMaxSpeed, 9 + 1.2f * static_cast<float>(n - 1), 1e-4);
    }
    LevelData::getNextLevelPiece();
    EXPECT_EQ(LevelData::level, 1);
    EXPECT_EQ(LevelData::visualLevel, 2);
    EXPECT_NEAR(LevelData::currentMaxSpeed, 9 + 1.2f * 8, 1e-4);
    LevelData::onHeadStartActivated();
    EXPECT_NEAR(LevelData::currentMaxSpeed, 9 + 1.2f * 8 + 1, 1e-4);
    // A new run starts on the next set at the start speed.
    LevelData::resetLevel();
    EXPECT_EQ(LevelData::level, 2);
    EXPECT_EQ(LevelData::visualLevel, 1);
    EXPECT_FLOAT_EQ(LevelData::currentMaxSpeed, 9);
}

// A new save's first run starts on set 3: its second lap, and so the late pieces, begin
// when it comes back round to set 3, not at the wrap from set 8 to set 1.
TEST_F(LevelTest, ARunsSecondLapCountsFromTheSetItStartedOn) {
    std::vector<LevelData*> sets;
    for (int i = 0; i < 8; ++i)
        sets.push_back(makeSet(R"({"pieces": [{"kind": "LevelPieceEmpty", "pieceLength": 20}],
                                   "latePieces": [{"kind": "LevelPieceEmpty", "pieceLength": 30}]})",
                               "set " + std::to_string(i + 1)));
    makeLevel(sets);
    LevelData::resetLevel();  // the scene's own reset chose set 1; this run takes set 2
    LevelData::resetLevel();  // and the next one set 3
    ASSERT_EQ(LevelData::level, 3);
    for (int k = 0; k < 8; ++k) {
        // Walks the sets from 3 round to 2: k = 0 gives 3, k = 5 gives 8, k = 6 gives (2 + 6) % 8
        // + 1 = 1 and k = 7 gives 2.
        const int n = (2 + k) % 8 + 1;
        EXPECT_EQ(LevelData::getNextLevelPiece(), sets[static_cast<size_t>(n - 1)]->pieces[0]) << "set " << n;
        EXPECT_EQ(LevelData::lap(), 1);
    }
    EXPECT_EQ(LevelData::visualLevel, 2);  // wrapped from 8 to 1 on the way
    // The ninth request is back on set 3, where this run began, so the late list takes over. Sets
    // count from 1 and the vector from 0, hence index 2.
    EXPECT_EQ(LevelData::getNextLevelPiece(), sets[2]->latePieces[0]);
    EXPECT_EQ(LevelData::lap(), 2);
    LevelData::resetLevel();
    EXPECT_EQ(LevelData::lap(), 1);
}

TEST_F(LevelTest, AfterTheFirstLapSetsPlayTheirLatePiecesAndTheSpeedStopsAtTheCap) {
    std::vector<LevelData*> sets;
    for (int i = 0; i < 8; ++i)
        sets.push_back(makeSet(R"({"pieces": [{"kind": "LevelPieceEmpty", "pieceLength": 20}],
                                   "latePieces": [{"kind": "LevelPieceEmpty", "pieceLength": 30},
                                                  {"kind": "LevelPieceEmpty", "pieceLength": 40}]})",
                               "set " + std::to_string(i + 1)));
    makeLevel(sets);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(LevelData::getNextLevelPiece(), sets[static_cast<size_t>(n - 1)]->pieces[0]);
    // Second lap: set 1's late pieces, both of them, then set 2's.
    EXPECT_EQ(LevelData::getNextLevelPiece(), sets[0]->latePieces[0]);
    EXPECT_EQ(LevelData::visualLevel, 2);
    EXPECT_EQ(LevelData::getNextLevelPiece(), sets[0]->latePieces[1]);
    EXPECT_EQ(LevelData::getNextLevelPiece(), sets[1]->latePieces[0]);
    // Speed rises by set and head start alike, never past the cap.
    for (int i = 0; i < 100; ++i) LevelData::getNextLevelPiece();
    // With two late pieces a set, those 100 requests cross about 50 sets, worth some 60 of speed
    // at 1.2 each, so the value has to be held. A rise that would overshoot must end exactly on
    // the cap.
    EXPECT_FLOAT_EQ(LevelData::currentMaxSpeed, LevelData::MAX_SPEED);
    LevelData::onHeadStartActivated();
    EXPECT_FLOAT_EQ(LevelData::currentMaxSpeed, LevelData::MAX_SPEED);
    // A new run is back on the first lap's pieces.
    LevelData::resetLevel();
    EXPECT_EQ(LevelData::getNextLevelPiece(), sets[static_cast<size_t>(LevelData::level - 1)]->pieces[0]);
}

TEST_F(LevelTest, AFrameNeedingMoreWallsThanTheStoreGrowsIt) {
    // Pieces of 400 let the course reach far beyond the skier at -300, so the walls down to there
    // fall due in one frame. From 5 to -300 at 9 each that is over thirty segments, before the
    // draw distance is added.
    Level* level = makeLevel({makeSet(emptyPieces(2, 400))});
    level->startLevel();
    skier.z = -300;
    step();
    EXPECT_GT(level->wallSegmentsMade(), Level::WALL_SEGMENT_COUNT);
    std::vector<float> z = wallZ(*level);
    ASSERT_FALSE(z.empty());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_FLOAT_EQ(z[i], 5 - 9.0f * static_cast<float>(i)) << "a hole in the walls";
    EXPECT_LT(z.back() - 9, skier.z - Level::FORWARD_DRAW_DISTANCE);
    EXPECT_TRUE(loggedContaining("wall segment store grown"));
    step();
    EXPECT_EQ(static_cast<int>(level->wallPieces.size()), level->activeWallPieceCount);
}

TEST_F(LevelTest, TheContinueSweepSkipsCollidersOfNoPooledObject) {
    Level* level = makeLevel({makeSet(emptyPieces(2))});
    int continued = 0, reset = 0;
    // Holds a pointer, so a copy kept by the event still counts into the test's local. The events
    // outlive those locals, which is why both handlers are removed by owner at the end.
    struct Counter {
        int* n;
        void operator()() const { ++*n; }
    };
    Level::levelContinue.add(&continued, Counter{&continued});
    Level::levelReset.add(&reset, Counter{&reset});
    skier = Vec3(0, 0, -50);
    // rock is about 3.2 from the skier and gets cleared; far, at 20, stays. scenery at 1 and
    // orphan at about 1.4 are nearer still but lead to no pooled object: one has no
    // PoolableReference, the other has one whose reference was not set.
    PooledItem* rock = ObjectPool::getObject(ObjectId::rock1, Vec3(1, 0, -53), engine::kQuatIdentity);
    PooledItem* far = ObjectPool::getObject(ObjectId::rock1, Vec3(0, 0, -70), engine::kQuatIdentity);
    engine::GameObject* scenery = engine::world().createObject("scenery");
    scenery->layer = LAYER_STATIC_OBSTACLES;
    scenery->addComponent<engine::SphereCollider>();
    scenery->transform().setPosition(Vec3(0, 0, -51));
    engine::GameObject* orphan = engine::world().createObject("orphan");
    orphan->layer = LAYER_MOVING_OBSTACLES;
    orphan->addComponent<engine::BoxCollider>();
    orphan->addComponent<PoolableReference>();
    orphan->transform().setPosition(Vec3(-1, 0, -49));
    // Turns the next resetLevel() into a continue, which clears the space round the skier, fires
    // levelContinue in place of levelReset and lowers the flag again.
    Level::continueLevel = true;
    level->resetLevel();
    EXPECT_FALSE(Level::continueLevel);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(reset, 0);
    EXPECT_FALSE(rock->isActive);
    EXPECT_TRUE(far->isActive);
    EXPECT_TRUE(scenery->activeSelf());
    EXPECT_TRUE(orphan->activeSelf());
    Level::levelContinue.removeOwner(&continued);
    Level::levelReset.removeOwner(&reset);
}

TEST_F(LevelTest, TheDisposerGivesBackWhatThePassedAndSkipsTheRest) {
    initPools();
    auto* disposer = engine::world().createObject("disposer")->addComponent<DisposerArea>();
    // From -100, passed is 25 behind and coin 40 behind, so both are taken back. near is only 10
    // behind and ahead is still to come, so they stay. scenery, 30 behind, belongs to no pool and
    // must not count towards disposedCount().
    skier = Vec3(0, 0, -100);
    PooledItem* passed = ObjectPool::getObject(ObjectId::tree1, Vec3(2, 0, -75), engine::kQuatIdentity);
    PooledItem* coin = ObjectPool::getObject(ObjectId::coin, Vec3(-3, 0, -60), engine::kQuatIdentity);
    PooledItem* ahead = ObjectPool::getObject(ObjectId::tree1, Vec3(0, 0, -110), engine::kQuatIdentity);
    PooledItem* near = ObjectPool::getObject(ObjectId::tree1, Vec3(0, 0, -90), engine::kQuatIdentity);
    engine::GameObject* scenery = engine::world().createObject("scenery");
    scenery->layer = LAYER_STATIC_OBSTACLES;
    scenery->addComponent<engine::SphereCollider>();
    scenery->transform().setPosition(Vec3(0, 0, -70));
    step();
    step();
    EXPECT_FALSE(passed->isActive);
    EXPECT_FALSE(coin->isActive);
    EXPECT_TRUE(ahead->isActive);
    EXPECT_TRUE(near->isActive);
    EXPECT_TRUE(scenery->activeSelf());
    EXPECT_EQ(disposer->disposedCount(), 2);
}

TEST_F(LevelTest, MissingAndEmptySetsAreReportedAndSkipped) {
    std::string root = ::testing::TempDir() + "course_sets";
    std::filesystem::create_directories(root + "/LevelData");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root + "/LevelData/" + name + ".json") << text;
    };
    write("1", emptyPieces(2));
    write("3", R"({"pieces": []})");
    write("4", R"({"pieces": [{"kind": "NoSuchPiece"}]})");
    write("5", emptyPieces(1));
    setResourceRoot(root);
    LevelData::loadLevels(false);
    // Put back straight after loading, before an ASSERT could leave the test early, so that later
    // tests find their usual resources.
    setResourceRoot(SLOPES_RESOURCE_DIR);
    EXPECT_TRUE(loggedContaining("LevelData/2: missing resource"));
    EXPECT_TRUE(loggedContaining("LevelData/3: pieces: holds no piece; the set is skipped"));
    EXPECT_TRUE(loggedContaining("LevelData/4: pieces[0].kind: unknown piece kind \"NoSuchPiece\""));
    ASSERT_EQ(LevelData::levels.size(), 8u);
    EXPECT_NE(LevelData::levels[0], nullptr);
    EXPECT_EQ(LevelData::levels[1], nullptr);
    EXPECT_EQ(LevelData::levels[2], nullptr);
    EXPECT_EQ(LevelData::levels[3], nullptr);
    EXPECT_NE(LevelData::levels[4], nullptr);
    // The reset wraps from 8 to set 1, which has two pieces, and the third request jumps over the
    // null sets 2 to 4. Skipped sets add no speed, so set 5 plays at 9 + 1.2 = 10.2. The next
    // request passes over 6 to 8 and counts the wrap.
    LevelData::level = 8;
    LevelData::resetLevel();
    EXPECT_EQ(LevelData::level, 1);
    LevelData::getNextLevelPiece();
    LevelData::getNextLevelPiece();
    LevelData::getNextLevelPiece();
    EXPECT_EQ(LevelData::level, 5);
    EXPECT_NEAR(LevelData::currentMaxSpeed, 10.2f, 1e-4);
    LevelData::getNextLevelPiece();
    EXPECT_EQ(LevelData::level, 1);
    EXPECT_EQ(LevelData::visualLevel, 2);
}

TEST_F(LevelTest, TheTraceHoldsEveryPieceAndWallSegment) {
    std::string path = ::testing::TempDir() + "course_trace.jsonl";
    std::string error;
    // Opened before makeLevel(), because the first four walls are laid during its step() and would
    // otherwise be missing from the trace.
    ASSERT_TRUE(engine::trace::open(path, error)) << error;
    Level* level = makeLevel({makeSet(emptyPieces(2))});
    level->startLevel();
    skier.z = -16;
    step();
    ASSERT_TRUE(engine::trace::close());
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(R"("event":"levelStart")"), std::string::npos);
    EXPECT_NE(text.find(R"("event":"pieceLaid","set":1,"kind":"LevelPieceEmpty","layout":"","z":-40.0)"), std::string::npos) << text;
    for (const char* z : {R"("z":5.0})", R"("z":-4.0})", R"("z":-13.0})", R"("z":-22.0})"})
        EXPECT_NE(text.find(std::string(R"("event":"wallSegment",)") + z), std::string::npos) << z;
}

TEST_F(LevelTest, DuringAHeadStartEveryRequestYieldsTheHeadStartPiece) {
    Level* level = makeLevel({makeSet(emptyPieces(3))});
    (void)level;
    auto* holder = engine::world().createObject("head start");
    LevelData::headStartPiece = holder->addComponent<LevelPieceEmpty>();
    headStartRunning = true;
    LevelData::headstarting = [] { return headStartRunning; };
    // currentPiece is still -1, as nothing has been requested from the set. Requests during the
    // head start must leave it there, or the set would lose its first pieces once the hook answers
    // false.
    LevelData* set = LevelData::currentLevel;
    EXPECT_EQ(LevelData::getNextLevelPiece(), LevelData::headStartPiece);
    EXPECT_EQ(LevelData::getNextLevelPiece(), LevelData::headStartPiece);
    EXPECT_EQ(set->currentPiece, -1);
    headStartRunning = false;
    EXPECT_EQ(LevelData::getNextLevelPiece(), set->pieces[0]);
    LevelData::headstarting = nullptr;
}

}  // namespace
}  // namespace slopes::testing
