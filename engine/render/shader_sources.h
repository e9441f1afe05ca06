#pragma once
// The renderer's shader bodies, without a version line (see ShaderHeader).
// They use only what GLSL 330 core and GLSL ES 300 both have: explicit
// attribute and output locations, texture(), sampler2DShadow, no precision
// qualifiers of their own.
namespace ss::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace ss::shaders
