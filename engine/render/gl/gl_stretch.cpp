#include "engine/render/gl/gl_stretch.h"

namespace engine::gl {
namespace {

// The corners come from the vertex index, so no vertex buffer is needed. Two triangles, not
// one covering the viewport: llvmpipe's fast path takes rectangles only.
constexpr const char* kVertex = R"(
out vec2 vUv;
const vec2 kCorners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                 vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
  vec2 p = kCorners[gl_VertexID];
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The copy as it is, for llvmpipe's fast path. That path reads the texture right only in this
// form: given vec4(rgb, 1.0) it swaps red and blue (Mesa 22.3).
constexpr const char* kCopyFragment = R"(
uniform sampler2D uView;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uView, vUv); }
)";

constexpr const char* kOpaqueFragment = R"(
uniform sampler2D uView;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";

GLuint makeSampler(GLint filter) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return s;
}

}  // namespace

Stretch::~Stretch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (nearest_) glDeleteSamplers(1, &nearest_);
  if (linear_) glDeleteSamplers(1, &linear_);
}

bool Stretch::init(bool opaqueAlpha) {
  if (!program_.build("stretch", kVertex, opaqueAlpha ? kOpaqueFragment : kCopyFragment)) return false;
  glUseProgram(program_.id());
  glUniform1i(program_.uniform("uView"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  nearest_ = makeSampler(GL_NEAREST);
  linear_ = makeSampler(GL_LINEAR);
  return true;
}

void Stretch::draw(GLuint texture, bool nearest) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, nearest ? nearest_ : linear_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::gl
