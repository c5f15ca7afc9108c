// Flat-shaded meshes come with three vertices of their own per triangle. The GPU reads a
// face's normal and colour from its last (provoking) vertex only, so the other two corners
// may be any vertex at the same place. Welding them shades about one vertex per triangle
// instead of three, and the picture stays exactly the same.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/mesh.h"

namespace render {

struct WeldedMesh {
    std::vector<engine::MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles over those vertices
    // The same triangles with every corner at the first vertex of its place: for passes that
    // read positions only (shadows), which then shade each place once.
    std::vector<uint32_t> positionIndices;
};

// Each triangle keeps its corners in order, and its last corner carries the normal and
// colour of the mesh's last corner of that triangle.
WeldedMesh weldFlatShaded(const engine::MeshData& mesh);

}  // namespace render
