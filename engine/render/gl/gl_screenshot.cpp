/*
 * Reads the default framebuffer into memory, turns the image upright, makes it opaque and encodes
 * it with stb_image_write. The read framebuffer binding and pack alignment it sets are not
 * restored.
 */
#include "engine/render/gl/gl_screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"

namespace engine::gl {

bool saveBackBufferPng(const std::string& file, int width, int height) {
  // Checked before the casts to size_t, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up and the window's alpha is whatever blending left there.
  std::vector<unsigned char> row(rowBytes);
  // Swaps rows in place from both ends: at height 5, rows 0 and 4, then 1 and 3, while the middle
  // row stays.
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* top = pixels.data() + static_cast<size_t>(y) * rowBytes;
    unsigned char* bottom = pixels.data() + static_cast<size_t>(height - 1 - y) * rowBytes;
    std::copy(top, top + rowBytes, row.begin());
    std::copy(bottom, bottom + rowBytes, top);
    std::copy(row.begin(), row.end(), bottom);
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), static_cast<int>(rowBytes))) {
    logError("screenshot: cannot write ", file);
    return false;
  }
  logInfo("screenshot: ", file, " (", width, "x", height, ")");
  return true;
}

}  // namespace engine::gl
