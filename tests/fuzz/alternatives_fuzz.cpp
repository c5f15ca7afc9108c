// "Alternatives", the mesh groups trees and the head start draw from: no crash, and a file
// taken without a word gives each group it names at least one mesh, every mesh (the rare
// and low-quality ones too) one the library holds, and each group in its own slot.
#include "course/mesh_group.h"
#include "fuzz_support.h"
#include "platform/engine/mesh.h"

namespace {
bool known(engine::MeshId id) { return id >= 0 && id < static_cast<engine::MeshId>(engine::MeshLibrary::get().size()); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource("Alternatives", data, size);
    std::string error;
    const slopes::Json* json = slopes::loadJson("Alternatives", &error);
    if (!json) {
        if (error.empty()) fuzz::finding("refused without a reason");
        return 0;
    }
    slopes::SchemaReport report;
    slopes::MeshGroups::unload();
    slopes::MeshGroups::loadMeshGroups(*json, "Alternatives", report);
    if (!slopes::MeshGroups::loaded) fuzz::finding("a read that left the groups unloaded");
    if (!report.ok()) return 0;
    for (int i = 0; i < slopes::MESH_GROUP_COUNT; ++i) {
        const slopes::MeshGroup* g = slopes::MeshGroups::group(static_cast<slopes::MeshGroupId>(i));
        if (!g) continue;
        if (static_cast<int>(g->group) != i) fuzz::finding("a group in another's slot");
        if (g->meshes.empty()) fuzz::finding("a group without meshes");
        for (engine::MeshId m : g->meshes)
            if (!known(m)) fuzz::finding("a mesh the library does not hold");
        if (!known(g->lowQualityMesh)) fuzz::finding("a low-quality mesh the library does not hold");
        if (const auto* tree = dynamic_cast<const slopes::TreeMeshGroup*>(g))
            for (engine::MeshId m : tree->rareMeshes)
                if (!known(m)) fuzz::finding("a rare mesh the library does not hold");
    }
    return 0;
}
