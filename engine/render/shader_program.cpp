/*
 * Build turns two shader bodies into a linked program: each body gets its dialect's header, is
 * compiled, and is then attached and linked. The first step that fails ends the build, so an error
 * in the vertex stage hides any in the fragment stage.
 */
#include "engine/render/shader_program.h"

#include <vector>

namespace ss {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminator and may be 0; one zeroed byte at least keeps the
    // buffer a valid empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns an empty shader on failure, which is what Build tests; the log is written only then.
GlShader Compile(ShaderDialect dialect, ShaderStage stage, std::string_view body,
                 std::string* log) {
    GlShader shader(
        glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
    // Copying the body gives the terminated string that glShaderSource needs when no lengths are
    // passed, as a string_view need not end in a null.
    const std::string source = ShaderHeader(dialect, stage) + std::string(body);
    const char* text = source.c_str();
    glShaderSource(shader.id(), 1, &text, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = InfoLog(shader.id(), false);
        shader.Reset();
    }
    return shader;
}

}  // namespace

std::string ShaderHeader(ShaderDialect dialect, ShaderStage stage) {
    // The version directive must come before any other code, so a body cannot bring its own
    // declarations ahead of it.
    if (dialect == ShaderDialect::Glsl330) return "#version 330 core\n#line 1\n";
    std::string header = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // GLSL ES gives shadow samplers no default precision in any stage.
    if (stage == ShaderStage::Fragment)
        header += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return header + "#line 1\n";
}

std::optional<ShaderProgram> ShaderProgram::Build(std::string_view name, ShaderDialect dialect,
                                                  std::string_view vertexBody,
                                                  std::string_view fragmentBody,
                                                  std::string* error) {
    std::string log;
    GlShader vertex = Compile(dialect, ShaderStage::Vertex, vertexBody, &log);
    if (!vertex) {
        if (error) *error = "shader " + std::string(name) + ", vertex stage: " + log;
        return std::nullopt;
    }
    GlShader fragment = Compile(dialect, ShaderStage::Fragment, fragmentBody, &log);
    if (!fragment) {
        if (error) *error = "shader " + std::string(name) + ", fragment stage: " + log;
        return std::nullopt;
    }
    ShaderProgram program;
    program.program_ = GlProgram(glCreateProgram());
    glAttachShader(program.id(), vertex.id());
    glAttachShader(program.id(), fragment.id());
    glLinkProgram(program.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    // A linked program keeps its executable without the shaders, and detaching them lets GL free
    // them once they are deleted.
    glDetachShader(program.id(), vertex.id());
    glDetachShader(program.id(), fragment.id());
    if (!ok) {
        // The link log is read while the program still exists; returning then drops it.
        if (error)
            *error = "shader " + std::string(name) + ", link: " + InfoLog(program.id(), true);
        return std::nullopt;
    }
    return program;
}

}  // namespace ss
