/*
 * Decides for each frame whether the scene is drawn live, captured and softened, or replaced by
 * the softened picture kept from an earlier frame. The caller asks begin() first and follows the
 * Mode it returns; on a Capture frame the scene goes into sceneTarget(), and finish() then blurs
 * it and draws the result over the target. Both read the flags and fade clocks in the Backdrop
 * singleton and the GL objects in Gpu. The picture stays in quarter[0] and is drawn again until a
 * new cover, a refresh or another size or settings calls for a fresh one.
 */
#include "platform/render/backdrop.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/render/gl_program.h"
#include "platform/render/renderer.h"

namespace render {

Backdrop& Backdrop::get() {
    static Backdrop backdrop;
    return backdrop;
}

// Only the flag moves here. begin() notices the change at the next frame and stamps the fade
// clocks with that frame's time.
void Backdrop::setCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    engine::trace::event("backdrop", {{"covered", covered}});
}

// Sets where the darkening is heading; stepDim() moves dimLevel there frame by frame.
void Backdrop::setDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    engine::trace::event("backdrop", {{"dimmed", dimmed}});
}

namespace {

// One triangle over the whole target; no vertex buffer.
const char* const kFullScreenVertex = R"(#version 300 es
precision highp float;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A nine-texel Gaussian along one axis in five filtered taps. The last pass grades the
// picture: less colour, less light, a veil of sky, so white menus stand out from it.
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform vec3 uGrade;   // light kept, colour kept, 1 to grade in this pass
uniform vec4 uVeil;    // its colour, its share
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    vec3 graded = mix(mix(vec3(l), c, uGrade.y) * uGrade.x, uVeil.rgb, uVeil.a);
    fragColor = vec4(mix(c, graded, uGrade.z), 1.0);
}
)";

// Over the frame: the soft picture, scaled to black for the pause's darkening, uAlpha
// blending it; the MIXING build also mixes in the sharp picture it came from while it comes
// in. Steady frames take the plain one: a branch would cost a software rasterizer per pixel.
const char* const kPresentFragment = R"(
uniform sampler2D uSoft;
uniform float uScale;
uniform float uAlpha;
in vec2 vUv;
out vec4 fragColor;
#ifdef MIXING
uniform sampler2D uSharp;
uniform float uAmount;
#endif
void main() {
    vec3 c = texture(uSoft, vUv).rgb;
#ifdef MIXING
    c = mix(texture(uSharp, vUv).rgb, c, uAmount);
#endif
    fragColor = vec4(c * uScale, uAlpha);
}
)";

// One vertex shader serves every pass's program.
GLuint linkProgram(GLuint vs, const std::string& fragment, const char* name) {
    const GLuint fs = gl::compileShader(GL_FRAGMENT_SHADER, fragment.c_str(), name);
    const GLuint p = gl::linkProgram(vs, fs, name);
    // The program keeps its attached shader alive, so the shader can be let go whether or not the
    // link worked.
    if (fs) glDeleteShader(fs);
    return p;
}

// An existing id is kept and given new storage, so a resize needs no new texture name; the old
// pixels are lost.
void makeTexture(GLuint& id, int w, int h) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The blur samples between texels and needs linear filtering. The default minifying filter
    // also expects mipmaps, and without them the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur taps near a border reach past it; clamping repeats the edge instead of bringing in the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Eases in and out: 0.25 gives 0.15625 and 0.5 gives 0.5. The clamp lets callers pass a time past
// the end of a fade.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

struct BackdropPass::Gpu {
    // built means building was tried, not that it worked. broken lasts until release() puts a
    // fresh Gpu in place.
    bool built = false, broken = false;
    GLuint vao = 0;
    struct Present {
        GLuint id = 0;
        // GL ignores a uniform set at location -1, so the steady program can go without uAmount.
        GLint amount = -1, scale = -1, alpha = -1;
    };
    GLuint blur = 0;
    GLint blurStep = -1, blurGrade = -1, blurVeil = -1;
    Present steady, mixing;
    // The scene at full size (colour and depth), then at half and a quarter, where the
    // blur ping-pongs between two textures and ends in quarter[0].
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint workFbo = 0, readFbo = 0, half = 0, quarter[2] = {0, 0};
    // The size the targets were last made for; recorded only once the scene target is complete.
    int width = 0, height = 0;

