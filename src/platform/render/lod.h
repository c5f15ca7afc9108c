// Far stand-ins: a simpler mesh drawn instead of a detailed one beyond the renderer's
// detail distance, and always for its shadow. A process-wide table beside the mesh library.
#pragma once

#include "platform/engine/mesh.h"

namespace render {

void setFarMesh(engine::MeshId mesh, engine::MeshId far);
// The stand-in, or the mesh itself when it has none.
engine::MeshId farMesh(engine::MeshId mesh);
void clearFarMeshes();

}  // namespace render
