#pragma once
// One frame's drawing decided without GL: which cameras draw in which order, the draw calls
// of each (static batches, instanced groups, blob shadows, sky, sorted transparent meshes,
// particles) and the per-frame data they read. The GL backend executes a plan; the null
// backend only counts it, so both report the same statistics.
//
// Per camera, in draw order:
//   1. static batches and instanced groups on the camera's layers (opaque, depth written);
//   2. blob shadows (one draw);
//   3. the sky, where nothing was drawn (cameras that clear to the sky);
//   4. transparent meshes back to front, one draw per run of the same mesh and blend;
//   5. alpha particles (emitters back to front), then additive particles: one draw each.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/types.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_stats.h"

namespace engine {

class World;
class MeshRenderer;
class ParticleEmitter;

// The sky is drawn as a grid of this many cells over the viewport (or the part of it it needs).
inline constexpr int kSkyGridColumns = 8;
inline constexpr int kSkyGridRows = 16;
// How far below the horizon line a trimmed sky reaches, in normalised device units.
inline constexpr float kSkyHorizonMargin = 0.05f;

// Maps the sky grid's (u, v, 1), u and v 0..1, to normalised device x, y.
using SkyGridMap = glm::mat3;
inline const SkyGridMap kWholeViewSky{2, 0, 0, 0, 2, 0, -1, -1, 1};

// Below the horizon the sky fades to its bottom colour down to this height of a direction (the
// sine of its angle below the horizon; kSkyVertex's smoothstep uses the same figure).
inline constexpr float kSkyBottomFade = 0.2f;

// Where the sky needs drawing in a view whose sky is one colour below `fade` (a direction's
// height: 0 for a sky of its horizon's colour below the horizon, else kSkyBottomFade), as a
// rectangle along the horizon line (parts of it may lie off the view): above that line less
// kSkyHorizonMargin, or, with a fade, above a line parallel to it under every point of the view
// that looks higher than -fade. False when none of the view needs it.
bool skyAboveHorizon(const Mat4& inverseViewProjection, const Vec3& eye, float fade, SkyGridMap& out);

// LightPool: the round patch a point light casts on the ground below it (one draw each; its
// source is the light's index in the camera's point lights).
enum class DrawKind : uint8_t { StaticBatch, Instanced, Shadows, LightPool, Sky, Transparent, Particles };

struct DrawItem {
  DrawKind kind = DrawKind::Instanced;
  BlendMode blend = BlendMode::Opaque;
  MeshKind mesh = MeshKind::Box;
  MeshDetail detail = MeshDetail::Full;
  int source = -1;  // static batch or instance group index in the render scene
  int first = 0;    // first element in the plan's stream for this kind
  int count = 0;    // instances, shadows or particles
  int triangles = 0;
};

// Colours are linear RGB already multiplied by intensity.
struct SceneLighting {
  Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the sunlight travels
  Vec3 sunColor{0.0f};
  Vec3 ambientSky{0.5f}, ambientGround{0.3f};
  Vec3 skyTop{0.3f, 0.5f, 0.8f}, skyHorizon{0.8f}, skyBottom{0.4f};
  bool fog = false;
  Vec3 fogColor{0.8f};
  float fogStart = 50.0f, fogEnd = 300.0f;
};

struct PointLightData {
  Vec3 position{0.0f};
  float range = 1.0f;
  Vec3 color{0.0f};
  bool lightsGround = true;
};

struct CameraPlan {
  Camera* camera = nullptr;
  const std::string* targetTexture = nullptr;  // null: the screen
  int targetWidth = 0, targetHeight = 0;       // of the target (the screen's size for the screen)
  Rect pixelRect;
  Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  Vec3 position{0.0f};
  CameraClear clear = CameraClear::Sky;
  Color background;
  int firstItem = 0, itemCount = 0;
  int pointLightCount = 0;
  std::array<PointLightData, kMaxPointLights> pointLights{};
  // The sky's grid. skyTrimmed: the grid covers only what looks above the horizon (or above the
  // sky's fade to its bottom colour), and the view is cleared to that colour first.
  SkyGridMap skyGrid = kWholeViewSky;
  bool skyTrimmed = false;
};

// One particle corner: world position, colour, place across the particle (u and v 0..255 for
// -1..1) and the emitter's softness (0..255). 20 bytes.
struct ParticleVertex {
  Vec3 position{0.0f};
  Rgba8 color{255, 255, 255, 255};
  uint8_t u = 0, v = 0, softness = 0, pad = 0;
};

// A particle is drawn as an octagon round its disc (a fan of six triangles from the first
// corner): 17% fewer pixels than its square, all of them outside the disc.
struct OctagonCorner {
  uint8_t u, v;
};
inline constexpr int kParticleCorners = 8;
inline constexpr int kParticleTriangles = 6;
// 74 and 181 are -0.42 and 0.42: just outside tan(22.5 degrees), so the disc stays whole.
inline constexpr std::array<OctagonCorner, kParticleCorners> kParticleOctagon{
    {{181, 0}, {255, 74}, {255, 181}, {181, 255}, {74, 255}, {0, 181}, {0, 74}, {74, 0}}};
// A billboard particle's half-size is at most this share of its distance in front of the
// camera (about half the height of a 60 degree view across).
inline constexpr float kMaxParticleSpan = 0.3f;
// Closer to the eye than kParticleFadeFar metres a billboard particle fades, and within
// kParticleFadeNear it is not drawn: near puffs cover much of the view and show little.
inline constexpr float kParticleFadeNear = 1.0f;
inline constexpr float kParticleFadeFar = 4.0f;
// A particle adding less than this alpha (times its brightness, if additive) to a pixel changes
// it by under a step of 8-bit colour at the contrasts of smoke and fire: where a soft puff's
// rim fades below it the octagon is shrunk, and a puff fainter than that all over is not drawn.
inline constexpr float kParticleFaintAlpha = 3.0f / 255.0f;

struct FramePlan {
  SceneLighting lighting;
  std::vector<CameraPlan> cameras;
  std::vector<DrawItem> items;
  std::vector<InstanceData> instances;  // transparent meshes, per camera, back to front
  std::vector<ShadowInstance> shadows;  // blob shadows, then light pools
  std::vector<ParticleVertex> particleVertices;
  RenderStats stats;

  // Empties the plan, keeping its capacity.
  void clear();
};

class FramePlanner {
 public:
  // Brings the render scene up to date, then plans every enabled camera of `world`
  // (screenWidth x screenHeight pixels). Steady frames do not allocate. screenCovered: an
  // overlay hides the whole screen (overlay.h), so only cameras drawing into textures are planned.
  void plan(World& world, int screenWidth, int screenHeight, FramePlan& out, bool screenCovered = false);

 private:
  struct Sorted {
    float depth;
    int index;
  };
  void planCamera(World& world, Camera& camera, int screenWidth, int screenHeight, FramePlan& out);
  void planTransparent(const CameraPlan& cam, const Vec3& forward, FramePlan& out);
  void planParticles(World& world, const CameraPlan& cam, const Vec3& forward, FramePlan& out);
  void expandParticles(const ParticleEmitter& e, const CameraPlan& cam, FramePlan& out);
  void pickPointLights(World& world, CameraPlan& cam);
  void planLightPools(const CameraPlan& cam, FramePlan& out);

  std::vector<Camera*> cameras_;
  std::vector<DetailView> views_;
  std::vector<Sorted> sorted_;
  std::vector<Sorted> lights_;
};

}  // namespace engine
