/*
 * Checks single level pieces without a running Level: how a layout's records become pooled
 * objects, and how the moving obstacles, curves, tree meshes and layout parser behind them behave.
 * A test builds a piece with makePiece, sets its position, calls activate() and then run(),
 * because layout pieces place their objects over several frames. placed() reads the result back
 * from the world through the LevelSpawnTarget markers, not from the piece. Objects therefore add
 * up across activations until Level::levelReset returns them to the pools, which tests that
 * activate repeatedly invoke between rounds.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "course/bezier.h"
#include "course/level_piece.h"
#include "course/level_spawn_target.h"
#include "course/spline_poolable.h"
#include "course_fixture.h"

namespace slopes::testing {
namespace {

using engine::Quat;
using engine::Vec3;

class PieceTest : public CourseTest {
protected:
    // The base fixture is set up first; the pools must exist before a piece is activated, as
    // placing takes objects from them.
    void SetUp() override {
        CourseTest::SetUp();
        initPools();
    }

    // The layouts are handed over by pointer and set before activate(), which chooses from them.
    template <class P>
    P* makePiece(const LevelInstructions* layouts) {
        auto* p = engine::world().createObject("piece")->addComponent<P>();
        p->setInstructions(layouts);
        return p;
    }

    // Active pooled objects with their kinds, positions and rotations.
    struct Placed {
        ObjectId kind;
        Vec3 position;
        Quat rotation;
    };
    // Pooled objects that are not in use stay in the world, so inactive ones are filtered out.
    // Sorting by falling z puts the object nearest the start first, whatever order they were
    // placed in.
    std::vector<Placed> placed() {
        std::vector<LevelSpawnTarget*> markers;
        engine::world().findComponents(markers);
        std::vector<Placed> out;
        for (auto* m : markers) {
            auto* item = m->gameObject().getComponent<PooledItem>();
            if (item && item->isActive) out.push_back({m->target, m->transform().position(), m->transform().rotation()});
        }
        std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.position.z > b.position.z; });
        return out;
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
};

// The %s takes the fill mode. The text is a printf format, so a literal percent sign in it would
// have to be doubled. The coin keeps its kind in every mode through preserveTarget, and only the
// tree leans with the hill.
const char* kMixed = R"({"instructions": [{"name": "mixed", "fillMode": "%s", "allowedItems": ["rock1"], "length": 20,
  "instructions": [
    {"target": "tree1", "offset": [-2, 0, -12], "autoRotateHillAngle": true},
    {"target": "coin", "offset": [0, 0, -8], "preserveTarget": true},
    {"target": "bush", "offset": [2, 0, -4], "rotation": [0, 0.7071068, 0, 0.7071068]}],
  "powerupSpawnPoints": [[1, 0, -10]]}]})";

std::string mixed(const char* mode) {
    char buf[1024];
    // snprintf cuts off what does not fit, so a layout that outgrows buf would reach the parser as
    // broken JSON.
    std::snprintf(buf, sizeof buf, kMixed, mode);
    return buf;
}

TEST_F(PieceTest, FillModesChooseTheKinds) {
    struct Case {
        const char* mode;
        std::vector<ObjectId> kinds;  // by falling z
    };
    // The mode strings go into the layout as they stand, so their spelling has to match the
    // parser's. With rock1 as the only allowed item, even the random mode has one possible result.
    const Case cases[] = {
        {"keepOriginals", {ObjectId::bush, ObjectId::coin, ObjectId::tree1}},
        {"fillSingleFromList", {ObjectId::rock1, ObjectId::coin, ObjectId::rock1}},
        {"fillrandomFromLIst", {ObjectId::rock1, ObjectId::coin, ObjectId::rock1}},
    };
    for (const Case& c : cases) {
        auto* piece = makePiece<PremadeLevelPiece>(makeLayouts(mixed(c.mode)));
        piece->setPosition(Vec3(0, 0, -40));
        piece->activate();
        EXPECT_FLOAT_EQ(piece->length(), 20);
        EXPECT_FALSE(piece->waitForLength);
        // Three objects at one per frame need three frames; the fourth is spare.
        run(4);
        auto got = placed();
        ASSERT_EQ(got.size(), 3u) << c.mode;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i].kind, c.kinds[i]) << c.mode << " " << i;
        // The bush's offset (2, 0, -4) is added to the piece position at z -40.
        EXPECT_EQ(got[0].position, Vec3(2, 0, -44));
        // Gives the objects back, otherwise the next case would count six instead of three.
        Level::levelReset.invoke();
    }
}

TEST_F(PieceTest, RandomFillDrawsEachKindFromThePools) {
    auto* piece = makePiece<PremadeLevelPiece>(makeLayouts(mixed("random")));
    piece->activate();
    // Listed in record order. The two free records keep the placeholder kind random, which is only
    // settled when the object is taken from the pools.
    EXPECT_EQ(piece->chosenTargets(), (std::vector<ObjectId>{ObjectId::random, ObjectId::coin, ObjectId::random}));
    run(4);
    EXPECT_EQ(placed().size(), 3u);
}

TEST_F(PieceTest, ObjectsAppearOnePerFrameNearestTheStartFirst) {
    auto* piece = makePiece<PremadeLevelPiece>(makeLayouts(mixed("keepOriginals")));
    piece->activate();
    // Activation itself places nothing. The first step brings the bush, which is the last record
    // but the nearest to the start at -4.
    EXPECT_EQ(placed().size(), 0u);
    step();
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0].kind, ObjectId::bush);
    // Cleared while placing: the rest never comes.
    piece->clear();
    run(5);
    // clear() stops the placing but leaves the bush that is already out.
    EXPECT_EQ(placed().size(), 1u);
}

TEST_F(PieceTest, TheSplinesPieceKeepsItsOwnPickupPointsAndPlacesFirstToLast) {
    auto* piece = makePiece<PremadeLevelPieceWithSplines>(makeLayouts(mixed("keepOriginals")));
    piece->powerupSpawnPoints = {Vec3(3, 0, -2)};
    piece->setPosition(Vec3(0, 0, -10));
    piece->activate();
    step();
    ASSERT_EQ(placed().size(), 1u);
    // This piece follows the record order, so the tree comes first although it lies farthest away.
    EXPECT_EQ(placed()[0].kind, ObjectId::tree1);
    // Each piece has a single pickup point, so the choice is certain: here its own, -10 - 2 = -12,
    // and below the layout's, -10 - 10 = -20.
    EXPECT_EQ(piece->getPowerupSpawnPoint(), Vec3(3, 0, -12));
    auto* premade = makePiece<PremadeLevelPiece>(makeLayouts(mixed("keepOriginals")));
    premade->setPosition(Vec3(0, 0, -10));
    premade->activate();
    EXPECT_EQ(premade->getPowerupSpawnPoint(), Vec3(1, 0, -20));
}

TEST_F(PieceTest, TheSameLayoutPlacedTwiceGivesTheSameRotations) {
    const LevelInstructions* layouts = makeLayouts(mixed("fillSingleFromList"));
    auto* piece = makePiece<PremadeLevelPiece>(layouts);
    piece->randomIndex = false;
    std::vector<std::vector<Placed>> runs;
    for (int i = 0; i < 2; ++i) {
        piece->activate();
        run(4);
        runs.push_back(placed());
        Level::levelReset.invoke();
    }
    ASSERT_EQ(runs[0].size(), 3u);
    ASSERT_EQ(runs[1].size(), 3u);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(1 - std::abs(glm::dot(runs[0][i].rotation, runs[1][i].rotation)), 1e-6f) << i;
    // Index 2 is the farthest object, from the tree's record. A lean written back into the stored
    // layout would show as 54 degrees in the second run instead of 27.
    Quat lean = glm::angleAxis(27 * engine::kDeg2Rad, engine::kVecRight);
    EXPECT_LT(1 - std::abs(glm::dot(runs[1][2].rotation, lean)), 1e-6f);
    // The stored layout is as authored.
    const auto& records = layouts->instructions[0].instructions;
    EXPECT_EQ(records[0].target, ObjectId::tree1);
    EXPECT_EQ(records[0].rotation, engine::kQuatIdentity);
    EXPECT_EQ(records[2].target, ObjectId::bush);
}

TEST_F(PieceTest, SpawnRotation) {
    SpawnInstruction r;
    r.rotation = glm::angleAxis(0.3f, Vec3(0, 0, 1));
    EXPECT_EQ(r.getRotation(), r.rotation);
    r.autoRotateHillAngle = true;
    // The lean multiplies from the left, so it is applied after the record's own rotation.
    Quat expected = glm::angleAxis(27 * engine::kDeg2Rad, engine::kVecRight) * r.rotation;
    EXPECT_LT(1 - std::abs(glm::dot(r.getRotation(), expected)), 1e-6f);
    r.preserveTarget = true;
    r.setTarget(ObjectId::rock2);
    // setTarget has no effect on a preserved record, which keeps its default kind tree1.
    EXPECT_EQ(r.target, ObjectId::tree1);
}

TEST_F(PieceTest, AnEmptyLayoutStillTakesItsLength) {
    auto* piece = makePiece<PremadeLevelPiece>(makeLayouts(R"({"instructions": [{"name": "nothing", "length": 17}]})"));
    piece->setPosition(Vec3(0, 0, -40));
    piece->activate();
    run(3);
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(piece->getEndPosition(), Vec3(0, 0, -57));
}

TEST_F(PieceTest, PickupFallbackStaysNearTheStartAndTheCentre) {
    auto* piece = engine::world().createObject("empty")->addComponent<LevelPieceEmpty>();
    piece->setPosition(Vec3(0, 0, -100));
    // The point is random, so many draws test the bounds: up to 3.7 to either side and 1 to 5
    // units past the start.
    for (int i = 0; i < 500; ++i) {
        Vec3 p = piece->getPowerupSpawnPoint();
        ASSERT_LE(std::abs(p.x), 3.7f + 1e-5f);
        ASSERT_LE(p.z, -101 + 1e-4f);
        ASSERT_GE(p.z, -105 - 1e-4f);
    }
}

TEST_F(PieceTest, GridRowsHoldOneObjectPerColumnNearItsGridPoint) {
    auto* grid = engine::world().createObject("grid")->addComponent<GridGeneratePiece>();
    grid->rowXPositions = {-2, 0, 2};
    grid->allowedObjects = {ObjectId::rock1, ObjectId::bush};
    grid->setPosition(Vec3(0, 0, -50));
    grid->activate();
    EXPECT_FLOAT_EQ(grid->length(), 50);
    EXPECT_EQ(placed().size(), 3u) << "the first row comes with the activation";
    run(20);
    auto got = placed();
    ASSERT_EQ(got.size() % 3, 0u);
    ASSERT_GE(got.size(), 9u);
    // Cutting the z-sorted list into threes yields true rows only because rows lie farther apart
    // than their objects stray. Sorting by x then matches column c to (c - 1) * 2, that is -2, 0
    // and 2, with a stray of up to 1.
    for (size_t row = 0; row < got.size() / 3; ++row) {
        std::vector<Placed> r(got.begin() + static_cast<long>(row * 3), got.begin() + static_cast<long>(row * 3 + 3));
        std::sort(r.begin(), r.end(), [](const Placed& a, const Placed& b) { return a.position.x < b.position.x; });
        for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(r[static_cast<size_t>(c)].position.x - (c - 1) * 2.0f), 1.0f + 1e-4f);
    }
    // Turns world z into distance from the piece's start at -50, so an object at -58 counts as 8.
    float first = -got.front().position.z - 50, last = -got.back().position.z - 50;
    EXPECT_GE(first, 8 - 1.0f - 1e-4f);
    EXPECT_LE(last, 45 + 1.0f + 1e-4f);
}

TEST_F(PieceTest, ASplineMoverStartsAfreshWhenReused) {
    SplineInstruction record;
    record.points = {Vec3(0), Vec3(0, 0, -2), Vec3(1, 0, -4), Vec3(1, 0, -6)};
    record.duration = 2;
    auto* mover = dynamic_cast<SplinePoolable*>(ObjectPool::getObject(MovingObstacleID::SkiDude, Vec3(0, 0, -20), engine::kQuatIdentity));
    ASSERT_NE(mover, nullptr);
    mover->initiateOnce(record);
    // Sixty frames make one second, half of the duration of 2.
    run(60);
    EXPECT_NEAR(mover->walker->progress, 0.5f, 0.02f);
    mover->dispose();
    record.points = {Vec3(0), Vec3(0, 0, -1), Vec3(0, 0, -2), Vec3(0, 0, -3)};
    record.duration = 4;
    // The pool hands out the oldest returned first: take until the used one comes back.
    SplinePoolable* again = nullptr;
    for (int i = 0; i < 4 && again != mover; ++i)
        again = dynamic_cast<SplinePoolable*>(ObjectPool::getObject(MovingObstacleID::SkiDude, Vec3(2, 0, -30), engine::kQuatIdentity));
    ASSERT_EQ(again, mover);
    again->initiateOnce(record);
    EXPECT_FLOAT_EQ(again->walker->progress, 0);
    EXPECT_FLOAT_EQ(again->walker->duration, 4);
    EXPECT_EQ(again->spline->GetPoints(), record.points);
    // One frame is a tiny part of 4 seconds, so the mover must be just past -30. Progress left at
    // 0.5 would put it near -31.5.
    step();
    Vec3 p = again->walker->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-4);
    EXPECT_LT(p.z, -30);
    EXPECT_GT(p.z, -31);
}

TEST_F(PieceTest, BezierFormulas) {
    Vec3 a(0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    EXPECT_EQ(BezierUtility::GetPoint(a, b, c, d, 0), a);
    EXPECT_EQ(BezierUtility::GetPoint(a, b, c, d, 1), d);
    EXPECT_EQ(BezierUtility::GetPoint(a, b, c, d, 2), d);
    // At the middle the cubic is (a + 3b + 3c + d) / 8, giving x = 6/8 and y = 4/8. Above, a
    // parameter of 2 is clamped to the end point.
    EXPECT_EQ(BezierUtility::GetPoint(a, b, c, d, 0.5f), Vec3(0.75f, 0.5f, 0));
    EXPECT_EQ(BezierUtility::GetFirstDerivative(a, b, c, d, 0), Vec3(3, 0, 0));
    EXPECT_EQ(BezierUtility::GetPoint(a, b, c, 0.5f), Vec3(0.75f, 0.25f, 0));
    // The quadratic derivative is not clamped.
    EXPECT_EQ(BezierUtility::GetFirstDerivative(a, b, c, 2), Vec3(-2, 4, 0));
}

TEST_F(PieceTest, TreeGroupsShowARareMeshOneTimeInSix) {
    MeshGroups::unload();
    MeshGroups::loadMeshGroups();
    const auto* group = dynamic_cast<const TreeMeshGroup*>(MeshGroups::group(MeshGroupId::Tree1));
    ASSERT_NE(group, nullptr);
    int rare = 0;
    for (int i = 0; i < 600; ++i) {
        engine::MeshId m = MeshGroups::getMesh(MeshGroupId::Tree1);
        if (std::find(group->rareMeshes.begin(), group->rareMeshes.end(), m) != group->rareMeshes.end()) ++rare;
    }
    // One in six of 600 is 100. The margin of 40 is over four standard deviations, so chance alone
    // hardly fails it.
    EXPECT_NEAR(rare, 100, 40);
    EXPECT_EQ(MeshGroups::lookupIndex, 0);
}

TEST_F(PieceTest, APooledTreeTakesAGroupMeshEachTimeItIsTaken) {
    std::set<engine::MeshId> seen;
    for (int i = 0; i < 40; ++i) {
        // Each tree is returned before the next is taken, so 40 rounds never need more than one at
        // a time.
        PooledItem* tree = ObjectPool::getObject(ObjectId::tree2, Vec3(0), engine::kQuatIdentity);
        seen.insert(tree->gameObject().getComponent<engine::MeshRenderer>()->mesh);
        tree->dispose();
    }
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(PieceTest, SchemaProblemsNameTheFileAndTheField) {
    SchemaReport report;
    // One layout carries four faults, and all must be reported: parsing goes on after an error
    // instead of stopping at the first.
    auto list = LevelInstructions::parse(Json::parse(R"({"instructions": [
        {"name": "bad", "fillMode": "sideways", "length": -3,
         "instructions": [{"target": "snowman", "offset": [0, 0]}]}]})"),
                                         "LevelData/Layouts/broken", report);
    auto has = [&](std::string_view s) {
        for (const auto& e : report.errors())
            if (e.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("LevelData/Layouts/broken: instructions[0].fillMode: unknown fill mode \"sideways\""));
    EXPECT_TRUE(has("LevelData/Layouts/broken: instructions[0].length: must be above 0"));
    EXPECT_TRUE(has("LevelData/Layouts/broken: instructions[0].instructions[0].target: unknown object id \"snowman\""));
    EXPECT_TRUE(has("LevelData/Layouts/broken: instructions[0].instructions[0].offset: expected [x, y, z]"));
}

}  // namespace
}  // namespace slopes::testing
