/*
 * Holds the GLSL ES 3.00 sources of the renderer's passes as vertex and fragment pairs: lit
 * meshes, the ground's shade quads, the shadow map, particles and the overlay. The mesh pair has
 * no #version line and no default float precision, so whoever builds it must put both in front,
 * along with the optional #define; the others are complete and start with #version right after the
 * opening parenthesis, as it must come first. Within a pair, the outputs of one stage must match
 * the inputs of the other in name, type and flat qualifier. Meshes and shadow casters use the same
 * locations for position and model matrix.
 */
#include "platform/render/shaders.h"

namespace render::shaders {

// Flat shading: the normals are per face, so lighting per vertex is exact, and fog varies
// slowly enough to go per face too. The fragment stage is left with the shadow lookup
// alone (and nothing at all without shadows): a software rasterizer pays per pixel.
// Built twice: plain and with RECEIVE_SHADOWS (a shadow map); the renderer puts the
// #define in. The ground's projected shadows are quads of their own (kShadeVertex).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform float uUnlit;
uniform float uMobile;           // the mobile shader: one ambient colour, no fog
uniform vec3 uFogColor;
uniform vec2 uFogRange;          // start, end

// Flat: one colour per face (lit by its normal, fogged at its last corner), so the
// rasterizer interpolates nothing per pixel.
flat out vec4 vBase;             // everything but the sunlight a shadow can take away
#ifdef RECEIVE_SHADOWS
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
uniform vec2 uShadowFade;        // start, end of the fade-out with distance
flat out vec3 vDirect;
out vec3 vShadowPosition;
flat out vec3 vShadowOffset;     // along the face normal: one face's, whichever vertex is shared
flat out float vShadowFade;
#endif

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Cofactor matrix: right for any scale, and cheaper than an inverse per vertex.
    vec3 c0 = cross(aModel1.xyz, aModel2.xyz);
    vec3 c1 = cross(aModel2.xyz, aModel0.xyz);
    vec3 c2 = cross(aModel0.xyz, aModel1.xyz);
    float handedness = dot(aModel0.xyz, c0) < 0.0 ? -1.0 : 1.0;
    vec3 n = normalize(c0 * aNormal.x + c1 * aNormal.y + c2 * aNormal.z) * handedness;

    vec3 albedo = aColor.rgb * aTint.rgb;
    vec3 hemisphere = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    hemisphere = mix(hemisphere, uAmbientEquator, uMobile);
    vec3 ambient = albedo * mix(hemisphere, vec3(1.0), uUnlit);
    vec3 direct = albedo * uLightColor * (max(dot(n, -uLightDirection), 0.0) * (1.0 - uUnlit));
    float distance = length(world.xyz - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * (1.0 - uMobile);
    float alpha = aColor.a * aTint.a;
#ifdef RECEIVE_SHADOWS
    vBase = vec4(mix(ambient, uFogColor, fog), alpha);
    vDirect = direct * (1.0 - fog);
    // The light's projection is orthographic: no divide needed, and the offset is the same
    // all over the face.
    vShadowPosition = (uLightViewProjection * vec4(world.xyz, 1.0)).xyz * 0.5 + 0.5;
    vShadowOffset = (mat3(uLightViewProjection) * (n * uNormalOffset)) * 0.5;
    vShadowFade = smoothstep(uShadowFade.x, uShadowFade.y, distance);
#else
    vBase = vec4(mix(ambient + direct, uFogColor, fog), alpha);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Only the direct sunlight is dimmed; ambient light and fog sit in vBase, out of the shadow's
// reach. With a strength of 0.75, a fully shadowed pixel (lit 0) keeps 0.25 of vDirect and one on
// a soft edge (lit 0.5) keeps 0.625. The lookup takes x and y as the place in the map and z as the
// depth to compare. Once vShadowFade reaches 1, max() makes lit 1 whatever the map says.
const char* const kMeshFragment = R"(
flat in vec4 vBase;
#ifdef RECEIVE_SHADOWS
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;   // share of the sunlight a shadow takes away
flat in vec3 vDirect;
in vec3 vShadowPosition;
flat in vec3 vShadowOffset;
flat in float vShadowFade;
#endif
out vec4 fragColor;

void main() {
#ifdef RECEIVE_SHADOWS
    // The comparison sampler filters linearly: a soft 2x2 edge for one tap. Everything the
    // camera sees within the shadow distance lies inside the map; beyond, the fade is 1.
    float lit = max(texture(uShadowMap, vShadowPosition + vShadowOffset), vShadowFade);
    fragColor = vec4(vBase.rgb + vDirect * (1.0 - uShadowStrength * (1.0 - lit)), vBase.a);
#else
    fragColor = vBase;
#endif
}
)";

// The ground's shadows: quads on the ground plane over the tiles of the mask that hold
// shadow, multiplied into the ground drawn beneath (blend: destination colour times this).
const char* const kShadeVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aGround;   // world x, z on the shadow plane
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uPlaneHeight;
uniform float uLift;             // the quads float this far over the plane, above the snow's bumps
uniform vec4 uMaskFrame;         // world x, z of the mask's corner; 1 / its size in x, z
out vec2 vMask;
void main() {
    // Lifted towards the camera along its line of sight, the point still covers the same
    // spot of the plane (and reads the mask there): between parallel planes that is a
    // scaling about the camera, so the interpolation stays exact.
    float scale = (uCameraPosition.y - uPlaneHeight - uLift) / max(uCameraPosition.y - uPlaneHeight, 1e-3);
    vec2 xz = uCameraPosition.xz + (aGround - uCameraPosition.xz) * max(scale, 0.0);
    vMask = (aGround - uMaskFrame.xy) * uMaskFrame.zw;
    gl_Position = uViewProjection * vec4(xz.x, uPlaneHeight + uLift, xz.y, 1.0);
}
)";

// A mask value of 0 gives white, which leaves the ground as it was; 1 gives the full shadow
// colour. For a channel of 0.6, a mask value of 0.5 multiplies the ground by 0.8. Because the
// result is multiplied in, two quads over the same spot would darken it twice.
const char* const kShadeFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uShadowMask;
uniform vec3 uShadowColor;       // what full shadow multiplies the colour by
in vec2 vMask;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vec3(1.0), uShadowColor, texture(uShadowMask, vMask).r), 1.0);
}
)";

// Draws the casters as the light sees them. uLightViewProjection must be the matrix kMeshVertex
// gets, or its lookups land elsewhere in the map; that shader also halves and shifts the result,
// because clip space runs from -1 to 1 and the map's coordinates from 0 to 1. Normals, colours and
// tints play no part in depth.
const char* const kShadowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Empty on purpose: the rasterizer writes the depth by itself and there is no colour to output,
// but an ES 3.0 program does not link without a fragment stage.
const char* const kShadowFragment = R"(#version 300 es
precision highp float;
void main() {}
)";

// Camera-facing quads: the corner comes per vertex, the particle per instance.
const char* const kParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    vDistance = distance(world, uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision highp float;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r > 1.0) discard;
    float fog = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a * (1.0 - r * r));
}
)";

// Maps pixels with the origin at the bottom left to clip space, where y points up too, so nothing
// is flipped. On a 720x1280 screen, (180, 960) becomes (-0.5, 0.5). uScreenSize must be in the
// same pixels as the positions, and neither part may be 0.
const char* const kOverlayVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// There is no branch for untextured shapes: the texture is always multiplied in, so a plain shape
// shows its own colour only while a white texture is bound.
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace render::shaders
