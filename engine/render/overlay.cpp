#include "engine/render/overlay.h"

namespace engine {

std::vector<OverlayDrawer>& overlayDrawers() {
  static std::vector<OverlayDrawer> drawers;
  return drawers;
}

std::vector<OverlayCoverTest>& overlayCoverTests() {
  static std::vector<OverlayCoverTest> tests;
  return tests;
}

bool overlaysCoverScreen(World& world, int width, int height) {
  for (const OverlayCoverTest& covers : overlayCoverTests()) {
    if (covers(world, width, height)) return true;
  }
  return false;
}

}  // namespace engine
