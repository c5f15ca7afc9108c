#include "platform/render/lod.h"

#include <vector>

namespace render {

namespace {
std::vector<engine::MeshId>& table() {
    static std::vector<engine::MeshId> t;
    return t;
}
}  // namespace

void setFarMesh(engine::MeshId mesh, engine::MeshId far) {
    if (mesh < 0) return;
    auto& t = table();
    if (static_cast<size_t>(mesh) >= t.size()) t.resize(static_cast<size_t>(mesh) + 1, -1);
    t[static_cast<size_t>(mesh)] = far;
}

engine::MeshId farMesh(engine::MeshId mesh) {
    const auto& t = table();
    if (mesh < 0 || static_cast<size_t>(mesh) >= t.size() || t[static_cast<size_t>(mesh)] < 0) return mesh;
    return t[static_cast<size_t>(mesh)];
}

void clearFarMeshes() { table().clear(); }

}  // namespace render
