/*
 * Holds one global set of insets, raised to at least zero when stored, and subtracts it from a
 * given screen size.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

namespace engine {
namespace {
SafeAreaInsets gInsets;
}

void setSafeAreaInsets(const SafeAreaInsets& insets) {
  gInsets = SafeAreaInsets{std::max(insets.left, 0.0f), std::max(insets.right, 0.0f), std::max(insets.top, 0.0f),
                           std::max(insets.bottom, 0.0f)};
}

const SafeAreaInsets& safeAreaInsets() { return gInsets; }

Rect safeAreaRect(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float x0 = std::min(gInsets.left, w), y0 = std::min(gInsets.bottom, h);
  // Far edges never pass near ones: width 100, left 70, right 50 gives x1 = max(50, 70) = 70, so
  // width 0.
  const float x1 = std::max(w - gInsets.right, x0), y1 = std::max(h - gInsets.top, y0);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
