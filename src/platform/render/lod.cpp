#include "platform/render/lod.h"

#include <vector>

namespace render {

namespace {
std::vector<engine::MeshId>& farTable() {
    static std::vector<engine::MeshId> t;
    return t;
}
std::vector<engine::MeshId>& shadowTable() {
    static std::vector<engine::MeshId> t;
    return t;
}

std::vector<engine::MeshId>& farShadowTable() {
    static std::vector<engine::MeshId> t;
    return t;
}

void set(std::vector<engine::MeshId>& t, engine::MeshId mesh, engine::MeshId standIn) {
    if (mesh < 0) return;
    if (static_cast<size_t>(mesh) >= t.size()) t.resize(static_cast<size_t>(mesh) + 1, -1);
    t[static_cast<size_t>(mesh)] = standIn;
}

engine::MeshId get(const std::vector<engine::MeshId>& t, engine::MeshId mesh, engine::MeshId otherwise) {
    if (mesh < 0 || static_cast<size_t>(mesh) >= t.size() || t[static_cast<size_t>(mesh)] < 0) return otherwise;
    return t[static_cast<size_t>(mesh)];
}
}  // namespace

void setFarMesh(engine::MeshId mesh, engine::MeshId far) { set(farTable(), mesh, far); }
engine::MeshId farMesh(engine::MeshId mesh) { return get(farTable(), mesh, mesh); }
void setShadowMesh(engine::MeshId mesh, engine::MeshId shadow) { set(shadowTable(), mesh, shadow); }
engine::MeshId shadowMesh(engine::MeshId mesh) { return get(shadowTable(), mesh, farMesh(mesh)); }
void setFarShadowMesh(engine::MeshId mesh, engine::MeshId shadow) { set(farShadowTable(), mesh, shadow); }
engine::MeshId farShadowMesh(engine::MeshId mesh) { return get(farShadowTable(), mesh, shadowMesh(mesh)); }

void clearFarMeshes() {
    farTable().clear();
    shadowTable().clear();
    farShadowTable().clear();
}

}  // namespace render