    bool valid = false;  // a softened picture is ready
    bool softening = false;  // the scene was drawn into sceneFbo this frame
    // The settings and refresh count of the last capture, which begin() compares with the current
    // ones.
    RenderSettings settings;
    uint32_t refreshes = 0;
    double now = 0;  // this frame's unscaled time
};

BackdropPass::BackdropPass() : gpu_(std::make_unique<Gpu>()) {}
// Defined here because unique_ptr can delete a Gpu only where its type is complete.
BackdropPass::~BackdropPass() = default;

void BackdropPass::release() {
    Gpu& g = *gpu_;
    for (GLuint p : {g.blur, g.steady.id, g.mixing.id})
        if (p) glDeleteProgram(p);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    for (GLuint f : {g.sceneFbo, g.workFbo, g.readFbo})
        if (f) glDeleteFramebuffers(1, &f);
    if (g.sceneDepth) glDeleteRenderbuffers(1, &g.sceneDepth);
    for (GLuint t : {g.sceneColor, g.half, g.quarter[0], g.quarter[1]})
        if (t) glDeleteTextures(1, &t);
    // A fresh Gpu forgets the ids, the failure flag and the picture. If a menu still covers the
    // scene, the next begin() builds again and captures with the reason "context".
    gpu_ = std::make_unique<Gpu>();
}

// Tries once and answers from the flags afterwards, so a driver that refuses a shader is not asked
// again every frame.
static bool build(BackdropPass::Gpu& g) {
    if (g.built) return !g.broken;
    g.built = true;
    const GLuint vs = gl::compileShader(GL_VERTEX_SHADER, kFullScreenVertex, "backdrop");
    // The version line must come before the MIXING define, so the present shader's source leaves
    // it out and gets it here.
    const std::string head = "#version 300 es\nprecision mediump float;\n";
    g.blur = linkProgram(vs, kBlurFragment, "backdrop blur");
    g.steady.id = linkProgram(vs, head + kPresentFragment, "backdrop");
    g.mixing.id = linkProgram(vs, head + "#define MIXING 1\n" + kPresentFragment, "backdrop mixing");
    if (vs) glDeleteShader(vs);
    if (!g.blur || !g.steady.id || !g.mixing.id) {
        g.broken = true;
        engine::log::error("backdrop: no programs; menus draw the live scene");
        return false;
    }
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    g.blurStep = u(g.blur, "uStep");
    g.blurGrade = u(g.blur, "uGrade");
    g.blurVeil = u(g.blur, "uVeil");
    glUseProgram(g.blur);
    // A program remembers its sampler units, so setting them once is enough: 0 for the blurred or
    // soft picture, 1 for the sharp one.
    glUniform1i(u(g.blur, "uSource"), 0);
    for (BackdropPass::Gpu::Present* p : {&g.steady, &g.mixing}) {
        p->amount = u(p->id, "uAmount");
        p->scale = u(p->id, "uScale");
        p->alpha = u(p->id, "uAlpha");
        glUseProgram(p->id);
        glUniform1i(u(p->id, "uSoft"), 0);
        glUniform1i(u(p->id, "uSharp"), 1);
    }
    glUseProgram(0);
    // It holds no attributes, but a core profile context draws only with a vertex array bound.
    glGenVertexArrays(1, &g.vao);
    glGenFramebuffers(1, &g.sceneFbo);
    glGenFramebuffers(1, &g.workFbo);
    glGenFramebuffers(1, &g.readFbo);
    glGenRenderbuffers(1, &g.sceneDepth);
    return true;
}

static bool ensureTargets(BackdropPass::Gpu& g, int w, int h) {
    if (g.width == w && g.height == h) return true;
    // Halves round up and never reach zero: 1281x721 gives 641x361, then 321x181. soften() works
    // out the same sizes and must stay in step.
    const int hw = std::max((w + 1) / 2, 1), hh = std::max((h + 1) / 2, 1);
    const int qw = std::max((hw + 1) / 2, 1), qh = std::max((hh + 1) / 2, 1);
    makeTexture(g.sceneColor, w, h);
    makeTexture(g.half, hw, hh);
    makeTexture(g.quarter[0], qw, qh);
    makeTexture(g.quarter[1], qw, qh);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, g.sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::log::error("backdrop: scene target incomplete; menus draw the live scene");
        // From here build() returns false too, so begin() stops trying for a capture.
        g.broken = true;
        return false;
    }
    g.width = w;
    g.height = h;
    // The new storage holds no picture yet.
    g.valid = false;
    return true;
}

