/*
 * Holds the lists of overlay callbacks and one record of the veil last blended into a frame. The
 * renderer writes that record with setComposedVeil or clearComposedVeil, and composedVeil answers
 * from it only for the same world and frame.
 */
#include "engine/render/overlay.h"

#include "engine/core/world.h"

namespace engine {

std::vector<OverlayDrawer>& overlayDrawers() {
  // Built on first use, so a static initialiser in another source file can already add to it.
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

std::vector<OverlayVeilTest>& overlayVeilTests() {
  static std::vector<OverlayVeilTest> tests;
  return tests;
}

bool overlaysVeilScreen(World& world, int width, int height, Color& veil) {
  for (const OverlayVeilTest& veils : overlayVeilTests()) {
    if (veils(world, width, height, veil)) return true;
  }
  return false;
}

namespace {

// Keyed like the UI's frame layout: a world at the same address after another is not the same.
struct ComposedVeil {
  uint64_t generation = 0;
  int64_t frame = -1;
  Color veil;
} gComposed;

}  // namespace

void setComposedVeil(const World& world, const Color& veil) {
  gComposed = ComposedVeil{world.generation(), static_cast<int64_t>(world.time().frameCount), veil};
}

void clearComposedVeil() { gComposed = ComposedVeil{}; }

bool composedVeil(const World& world, Color& veil) {
  // Both keys must match, so the record lapses by itself once the frame count moves on, without a
  // clear.
  if (gComposed.generation != world.generation() ||
      gComposed.frame != static_cast<int64_t>(world.time().frameCount)) {
    return false;
  }
  veil = gComposed.veil;
  return true;
}

}  // namespace engine
