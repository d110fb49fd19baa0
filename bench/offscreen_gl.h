#pragma once
// A hidden window's OpenGL 3.3 core context drawing into a texture of the given size: the
// target of the benches that time whole frames on the GL driver. Without a display it uses
// SDL's offscreen driver; when no context can be made, error() says why and nothing is bound.
#include <SDL.h>

namespace bench {

class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  // Null when the frame target is ready.
  const char* error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  unsigned framebuffer_ = 0, colour_ = 0;
  const char* error_ = nullptr;
};

}  // namespace bench
