#pragma once
// Owning wrappers for GL object names. Each deletes its name when it goes and
// moves transfer ownership, so no GL object outlives the code that made it or
// is deleted twice. They must be destroyed while their context is current.
#include "engine/render/gl_api.h"

#include <utility>

namespace ss {

template <class Traits>
class GlObject {
  public:
    GlObject() = default;
    explicit GlObject(GLuint id) : id_(id) {}
    ~GlObject() { Reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    // Only for the kinds made with glGen*; shaders and programs are adopted.
    static GlObject Generate() { return GlObject(Traits::Generate()); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        if (id_ != 0) Traits::Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

namespace gl_traits {
struct Buffer {
    static GLuint Generate() {
        GLuint id = 0;
        glGenBuffers(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct VertexArray {
    static GLuint Generate() {
        GLuint id = 0;
        glGenVertexArrays(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct Texture {
    static GLuint Generate() {
        GLuint id = 0;
        glGenTextures(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct Framebuffer {
    static GLuint Generate() {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct Renderbuffer {
    static GLuint Generate() {
        GLuint id = 0;
        glGenRenderbuffers(1, &id);
        return id;
    }
    static void Delete(GLuint id) { glDeleteRenderbuffers(1, &id); }
};
struct Shader {
    static void Delete(GLuint id) { glDeleteShader(id); }
};
struct Program {
    static void Delete(GLuint id) { glDeleteProgram(id); }
};
}  // namespace gl_traits

using GlBuffer = GlObject<gl_traits::Buffer>;
using GlVertexArray = GlObject<gl_traits::VertexArray>;
using GlTexture = GlObject<gl_traits::Texture>;
using GlFramebuffer = GlObject<gl_traits::Framebuffer>;
using GlRenderbuffer = GlObject<gl_traits::Renderbuffer>;
using GlShader = GlObject<gl_traits::Shader>;
using GlProgram = GlObject<gl_traits::Program>;

}  // namespace ss
