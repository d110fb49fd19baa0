#pragma once
// A hidden SDL window with an OpenGL 3.3 core context and an offscreen RGBA target, for tests
// that draw and read pixels back. Uses the display when there is one (Xvfb in CI), else SDL's
// offscreen driver; open() is false when neither gives a context, and the test skips.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine::testing {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

class GlTestContext {
 public:
  GlTestContext() = default;
  ~GlTestContext();
  GlTestContext(const GlTestContext&) = delete;
  GlTestContext& operator=(const GlTestContext&) = delete;

  // OpenGL 3.3 core, or OpenGL ES 3.0 (the phones' API) with gles.
  bool open(bool gles = false);
  // Binds a colour target of this size (made again when the size changes) and clears it.
  void target(int width, int height, float r, float g, float b);
  // Reads the target back; pixel() then answers from that copy (origin bottom-left).
  void read();
  Rgba pixel(int x, int y) const;
  // Writes the last read as a PNG (alpha forced opaque).
  bool savePng(const std::string& path) const;

 private:
  void* context_ = nullptr;
  SDL_Window* window_ = nullptr;
  unsigned fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine::testing
