// Building GL programs from source, said in the log when a driver refuses one.
#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace render::gl {

// 0 when it does not compile (the driver's words go to the log with `name`).
GLuint compileShader(GLenum type, const char* source, std::string_view name);
// Links two compiled shaders, leaving them to the caller (a vertex shader can serve
// several programs); 0 when it does not link.
GLuint linkProgram(GLuint vertex, GLuint fragment, std::string_view name);
// Both shaders from source, linked, and let go.
GLuint buildProgram(const char* vertex, const char* fragment, std::string_view name);

}  // namespace render::gl
