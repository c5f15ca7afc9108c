/*
 * Compiles and links GLSL, turning a failure into a log line and a 0 that the next step accepts,
 * so a caller can compile both shaders, link them and check only the program.
 */
#include "platform/render/gl_program.h"

#include <string>

#include "platform/engine/log.h"

namespace render::gl {

GLuint compileShader(GLenum type, const char* source, std::string_view name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts the driver's message to fit the buffer, closing zero included.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::log::error("renderer: shader " + std::string(name) + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint linkProgram(GLuint vertex, GLuint fragment, std::string_view name) {
    // compileShader() has already logged the shader that failed, so this stays quiet.
    if (!vertex || !fragment) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, vertex);
    glAttachShader(p, fragment);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        engine::log::error("renderer: program " + std::string(name) + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLuint buildProgram(const char* vertex, const char* fragment, std::string_view name) {
    const GLuint vs = compileShader(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment, name);
    const GLuint p = linkProgram(vs, fs, name);
    // Deleting an attached shader only marks it; GL frees it when the program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return p;
}

}  // namespace render::gl
