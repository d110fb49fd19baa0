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
//
// Veil tests are asked before the 3D frame too: one that answers true with a colour promises
// that the first thing its overlay paints is that colour (alpha below 1) over the whole window.
// The GL renderer then blends it into what its screen cameras draw, fragment by fragment (the
// same as blending it over the finished view) and says so through composedVeil(); the overlay
// leaves it out in that frame. On a software rasteriser a full-screen blended layer costs
// about as much as the view under it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class World;

using OverlayDrawer = std::function<void(World& world, int width, int height)>;
using OverlayCoverTest = std::function<bool(World& world, int width, int height)>;

std::vector<OverlayDrawer>& overlayDrawers();
std::vector<OverlayCoverTest>& overlayCoverTests();

// Whether any cover test answers true this frame.
bool overlaysCoverScreen(World& world, int width, int height);

using OverlayVeilTest = std::function<bool(World& world, int width, int height, Color& veil)>;
std::vector<OverlayVeilTest>& overlayVeilTests();
// The first veil a test answers with this frame.
bool overlaysVeilScreen(World& world, int width, int height, Color& veil);

// The renderer's word that it blended `veil` into this frame of `world` (until the world steps),
// or, cleared, that it blended none.
void setComposedVeil(const World& world, const Color& veil);
void clearComposedVeil();
// Whether the renderer blended a veil into the frame of `world` now being drawn, and which.
bool composedVeil(const World& world, Color& veil);

}  // namespace engine
