#include "engine/render/gl/gl_shaders.h"

namespace engine::gl::shaders {

// On a software rasteriser the cost of a frame is its pixels, and every input a fragment
// shader reads is interpolated per pixel. So lighting (sun, hemispheric ambient, point lights)
// and fog are computed per vertex, and a mesh's fragments read one colour
// (about 10 ms less per frame at 1280x720 on llvmpipe with two threads than per-pixel
// lighting and fog). Large flat primitives (the plane) are tessellated so this stays smooth.

// Fog is linear in the distance to the camera; uFog = (start, 1 / (end - start), amount 0/1).
#define REDOUBT_FOG_VERTEX                                         \
  "uniform vec3 uCameraPosition;\n"                                \
  "uniform vec3 uFog;\n"                                           \
  "float fogFactor(vec3 worldPos) {\n"                             \
  "  float d = length(worldPos - uCameraPosition);\n"              \
  "  return clamp((d - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;\n"    \
  "}\n"

// Fog is applied per vertex too, folded into the colour the fragments interpolate: the fog
// factor is smooth across a face, so the mix is nearly the same, and the commonest fragment
// shader only passes on one input. Additive draws fade to nothing in fog instead of to the
// fog colour (uAdditive = 1). A veil over the view (overlay.h) is folded in the same way:
// uVeil = (its colour times its alpha, 1 - its alpha), identity (0, 0, 0, 1) without one; an
// additive draw only dims by it, as what it adds would have been under the veil.
#define REDOUBT_FOG_COLOUR                                                                  \
  "uniform vec3 uFogColor;\n"                                                              \
  "uniform float uAdditive;\n"                                                             \
  "uniform vec4 uVeil;\n"                                                                  \
  "vec4 applyFog(vec4 c, float f) {\n"                                                     \
  "  vec3 rgb = mix(c.rgb, uFogColor, f * (1.0 - uAdditive));\n"                           \
  "  return vec4(rgb * uVeil.a + uVeil.rgb * (1.0 - uAdditive), c.a * (1.0 - f * uAdditive));\n" \
  "}\n"

const char* const kMeshVertex = REDOUBT_FOG_VERTEX REDOUBT_FOG_COLOUR R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;  // rgb added after lighting, a = 1 for unlit
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz, range in metres
uniform vec3 uPointColor[4];
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Rotation times scale: the inverse transpose is the matrix with each column divided by its
  // squared length, so normals stay right under non-uniform scale without an inverse.
  mat3 m = mat3(model);
  vec3 lengths2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vec3 n = normalize(m * (aNormal / lengths2));
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, -uSunDirection), 0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPosition[i].xyz - world.xyz;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
    light += uPointColor[i] * (fade * fade) * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
  vec4 color = aColor * iColor;
  vColor = applyFog(vec4(color.rgb * mix(light, vec3(1.0), iEmission.a) + iEmission.rgb, color.a), fogFactor(world.xyz));
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kShadowVertex = REDOUBT_FOG_VERTEX R"(
layout(location = 0) in vec2 aCorner;    // -1..1 across the disc
layout(location = 3) in vec4 iShadow;    // centre on the ground, radius
layout(location = 4) in float iOpacity;
uniform mat4 uViewProjection;
out vec3 vCorner;  // xy across the disc, z darkness after fog
void main() {
  // Lifted 2 cm above the ground so it never fights the ground's depth.
  vec3 p = iShadow.xyz + vec3(aCorner.x * iShadow.w, 0.02, aCorner.y * iShadow.w);
  vCorner = vec3(aCorner, iOpacity * (1.0 - fogFactor(p)));
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Blob shadows blend black over the ground; a light pool adds uTint the same way round.
const char* const kShadowFragment = R"(
precision highp float;
uniform vec3 uTint;
in vec3 vCorner;
out vec4 fragColor;
void main() { fragColor = vec4(uTint, vCorner.z * (1.0 - smoothstep(0.25, 1.0, length(vCorner.xy)))); }
)";

// The sky is a coarse grid on the far plane over the viewport, or over the part of it above
// the horizon, coloured per vertex from the direction it looks in (the gradient is smooth, so
// the grid does not show). Below the horizon it reaches the bottom colour at a height of 0.2
// (kSkyBottomFade in frame_plan.h: under that the view is cleared to it instead).
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;  // 0..1 across and up the grid
uniform mat3 uSkyGrid;                 // to normalised device x, y
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec3 vColor;
void main() {
  vec2 ndc = (uSkyGrid * vec3(aCorner, 1.0)).xy;
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uCameraPosition);
  vColor = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.7, d.y))
                      : mix(uSkyHorizon, uSkyBottom, smoothstep(0.0, 0.2, -d.y));
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
precision highp float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* const kParticleVertex = REDOUBT_FOG_VERTEX REDOUBT_FOG_COLOUR R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aCorner;  // u, v, softness
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vCorner;  // xy across the quad, z 1 / softness
void main() {
  vColor = applyFog(aColor, fogFactor(aPosition));
  vCorner = vec3(aCorner.xy * 2.0 - 1.0, 1.0 / max(aCorner.z, 0.02));
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(
precision highp float;
in vec4 vColor;
in vec3 vCorner;
out vec4 fragColor;
void main() {
  // Falls off in the squared radius (no square root per pixel): softness 1 fades from the
  // centre, near 0 gives a hard disc.
  float edge = clamp((1.0 - dot(vCorner.xy, vCorner.xy)) * vCorner.z, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

#undef REDOUBT_FOG_VERTEX
#undef REDOUBT_FOG_COLOUR

}  // namespace engine::gl::shaders
