/*
 * Draws a frame with OpenGL ES 3: model views into their textures, then shadows, opaque and
 * transparent meshes, particles and the 2D overlay. initialize() builds the programs and fixed
 * buffers into Gpu, and render() does nothing until that has succeeded. Within a frame the mesh
 * list is synced first, then RenderQueue decides what is visible, its instances go into one
 * buffer, and drawBatches() draws ranges of the resulting batches. Mesh data is sent up on first
 * use and refreshed when the library's revision moves. The passes share GL state, so each one puts
 * back the winding, blending or depth settings the next relies on.
 */
#include "platform/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/render/backdrop.h"
#include "platform/render/flat_weld.h"
#include "platform/render/gl_program.h"
#include "platform/render/model_views.h"
#include "platform/render/particle_batch.h"
#include "platform/render/render_queue.h"
#include "platform/render/shaders.h"
#include "platform/render/shadow_mask.h"

namespace render {

using engine::Mat4;
using engine::Vec2;
using engine::Vec4;

namespace {

void setColor3(GLint loc, const engine::Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

// Vertex layout on the GPU: position, normal, colour as bytes.
struct GpuVertex {
    float position[3];
    float normal[3];
    // Sent as four bytes and scaled back to 0..1 by the normalised attribute set up in
    // syncMeshes().
    uint8_t color[4];
};
// syncMeshes() hard-codes the offsets 12 for the normal and 24 for the colour, which hold only
// while the struct has no padding: 12 + 12 + 4 = 28.
static_assert(sizeof(GpuVertex) == 28);

// Clamps first, so values outside 0..1 cannot wrap round in the byte: 0.5 gives 128, and 2.0 gives
// 255.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Everything tied to one GL context, along with the CPU buffers reused between frames. A null gpu_
// means the renderer is not ready, so dropping this object is enough to return to the
// uninitialised state.
struct Renderer::Gpu {
    // Locations are valid for the program they were read from, so each entry of the array carries
    // its own set, filled by findMeshUniforms().
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProjection, lightViewProjection, lightDirection, lightColor, ambientSky, ambientEquator,
            ambientGround, cameraPosition, unlit, mobile, normalOffset, shadowMap, shadowStrength, shadowFade, fogColor,
            fogRange;
    } mesh[2];  // [1] receives the shadow map
    struct {
        GLuint id = 0;
        GLint lightViewProjection;
    } shadow;
    // Remembers a failed build, so ensureMapPrograms() does not compile and log again in each
    // frame.
    bool mapProgramsFailed = false;
    struct {
        GLuint id = 0;
        GLint viewProjection, cameraPosition, planeHeight, lift, maskFrame, shadowMask, shadowColor;
    } shade;
    struct {
        GLuint id = 0;
        GLint viewProjection, cameraRight, cameraUp, cameraPosition, fogColor, fogRange;
    } particle;
    struct {
        GLuint id = 0;
        GLint screenSize, texture;
    } overlay;

    // One per library mesh, at the index equal to its MeshId. An indexCount of 0 makes the draw
    // loops skip it.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
        uintptr_t shadowIndexOffset = 0;  // bytes into the index buffer
        uint32_t uploaded = 0;            // the library's revision of the mesh sent up; 0: none yet
    };
    std::vector<GpuMesh> meshes;
    // The library revision seen by the last syncMeshes(); while it and the mesh count stand still,
    // the sync returns at once.
    uint32_t meshRevision = 0;
    bool meshesSynced = false;
    bool meshesPending = false;  // some mesh not sent up yet
    // Lets render() put off uploading the unseen meshes until its second frame.
    uint64_t framesDrawn = 0;
    std::vector<GpuVertex> uploadVertices;  // staging, reused
    std::vector<uint16_t> uploadIndices16;
    std::vector<uint32_t> uploadIndices32;

    GLuint instanceVbo = 0;
    // Size of the GL storage, not of the data in it; it grows and is not reduced.
    size_t instanceCapacity = 0;  // bytes

    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 0;

    ShadowMask mask;  // the ground's shadows, drawn on the CPU
    GLuint maskTexture = 0;
    GLuint shadeVao = 0, shadeVbo = 0, shadeIbo = 0;  // the triangles over the mask's shadowed tiles
    size_t shadeCapacity = 0, shadeIndexCapacity = 0;  // bytes
    ShadeMesh shadeMesh;
    std::vector<float> shadeVertices;  // world x, z pairs; reused
    GLsizei shadeIndexCount = 0;

    // The target for kept frames. hasFrame becomes true once a frame has been completed in it, and
    // readPixels() refuses until then.
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    bool hasFrame = false;

    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t overlayVboCapacity = 0, overlayIboCapacity = 0;
    struct Texture {
        GLuint id = 0;
        // The library revision last sent up. drawModelViews() sets it too, so that drawOverlay()
        // leaves a rendered texture alone.
        uint32_t revision = 0;
        int width = 0, height = 0;  // model views' textures only
    };
    std::vector<Texture> textures;
    GLuint whiteTexture = 0;
    std::vector<uint8_t> flipScratch;  // a band of rows, see drawOverlay

    GLuint particleVao = 0, particleQuad = 0, particleInstances = 0;
    size_t particleCapacity = 0;
    ParticleBatch particles;

    RenderQueue queue;

    // The menus' model views (model_views.h): one framebuffer, a shared depth buffer.
    GLuint viewFbo = 0, viewDepth = 0;
    // Size of the depth buffer as last allocated, compared with each view to be drawn.
    int viewDepthWidth = 0, viewDepthHeight = 0;
    std::vector<engine::MeshRenderer*> viewRenderers;

