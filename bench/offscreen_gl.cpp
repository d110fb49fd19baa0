/*
 * Brings up SDL, a hidden window, its context and a texture-backed framebuffer in turn, stopping
 * at the first failure with error_ set; the destructor undoes them in reverse.
 */
#include "offscreen_gl.h"

#include <cstdlib>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

namespace bench {

OffscreenGl::OffscreenGl(int width, int height) {
  // SDL picks its video driver inside SDL_Init, so the hint has to come first.
  if (!std::getenv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = "no video driver";
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
  if (!context_) {
    error_ = "no GL context";
    return;
  }
  glGenTextures(1, &colour_);
  glBindTexture(GL_TEXTURE_2D, colour_);
  // BGRA, as a window is on X11 (unsized: Mesa keeps the order given).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // The framebuffer stays bound on return, so the caller's draws land in the texture.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
}

OffscreenGl::~OffscreenGl() {
  // GL objects must go while their context still exists.
  if (context_) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

}  // namespace bench
