#pragma once
// GL backend: draws a colour texture over the whole of the bound framebuffer, the scaled 3D
// view's way to the screen. One triangle covering the viewport, no depth, no blending; the
// texture is read through a sampler of the filter asked for, whatever its own filters are.
// On llvmpipe this costs about one flat full-screen layer with nearest filtering, several
// times less than glBlitFramebuffer. Needs a current GL context.
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"

namespace engine::gl {

class Stretch {
 public:
  Stretch() = default;
  Stretch(const Stretch&) = delete;
  Stretch& operator=(const Stretch&) = delete;
  ~Stretch();

  bool init();
  // Leaves depth testing, blending, culling and the scissor off, and texture unit 0 unbound.
  void draw(GLuint texture, bool nearest);

 private:
  Program program_;
  GLuint vao_ = 0, nearest_ = 0, linear_ = 0;
};

}  // namespace engine::gl