    BackdropPass backdrop;  // a full-screen menu's still, soft scene (backdrop.h)
};

Renderer::Renderer() = default;
Renderer::~Renderer() {
    // GL objects die with their context; without one there is nothing safe to delete here.
}

// True from a successful initialize() until shutdown() or contextLost().
bool Renderer::ready() const { return gpu_ != nullptr; }

// Stored only; the next render() reads the colours and hands them to the programs.
void Renderer::setAmbient(Color sky, Color equator, Color ground) {
    settings_.ambientSky = sky;
    settings_.ambientEquator = equator;
    settings_.ambientGround = ground;
}

// Works from a default RenderSettings rather than the current values, so repeated calls do not
// shrink the distances further. It also replaces distances that were set by other means. Levels 0
// and 1 count as low.
void Renderer::setQualityLevel(int level) {
    qualityLevel_ = level;
    // The expensive part is detail far away: low quality swaps to the stand-ins sooner.
    const RenderSettings full;
    const bool low = level <= 1;
    settings_.detailDistance = low ? full.detailDistance * 0.6f : full.detailDistance;
    settings_.shadowDetailDistance = low ? full.shadowDetailDistance * 0.5f : full.shadowDetailDistance;
}

namespace {

// GLSL wants #version ahead of everything else, so the defines go between it and the shared
// source. The same two sources thus yield both mesh programs. The result is 0 when the build
// fails.
GLuint linkMesh(const char* defines, const char* name) {
    const std::string prefix = std::string("#version 300 es\nprecision highp float;\n") + defines;
    return gl::buildProgram((prefix + shaders::kMeshVertex).c_str(), (prefix + shaders::kMeshFragment).c_str(), name);
}

// Needs a linked program in m.id. A uniform the program does not have gives -1, which glUniform
// calls ignore, so both variants can be set up by the same code.
void findMeshUniforms(Renderer::Gpu::MeshProgram& m) {
    auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
    m.viewProjection = u("uViewProjection");
    m.lightViewProjection = u("uLightViewProjection");
    m.lightDirection = u("uLightDirection");
    m.lightColor = u("uLightColor");
    m.ambientSky = u("uAmbientSky");
    m.ambientEquator = u("uAmbientEquator");
    m.ambientGround = u("uAmbientGround");
    m.cameraPosition = u("uCameraPosition");
    m.unlit = u("uUnlit");
    m.mobile = u("uMobile");
    m.normalOffset = u("uNormalOffset");
    m.shadowMap = u("uShadowMap");
    m.shadowStrength = u("uShadowStrength");
    m.shadowFade = u("uShadowFade");
    m.fogColor = u("uFogColor");
    m.fogRange = u("uFogRange");
}

}  // namespace

// The shadow map's programs, built the first time a frame draws one; false (logged once)
// when they do not build, and the frames go on without shadows.
static bool ensureMapPrograms(Renderer::Gpu& g) {
    // The two programs are useful only as a pair: one draws the map, the other reads it.
    if (g.mesh[1].id && g.shadow.id) return true;
    if (g.mapProgramsFailed) return false;
    g.mesh[1].id = linkMesh("#define RECEIVE_SHADOWS 1\n", "mesh with a shadow map");
    g.shadow.id = gl::buildProgram(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    if (!g.mesh[1].id || !g.shadow.id) {
        // If one of the pair did build, it goes too. render() takes a non-zero mesh[1].id to mean
        // that the receiving program is complete.
        for (GLuint* p : {&g.mesh[1].id, &g.shadow.id}) {
            if (*p) glDeleteProgram(*p);
            *p = 0;
        }
        g.mapProgramsFailed = true;
        return false;
    }
    findMeshUniforms(g.mesh[1]);
    g.shadow.lightViewProjection = glGetUniformLocation(g.shadow.id, "uLightViewProjection");
    return true;
}

// Needs a current GL context. All is built in a local Gpu that moves into gpu_ at the very end, so
// a failure leaves the renderer not ready and a later call can try again.
bool Renderer::initialize() {
    if (gpu_) return true;
    // epoxy reports the version as ten times major plus minor, so 30 stands for 3.0.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        engine::log::error("renderer: needs an OpenGL ES 3.0 context");
        return false;
    }
    auto g = std::make_unique<Gpu>();

    // The shadow map's two programs wait for the first frame that uses one (see
    // ensureMapPrograms): the game casts its shadows onto the ground, and every program
    // built here is time before the first frame.
    g->mesh[0].id = linkMesh("", "mesh");
    g->shade.id = gl::buildProgram(shaders::kShadeVertex, shaders::kShadeFragment, "ground shadows");
    g->particle.id = gl::buildProgram(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
    g->overlay.id = gl::buildProgram(shaders::kOverlayVertex, shaders::kOverlayFragment, "overlay");
    // All four are built before the check, so one run logs what is wrong with each. The ones that
    // did build are deleted by hand, because dropping g frees no GL objects.
    const GLuint programs[] = {g->mesh[0].id, g->shade.id, g->particle.id, g->overlay.id};
    if (std::find(std::begin(programs), std::end(programs), 0u) != std::end(programs)) {
        for (GLuint p : programs)
            if (p) glDeleteProgram(p);
        return false;
    }
    auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    findMeshUniforms(g->mesh[0]);
    g->shade.viewProjection = u(g->shade.id, "uViewProjection");
    g->shade.cameraPosition = u(g->shade.id, "uCameraPosition");
    g->shade.planeHeight = u(g->shade.id, "uPlaneHeight");
    g->shade.lift = u(g->shade.id, "uLift");
    g->shade.maskFrame = u(g->shade.id, "uMaskFrame");
    g->shade.shadowMask = u(g->shade.id, "uShadowMask");
    g->shade.shadowColor = u(g->shade.id, "uShadowColor");
    glGenVertexArrays(1, &g->shadeVao);
    glGenBuffers(1, &g->shadeVbo);
    glGenBuffers(1, &g->shadeIbo);
    // The vertex array remembers the element buffer and the attribute's source. buildShadeMesh()
    // can therefore refill both buffers each frame without describing the layout again.
    glBindVertexArray(g->shadeVao);
    glBindBuffer(GL_ARRAY_BUFFER, g->shadeVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->shadeIbo);
    glEnableVertexAttribArray(0);
    // Two floats per vertex, the world x and z that buildShadeMesh() writes.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    auto& pp = g->particle;
    pp.viewProjection = u(pp.id, "uViewProjection");
    pp.cameraRight = u(pp.id, "uCameraRight");
    pp.cameraUp = u(pp.id, "uCameraUp");
    pp.cameraPosition = u(pp.id, "uCameraPosition");
    pp.fogColor = u(pp.id, "uFogColor");
    pp.fogRange = u(pp.id, "uFogRange");
    g->overlay.screenSize = u(g->overlay.id, "uScreenSize");
    g->overlay.texture = u(g->overlay.id, "uTexture");

    // Holds the instances of all batches. It gets no layout here, since drawBatches() points the
    // attributes at the start of each batch.
    glGenBuffers(1, &g->instanceVbo);

    // Overlay geometry: vertices straight from the draw list.
    glGenVertexArrays(1, &g->overlayVao);
    glGenBuffers(1, &g->overlayVbo);
    glGenBuffers(1, &g->overlayIbo);
    glBindVertexArray(g->overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g->overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->overlayIbo);
    // Vertices are interleaved as engine::Vertex2D. The offsets come from the struct, so
    // reordering its fields is fine, but changing their types means changing the calls below.
    const GLsizei stride = sizeof(engine::Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(engine::Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(engine::Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(engine::Vertex2D, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // One white texel for overlay commands without a texture: sampling it gives 1, so the same
    // program can draw plain colours.
    glGenTextures(1, &g->whiteTexture);
    glBindTexture(GL_TEXTURE_2D, g->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and without them the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Particles: one unit quad, instanced.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &g->particleVao);
    glGenBuffers(1, &g->particleQuad);
    glGenBuffers(1, &g->particleInstances);
    glBindVertexArray(g->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, g->particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g->particleInstances);
    glEnableVertexAttribArray(1);
    // A ParticleInstance is read as two groups of four floats, at bytes 0 and 16; a change to that
    // struct has to be matched here.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(0));
    // A divisor of 1 moves to the next value once per instance instead of once per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(16));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    gpu_ = std::move(g);
    return true;
}

// Must run while the GL context is current, as it deletes real objects. A second call finds gpu_
// null and returns. The settings are kept, so initialize() can follow.
void Renderer::shutdown() {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    for (auto& m : g.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& t : g.textures)
        if (t.id) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &g.whiteTexture);
    glDeleteBuffers(1, &g.instanceVbo);
    glDeleteVertexArrays(1, &g.overlayVao);
    glDeleteBuffers(1, &g.overlayVbo);
    glDeleteBuffers(1, &g.overlayIbo);
    glDeleteVertexArrays(1, &g.particleVao);
    glDeleteBuffers(1, &g.particleQuad);
    glDeleteBuffers(1, &g.particleInstances);
    if (g.shadeVao) glDeleteVertexArrays(1, &g.shadeVao);
    if (g.shadeVbo) glDeleteBuffers(1, &g.shadeVbo);
    if (g.shadeIbo) glDeleteBuffers(1, &g.shadeIbo);
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo);
    if (g.shadowTexture) glDeleteTextures(1, &g.shadowTexture);
    if (g.frameFbo) glDeleteFramebuffers(1, &g.frameFbo);
    if (g.frameColor) glDeleteRenderbuffers(1, &g.frameColor);
    if (g.frameDepth) glDeleteRenderbuffers(1, &g.frameDepth);
    if (g.maskTexture) glDeleteTextures(1, &g.maskTexture);
    if (g.viewFbo) glDeleteFramebuffers(1, &g.viewFbo);
    if (g.viewDepth) glDeleteRenderbuffers(1, &g.viewDepth);
    // The backdrop owns its GL objects and lets go of them itself, before the Gpu that contains it
    // is destroyed.
    g.backdrop.release();
    for (GLuint p : {g.mesh[0].id, g.mesh[1].id, g.shadow.id, g.shade.id, g.particle.id, g.overlay.id})
        if (p) glDeleteProgram(p);
    gpu_.reset();
}

// No delete calls here: the names went with the context, and in a new one the same numbers could
// belong to other objects. initialize() afterwards starts from nothing, and the meshes and
// textures go up again as they are used.
void Renderer::contextLost() { gpu_.reset(); }

// Gives every mesh of the library its vertex array; the data goes up when a frame first
// draws the mesh (uploadMesh), and the rest after the second frame (uploadAllMeshes). So
// the first frame waits only on what it shows, and a mesh added later sends up that mesh
// alone. The library only grows or replaces by name, while content is being built.
static void syncMeshes(Renderer::Gpu& g) {
    const auto& lib = engine::MeshLibrary::get();
    // The size is compared as well as the revision, so the two lists are the same length whenever
    // this returns early.
    if (g.meshesSynced && g.meshRevision == lib.revision() && g.meshes.size() == lib.size()) return;
    g.meshesSynced = true;
    g.meshRevision = lib.revision();
    g.meshesPending = true;
    // Only appends, so that an index stays equal to its MeshId. A mesh replaced in the library
    // keeps its vertex array, and uploadMesh() notices the new revision.
    while (g.meshes.size() < lib.size()) {
        Renderer::Gpu::GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // Bound while the vertex array is bound, which records it there. Drawing then needs no
        // more than the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(shaders::kPosition);
        glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(shaders::kNormal);
        glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(shaders::kColor);
        // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
        glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
        // Five locations from kModel0 on advance per instance: the four matrix columns, with the
        // tint taken to follow directly. The arrays themselves are switched on or off by whoever
        // draws.
        for (int k = 0; k < 5; ++k) glVertexAttribDivisor(static_cast<GLuint>(shaders::kModel0 + k), 1);
        glBindVertexArray(0);
        g.meshes.push_back(m);
    }
}

// The mesh as the GPU has it, its data sent up first if the library has newer.
static const Renderer::Gpu::GpuMesh& uploadMesh(Renderer::Gpu& g, size_t i) {
    const auto& lib = engine::MeshLibrary::get();
    // The returned reference points into g.meshes and holds until syncMeshes() next grows that
    // vector. A call that uploads also leaves no vertex array bound, so callers bind theirs
    // afterwards.
    auto& m = g.meshes[i];
    const uint32_t revision = lib.revision(static_cast<engine::MeshId>(i));
    if (m.uploaded == revision) return m;
    // Noted before the work is done, so a mesh refused below is not welded and logged again in
    // each frame, but only once its data changes.
    m.uploaded = revision;
    const engine::MeshData* d = lib.data(static_cast<engine::MeshId>(i));
    {
        // The GPU gets the welded copy, so vertex and index counts here can differ from those in
        // the library.
        const WeldedMesh welded = weldFlatShaded(*d);
        g.uploadVertices.clear();
        for (const auto& v : welded.vertices) {
            GpuVertex gv;
            std::memcpy(gv.position, &v.position[0], sizeof gv.position);
            std::memcpy(gv.normal, &v.normal[0], sizeof gv.normal);
            gv.color[0] = toByte(v.color.r);
            gv.color[1] = toByte(v.color.g);
            gv.color[2] = toByte(v.color.b);
            gv.color[3] = toByte(v.color.a);
            g.uploadVertices.push_back(gv);
        }
        // The index upload further down goes to the buffer recorded in the bound vertex array, so
        // this has to be the mesh's own.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.uploadVertices.size() * sizeof(GpuVertex)),
                     g.uploadVertices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(welded.indices.size());
        // One index buffer: the triangles, then the same triangles by place for shadows.
        auto upload = [&](auto& staging, GLenum type) {
            // Both lists sit back to back. With 36 triangle indices of 16 bits, the shadow list
            // starts at byte 72. Drawing either with the same indexCount relies on the two being
            // equally long.
            staging.assign(welded.indices.begin(), welded.indices.end());
            staging.insert(staging.end(), welded.positionIndices.begin(), welded.positionIndices.end());
            const size_t size = sizeof(staging[0]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * size), staging.data(),
                         GL_STATIC_DRAW);
            m.indexType = type;
            m.shadowIndexOffset = welded.indices.size() * size;
        };
        // Sixteen bits reach index 65535, so 65536 vertices just fit; one more needs the wider
        // type.
        if (welded.vertices.size() <= 65536)
            upload(g.uploadIndices16, GL_UNSIGNED_SHORT);
        else
            upload(g.uploadIndices32, GL_UNSIGNED_INT);
        glBindVertexArray(0);
    }
    // Guard against meshes whose indices point past their vertices.
    for (uint32_t index : d->indices)
        if (index >= d->vertices.size()) {
            engine::log::error("renderer: mesh \"" + lib.name(static_cast<engine::MeshId>(i)) +
                               "\" has indices past its vertices; not drawn");
            // Both draw loops skip a mesh with no indices. It stays that way until its revision
            // changes and it is uploaded again.
            m.indexCount = 0;
            break;
        }
    return m;
}

// Sends up every mesh no frame has drawn yet, so none waits for the frame it first comes
// into view in.
static void uploadAllMeshes(Renderer::Gpu& g) {
    // Runs at the end of nearly all frames, and this flag makes it free once nothing is waiting.
    // syncMeshes() raises it again when the library changes.
    if (!g.meshesPending) return;
    // Meshes that are already up to date return straight away, so this costs uploads just for the
    // rest.
    for (size_t i = 0; i < g.meshes.size(); ++i) uploadMesh(g, i);
    g.meshesPending = false;
}

// Renderbuffers are enough, since the kept frame is copied and read back but not sampled. The
// names are made once, and a new window size gives them new storage. The early return leaves the
// framebuffer binding as it was, so render() binds its target itself.
static void ensureFrameTarget(Renderer::Gpu& g, int w, int h) {
    if (g.frameFbo && g.frameWidth == w && g.frameHeight == h) return;
    if (!g.frameFbo) {
        glGenFramebuffers(1, &g.frameFbo);
        glGenRenderbuffers(1, &g.frameColor);
        glGenRenderbuffers(1, &g.frameDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, g.frameColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, g.frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.frameColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.frameDepth);
    // A failure is logged and the frame goes on.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::log::error("renderer: frame target incomplete");
    g.frameWidth = w;
    g.frameHeight = h;
}

// A square depth texture with no colour. It is rebuilt when the size setting changes and leaves
// its framebuffer bound when it does so.
static void ensureShadowMap(Renderer::Gpu& g, int size) {
    if (g.shadowFbo && g.shadowSize == size) return;
    if (!g.shadowFbo) {
        glGenFramebuffers(1, &g.shadowFbo);
        glGenTextures(1, &g.shadowTexture);
    }
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Together with the comparison mode below, linear filtering may blend the results of
    // neighbouring depth tests, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns whether the reference depth passes the test instead of the stored depth, so
    // the shader has to read this through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTexture, 0);
    // With no colour attachment there is nothing to write or read, and both buffers are set to
    // none to say so.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::log::error("renderer: shadow map incomplete");
    g.shadowSize = size;
}

// Uploads the frame's instances into one buffer, growing it by doubling.
static void uploadInstances(Renderer::Gpu& g) {
    // Holds visible instances and shadow casters together, so one upload serves the shadow pass
    // and the main pass. It has to follow queue.build() and come before drawBatches().
    const auto& inst = g.queue.instances();
    size_t bytes = inst.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    if (bytes > g.instanceCapacity) {
        // With 8000 bytes allocated, a need of 8080 grows the buffer to 16000, so a slowly growing
        // scene rarely reallocates. A jump past double gets exactly what it needs.
        g.instanceCapacity = std::max(bytes, g.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver needn't wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), inst.data());
}

// Uploads the ground's shadow mask into a texture of its own each frame. Writing into
// one the rasterizer may still read makes the software driver wait for the frame before;
// a fresh one costs an allocation, and the old one goes when its last frame is done.
static void uploadMask(Renderer::Gpu& g) {
    if (g.maskTexture) glDeleteTextures(1, &g.maskTexture);
    glGenTextures(1, &g.maskTexture);
    glBindTexture(GL_TEXTURE_2D, g.maskTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Mask rows are width() bytes with no padding. The default alignment of 4 would skip bytes at
    // row ends whenever the width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.mask.width(), g.mask.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 g.mask.texels().data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The triangles over the mask's shadowed tiles (ShadeMesh), in world x, z. Tiles past the
// mask's last texel read its empty edge, so they need no trimming.
static void buildShadeMesh(Renderer::Gpu& g) {
    // Runs after mask.build(), because it reads the tiles and the origin worked out for this
    // frame.
    const ShadowMask& m = g.mask;
    g.shadeMesh.build(m.tiles(), m.tileColumns(), m.tileRows());
    // Width of one tile in world units, used to scale the corners, which are counted in tiles.
    const float tile = m.texelSize() * static_cast<float>(ShadowMask::kTile);
    const engine::Vec2 o = m.origin();
    std::vector<float>& v = g.shadeVertices;
    v.clear();
    // Two floats per corner are needed and room for four is reserved, so a shadow area that grows
    // a little does not reallocate each time.
    if (v.capacity() < 2 * g.shadeMesh.corners().size()) v.reserve(4 * g.shadeMesh.corners().size());
    // With the origin at (-10, 4) and tiles 2 wide, corner (3, 1) lands at x = -4, z = 6. The
    // second component of these 2D vectors is world z.
    for (const engine::Vec2& c : g.shadeMesh.corners()) v.insert(v.end(), {o.x + tile * c.x, o.y + tile * c.y});
    const auto& indices = g.shadeMesh.indices();
    g.shadeIndexCount = static_cast<GLsizei>(indices.size());
    const size_t bytes = v.size() * sizeof(float), indexBytes = indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadeVbo);
    // Capacity at least doubles when it is exceeded. New storage is requested each frame even when
    // the size stays, so the driver need not wait for draws still using the old one.
    if (bytes > g.shadeCapacity) g.shadeCapacity = std::max(bytes, g.shadeCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.shadeCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
    // The element buffer belongs to the vertex array: bound through it.
    glBindVertexArray(g.shadeVao);
    if (indexBytes > g.shadeIndexCapacity) g.shadeIndexCapacity = std::max(indexBytes, g.shadeIndexCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.shadeIndexCapacity), nullptr, GL_STREAM_DRAW);
    if (indexBytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
    glBindVertexArray(0);
}

namespace {

// The light's view-projection covering the first shadowDistance metres of the view, snapped
// to whole shadow-map texels so the shadows do not shimmer as the camera moves.
struct LightFrame {
    Mat4 viewProjection{1};
    Mat4 castVolume{1};  // the same box stretched towards the light, for culling casters
    float texelWorld = 0;
};

// Fits an orthographic box round a sphere that encloses the visible slice. A sphere keeps its size
// as the camera turns, so the shadow texels keep theirs, which the snapping below depends on.
LightFrame lightFrame(const engine::Camera& cam, const RenderSettings& s) {
    const engine::Transform& t = cam.transform();
    Vec3 eye = t.position(), fwd = t.forward();
    // Shadows are not needed past the far plane, so the slice ends at whichever limit comes first.
    float nearD = cam.nearClip, farD = std::min(s.shadowDistance, cam.farClip);
    Vec3 centre;
    float radius;
    if (cam.orthographic) {
        centre = eye + fwd * (nearD + farD) * 0.5f;
        float h = cam.orthographicSize, w = h * cam.aspect;
        // Half the diagonal of the box-shaped view: half height, half width, and half the depth,
        // whose square is the squared depth times 0.25.
        radius = std::sqrt(h * h + w * w + (farD - nearD) * (farD - nearD) * 0.25f);
    } else {
        // Bounding sphere of the frustum slice; depends only on the lens, not on where it points.
        float tanY = std::tan(cam.fieldOfView * engine::kDeg2Rad * 0.5f), tanX = tanY * cam.aspect;
        // Squared slope from the view axis to a corner: at distance z a corner lies z * sqrt(k2)
        // off the axis.
        float k2 = tanX * tanX + tanY * tanY;
        // The point on the axis equally far from near and far corners. For near 1, far 49 and k2
        // 0.5 it is 0.5 * 50 * 1.5 = 37.5, and both radii come to about 36.5. A wide lens would
        // push it past the far plane, hence the clamp, after which the larger radius decides.
        float z = std::clamp(0.5f * (nearD + farD) * (1.0f + k2), nearD, farD);
        float rFar = std::sqrt((farD - z) * (farD - z) + farD * farD * k2);
        float rNear = std::sqrt((z - nearD) * (z - nearD) + nearD * nearD * k2);
        radius = std::max(rFar, rNear);
        centre = eye + fwd * z;
    }
    // Whole units hide small rounding differences between frames that would otherwise change the
    // texel size: 36.5 becomes 37.
    radius = std::ceil(radius);
    Vec3 dir = glm::length(s.lightDirection) > 0 ? glm::normalize(s.lightDirection) : Vec3(0, -1, 0);
    // lookAt() needs an up vector that is not parallel to the view, so a nearly vertical light
    // takes z instead of y.
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Rotation alone, without the camera's position: the texel grid is then fixed in the world,
    // and snapping to it means the same in each frame.
    Mat4 rot = glm::lookAt(Vec3(0), dir, up);
    int size = std::max(s.shadowMapSize, 16);
    // The box is 2 * radius wide. A radius of 40 over 2048 texels gives about 0.039 units each.
    float texel = 2.0f * radius / static_cast<float>(size);
    Vec3 c = Vec3(rot * Vec4(centre, 1));
    // Only x and y are snapped, as they run across the map. Movement along the light changes depth
    // but not which texel a point falls in.
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    centre = Vec3(glm::inverse(rot) * Vec4(c, 1));
    const float behind = 60.0f;  // casters up to this far towards the sun still shade the view
    // The light's eye stands back by the radius plus the extra reach. For radius 37 that is 97,
    // the depth range is 0 to 134, and the sphere fills 60 to 134, leaving the first 60 to casters
    // in front of it.
    Mat4 view = glm::lookAt(centre - dir * (radius + behind), centre, up);
    LightFrame f;
    f.viewProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + behind) * view;
    // The projection already includes the extra reach towards the light, so the same matrix serves
    // for culling casters.
    f.castVolume = f.viewProjection;
    f.texelWorld = texel;
    return f;
}

}  // namespace

// Which batches a call draws.
enum class Receivers { All, Without, With };
// What shadows the frame's receivers take: none, the shadow map's, or the ground mask's.
enum class Shading { None, Map, Mask };

// The mesh program a batch is drawn with.
static int meshVariant(const Batch& b, Shading shading) {
    // 0 is a batch without shadows, 1 takes the shadow map, 2 is ground under the mask. Unlit is
    // tested first, so such a batch counts as taking none even if its receive flag is set.
    if (b.flags.unlit) return 0;
    if (shading == Shading::Map && b.flags.receiveShadows) return 1;
    if (shading == Shading::Mask && b.flags.ground) return 2;
    return 0;
}

// Draws batches[first, last). Outside the shadow pass each batch gets the program for the
// shadows it receives; `only` picks those that receive none or some. A mirroring view (or
// object) turns the winding over; `flip` says the view does.
static void drawBatches(Renderer::Gpu& g, const std::vector<Batch>& batches, size_t first, size_t last,
                        bool instancing, bool shadowPass, Shading shading, Receivers only, bool flip,
                        FrameStats& stats) {
    const auto& inst = g.queue.instances();
    // Matches neither 0 nor 1, so the first batch drawn sets the winding whatever state was left
    // behind.
    int lastMirrored = -1;
    const Renderer::Gpu::MeshProgram* current = nullptr;
    for (size_t bi = first; bi < last; ++bi) {
        const Batch& b = batches[bi];
        // Batches start with mesh -1, and an id past the synced list has no vertex array to draw
        // with.
        if (b.mesh < 0 || static_cast<size_t>(b.mesh) >= g.meshes.size()) continue;
        // Uploading changes the vertex array and buffer bindings, so this comes before the ones
        // for the draw are made.
        const auto& m = uploadMesh(g, static_cast<size_t>(b.mesh));
        if (m.indexCount == 0) continue;
        if (!shadowPass) {
            const int variant = meshVariant(b, shading);
            // Variant 2 counts as receiving although it uses the plain program. That puts the
            // ground into the later of the two opaque passes, behind what already stands in the
            // depth buffer.
            if ((only == Receivers::Without && variant) || (only == Receivers::With && !variant)) continue;
            // The ground under the mask is drawn plain; its shadowed tiles are shaded after.
            const auto* prog = &g.mesh[variant == 1 ? 1 : 0];
            if (prog != current) {
                glUseProgram(prog->id);
                current = prog;
            }
            // Uniforms keep their value in the program, so both switches are set for each batch;
            // otherwise one batch's setting would carry over to the next.
            glUniform1f(prog->unlit, b.flags.unlit ? 1.0f : 0.0f);
            glUniform1f(prog->mobile, b.flags.mobile ? 1.0f : 0.0f);
        }
        // A mirrored object seen through a mirrored view winds the normal way again, so the face
        // order turns over only when exactly one of the two mirrors.
        int mirrored = b.flags.mirrored != flip;
        if (mirrored != lastMirrored) {
            glFrontFace(mirrored ? GL_CW : GL_CCW);
            lastMirrored = mirrored;
        }
        glBindVertexArray(m.vao);
        // The shadow pass uses the second half of the index buffer, the same triangles indexed by
        // position.
        const void* indices = reinterpret_cast<const void*>(shadowPass ? m.shadowIndexOffset : 0);
        if (instancing) {
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
            // The draw call takes no first instance, so the attribute pointers are moved instead:
            // an InstanceData is 80 bytes, and a batch starting at instance 10 begins at byte 800.
            uintptr_t base = static_cast<uintptr_t>(b.firstInstance) * sizeof(InstanceData);
            for (int k = 0; k < 4; ++k) {
                GLuint loc = static_cast<GLuint>(shaders::kModel0 + k);
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(base + 16u * static_cast<unsigned>(k)));
            }
            glEnableVertexAttribArray(shaders::kTint);
            // The tint follows the 16 matrix floats, hence byte 64.
            glVertexAttribPointer(shaders::kTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + 64));
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, m.indexType, indices,
                                    static_cast<GLsizei>(b.instanceCount));
            ++stats.drawCalls;
        } else {
            // With its array switched off, an attribute takes the constant set by glVertexAttrib,
            // so the same shader works without instancing at one draw call per object. The
            // switches are stored in the vertex array, and the instanced path turns them on again.
            for (int k = 0; k < 5; ++k) glDisableVertexAttribArray(static_cast<GLuint>(shaders::kModel0 + k));
            for (uint32_t i = 0; i < b.instanceCount; ++i) {
                const InstanceData& d = inst[b.firstInstance + i];
                for (int k = 0; k < 4; ++k) glVertexAttrib4fv(static_cast<GLuint>(shaders::kModel0 + k), d.model + 4 * k);
                glVertexAttrib4fv(shaders::kTint, d.tint);
                glDrawElements(GL_TRIANGLES, m.indexCount, m.indexType, indices);
                ++stats.drawCalls;
            }
        }
        // Shadow draws add to the draw calls alone; render() takes the caster counts from the
        // queue, so they do not mix with the visible totals.
        if (!shadowPass) {
            stats.instances += static_cast<int>(b.instanceCount);
            stats.triangles += static_cast<int64_t>(m.indexCount / 3) * b.instanceCount;
        }
    }
    // Later passes expect the default winding.
    glFrontFace(GL_CCW);
}

// Uploads changed textures, then the geometry, then draws the commands in list order, later ones
// over earlier ones. It draws into whichever framebuffer and viewport are current, and an empty
// list changes no state.
static void drawOverlay(Renderer::Gpu& g, const engine::DrawList2D& list, int w, int h) {
    if (list.commands.empty() || list.indices.empty()) return;
    // Textures whose revision moved are uploaded; rows go bottom-first so uv (0,0) is the
    // image's bottom-left, like the screen.
    auto& lib = engine::TextureLibrary::get();
    for (const auto& cmd : list.commands) {
        if (cmd.texture < 0) continue;
        size_t id = static_cast<size_t>(cmd.texture);
        // Grows the table to the library's size; an id that is still outside is passed over and
        // later drawn with the white texture.
        if (id >= g.textures.size()) g.textures.resize(lib.size());
        if (id >= g.textures.size()) continue;
        auto& tex = g.textures[id];
        uint32_t rev = lib.revision(cmd.texture);
        // Also true for model view textures, because drawModelViews() has stored their current
        // revision.
        if (tex.id && tex.revision == rev) continue;
        const engine::Image* img = lib.image(cmd.texture);
        // Requires four bytes for each pixel before anything is copied. A texture that fails this
        // keeps what it had, or falls back to white if it was not uploaded before.
        if (!img || img->width <= 0 || img->height <= 0 ||
            img->rgba.size() < static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            continue;
        if (!tex.id) glGenTextures(1, &tex.id);
        // Flipped a band of rows at a time through a small scratch: a whole flipped copy
        // cost the first frame a fresh 16 MB for the atlas, twice the time of the upload.
        constexpr int kBandRows = 64;
        const size_t row = static_cast<size_t>(img->width) * 4;
        // An image 100 rows high goes up in two steps, 64 rows and then 36. A smaller image needs
        // just one band of its own height.
        const int band = std::min(img->height, kBandRows);
        if (g.flipScratch.size() < row * static_cast<size_t>(band)) g.flipScratch.resize(row * static_cast<size_t>(band));
        glBindTexture(GL_TEXTURE_2D, tex.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Allocates without data; the bands below fill it from the bottom up.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Row 0 of the texture comes from the last row of the image: for y0 = 0 and y = 0 the
        // source row is height - 1. The scratch is reused for each band, since glTexSubImage2D has
        // read it by the time it returns.
        for (int y0 = 0; y0 < img->height; y0 += band) {
            const int rows = std::min(band, img->height - y0);
            for (int y = 0; y < rows; ++y)
                std::memcpy(&g.flipScratch[row * static_cast<size_t>(y)],
                            &img->rgba[row * static_cast<size_t>(img->height - 1 - y0 - y)], row);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, img->width, rows, GL_RGBA, GL_UNSIGNED_BYTE, g.flipScratch.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        tex.revision = rev;
    }

    // Bound before the index upload, which writes to the element buffer recorded in it.
    glBindVertexArray(g.overlayVao);
    size_t vbytes = list.vertices.size() * sizeof(engine::Vertex2D);
    size_t ibytes = list.indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
    // The same growth rule as for the instances, with new storage each frame so the driver need
    // not wait for the previous overlay.
    if (vbytes > g.overlayVboCapacity) g.overlayVboCapacity = std::max(vbytes, g.overlayVboCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlayVboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
    if (ibytes > g.overlayIboCapacity) g.overlayIboCapacity = std::max(ibytes, g.overlayIboCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlayIboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());

    glUseProgram(g.overlay.id);
    glUniform2f(g.overlay.screenSize, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(g.overlay.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Order comes from the list, not from depth, and 2D shapes may wind either way.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is mixed by the source alpha. Alpha has its own factors so that coverage adds up: 0.5
    // over 0.5 gives 0.75 rather than 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bool scissor = false;
    for (const auto& cmd : list.commands) {
        // Skips a command whose index range would run past the uploaded indices.
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size()) continue;
        GLuint tex = g.whiteTexture;
        if (cmd.texture >= 0 && static_cast<size_t>(cmd.texture) < g.textures.size() &&
            g.textures[static_cast<size_t>(cmd.texture)].id)
            tex = g.textures[static_cast<size_t>(cmd.texture)].id;
        glBindTexture(GL_TEXTURE_2D, tex);
        if (cmd.clip) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // The clip rectangle is rounded outwards to whole pixels, so partly covered edges stay
            // visible: x 10.4 with width 5.2 becomes 10 to 16.
            int x0 = static_cast<int>(std::floor(cmd.clipRect.x)), y0 = static_cast<int>(std::floor(cmd.clipRect.y));
            int x1 = static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.width));
            int y1 = static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.height));
            // glScissor raises an error on negative sizes, so an inverted rectangle becomes an
            // empty one that shows nothing.
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // The offset is in bytes, four for each 32-bit index.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * 4));
    }
    // The scissor test also limits clears and blits, so leaving it on would cut the copy to the
    // window and the next frame's clear.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

static void drawModelViews(Renderer::Gpu& g, FrameStats& stats);

// Draws one whole frame and leaves the presenting to the caller. The statistics start from zero
// each time, and stay there if the renderer is not ready or the size is empty. Without an active
// main camera the frame is the background with the overlay on top.
void Renderer::render(engine::World& world, const engine::DrawList2D& overlay, int width, int height) {
    stats_ = {};
    if (!gpu_ || width <= 0 || height <= 0) return;
    Gpu& g = *gpu_;
    // Comes first because the model views and the batches both look up meshes in the synced list.
    syncMeshes(g);
    // Done before the frame's target is bound: the views use a framebuffer of their own, and the
    // overlay needs their finished textures at the end.
    drawModelViews(g, stats_);
    // Kept frames are drawn into a target of our own and copied to the window, so they can
    // be read back after the swap; otherwise straight into the window (a full-screen copy
    // less per frame).
    GLuint target = 0;
    if (keepLastFrame_) {
        ensureFrameTarget(g, width, height);
        target = g.frameFbo;
    }
    // The kept picture is about to be overwritten, so it cannot be read until this frame is
    // complete.
    g.hasFrame = false;
    // Under a full-screen menu the scene is drawn once into the backdrop and then shown
    // from there; `target` is where the scene goes, `frameTarget` the frame.
    const GLuint frameTarget = target;
    const BackdropPass::Mode backdrop = g.backdrop.begin(width, height, settings_, world.time().unscaledTime);
    // Capture sends the scene to the backdrop's target; in Show mode the scene pass is skipped and
    // the earlier picture is used.
    if (backdrop == BackdropPass::Mode::Capture) target = g.backdrop.sceneTarget();

    engine::Camera* cam = engine::Camera::main();
    if (cam && (!cam->isActiveAndEnabled() || cam->gameObject().destroyed())) cam = nullptr;
    const RenderSettings& s = settings_;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with writing switched off the old depth would remain.
    glDepthMask(GL_TRUE);
    engine::Color bg = cam ? cam->background : s.fogColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam && backdrop != BackdropPass::Mode::Show) {
        // Set before the matrix is taken, as the projection depends on it; lightFrame() reads it
        // later too.
        cam->aspect = static_cast<float>(width) / static_cast<float>(height);
        const Mat4 viewProjection = cam->viewProjection();
        const Vec3 eye = cam->transform().position();
        Vec3 dir = glm::length(s.lightDirection) > 0 ? glm::normalize(s.lightDirection) : Vec3(0, -1, 0);
        const bool shadows = s.shadows && s.shadowDistance > 0;
        const float shadowFadeStart = s.shadowDistance * 0.85f;  // shadows fade out over the last 15%
        // The programs are built only when the map technique is asked for. If they fail, useMap is
        // false and the projected shadows below take over, provided the light is steep enough.
        const bool useMap =
            shadows && s.shadowTechnique == RenderSettings::ShadowTechnique::Map && ensureMapPrograms(g);
        // A light skimming the ground would throw shadows to the horizon; the sun stays high.
        const bool useProjected = shadows && !useMap && dir.y < -0.05f;
        LightFrame light;
        ShadowCulling casting;
        if (useMap) {
            light = lightFrame(*cam, s);
            // Points at a local, which therefore has to outlive the call to queue.build().
            casting.lightVolume = &light.castVolume;
        } else if (useProjected) {
            casting.projected = true;
            casting.lightDirection = dir;
            casting.planeHeight = s.shadowPlaneHeight;
            casting.maxDistance = s.shadowDistance;
            casting.detailDistance = std::max(s.shadowDetailDistance, 0.0f);
        }
        g.queue.build(world, viewProjection, eye, useMap || useProjected ? &casting : nullptr,
                      std::max(s.detailDistance, 0.0f));
        uploadInstances(g);
        stats_.culled = g.queue.culledCount();
        const auto& lib = engine::MeshLibrary::get();
        for (const Batch& b : g.queue.shadowBatches()) {
            stats_.shadowCasters += static_cast<int>(b.instanceCount);
            // Triangles are counted for the map alone, since the mask is drawn on the CPU and
            // sends none of them to the GPU.
            if (const engine::MeshData* d = lib.data(b.mesh); d && useMap)
                stats_.shadowTriangles += static_cast<int64_t>(d->indices.size() / 3) * b.instanceCount;
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);

        bool shadowsValid = false;
        if (useMap) {
            // Keeps the texture between 16 and 4096 texels a side, whatever the settings hold.
            int size = std::clamp(s.shadowMapSize, 16, 4096);
            ensureShadowMap(g, size);
            glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
            glViewport(0, 0, size, size);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUseProgram(g.shadow.id);
            glUniformMatrix4fv(g.shadow.lightViewProjection, 1, GL_FALSE, glm::value_ptr(light.viewProjection));
            // Back faces into the map: lit faces never shadow themselves, and open ground casts nothing.
            glCullFace(GL_FRONT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depth away from the light, by 1.5 times the surface's slope plus
            // two of the smallest depth steps, so surfaces do not shadow themselves through
            // rounding.
            glPolygonOffset(1.5f, 2.0f);
            const auto& sb = g.queue.shadowBatches();
            drawBatches(g, sb, 0, sb.size(), s.instancing, true, Shading::None, Receivers::All, false, stats_);
            glDisable(GL_POLYGON_OFFSET_FILL);
            // The scene pass expects back-face culling, its own framebuffer and the full viewport,
            // all changed for the map.
            glCullFace(GL_BACK);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, width, height);
            shadowsValid = true;
        }
        bool maskValid = false;
        if (useProjected) {
            ShadowMaskSettings ms;
            ms.lightDirection = dir;
            ms.planeHeight = s.shadowPlaneHeight;
            ms.fadeStart = shadowFadeStart;
            ms.fadeEnd = s.shadowDistance;
            // Takes its casters from the queue, so it has to follow queue.build().
            g.mask.build(g.queue, eye, ms);
            // An empty mask saves the texture upload and the triangles, and the frame is drawn as
            // if shadows were off.
            maskValid = !g.mask.empty();
            if (maskValid) {
                uploadMask(g);
                buildShadeMesh(g);
            }
        }
        const Shading shading = shadowsValid ? Shading::Map : maskValid ? Shading::Mask : Shading::None;

        // Uniforms belong to a program, so both mesh programs need the full set. The second is
        // left out until ensureMapPrograms() has built it.
        for (int variant = 0; variant < (g.mesh[1].id ? 2 : 1); ++variant) {
            const auto& p = g.mesh[variant];
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3f(p.lightDirection, dir.x, dir.y, dir.z);
            setColor3(p.lightColor, s.lightColor);
            setColor3(p.ambientSky, s.ambientSky);
            setColor3(p.ambientEquator, s.ambientEquator);
            setColor3(p.ambientGround, s.ambientGround);
            glUniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
            setColor3(p.fogColor, s.fogColor);
            // Keeps the end at least a little past the start, so the shader does not get a range
            // of zero width. Without fog, the range starts too far away to reach anything.
            if (s.fog) glUniform2f(p.fogRange, s.fogStart, std::max(s.fogEnd, s.fogStart + 0.001f));
            else glUniform2f(p.fogRange, 1e30f, 2e30f);
            glUniform1f(p.unlit, 0.0f);
            glUniform1f(p.mobile, 0.0f);
            if (variant == 1) {
                glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(light.viewProjection));
                // One and a half shadow texels in world units, so the offset follows the map's
                // resolution: a texel of 0.04 gives 0.06.
                glUniform1f(p.normalOffset, light.texelWorld * 1.5f);
                glUniform1f(p.shadowStrength, std::clamp(s.shadowStrength, 0.0f, 1.0f));
                glUniform2f(p.shadowFade, shadowFadeStart, s.shadowDistance);
                // Unit 1 is kept for the shadow texture, while unit 0 is left to the overlay.
                glUniform1i(p.shadowMap, 1);
            }
        }
        if (maskValid) {
            const auto& p = g.shade;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3f(p.cameraPosition, eye.x, eye.y, eye.z);
            glUniform1f(p.planeHeight, s.shadowPlaneHeight);
            glUniform1f(p.lift, std::max(s.shadowReceiverRoughness, 0.0f));
            const engine::Vec2 o = g.mask.origin();
            const float t = g.mask.texelSize();
            // Turns world x, z into mask coordinates: subtract the origin, multiply by one over
            // the width. With 256 texels of 0.25 the mask is 64 wide and the factor is 1/64.
            glUniform4f(p.maskFrame, o.x, o.y, 1.0f / (t * static_cast<float>(g.mask.width())),
                        1.0f / (t * static_cast<float>(g.mask.height())));
            // The ground in shadow keeps its ambient light: the ratio of ambient to full
            // light on an upward face, weakened by the strength.
            const float sun = std::max(-dir.y, 0.0f), strength = std::clamp(s.shadowStrength, 0.0f, 1.0f);
            auto ratio = [&](float sky, float light) {
                // With sky 0.4, light 0.8 and sun 0.75, full light is 1.0 and the ratio 0.4; at
                // strength 0.5 the ground keeps 1 - 0.6 * 0.5 = 0.7 of its colour. The small floor
                // avoids dividing by zero in a scene without light.
                return 1.0f + (sky / std::max(sky + light * sun, 1e-4f) - 1.0f) * strength;
            };
            glUniform3f(p.shadowColor, ratio(s.ambientSky.r, s.lightColor.r), ratio(s.ambientSky.g, s.lightColor.g),
                        ratio(s.ambientSky.b, s.lightColor.b));
            glUniform1i(p.shadowMask, 1);
        }
        glActiveTexture(GL_TEXTURE1);
        // The map and the mask share unit 1, as a frame uses one of them at most; 0 clears the
        // unit when it uses neither.
        glBindTexture(GL_TEXTURE_2D, shadowsValid ? g.shadowTexture : maskValid ? g.maskTexture : 0);
        // Later texture uploads bind to the active unit, so leaving unit 1 active would replace
        // the shadow texture.
        glActiveTexture(GL_TEXTURE0);

        const auto& batches = g.queue.batches();
        const size_t opaque = g.queue.opaqueBatchCount();
        // A view matrix that mirrors turns all triangles over, which drawBatches() makes up for.
        const bool viewFlips = glm::determinant(glm::mat3(cam->viewMatrix())) < 0;
        // Batches without shadows go first and fill the depth buffer, so the receivers behind them
        // are shaded for fewer pixels.
        drawBatches(g, batches, 0, opaque, s.instancing, false, shading, Receivers::Without, viewFlips, stats_);
        drawBatches(g, batches, 0, opaque, s.instancing, false, shading, Receivers::With, viewFlips, stats_);
        if (maskValid && g.shadeIndexCount > 0) {
            // The ground's shadows over the plain ground, only where a tile holds some: the
            // rest of the snow never samples the mask. Multiplied in, behind anything standing.
            glUseProgram(g.shade.id);
            glEnable(GL_BLEND);
            // Multiplies what is already on screen by the shader's colour: white leaves the ground
            // unchanged, darker values shade it.
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(g.shadeVao);
            glDrawElements(GL_TRIANGLES, g.shadeIndexCount, GL_UNSIGNED_INT, nullptr);
            glBindVertexArray(0);
            ++stats_.drawCalls;
            // Puts back culling and depth writing after the shade pass.
            glEnable(GL_CULL_FACE);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }

        // Transparent surfaces over the opaque scene, back to front, without writing depth.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Drawn in one pass with all receivers together, because splitting it by shadow would
        // break the back-to-front order.
        drawBatches(g, batches, opaque, batches.size(), s.instancing, false, shading, Receivers::All, viewFlips,
                    stats_);

        // Particles as camera-facing billboards.
        g.particles.build(world, eye);
        const auto& parts = g.particles.instances();
        if (!parts.empty()) {
            size_t bytes = parts.size() * sizeof(ParticleInstance);
            glBindBuffer(GL_ARRAY_BUFFER, g.particleInstances);
            if (bytes > g.particleCapacity) g.particleCapacity = std::max(bytes, g.particleCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.particleCapacity), nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), parts.data());
            auto& pp = g.particle;
            glUseProgram(pp.id);
            glUniformMatrix4fv(pp.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            // The camera's own axes span each quad, which keeps it parallel to the screen.
            Vec3 right = cam->transform().right(), up = cam->transform().up();
            glUniform3f(pp.cameraRight, right.x, right.y, right.z);
            glUniform3f(pp.cameraUp, up.x, up.y, up.z);
            glUniform3f(pp.cameraPosition, eye.x, eye.y, eye.z);
            setColor3(pp.fogColor, s.fogColor);
            if (s.fog) glUniform2f(pp.fogRange, s.fogStart, std::max(s.fogEnd, s.fogStart + 0.001f));
            else glUniform2f(pp.fogRange, 1e30f, 2e30f);
            // A billboard has no meaningful back, so both sides are drawn.
            glDisable(GL_CULL_FACE);
            glBindVertexArray(g.particleVao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(parts.size()));
            glBindVertexArray(0);
            ++stats_.drawCalls;
            stats_.particles = static_cast<int>(parts.size());
        }
        // The backdrop and the overlay start from a plain state: depth writing on, no blending,
        // depth test or culling.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    // After a capture, or when an earlier one is shown, this puts the backdrop into the real frame
    // target. It comes before the overlay, so menus lie on top of it.
    if (backdrop != BackdropPass::Mode::Live) stats_.drawCalls += g.backdrop.finish(frameTarget, width, height);
    drawOverlay(g, overlay, width, height);
    // The rest at the end of the second frame: the first is the one waited for.
    if (g.framesDrawn++ > 0) uploadAllMeshes(g);

    if (keepLastFrame_) {
        // Copies the finished frame to the window at the same size, so no filtering is needed. The
        // window stays bound afterwards.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        g.hasFrame = true;
    }
}

// Gives the last kept frame with the top row first. It returns false and leaves `out` alone when
// there is none, which is the case unless the latest render() ran with keepLastFrame_ set.
bool Renderer::readPixels(engine::Image& out) const {
    if (!gpu_ || !gpu_->hasFrame) return false;
    const Gpu& g = *gpu_;
    out.width = g.frameWidth;
    out.height = g.frameHeight;
    size_t row = static_cast<size_t>(g.frameWidth) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(g.frameHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
    // Rows are packed without padding, matching the size reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.frameWidth, g.frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.rgba.resize(raw.size());
    // GL hands out the bottom row first, so with a height of 100 output row 0 is taken from raw
    // row 99.
    for (int y = 0; y < g.frameHeight; ++y)
        std::memcpy(&out.rgba[row * static_cast<size_t>(y)], &raw[row * static_cast<size_t>(g.frameHeight - 1 - y)], row);
    // Blending leaves varied alpha values in the target; the picture is meant to be opaque, so
    // each fourth byte becomes 255.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

// The model views the overlay shows this frame, each into its own texture: only those that
// changed since they were last drawn (a turning body every frame, a head once).
static void drawModelViews(Renderer::Gpu& g, FrameStats& stats) {
    auto& views = ModelViews::get();
    // Starts again at zero and counts the views redrawn in this pass.
    views.lastPassViews = 0;
    auto& lib = engine::TextureLibrary::get();
    bool bound = false;
    for (ModelViewRequest& v : views.all()) {
        // A view counts as wanted only if it was asked for in the pass now being drawn; others
        // keep their texture and their dirty flag.
        const bool wanted = v.inUse && v.wantedPass == views.pass();
        if (!wanted || !v.content || v.texture < 0 || v.width <= 0 || v.height <= 0) continue;
        const size_t id = static_cast<size_t>(v.texture);
        if (id >= g.textures.size()) g.textures.resize(std::max(lib.size(), id + 1));
        auto& tex = g.textures[id];
        // Caps a large view at 2048 a side. The projection is used unchanged, so it is drawn with
        // less detail and not cropped.
        const int w = std::min(v.width, 2048), h = std::min(v.height, 2048);
        // New storage is needed on first use, after a change of size, or when the library's
        // revision has moved.
        if (!tex.id || tex.revision != lib.revision(v.texture) || tex.width != w || tex.height != h) {
            if (!tex.id) glGenTextures(1, &tex.id);
            glBindTexture(GL_TEXTURE_2D, tex.id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // The overlay takes a texture whose revision it knows as uploaded.
            tex.revision = lib.revision(v.texture);
            tex.width = w;
            tex.height = h;
            // Freshly allocated storage holds no picture, so the view has to be drawn even if its
            // content did not change.
            v.dirty = true;
        }
        // An unchanged view keeps the picture already in its texture.
        if (!v.dirty) continue;
        v.dirty = false;
        // The framebuffer is made and bound when the first view needs drawing, so a pass without
        // changes does no framebuffer work.
        if (!bound) {
            if (!g.viewFbo) {
                glGenFramebuffers(1, &g.viewFbo);
                glGenRenderbuffers(1, &g.viewDepth);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, g.viewFbo);
            bound = true;
        }
        // WebGL2 wants every attachment of the same size: the depth buffer follows the view
        // (in a steady frame only the moving views draw, so it rarely changes).
        if (w != g.viewDepthWidth || h != g.viewDepthHeight) {
            g.viewDepthWidth = w;
            g.viewDepthHeight = h;
            glBindRenderbuffer(GL_RENDERBUFFER, g.viewDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.viewDepthWidth, g.viewDepthHeight);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.viewDepth);
        }
        // One framebuffer serves all views by swapping the colour attachment.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.id, 0);
        glViewport(0, 0, w, h);
        glDepthMask(GL_TRUE);
        glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, v.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++views.lastPassViews;

        ModelViews::gather(*v.content, g.viewRenderers);
        // The cleared texture is then the finished picture, which is why the view has already been
        // counted.
        if (g.viewRenderers.empty()) continue;
        // The plain program: model views take no shadows, and the range set below puts fog out of
        // reach. render() sets these uniforms again for the scene, so nothing carries over.
        const auto& p = g.mesh[0];
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(v.viewProjection));
        Vec3 dir = glm::length(v.lightDirection) > 0 ? glm::normalize(v.lightDirection) : Vec3(0, -1, 0);
        glUniform3f(p.lightDirection, dir.x, dir.y, dir.z);
        setColor3(p.lightColor, v.lightColor);
        setColor3(p.ambientSky, v.ambientSky);
        setColor3(p.ambientEquator, v.ambientEquator);
        setColor3(p.ambientGround, v.ambientGround);
        glUniform3f(p.cameraPosition, v.eye.x, v.eye.y, v.eye.z);
        setColor3(p.fogColor, v.clearColor);
        glUniform2f(p.fogRange, 1e30f, 2e30f);
        glUniform1f(p.mobile, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        for (const engine::MeshRenderer* r : g.viewRenderers) {
            // A negative id turns into a huge unsigned number, so this one comparison covers both
            // ends of the range.
            if (static_cast<size_t>(r->mesh) >= g.meshes.size()) continue;
            const auto& m = uploadMesh(g, static_cast<size_t>(r->mesh));
            if (m.indexCount == 0) continue;
            // The matrix is worked out relative to the content rather than the world, so the
            // view's own camera values apply to it.
            const Mat4 model = ModelViews::modelInContent(r->transform(), *v.content);
            // The same rule as in drawBatches(): the winding turns over when either the object or
            // the view mirrors, but not both.
            glFrontFace((glm::determinant(glm::mat3(model)) < 0) != v.viewFlips ? GL_CW : GL_CCW);
            glUniform1f(p.unlit, r->material.unlit ? 1.0f : 0.0f);
            glBindVertexArray(m.vao);
            // One object per draw, with matrix and tint as constants. The arrays have to be off,
            // since the same vertex array may have been used for instancing in the scene.
            for (int k = 0; k < 5; ++k) glDisableVertexAttribArray(static_cast<GLuint>(shaders::kModel0 + k));
            for (int k = 0; k < 4; ++k)
                glVertexAttrib4fv(static_cast<GLuint>(shaders::kModel0 + k), glm::value_ptr(model[k]));
            const engine::Color& t = r->material.tint;
            glVertexAttrib4f(shaders::kTint, t.r, t.g, t.b, t.a);
            // A null offset selects the first index list, the one meant for visible drawing.
            glDrawElements(GL_TRIANGLES, m.indexCount, m.indexType, nullptr);
            ++stats.drawCalls;
            stats.triangles += m.indexCount / 3;
        }
        // Undoes this view's state, so the next clear and the main pass start from the defaults.
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    if (bound) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Closed after the loop, because the loop compares each request with the current pass.
    views.endPass();
}

}  // namespace render
