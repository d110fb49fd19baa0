/*
 * Keeps the drawing size in two process-wide integers, clamped on write so that neither drops
 * below one.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::setSize(int width, int height) {
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}

}  // namespace engine
