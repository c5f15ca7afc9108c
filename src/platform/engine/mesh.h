// Mesh data on the CPU, the process-wide mesh library, and the components that put
// meshes and a camera in a scene. The renderer uploads what the library holds; headless
// runs use the same data for bounds and visibility.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/draw2d.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Color color{1, 1, 1, 1};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    Bounds bounds;                  // computed by MeshLibrary::add when left empty
};

using MeshId = int32_t;  // -1 means none

// Registry of meshes by name; ids are stable for the life of the process.
class MeshLibrary {
public:
    static MeshLibrary& get();
    MeshId add(std::string name, MeshData data);  // replaces an existing mesh of that name
    MeshId find(std::string_view name) const;      // -1 when missing
    const MeshData* data(MeshId id) const;
    const std::string& name(MeshId id) const;
    size_t size() const { return meshes_.size(); }
    // Bumped on every add, so the renderer knows to upload.
    uint32_t revision() const { return revision_; }
    // The library's revision when this mesh was last added (never 0), so the renderer
    // uploads only the meshes that changed.
    uint32_t revision(MeshId id) const;

private:
    struct Entry {
        std::string name;
        MeshData data;
        uint32_t revision = 0;
    };
    std::vector<Entry> meshes_;
    uint32_t revision_ = 0;
};

enum class BlendMode : uint8_t { Opaque, Transparent };

// How a material is shaded. Standard: hemispheric ambient light, the sun, distance fog.
// Mobile: one flat ambient colour and the sun, no fog, for low graphics quality.
// Shared: whatever the shared material (sharedMaterial()) uses now.
enum class ShaderId : uint8_t { Shared, Standard, Mobile };

// Flat-shaded vertex-coloured material: the tint multiplies the vertex colours.
struct Material {
    Color tint{1, 1, 1, 1};
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
    ShaderId shader = ShaderId::Shared;
    // A texture over the vertex colours; -1 none. The flat-shaded meshes draw none yet.
    TextureId mainTexture = -1;
    friend bool operator==(const Material&, const Material&) = default;
};

// The one material every renderer that names no shader of its own shares (the scene's
// material asset): switching its shader switches them all.
Material& sharedMaterial();
// The shader a material is drawn with.
ShaderId shaderOf(const Material& material);

// While enabled on an active object, a renderer is listed in World::visibility(), which
// tells its object's components when it enters or leaves the game camera's view.
// Subclasses that override onEnable or onDisable must call these versions.
class MeshRenderer : public Component {
public:
    MeshId mesh = -1;
    Material material;
    // World-space bounds of the mesh under this object's transform.
    Bounds worldBounds() const;
    // In the game camera's view as of the last visibility phase (never without a mesh).
    bool isVisible() const { return visible_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Visibility;
    bool visible_ = false;
    int visibilitySlot_ = -1;
    // worldBounds() is asked every frame; most renderers do not move.
    mutable Bounds cachedBounds_;
    mutable uint32_t cachedVersion_ = 0;
    mutable uint32_t cachedRevision_ = 0;
    mutable MeshId cachedMesh_ = -2;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half height
    Color background{0.75f, 0.85f, 0.95f, 1};
    float aspect = 9.0f / 16.0f;    // width / height; the presenter keeps it in step with the window

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
    // Screen points are pixels from the bottom left of a screen of the given size.
    Vec3 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    struct Ray {
        Vec3 origin{0};
        Vec3 direction{0, 0, 1};
    };
    Ray screenPointToRay(Vec2 screenPoint, Vec2 screenSize) const;

    // The game camera: the one visibility is judged against and the renderer draws through.
    static Camera* main();
    static void setMain(Camera* c);
    void onDestroy() override;
    ~Camera() override;
};

}  // namespace engine
