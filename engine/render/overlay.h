#pragma once
// Drawers called after the 3D frame, on top of it, in the order they were added (the UI layer
// adds its own). Each gets the world and the size of the window in pixels.
//
// GL state they start from: the window's framebuffer bound, the viewport covering the whole
// window, depth test, face culling and blending off, no program, vertex array or texture
// bound. A drawer may leave any state behind; the renderer sets what it needs each frame.
// Nothing calls them where nothing is drawn (headless).
//
// Cover tests are asked before the 3D frame (headless too, so both backends plan alike): one
// that answers true promises that its overlay will paint every pixel of the window opaquely.
// The renderer then draws no camera to the screen and leaves it uncleared; cameras drawing
// into textures still draw, since the overlay may show them.
#include <functional>
#include <vector>

namespace engine {

class World;

using OverlayDrawer = std::function<void(World& world, int width, int height)>;
using OverlayCoverTest = std::function<bool(World& world, int width, int height)>;

std::vector<OverlayDrawer>& overlayDrawers();
std::vector<OverlayCoverTest>& overlayCoverTests();

// Whether any cover test answers true this frame.
bool overlaysCoverScreen(World& world, int width, int height);

}  // namespace engine
