#pragma once
// The UI on screen: lays out every root canvas and draws it over the 3D frame with OpenGL 3.3
// core (shaders in the GLES 3.0 subset), a few draws a frame: one per shape kind, texture and
// clip in each layer of overlapping quads (see UiBatch).
//
//   platform, each frame after the 3D frame:  drawUi(world, drawableWidth, drawableHeight);
//   headless runs, each frame:                layoutUi(world, Screen::width(), Screen::height());
//   before the GL context goes away:          releaseUiGraphics();
//   the app, once, as an overlay cover test:  overlayCoverTests().push_back(uiCoversScreen);
//   and as a veil test:                       overlayVeilTests().push_back(uiVeilsScreen);
//
// drawUi draws into the bound framebuffer at viewport (0, 0, width, height) and leaves depth
// test, face culling, blending and the scissor test off. GL objects (buffers and the font atlas
// texture) are made on the first call, each shape kind's program on its first draw; the atlas's
// image is read from its cache file then, or rendered once per process (see FontAtlas).
#include "engine/math/types.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class World;

void drawUi(World& world, int width, int height);

// Whether the UI as laid out for this screen size paints every pixel opaquely: a plain image
// over the whole screen, nearly opaque, outside any scroll view. drawUi then starts with that
// image as an opaque fill (UiBatch::cover) and drops what lies under it, so the 3D view need
// not be drawn either. Needs no GL.
bool uiCoversScreen(World& world, int width, int height);

// Whether the first thing the UI draws is a plain image over the whole screen that lets some of
// what lies under it through (the menus' backdrops over the 3D view), and its colour: the app
// adds it as an overlay veil test (overlay.h), and drawUi leaves it out of a frame into which the
// renderer blended it. Needs no GL.
bool uiVeilsScreen(World& world, int width, int height, Color& veil);

// Deletes the GL objects; the next drawUi makes them again (in whatever context is current).
void releaseUiGraphics();

struct UiDrawStats {
  int quads = 0;
  int drawCalls = 0;
};
// What the last drawUi submitted.
UiDrawStats lastUiDrawStats();

}  // namespace engine
