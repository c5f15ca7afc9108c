// The two questions the renderer asks libepoxy, answered for WebGL2 (always GL ES 3.0);
// the GL entry points themselves come from emscripten's GLES3 headers.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
