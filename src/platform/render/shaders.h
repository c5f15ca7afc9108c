// GLSL ES 3.00 sources of the renderer's programs. They use nothing beyond WebGL2, so the
// browser build runs them unchanged.
#pragma once

namespace render::shaders {

// Attribute locations shared by the mesh and shadow programs.
inline constexpr int kPosition = 0;
inline constexpr int kNormal = 1;
inline constexpr int kColor = 2;
inline constexpr int kModel0 = 3;  // four columns: 3..6
inline constexpr int kTint = 7;

// The mesh program's sources have no #version line: the renderer prefixes it together with
// the variant's defines.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadeVertex;
extern const char* const kShadeFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace render::shaders
