/*
 * Gives tests an OpenGL context in a hidden window and an offscreen texture to draw into, then
 * copies the pixels to memory. open() must succeed before target(), and target() must run before
 * drawing and read(). pixel() and savePng() use only the copy in pixels_, so they show nothing
 * drawn after the last read().
 */
#include "gl_test_context.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <cstdlib>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "engine/ui/ui_renderer.h"

namespace engine::testing {

GlTestContext::~GlTestContext() {
  if (context_) {
    // GL objects can only be deleted while their context exists, so the UI's graphics, the
    // framebuffer and the texture go before it.
    releaseUiGraphics();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool GlTestContext::open(bool gles) {
  const bool display = std::getenv("DISPLAY") != nullptr;
  if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // SDL uses these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  window_ = SDL_CreateWindow("ui test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) return false;
  context_ = SDL_GL_CreateContext(window_);
  return context_ != nullptr;
}

void GlTestContext::target(int width, int height, float r, float g, float b) {
  // The size starts at 0 by 0, so the first call with a real size builds the texture and
  // framebuffer.
  if (width != width_ || height != height_) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width, height);
  glClearColor(r, g, b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlTestContext::read() {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads whichever framebuffer is bound; target() leaves its own bound.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

Rgba GlTestContext::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return Rgba{p[0], p[1], p[2], p[3]};
}

bool GlTestContext::savePng(const std::string& path) const {
  std::vector<uint8_t> copy = pixels_;
  // Alpha is every fourth byte, from index 3. Changing a copy keeps the real alpha for pixel().
  for (size_t i = 3; i < copy.size(); i += 4) copy[i] = 255;
  // GL's first row is the bottom one, a PNG's the top one.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), width_, height_, 4, copy.data(), width_ * 4) != 0;
}

}  // namespace engine::testing
