/*
 * Reads named mesh groups from a description, turns their mesh names into library ids and hands
 * out a random id on request. MeshGroups holds the groups in static slots indexed by MeshGroupId,
 * and loading has to come before lookups: until then group gives null and getMesh gives -1.
 * ReplaceMesh asks the shared groups on each enable, while RandomMesh needs no loading because it
 * carries its own ids. Random choices draw from the shared random sequence, so the number of draws
 * affects whatever draws next.
 */
#include "course/mesh_group.h"

#include "course/course_meshes.h"
#include "course/course_quality.h"
#include "platform/engine/log.h"
#include "util/shared_random.h"

namespace slopes {

using engine::MeshId;

namespace {
// The upper bound is exclusive, so three meshes draw 0 to 2. An empty list gives -1 without using
// up a draw, but a list of one still uses one.
MeshId pick(const std::vector<MeshId>& list) {
    if (list.empty()) return -1;
    return list[static_cast<size_t>(sharedRange(0, static_cast<int>(list.size())))];
}

// The box stands on its origin instead of being centred on it: a half size of 0.5 spans y 0 to 1
// and x and z -0.5 to 0.5.
engine::MeshData placeholderBox(engine::Vec3 h) {
    engine::MeshData m;
    const engine::Vec3 corners[8] = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z},
                                     {-h.x, 2 * h.y, -h.z}, {h.x, 2 * h.y, -h.z}, {h.x, 2 * h.y, h.z}, {-h.x, 2 * h.y, h.z}};
    for (const auto& c : corners) m.vertices.push_back({c, {0, 1, 0}, {0.6f, 0.6f, 0.6f, 1}});
    const uint32_t faces[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    m.indices.assign(std::begin(faces), std::end(faces));
    return m;
}
}  // namespace

// Registering under the asked name makes the next call find the same id, so halfSize counts only
// the first time.
MeshId meshOrPlaceholder(std::string_view name, engine::Vec3 halfSize) {
    auto& lib = engine::MeshLibrary::get();
    MeshId id = lib.find(name);
    if (id >= 0) return id;
    return lib.add(std::string(name), placeholderBox(halfSize));
}

void MeshGroup::initalize() {
    if (lowQualityMesh < 0 && !meshes.empty()) lowQualityMesh = meshes.front();
}

MeshId MeshGroup::getMesh() const {
    if (CourseQuality::low()) return lowQualityMesh >= 0 ? lowQualityMesh : pick(meshes);
    return pick(meshes);
}

// The draw is 0 to 5 and only 5 takes a rare mesh. It is made even when there are no rare meshes,
// so such a group uses two draws. Low quality skips it and never shows a rare mesh.
MeshId TreeMeshGroup::getMesh() const {
    if (CourseQuality::low()) return lowQualityMesh >= 0 ? lowQualityMesh : pick(meshes);
    int r = sharedRange(0, 6);
    if (r < 5 || rareMeshes.empty()) return pick(meshes);
    return pick(rareMeshes);
}

namespace {
// A mesh the course builds; anything else would show as a grey box.
std::optional<std::string> meshName(const Field& f) {
    if (!f.json().is_string()) {
        f.error("expected a mesh name");
        return std::nullopt;
    }
    std::string name = f.json().get<std::string>();
    if (!isCourseMeshName(name)) {
        f.error("unknown mesh \"" + name + "\"");
        return std::nullopt;
    }
    return name;
}
}  // namespace

// A failed read leaves loaded false, so a later call tries again.
void MeshGroups::loadMeshGroups() {
    if (loaded) return;
    std::string error;
    const Json* json = loadJson("Alternatives", &error);
    SchemaReport report;
    if (!json)
        report.add("Alternatives", "", error);
    else
        loadMeshGroups(*json, "Alternatives", report);
    report.log();
}

void MeshGroups::loadMeshGroups(const Json& json, std::string_view file, SchemaReport& report) {
    // Old groups are destroyed here, so pointers obtained from group() don't survive a reload.
    for (auto& g : groups_) g.reset();
    Field root(json, std::string(file), "", report);
    Field list = root.child("groups");
    if (root.isObject() && list.isArray()) {
        for (size_t i = 0; i < list.size(); ++i) {
            Field f = list.at(i);
            if (!f.isObject()) continue;
            std::string name = f.text("group", "", true);
            int index = name == "Tree1" ? 0 : name == "Tree2" ? 1 : name == "Headstart" ? 2 : -1;
            if (index < 0) {
                f.child("group").error("unknown mesh group \"" + name + "\"");
                continue;
            }
            std::string type = f.text("type", "MeshGroup");
            std::unique_ptr<MeshGroup> g;
            if (type == "TreeMeshGroup") {
                auto tree = std::make_unique<TreeMeshGroup>();
                Field rare = f.child("rareMeshes");
                // The list is optional: null is tested first and passes without reaching the array
                // check.
                if (!rare.json().is_null() && rare.isArray()) {
                    for (size_t k = 0; k < rare.size(); ++k) {
                        if (auto mesh = meshName(rare.at(k))) tree->rareMeshes.push_back(meshOrPlaceholder(*mesh));
                    }
                }
                g = std::move(tree);
            } else if (type == "MeshGroup") {
                g = std::make_unique<MeshGroup>();
            } else {
                f.child("type").error("unknown group type \"" + type + "\"");
                continue;
            }
            g->group = static_cast<MeshGroupId>(index);
            Field meshes = f.child("meshes");
            if (meshes.isArray()) {
                for (size_t k = 0; k < meshes.size(); ++k) {
                    if (auto mesh = meshName(meshes.at(k))) g->meshes.push_back(meshOrPlaceholder(*mesh));
                }
            }
            // The group is reported but still stored; with no low quality mesh either, its getMesh
            // gives -1 and ReplaceMesh leaves the renderer alone.
            if (g->meshes.empty()) meshes.error("needs at least one mesh");
            if (f.has("lowQualityMesh"))
                if (auto low = meshName(f.child("lowQualityMesh"))) g->lowQualityMesh = meshOrPlaceholder(*low);
            // Must follow both reads: it takes the first mesh only when no low quality mesh was
            // authored.
            g->initalize();
            // The later of two entries for a group wins.
            if (groups_[static_cast<size_t>(index)]) f.child("group").error("group \"" + name + "\" given twice");
            groups_[static_cast<size_t>(index)] = std::move(g);
        }
    }
    loaded = true;
}

const MeshGroup* MeshGroups::group(MeshGroupId id) {
    int i = static_cast<int>(id);
    if (i < 0 || i >= MESH_GROUP_COUNT) return nullptr;
    return groups_[static_cast<size_t>(i)].get();
}

// lookupIndex keeps the last id asked for, even when that group is missing.
MeshId MeshGroups::getMesh(MeshGroupId id) {
    lookupIndex = static_cast<int>(id);
    const MeshGroup* g = group(id);
    return g ? g->getMesh() : -1;
}

void MeshGroups::unload() {
    for (auto& g : groups_) g.reset();
    loaded = false;
    lookupIndex = -1;
}

void ReplaceMesh::awake() {
    if (!meshFilter) meshFilter = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
}

// The renderer keeps the mesh it has when groups aren't loaded or the group yields none.
void ReplaceMesh::onEnable() {
    if (!MeshGroups::loaded || !meshFilter) return;
    MeshId m = MeshGroups::getMesh(id);
    if (m >= 0) meshFilter->mesh = m;
}

void RandomMesh::awake() {
    if (!meshFilter) meshFilter = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    if (meshFilter && !alternatives.empty()) meshFilter->mesh = pick(alternatives);
}

}  // namespace slopes
