// Mesh variation of placed objects: authored groups of interchangeable meshes
// ("Alternatives"), objects that take a group's mesh each time they are taken
// (ReplaceMesh) and objects that pick one of their own alternatives once (RandomMesh).
//
// "Alternatives" format:
//   {"groups": [{"group": "Tree1", "type": "TreeMeshGroup", "meshes": ["tree1_a", ...],
//                "rareMeshes": ["tree1_rare"], "lowQualityMesh": "tree1_low"}, ...]}
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "course/content.h"
#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace slopes {

enum class MeshGroupId : int { Tree1 = 0, Tree2 = 1, Headstart = 2 };
constexpr int MESH_GROUP_COUNT = 3;

class MeshGroup {
public:
    virtual ~MeshGroup() = default;
    MeshGroupId group = MeshGroupId::Tree1;
    std::vector<engine::MeshId> meshes;
    engine::MeshId lowQualityMesh = -1;  // -1: the first of meshes

    virtual void initalize();
    virtual engine::MeshId getMesh() const;
};

class TreeMeshGroup : public MeshGroup {
public:
    std::vector<engine::MeshId> rareMeshes;
    // Five chances in six of a common mesh, else a rare one.
    engine::MeshId getMesh() const override;
};

class MeshGroups {
public:
    static inline bool loaded = false;
    static inline int lookupIndex = -1;

    // Loads "Alternatives" (once); reports problems to the log. Meshes missing from the
    // library get a placeholder box so headless runs work without the renderer.
    static void loadMeshGroups();
    static void loadMeshGroups(const Json& json, std::string_view file, SchemaReport& report);
    static engine::MeshId getMesh(MeshGroupId id);
    static const MeshGroup* group(MeshGroupId id);
    static void unload();

private:
    static inline std::array<std::unique_ptr<MeshGroup>, MESH_GROUP_COUNT> groups_{};
};

// The mesh id of a name, registering a placeholder box of the given half size when the
// library does not have it yet.
engine::MeshId meshOrPlaceholder(std::string_view name, engine::Vec3 halfSize = engine::Vec3(0.5f));

// Gives its object's renderer a mesh of its group each time the object becomes active.
class ReplaceMesh : public engine::Component {
public:
    MeshGroupId id = MeshGroupId::Tree1;
    engine::MeshRenderer* meshFilter = nullptr;
    void awake() override;
    void onEnable() override;
};

// Picks one of its own alternatives once, when created.
class RandomMesh : public engine::Component {
public:
    std::vector<engine::MeshId> alternatives;
    engine::MeshRenderer* meshFilter = nullptr;
    void awake() override;
};

}  // namespace slopes
