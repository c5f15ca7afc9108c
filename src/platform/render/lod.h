// Stand-ins, in process-wide tables beside the mesh library. Far: a simpler mesh drawn
// instead of a detailed one beyond the renderer's detail distance, and for its shadow in a
// shadow map. Shadow: what casts the shadow projected onto the ground (a convex hull, whose
// outline is covered once, costs far less to fill there than the mesh's overlapping faces).
// Far shadow: a coarser one for casters beyond the renderer's shadow detail distance, where
// a shadow is small on screen and the software rasterizer's cost is in its triangles.
#pragma once

#include "platform/engine/mesh.h"

namespace render {

void setFarMesh(engine::MeshId mesh, engine::MeshId far);
// The stand-in, or the mesh itself when it has none.
engine::MeshId farMesh(engine::MeshId mesh);
void setShadowMesh(engine::MeshId mesh, engine::MeshId shadow);
// The shadow stand-in, else the far one, else the mesh itself.
engine::MeshId shadowMesh(engine::MeshId mesh);
void setFarShadowMesh(engine::MeshId mesh, engine::MeshId shadow);
// The far shadow stand-in, else shadowMesh(mesh).
engine::MeshId farShadowMesh(engine::MeshId mesh);
void clearFarMeshes();  // every table

}  // namespace render
