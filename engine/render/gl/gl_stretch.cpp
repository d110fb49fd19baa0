#include "engine/render/gl/gl_stretch.h"

namespace engine::gl {
namespace {

// The triangle's corners come from the vertex index, so no vertex buffer is needed.
constexpr const char* kVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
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

bool Stretch::init() {
  if (!program_.build("stretch", kVertex, kFragment)) return false;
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
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::gl
