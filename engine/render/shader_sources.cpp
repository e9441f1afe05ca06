/*
 * These are the GLSL bodies of four programs: lit meshes, shadow depth, particle billboards and
 * sprites. Each vertex and fragment pair meets through the names and types of its outputs and
 * inputs, so both sides must change together. Attribute locations are fixed in the text and must
 * match the vertex layouts set up in C++.
 */
#include "engine/render/shader_sources.h"

namespace ss::shaders {

// The normal is made unit length before the offset is applied, so uNormalOffset is a distance in
// world units whatever the model's scale. Only the shadow lookup uses the shifted point; the drawn
// position stays put.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uUvScale;
// Moving the lookup point off the surface along its normal keeps lit faces
// from shadowing themselves at grazing light.
uniform float uNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vWorldPosition = world.xyz;
    vNormal = normal;
    vUv = aUv * uUvScale;
    vLightPosition = uLightViewProjection * vec4(world.xyz + normal * uNormalOffset, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Four comparisons, each half a texel off centre on both axes, are averaged to soften shadow
// edges: with strength 0.6 and two of four lit, visibility is 1 - 0.6 * 0.5 = 0.7. It scales only
// the direct light, so ambient and emissive stay in shadow. FogKeep is the share of surface colour
// left: in mode 1 with start 10 and end 50, distance 20 keeps 30 / 40 = 0.75. Start and end must
// differ there, and uToLight must have unit length.
const char* const kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
layout(location = 0) out vec4 outColor;

float LightVisibility() {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    // Outside the shadow map nothing is known to block the light.
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z));
    return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
}

float FogKeep(float d) {
    if (uFogMode == 1) return clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.z * d);
    if (uFogMode == 3) return exp(-(uFogParams.z * d) * (uFogParams.z * d));
    return 1.0;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 color = base.rgb * (uAmbient + uLightColor * (diffuse * LightVisibility())) + uEmissive;
    float keep = FogKeep(distance(vWorldPosition, uCameraPosition));
    outColor = vec4(mix(uFogColor, color, keep), base.a);
}
)";

// The light matrix must be the one the lit pass receives, or its lookups would compare unrelated
// depths. No normal offset is applied here.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Nothing is written by hand: the rasteriser supplies the depth, and there is no colour output.
const char* const kDepthFragment = R"(
void main() {
}
)";

// The corner is turned and scaled in the plane of the camera's right and up axes, so the quad
// faces the camera. Size is the full edge: size 2 puts corner (0.5, 0.5) one unit along each axis.
// The UV comes from the unturned corner, so the picture turns with the quad.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;  // -0.5 .. 0.5
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aPositionSize.w;
    vec3 world = aPositionSize.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Colour and alpha are both multiplied by the texel, without light or fog; how the result blends
// is up to the GL state.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Positions keep their z and the matrix does all the placing, so the same program can serve flat
// interface and world-space quads.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// A UV of -8 makes step return 1 and picks white, while one of 0.3 returns 0 and picks the texel.
// The texture is sampled either way, so one must be bound even for plain triangles.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
void main() {
    // Plain-colour triangles carry a UV far below 0 (see SpriteBatch).
    float plain = step(vUv.x, -4.0);
    outColor = vColor * mix(texture(uTexture, vUv), vec4(1.0), plain);
}
)";

}  // namespace ss::shaders
