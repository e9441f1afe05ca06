#pragma once
// A linked GLSL program. Shader bodies are written once in the subset that
// GLSL 330 core and GLSL ES 300 share; the dialect only picks the header
// (version line and default precisions) put in front of them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/gl_object.h"

namespace ss {

enum class ShaderDialect { Glsl330, Gles300 };
enum class ShaderStage { Vertex, Fragment };

// The lines put before a body; they end with a #line so that compiler
// messages count lines from the body's first line.
std::string ShaderHeader(ShaderDialect dialect, ShaderStage stage);

class ShaderProgram {
  public:
    // Compiles and links; null with the compiler's log in `error`, which
    // names `name` and the stage that failed.
    static std::optional<ShaderProgram> Build(std::string_view name, ShaderDialect dialect,
                                              std::string_view vertexBody,
                                              std::string_view fragmentBody, std::string* error);

    GLuint id() const { return program_.id(); }
    // -1 when the program has no such active uniform; look up at load.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

  private:
    GlProgram program_;
};

}  // namespace ss
