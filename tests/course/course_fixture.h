// Shared set-up of the course tests: a fresh engine, a stand-in skier position, small
// pools and sets built from inline JSON.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course/content.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/level_instruction.h"
#include "course/mesh_group.h"
#include "course/object_pool.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes::testing {

// Tests move the skier by assigning to this variable. CourseTest::SetUp installs a hook that reads
// it on each call, so a new value counts from the next query without installing the hook again.
inline engine::Vec3 skier{0};

// splineSkiers: a pool of enemy skiers on curves besides the seventeen object pools.
inline Json smallPools(int count = 40, bool splineSkiers = true) {
    // The position in this list is the object's slot number, since the loop casts the index to
    // ObjectId. Reordering the names would pair a template with the wrong id.
    const char* templates[] = {"Tree1", "Tree2", "Bush", "Rock1", "Rock2", "Fence", "Coin", "Rock3Big", "RockCircle",
                               "", "FakeCoin", "FakeTree", "FlagRed", "FlagBlue", "SkiierEnemy", "SnowCat", "FenceDouble"};
    Json pools = Json::array();
    for (int i = 0; i < 17; ++i) {
        Json e = {{"template", templates[i]}, {"itemCount", i == 9 ? 0 : count}};
        // Slot 9 has an empty template and no items, and gives its id as the number 9. The other
        // sixteen give theirs as the name from objectIdName, so both spellings pass through the
        // pool parser.
        if (i == 9)
            e["id"] = 9;
        else
            e["id"] = std::string(objectIdName(static_cast<ObjectId>(i)));
        pools.push_back(e);
    }
    // This entry is keyed by "moving" instead of "id" and holds 4 items whatever count is.
    if (splineSkiers) pools.push_back({{"moving", "SkiDude"}, {"template", "SkiDude"}, {"itemCount", 4}});
    return {{"pools", pools}};
}

class CourseTest : public ::testing::Test {
protected:
    // The course keeps its state in statics that outlive a test, so each one is put back to a
    // known value here. The position hook is installed after resetForTests, so that the reset
    // cannot undo it. Pools are not built here: a test or derived fixture calls initPools or loads
    // its own.
    void SetUp() override {
        engine::World::reset();
        LevelHooks::resetForTests();
        skier = engine::Vec3(0);
        LevelHooks::characterPosition = [] { return skier; };
        LevelData::levels.clear();
        LevelData::level = 1;
        LevelData::maxLevel = 8;
        LevelData::visualLevel = 1;
        LevelData::currentMaxSpeed = LevelData::START_SPEED;
        LevelData::headstarting = nullptr;
        Level::editMode = false;
        Level::continueLevel = false;
        logSink_ = engine::log::addSink([this](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it has to be gone before the fixture is destroyed, or
        // a later message would write into a dead vector.
        engine::log::removeSink(logSink_);
        engine::World::reset();
        LevelData::levels.clear();
        Level::editMode = false;
        LevelHooks::resetForTests();
    }

    void initPools(int count = 40) { ObjectPool::InitPools(smallPools(count), "fixture Pools"); }

    void step(float dt = 1.0f / 60.0f) { engine::world().step(dt, dt); }

    // A set from inline JSON, kept alive for the test.
    LevelData* makeSet(const std::string& json, const std::string& name = "fixture set") {
        // Each document has its own heap allocation, so growing the vector does not move one that
        // an earlier call passed on by reference.
        sets_.push_back(std::make_unique<Json>(Json::parse(json)));
        SchemaReport report;
        LevelData* s = LevelData::makeSet(*sets_.back(), name, report);
        for (const auto& e : report.errors()) ADD_FAILURE() << e;
        return s;
    }

    // A layout list from inline JSON, kept alive for the test.
    const LevelInstructions* makeLayouts(const std::string& json) {
        SchemaReport report;
        // The fixture owns the parsed list and the caller gets a plain pointer, valid until the
        // fixture is destroyed. Schema errors fail the test but do not stop it.
        layouts_.push_back(LevelInstructions::parse(Json::parse(json), "fixture layouts", report));
        for (const auto& e : report.errors()) ADD_FAILURE() << e;
        return layouts_.back().get();
    }

    bool loggedContaining(std::string_view text) const {
        for (const auto& m : logged)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logged;

private:
    int logSink_ = 0;
    std::vector<std::unique_ptr<Json>> sets_;
    std::vector<std::unique_ptr<LevelInstructions>> layouts_;
};

}  // namespace slopes::testing
