#pragma once
// The 3D frame: every enabled camera of the world, texture cameras first, then the screen's by
// depth; each clears its rect (sky, colour or depth), draws opaque meshes, blob shadows, the
// sky, transparent meshes and particles. Backends:
//   - GL (engine/render/gl/): OpenGL 3.3 core, shaders in the GLES 3.0 subset; one renderer
//     per GL context, made, used and destroyed while that context is current;
//   - null: plans every frame exactly as the GL backend would and counts its draws, but
//     touches no GL (headless tools and tests of the draw budget).
// The UI draws after render() through overlayDrawers() (overlay.h).
#include <memory>

#include "engine/render/render_stats.h"

namespace engine {

class World;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the frame into the window's framebuffer (Screen::width() x Screen::height()) and
  // into the cameras' target textures.
  virtual void render(World& world) = 0;
  // Of the last render().
  virtual const RenderStats& stats() const = 0;
};

// Null (with the reason logged) when the GL context cannot run the shaders.
std::unique_ptr<Renderer> makeGlRenderer();
std::unique_ptr<Renderer> makeNullRenderer();

}  // namespace engine
