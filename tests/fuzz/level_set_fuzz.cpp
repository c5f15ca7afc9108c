// A level set ("LevelData/N") read as the game reads it: no crash, and a set accepted
// without a word keeps its speed and piece count within bounds.
#include "course/content_limits.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "fuzz_support.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("LevelData/1", data, size);
    engine::World::reset();
    slopes::ObjectPool::Instance = nullptr;
    slopes::ObjectPool::InitPools(slopes::Json::parse(R"({"pools": []})"), "fuzz Pools");
    std::string error;
    const slopes::Json* json = slopes::loadJson("LevelData/1", &error);
    if (!json) {
        if (error.empty()) fuzz::finding("refused without a reason");
        return 0;
    }
    slopes::SchemaReport report;
    slopes::LevelData* set = slopes::LevelData::makeSet(*json, "LevelData/1", report);
    if (set && report.ok()) {
        if (!(set->maxSpeed >= slopes::limits::kMinSetSpeed && set->maxSpeed <= slopes::limits::kMaxSetSpeed))
            fuzz::finding("a speed out of range accepted");
        if (set->pieces.size() > slopes::limits::kMaxPieces) fuzz::finding("too many pieces accepted");
    }
    return 0;
}
