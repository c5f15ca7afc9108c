// "WallSetupFinal", the ground-and-walls segment: no crash, and a segment taken without a
// word has a length and width within the course bounds, at least one part, each on a
// course mesh, placed within the offset bound and turned by a finite yaw.
#include <cmath>

#include "course/content_limits.h"
#include "course/course_meshes.h"
#include "course/course_templates.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace limits = slopes::limits;
    fuzz::useScratchResources();
    fuzz::writeResource("WallSetupFinal", data, size);
    std::string error;
    const slopes::Json* json = slopes::loadJson("WallSetupFinal", &error);
    if (!json) {
        if (error.empty()) fuzz::finding("refused without a reason");
        return 0;
    }
    slopes::SchemaReport report;
    const slopes::WallSetup s = slopes::WallSetup::parse(*json, "WallSetupFinal", report);
    if (!report.ok()) return 0;
    if (!(s.length > 0 && s.length <= limits::kMaxLength)) fuzz::finding("a length out of range");
    if (!(s.innerHalfWidth > 0 && s.innerHalfWidth <= limits::kMaxOffset)) fuzz::finding("a width out of range");
    if (s.parts.empty()) fuzz::finding("a segment without parts");
    for (const slopes::WallSetup::Part& p : s.parts) {
        if (!slopes::isCourseMeshName(p.mesh)) fuzz::finding("a part on an unknown mesh");
        if (!(std::abs(p.position.x) <= limits::kMaxOffset && std::abs(p.position.y) <= limits::kMaxOffset &&
              std::abs(p.position.z) <= limits::kMaxOffset))
            fuzz::finding("a part placed out of range");
        if (!(std::abs(p.yawDegrees) <= 360)) fuzz::finding("a yaw out of range");
    }
    return 0;
}