// The pause's darkening follows its flag at a steady rate, so a pause lifted halfway in
// goes back from where it was.
static float stepDim(Backdrop& b, double now) {
    // The first call moves by no time, and a long frame counts as 0.1 s at most, so a hitch cannot
    // finish the default 0.2 s fade in one jump.
    const double dt = b.dimClock < 0 ? 0 : std::clamp(now - b.dimClock, 0.0, 0.1);
    b.dimClock = now;
    // A 0.05 s frame over a 0.2 s fade moves the level by 0.25. A fade of zero length gets there
    // in one step.
    const float step = b.dimFadeSeconds > 0 ? static_cast<float>(dt) / b.dimFadeSeconds : 1.0f;
    b.dimLevel = std::clamp(b.dimLevel + (b.dimmed() ? step : -step), 0.0f, 1.0f);
    return b.dimLevel;
}

BackdropPass::Mode BackdropPass::begin(int width, int height, const RenderSettings& settings, double now) {
    Gpu& g = *gpu_;
    Backdrop& b = Backdrop::get();
    g.softening = false;
    g.now = now;
    // Stepped ahead of every return, so the darkening's clock keeps up in all modes.
    const bool dimming = stepDim(b, now) > 0;
    if (!b.covered()) {
        // The first frame after the cover lifts starts the dissolve; coveredAt at -1 also makes
        // the next cover count as new.
        if (b.coveredAt >= 0) {
            b.coveredAt = -1;
            b.uncoveredAt = now;
        }
        // The old picture fades out only at the size it was taken; after a resize the live scene
        // shows at once.
        const bool fading = g.valid && b.uncoveredAt >= 0 && now - b.uncoveredAt < b.fadeOutSeconds &&
                            g.width == width && g.height == height;
        if (!fading) b.uncoveredAt = -1;
        b.showing = fading;
        // The darkening alone also asks for Over. It needs the programs but none of the scene
        // targets.
        return (fading || dimming) && build(g) ? Mode::Over : Mode::Live;
    }
    const char* reason = nullptr;
    if (b.coveredAt < 0 && !g.built) {
        // The programs and targets come first, in a frame of their own drawn live: the first
        // menu comes up as soon as before, and the next frame (still under the splash at a
        // launch) takes the compile's wait.
        if (build(g)) ensureTargets(g, width, height);
        // coveredAt stays at -1, so the next covered frame still counts as the first and makes the
        // capture.
        b.showing = false;
        return Mode::Live;
    }
    // A new cover captures even when a valid picture remains from the last one. Only this case
    // sets coveredAt, so a capture for a later reason does not play the fade-in again.
    if (b.coveredAt < 0) {
        b.coveredAt = now;
        b.uncoveredAt = -1;
        reason = "covered";
    } else if (!g.valid) {
        reason = "context";
    } else if (g.width != width || g.height != height) {
        reason = "size";
    } else if (!(g.settings == settings)) {
        reason = "settings";
    } else if (g.refreshes != b.refreshes()) {
        reason = "refresh";
    }
    if (!reason) {
        b.showing = true;
        return Mode::Show;
    }
    if (!build(g) || !ensureTargets(g, width, height)) {
        b.showing = false;
        return Mode::Live;
    }
    g.settings = settings;
    // A count rather than a flag: several refresh() calls between two frames lead to one capture.
    g.refreshes = b.refreshes();
    g.softening = true;
    ++b.captures;
    b.lastReason = reason;
    b.showing = true;
    return Mode::Capture;
}

// Zero until build() has run, so it is meant to be asked after begin() returns Capture.
unsigned BackdropPass::sceneTarget() const { return gpu_->sceneFbo; }

