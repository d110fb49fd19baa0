#include "engine/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

// Fog is linear in the distance to the camera; uFog = (start, 1 / (end - start), amount 0/1).
// Additive draws fade to nothing in fog instead of to the fog colour (uAdditive = 1).
#define REDOUBT_FOG                                                              \
  "uniform vec3 uCameraPosition;\n"                                              \
  "uniform vec3 uFogColor;\n"                                                    \
  "uniform vec3 uFog;\n"                                                         \
  "uniform float uAdditive;\n"                                                   \
  "float fogFactor(vec3 worldPos) {\n"                                           \
  "  float d = length(worldPos - uCameraPosition);\n"                            \
  "  return clamp((d - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;\n"                  \
  "}\n"                                                                          \
  "vec4 applyFog(vec3 c, float a, vec3 worldPos) {\n"                            \
  "  float f = fogFactor(worldPos);\n"                                           \
  "  return vec4(mix(c, uFogColor, f * (1.0 - uAdditive)), a * (1.0 - f * uAdditive));\n" \
  "}\n"

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Rotation times scale: the inverse transpose is the matrix with each column divided by its
  // squared length, so normals stay right under non-uniform scale without an inverse.
  mat3 m = mat3(model);
  vec3 lengths2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vNormal = m * (aNormal / lengths2);
  vWorldPos = world.xyz;
  vColor = aColor * iColor;
  vEmission = iEmission;
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = "precision highp float;\n" REDOUBT_FOG R"(
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz, range in metres
uniform vec3 uPointColor[4];
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  light += uSunColor * max(dot(n, -uSunDirection), 0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPosition[i].xyz - vWorldPos;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
    light += uPointColor[i] * (fade * fade) * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  vec3 c = vColor.rgb * mix(light, vec3(1.0), vEmission.a) + vEmission.rgb;
  fragColor = applyFog(c, vColor.a, vWorldPos);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;    // -1..1 across the disc
layout(location = 3) in vec4 iShadow;    // centre on the ground, radius
layout(location = 4) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
out vec3 vWorldPos;
void main() {
  // Lifted 2 cm above the ground so it never fights the ground's depth.
  vec3 p = iShadow.xyz + vec3(aCorner.x * iShadow.w, 0.02, aCorner.y * iShadow.w);
  vCorner = aCorner;
  vOpacity = iOpacity;
  vWorldPos = p;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kShadowFragment = "precision highp float;\n" REDOUBT_FOG R"(
in vec2 vCorner;
in float vOpacity;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vOpacity * (1.0 - smoothstep(0.25, 1.0, r)) * (1.0 - fogFactor(vWorldPos));
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
  // One triangle over the whole viewport, on the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);  // homogeneous: interpolates exactly
}
)";

const char* const kSkyFragment = R"(
precision highp float;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
in vec4 vFar;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vFar.xyz / vFar.w - uCameraPosition);
  vec3 c = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.7, d.y))
                      : mix(uSkyHorizon, uSkyBottom, smoothstep(0.0, 0.2, -d.y));
  fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aCorner;  // u, v, softness
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vCorner;
out vec3 vWorldPos;
void main() {
  vColor = aColor;
  vCorner = vec3(aCorner.xy * 2.0 - 1.0, aCorner.z);
  vWorldPos = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = "precision highp float;\n" REDOUBT_FOG R"(
in vec4 vColor;
in vec3 vCorner;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  float r = length(vCorner.xy);
  float edge = 1.0 - smoothstep(1.0 - max(vCorner.z, 0.02), 1.0, r);
  fragColor = applyFog(vColor.rgb, vColor.a * edge, vWorldPos);
}
)";

#undef REDOUBT_FOG

}  // namespace engine::gl::shaders
