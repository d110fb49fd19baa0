#pragma once
// GL backend: draws a colour texture over the whole of the bound framebuffer, the scaled 3D
// view's way to the screen. Two triangles making the viewport's rectangle, no depth, no
// blending; the texture is read through a sampler of the filter asked for, whatever its own
// filters are. Needs a current GL context.
//
// On llvmpipe a plain copy of a BGRA texture as a rectangle, into a framebuffer without depth,
// takes the rasteriser's fast path: about half what a textured layer costs otherwise, and
// several times less than glBlitFramebuffer. Where the screen keeps alpha (a browser's canvas),
// the copy writes 1 there instead.
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_program.h"

namespace engine::gl {

class Stretch {
 public:
  Stretch() = default;
  Stretch(const Stretch&) = delete;
  Stretch& operator=(const Stretch&) = delete;
  ~Stretch();

  // opaqueAlpha: write alpha 1 (a screen that shows its alpha) instead of the texture's.
  bool init(bool opaqueAlpha);
  // Leaves depth testing, blending, culling and the scissor off, and texture unit 0 unbound.
  void draw(GLuint texture, bool nearest);

 private:
  Program program_;
  GLuint vao_ = 0, nearest_ = 0, linear_ = 0;
};

}  // namespace engine::gl