// Once per capture: the scene down to a quarter of its size, blurred twice each way and
// graded in the last pass; the result is left in quarter[0].
static int soften(BackdropPass::Gpu& g, const Backdrop& b) {
    int draws = 0;
    const int hw = std::max((g.width + 1) / 2, 1), hh = std::max((g.height + 1) / 2, 1);
    const int qw = std::max((hw + 1) / 2, 1), qh = std::max((hh + 1) / 2, 1);
    // Halved twice by filtered copies: each averages 2x2 texels.
    auto halve = [&](GLuint source, int sw, int sh, GLuint dest, int dw, int dh) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.readFbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.workFbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dest, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        ++draws;
    };
    halve(g.sceneColor, g.width, g.height, g.half, hw, hh);
    halve(g.half, hw, hh, g.quarter[0], qw, qh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.readFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Binds workFbo for reading and drawing alike; each pass then swaps only its colour texture.
    glBindFramebuffer(GL_FRAMEBUFFER, g.workFbo);
    // Source and destination must differ, since sampling the texture being drawn into is
    // undefined; that is why there are two quarter textures. The program and its uniforms must be
    // set beforehand.
    auto pass = [&](GLuint source, GLuint dest) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, dest, 0);
        glViewport(0, 0, qw, qh);
        glBindTexture(GL_TEXTURE_2D, source);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
    };
    glUseProgram(g.blur);
    // The sky blue of the menus' backgrounds.
    glUniform4f(g.blurVeil, 0.55f, 0.78f, 0.95f, std::clamp(b.veil, 0.0f, 1.0f));
    // One texel in texture coordinates: a quarter width of 320 gives 0.003125.
    const float sx = 1.0f / static_cast<float>(qw), sy = 1.0f / static_cast<float>(qh);
    for (int round = 0; round < 2; ++round) {
        glUniform3f(g.blurGrade, b.softBrightness, b.softSaturation, 0.0f);
        glUniform2f(g.blurStep, sx, 0.0f);
        pass(g.quarter[0], g.quarter[1]);
        // Graded in the last of the four passes only; grading twice would keep 0.86 * 0.86, about
        // 0.74, of the light instead of 0.86.
        glUniform3f(g.blurGrade, b.softBrightness, b.softSaturation, round == 1 ? 1.0f : 0.0f);
        glUniform2f(g.blurStep, 0.0f, sy);
        pass(g.quarter[1], g.quarter[0]);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    g.valid = true;
    return draws;
}

int BackdropPass::finish(unsigned target, int width, int height) {
    Gpu& g = *gpu_;
    const Backdrop& b = Backdrop::get();
    int draws = 0;
    // These states are set and not put back. The scissor has to be off before soften(), because it
    // would clip the blits as well.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(g.vao);
    glActiveTexture(GL_TEXTURE0);
    if (g.softening) {
        // Cleared first, so another finish() without a new begin() does not soften again.
        g.softening = false;
        draws += soften(g, b);
    }

    // soften() leaves its own framebuffer and the quarter-size viewport behind, so both are set
    // after it.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // The separate alpha factors keep an opaque target opaque: 0.3 + 1 * (1 - 0.3) = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    auto progress = [&](double since, float seconds) {
        return smooth(seconds > 0 ? static_cast<float>((g.now - since) / seconds) : 1.0f);
    };
    if (g.valid && b.showing) {
        // Under a cover no live scene was drawn, so the fade-in mixes two textures and stays
        // opaque. On the way out the live scene is already in the target, and alpha thins the
        // picture over it.
        float amount = 1, alpha = 1;
        if (b.covered())
            amount = progress(b.coveredAt, b.fadeInSeconds);
        else
            alpha = 1.0f - progress(b.uncoveredAt, b.fadeOutSeconds);
        // On the first covered frame no time has passed, so amount is 0 and the sharp capture
        // shows whole; the softness grows from there.
        const Gpu::Present& p = amount < 1 ? g.mixing : g.steady;
        glUseProgram(p.id);
        glBindTexture(GL_TEXTURE_2D, g.quarter[0]);
        if (amount < 1) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, g.sceneColor);
            // Back to unit 0, which the other texture binds in this method rely on.
            glActiveTexture(GL_TEXTURE0);
            glUniform1f(p.amount, amount);
        }
        glUniform1f(p.scale, 1.0f);
        glUniform1f(p.alpha, alpha);
        if (alpha < 1) glEnable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
        glDisable(GL_BLEND);
        if (amount < 1) {
            glActiveTexture(GL_TEXTURE1);
            // sceneColor is drawn into at the next capture, so it is not left bound for sampling.
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
    }
    if (b.dimLevel > 0) {
        // Black, blended by the darkening's share.
        glUseProgram(g.steady.id);
        glUniform1f(g.steady.scale, 0.0f);
        // With scale 0 the texture read does not matter. At the default brightness of 0.55 a full
        // darkening blends 0.45 of black, and a level of 0.5 blends 0.225. Drawn last, it darkens
        // a fading soft picture too.
        glUniform1f(g.steady.alpha, (1.0f - std::clamp(b.pauseBrightness, 0.0f, 1.0f)) * smooth(b.dimLevel));
        glEnable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    return draws;
}

}  // namespace render
