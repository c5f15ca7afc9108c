/*
 * Keeps meshes in one process-wide list and derives world-space boxes, camera matrices and
 * screen-to-world conversions from object transforms. A mesh's id is its index in that list, so
 * add replaces an entry in place and the list does not shrink. Each add moves a library-wide
 * revision, which a renderer compares along with its mesh id and its transform's version to decide
 * whether its cached box still holds. The main camera is one file-local pointer that a camera
 * clears when it goes away.
 */
#include "platform/engine/mesh.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/visibility.h"
#include "platform/engine/world.h"

namespace engine {

MeshLibrary& MeshLibrary::get() {
    static MeshLibrary lib;
    return lib;
}

Material& sharedMaterial() {
    static Material shared{.shader = ShaderId::Standard};
    return shared;
}

// The shared material may itself say Shared; that falls back to Standard, so the result is a
// concrete shader and no lookup loops.
ShaderId shaderOf(const Material& material) {
    if (material.shader != ShaderId::Shared) return material.shader;
    const ShaderId s = sharedMaterial().shader;
    return s == ShaderId::Shared ? ShaderId::Standard : s;
}

MeshId MeshLibrary::add(std::string name, MeshData data) {
    // Bounds supplied with non-zero extents are kept as given. Otherwise the box comes from the
    // vertices: x running from -1 to 3 gives centre 1 and half size 2.
    if (data.bounds.extents == Vec3(0) && !data.vertices.empty()) {
        Vec3 lo = data.vertices[0].position, hi = lo;
        for (const auto& v : data.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        data.bounds.center = (lo + hi) * 0.5f;
        data.bounds.extents = (hi - lo) * 0.5f;
    }
    // Raised before it is stored, so the first mesh gets 1 and differs from the 0 returned for an
    // unknown id.
    ++revision_;
    for (size_t i = 0; i < meshes_.size(); ++i)
        if (meshes_[i].name == name) {
            meshes_[i].data = std::move(data);
            meshes_[i].revision = revision_;
            return static_cast<MeshId>(i);
        }
    // Growing the vector can move the entries: do not hold a pointer from data() or a reference
    // from name() across an add.
    meshes_.push_back({std::move(name), std::move(data), revision_});
    return static_cast<MeshId>(meshes_.size() - 1);
}

MeshId MeshLibrary::find(std::string_view name) const {
    for (size_t i = 0; i < meshes_.size(); ++i)
        if (meshes_[i].name == name) return static_cast<MeshId>(i);
    return -1;
}

const MeshData* MeshLibrary::data(MeshId id) const {
    if (id < 0 || static_cast<size_t>(id) >= meshes_.size()) return nullptr;
    return &meshes_[static_cast<size_t>(id)].data;
}

uint32_t MeshLibrary::revision(MeshId id) const {
    if (id < 0 || static_cast<size_t>(id) >= meshes_.size()) return 0;
    return meshes_[static_cast<size_t>(id)].revision;
}

const std::string& MeshLibrary::name(MeshId id) const {
    static const std::string none;
    if (id < 0 || static_cast<size_t>(id) >= meshes_.size()) return none;
    return meshes_[static_cast<size_t>(id)].name;
}

Bounds MeshRenderer::worldBounds() const {
    const MeshLibrary& lib = MeshLibrary::get();
    uint32_t version = transform().version();
    // The library revision covers all meshes, so adding any mesh makes each renderer recompute
    // once. The cached id starts at -2, which keeps the first call from matching a renderer whose
    // mesh is -1.
    if (cachedMesh_ == mesh && cachedVersion_ == version && cachedRevision_ == lib.revision()) return cachedBounds_;
    cachedMesh_ = mesh;
    cachedVersion_ = version;
    cachedRevision_ = lib.revision();
    const MeshData* d = lib.data(mesh);
    if (!d) return cachedBounds_ = Bounds{transform().position(), Vec3(0)};
    const Mat4& m = transform().localToWorld();
    // Transform the local box: centre by the matrix, extents by the absolute rotation-scale.
    Vec3 c = Vec3(m * Vec4(d->bounds.center, 1));
    Vec3 e{0};
    // glm indexes by column, so m[j][i] is row i, column j. Turned 90 degrees about Z, extents (2,
    // 1, 0) become (1, 2, 0); without abs, negative terms would shrink the box.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * d->bounds.extents[j];
    return cachedBounds_ = Bounds{c, e};
}

namespace {
Camera* mainCamera = nullptr;
}

Camera* Camera::main() { return mainCamera; }
void Camera::setMain(Camera* c) { mainCamera = c; }
void Camera::onDestroy() {
    if (mainCamera == this) mainCamera = nullptr;
}
// A world torn down without callbacks (World::reset) must not leave main dangling.
Camera::~Camera() {
    if (mainCamera == this) mainCamera = nullptr;
}

void MeshRenderer::onEnable() { world().visibility().add(this); }
void MeshRenderer::onDisable() { world().visibility().remove(this); }

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    // The camera looks along its +Z, like every other object's forward, with its +X on
    // the right of the screen: a left-handed view, so world +X reads as right when the
    // camera looks down +Z (the steering and the authored layouts count on it).
    return glm::scale(Mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // Half width follows from half height: size 5 at aspect 9/16 gives 2.8125.
        float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(fieldOfView * kDeg2Rad, aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    Vec4 clip = viewProjection() * Vec4(world, 1);
    // With a perspective projection w nears zero in the camera's own plane, where the division
    // would blow up; the negative depth reads as behind the camera.
    if (std::abs(clip.w) < 1e-6f) return Vec3(0, 0, -1);
    Vec3 ndc = Vec3(clip) / clip.w;
    // Depth is the world distance along the camera's forward, not the NDC z. Points behind the
    // camera still get an x and y, so callers must check its sign.
    float depth = glm::dot(world - transform().position(), transform().forward());
    return Vec3((ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, depth);
}

Camera::Ray Camera::screenPointToRay(Vec2 p, Vec2 screenSize) const {
    Vec2 ndc = (p / screenSize) * 2.0f - 1.0f;
    Mat4 inv = glm::inverse(viewProjection());
    // Unprojecting one pixel at two depths gives the ray for both perspective and orthographic
    // cameras. It starts at the first point, which is on the near plane under glm's default depth
    // range, not at the camera's position.
    Vec4 a = inv * Vec4(ndc, -1, 1);
    Vec4 b = inv * Vec4(ndc, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    return Ray{pa, glm::normalize(pb - pa)};
}

}  // namespace engine
