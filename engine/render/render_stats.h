#pragma once
// What the renderer did in its last frame, summed over every camera.
namespace engine {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int meshInstances = 0;  // mesh renderers drawn (a static batch counts its members)
  int particles = 0;
  int shadows = 0;
};

}  // namespace engine
