#include "engine/ui/ui_shaders.h"

namespace engine {
namespace {

// Shapes are measured in pixels in their own frame (vLocal); coverage is the signed distance
// clamped over one pixel. Parameters per kind (vParams):
//   Glyph     (dilate, soft, field per pixel) distance-field atlas sample
//   Box       (halfW, halfH, radius, stroke)  whole rings too, as round outlines
//   Ring      (radius, thickness, cutY)       rings cut below a line
//   Triangle  (edge normal x, y, halfHeight)  apex up
//   Star      (radius, inner ratio)
// Glyphs and textures read texture coordinates from vLocal instead.
//
// llvmpipe runs every branch of a shader for every fragment, so each kind has its own program
// and a pixel pays for its own shape only; the shapes avoid trigonometry and per-fragment
// normalisation. A quad has one colour: flat, it is not interpolated for every pixel.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vLocal;
flat out vec4 vColor;
flat out vec4 vParams;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// At a program's first draw llvmpipe builds a routine that sets up each triangle's inputs for
// the components its fragment shader reads: about 6 ms, not kept between runs, and one for every
// set of components read. So every kind reads all of them, and each after the first costs about
// a millisecond at its first draw (the main menu's first frame, with five kinds, draws its UI
// in 15-18 ms instead of 32-34). `held` takes in what a kind may have no use for and changes
// nothing for the alpha or coverage it is given (never over 1); it costs solid fills a few
// tenths of a nanosecond a pixel, the shapes nothing measurable.
#define UI_FRAGMENT_INPUTS                                                                             \
  "in vec2 vLocal;\n"                                                                                  \
  "flat in vec4 vColor;\n"                                                                             \
  "flat in vec4 vParams;\n"                                                                            \
  "out vec4 fragColor;\n"                                                                              \
  "float held(float v) {\n"                                                                            \
  "  return min(v, 1.0 + abs(vLocal.x + vLocal.y + vParams.x + vParams.y + vParams.z + vParams.w));\n" \
  "}\n"

// A fragment the shape does not reach is dropped: where a whole block of fragments lies outside
// (the corners of a disc's quad, the hole of a ring, the space round a glyph) llvmpipe then skips
// blending it.
#define UI_EMIT                                                   \
  "void emit(float coverage) {\n"                                \
  "  if (coverage <= 0.0) discard;\n"                            \
  "  fragColor = vec4(vColor.rgb, vColor.a * held(coverage));\n" \
  "}\n"

constexpr const char* kSolid = UI_FRAGMENT_INPUTS R"(
void main() { fragColor = vec4(vColor.rgb, held(vColor.a)); }
)";

constexpr const char* kTexture = UI_FRAGMENT_INPUTS R"(
uniform sampler2D uImage;
void main() {
  vec4 c = vColor * texture(uImage, vLocal);
  fragColor = vec4(c.rgb, held(c.a));
}
)";

constexpr const char* kGlyph = UI_FRAGMENT_INPUTS UI_EMIT R"(
uniform sampler2D uAtlas;
void main() {
  float field = textureLod(uAtlas, vLocal, 0.0).r;
  float coverage = clamp((field - 0.5 + vParams.x) / (vParams.z + vParams.y) + 0.5, 0.0, 1.0);
  emit(coverage);
}
)";

constexpr const char* kBox = UI_FRAGMENT_INPUTS UI_EMIT R"(
void main() {
  vec2 q = abs(vLocal) - vParams.xy + vParams.z;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
  if (vParams.w > 0.0) d = abs(d + vParams.w * 0.5) - vParams.w * 0.5;
  emit(clamp(0.5 - d, 0.0, 1.0));
}
)";

constexpr const char* kRing = UI_FRAGMENT_INPUTS UI_EMIT R"(
void main() {
  float d = max(abs(length(vLocal) - vParams.x) - vParams.y * 0.5, vParams.z - vLocal.y);
  emit(clamp(0.5 - d, 0.0, 1.0));
}
)";

// Inside where the slanted sides and the base agree; exact near the edges.
constexpr const char* kTriangle = UI_FRAGMENT_INPUTS UI_EMIT R"(
void main() {
  float d = max(dot(vec2(abs(vLocal.x), vLocal.y - vParams.z), vParams.xy), -vParams.z - vLocal.y);
  emit(clamp(0.5 - d, 0.0, 1.0));
}
)";

// Fold onto the wedge from the tip on +y to the notch 36 degrees round, by the star's mirror
// lines, then measure to the edge between them.
constexpr const char* kStar = UI_FRAGMENT_INPUTS UI_EMIT R"(
void main() {
  const vec2 mirror1 = vec2(0.809017, -0.587785);
  const vec2 mirror2 = vec2(-0.809017, -0.587785);
  float r = vParams.x;
  vec2 p = vLocal;
  p.x = abs(p.x);
  p -= 2.0 * max(dot(p, mirror1), 0.0) * mirror1;
  p -= 2.0 * max(dot(p, mirror2), 0.0) * mirror2;
  p.x = abs(p.x);
  vec2 tip = vec2(0.0, r);
  vec2 e = vParams.y * r * vec2(0.587785, 0.809017) - tip;
  vec2 w = p - tip;
  vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
  float d = length(b) * sign(e.x * w.y - e.y * w.x);
  emit(clamp(0.5 - d, 0.0, 1.0));
}
)";

}  // namespace

const char* uiVertexShaderSource() { return kVertex; }

const char* uiFragmentShaderSource(UiShape kind) {
  switch (kind) {
    case UiShape::Glyph: return kGlyph;
    case UiShape::Box: return kBox;
    case UiShape::Ring: return kRing;
    case UiShape::Triangle: return kTriangle;
    case UiShape::Star: return kStar;
    case UiShape::Texture: return kTexture;
    case UiShape::Solid:
    case UiShape::Opaque: return kSolid;
  }
  return kSolid;
}

}  // namespace engine
