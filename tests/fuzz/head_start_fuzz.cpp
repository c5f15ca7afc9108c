// "HeadStartLevelPiece", the piece head starts lay: no crash, and a piece taken without a
// word is of a kind the course builds, no longer than the length bound, and a head-start
// piece's decorations go away within the course's reach.
#include "course/content_limits.h"
#include "course/level_data.h"
#include "course/level_piece_head_start.h"
#include "course/object_pool.h"
#include "fuzz_support.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace limits = slopes::limits;
    fuzz::useScratchResources();
    fuzz::writeResource("HeadStartLevelPiece", data, size);
    engine::World::reset();
    slopes::ObjectPool::Instance = nullptr;
    slopes::ObjectPool::InitPools(slopes::Json::parse(R"({"pools": []})"), "fuzz Pools");
    std::string error;
    const slopes::Json* json = slopes::loadJson("HeadStartLevelPiece", &error);
    if (!json) {
        if (error.empty()) fuzz::finding("refused without a reason");
        return 0;
    }
    slopes::SchemaReport report;
    fuzz::clearLogged();
    slopes::BaseLevelPiece* piece = slopes::LevelData::makeHeadStartPiece(*json, "HeadStartLevelPiece", report);
    if (!report.ok() || !fuzz::logged().empty()) return 0;
    if (!piece) fuzz::finding("no piece and no word why");
    if (!(piece->length() >= 0 && piece->length() <= limits::kMaxLength)) fuzz::finding("a length out of range");
    if (const auto* h = dynamic_cast<const slopes::LevelPieceHeadStart*>(piece)) {
        if (!h->spawner || !h->decoration) fuzz::finding("a head start without its trees or gate");
        if (!(h->decoration->cleanupDistance > 0 && h->decoration->cleanupDistance <= limits::kMaxLength))
            fuzz::finding("a cleanup distance out of range");
    }
    return 0;
}
