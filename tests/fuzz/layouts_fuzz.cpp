// A layout list ("LevelData/Layouts/..."): no crash, and a list accepted without a word
// holds only bounded lengths, offsets, rotations and spline movers.
#include <cmath>

#include "course/content_limits.h"
#include "course/level_instruction.h"
#include "fuzz_support.h"

namespace {
// Loads the input as a layout list and, if it parses with a clean report, walks every layout's
// records, spline movers and pickup points against the content limits. The helpers judge vectors
// per axis and rotations by quaternion length, and both return false for NaN.
bool within(const engine::Vec3& v, float limit) {
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}
// The tolerance of 0.001 absorbs float rounding, while an all-zero quaternion has length 0 and
// fails.
bool unit(const engine::Quat& q) { return std::abs(glm::length(q) - 1.0f) < 1e-3f; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace limits = slopes::limits;
    fuzz::useScratchResources();
    fuzz::writeResource("LevelData/Layouts/fuzz", data, size);
    std::string error;
    const slopes::Json* json = slopes::loadJson("LevelData/Layouts/fuzz", &error);
    if (!json) {
        // Refusing the bytes is fine, but the loader must fill in the error when it returns null.
        if (error.empty()) fuzz::finding("refused without a reason");
        return 0;
    }
    slopes::SchemaReport report;
    std::unique_ptr<slopes::LevelInstructions> list = slopes::LevelInstructions::parse(*json, "LevelData/Layouts/fuzz", report);
    // Once the report holds a complaint the bounds below are not demanded; they apply only to a
    // list accepted silently.
    if (!list || !report.ok()) return 0;
    if (list->instructions.size() > limits::kMaxLayouts) fuzz::finding("too many layouts");
    for (const slopes::LevelInstruction& l : list->instructions) {
        // Written as a negated range so that NaN, for which every comparison is false, is caught
        // too; "length < 0 || length > max" would let it through.
        if (!(l.length >= 0 && l.length <= limits::kMaxLength)) fuzz::finding("a length out of range");
        if (l.instructions.size() > limits::kMaxRecords) fuzz::finding("too many records");
        for (const slopes::SpawnInstruction& r : l.instructions) {
            if (!within(r.offset, limits::kMaxOffset)) fuzz::finding("an offset out of range");
            if (!unit(r.rotation)) fuzz::finding("a rotation that is no rotation");
        }
        for (const slopes::SplineInstruction& s : l.splineInstructions) {
            if (!within(s.offset, limits::kMaxOffset)) fuzz::finding("a mover offset out of range");
            if (!unit(s.rotation)) fuzz::finding("a mover rotation that is no rotation");
            if (s.points.size() > limits::kMaxSplinePoints) fuzz::finding("too many spline points");
            // The duration has a lower bound above which it must stay as well as an upper one, and
            // the negation again catches NaN.
            if (!(s.duration >= limits::kMinDuration && s.duration <= limits::kMaxDuration)) fuzz::finding("a duration out of range");
            for (const engine::Vec3& p : s.points)
                if (!within(p, limits::kMaxOffset)) fuzz::finding("a spline point out of range");
        }
        // Pickup points belong to the layout itself, not to a record or mover, so they need their
        // own pass.
        for (const engine::Vec3& p : l.powerupSpawnPoints)
            if (!within(p, limits::kMaxOffset)) fuzz::finding("a pickup point out of range");
    }
    return 0;
}
