#include "engine/render/overlay.h"

namespace engine {

std::vector<OverlayDrawer>& overlayDrawers() {
  static std::vector<OverlayDrawer> drawers;
  return drawers;
}

}  // namespace engine
