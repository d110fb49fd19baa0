#include "engine/render/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sky_and_fog.h"

namespace engine {
namespace {

Vec3 rgb(const Color& c, float scale = 1.0f) { return Vec3(c.r, c.g, c.b) * scale; }

Color lerp(const Color& a, const Color& b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

SceneLighting gatherLighting(World& world) {
  SceneLighting l;
  static const SkyAndFog kDefaults;
  const SkyAndFog* s = SkyAndFog::current();
  if (!s || &s->world() != &world) s = &kDefaults;
  l.skyTop = rgb(s->skyTopColor);
  l.skyHorizon = rgb(s->skyHorizonColor);
  l.skyBottom = rgb(s->skyBottomColor);
  l.ambientSky = rgb(s->ambientSkyColor);
  l.ambientGround = rgb(s->ambientGroundColor);
  l.fog = s->fog && s->fogEnd > s->fogStart;
  l.fogColor = rgb(s->fogColor);
  l.fogStart = s->fogStart;
  l.fogEnd = s->fogEnd;
  for (const Light* light : Light::enabledLights()) {
    if (light->lightType != LightType::Directional || &light->world() != &world) continue;
    l.sunDirection = light->object().forward();
    l.sunColor = rgb(light->color, light->intensity);
    break;
  }
  return l;
}

}  // namespace

bool skyAboveHorizon(const Mat4& inverseViewProjection, const Vec3& eye, float fade, SkyGridMap& out) {
  // A point of the view at normalised (x, y) looks along far(x, y) - eye, far being its point on
  // the far plane; far is linear in x and y before the divide by w, so the height of that
  // direction changes sign along a line: h(x, y) = a x + b y + c, positive above the horizon.
  const Mat4& m = inverseViewProjection;
  const Vec4 far0 = m[2] + m[3];
  float a = m[0].y - eye.y * m[0].w, b = m[1].y - eye.y * m[1].w, c = far0.y - eye.y * far0.w;
  if (far0.w < 0.0f) a = -a, b = -b, c = -c;
  const float length = std::sqrt(a * a + b * b);
  if (length <= 1e-6f * std::abs(c)) {  // looking straight up or down: no horizon in view
    out = kWholeViewSky;
    return c > 0.0f;
  }
  // n across the line toward the sky, t along it; a point's distance above the line is n.p + k.
  const Vec2 n(a / length, b / length), t(-n.y, n.x);
  const float k = c / length;
  float t0 = 1e30f, t1 = -1e30f, d0 = 1e30f, d1 = -1e30f;
  for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    t0 = std::min(t0, glm::dot(t, corner));
    t1 = std::max(t1, glm::dot(t, corner));
    d0 = std::min(d0, glm::dot(n, corner) + k);
    d1 = std::max(d1, glm::dot(n, corner) + k);
  }
  if (fade <= 0.0f) {
    d0 = std::max(d0, -kSkyHorizonMargin);
  } else {
    // The lowest, along n, of the points of the view that look higher than -fade, sampled on a
    // grid and lowered by a cell's diagonal so that nothing between the samples is missed.
    constexpr int kSamples = 24;
    constexpr float kCell = 2.0f / kSamples;
    float lowest = 1e30f;
    for (int j = 0; j <= kSamples; ++j) {
      for (int i = 0; i <= kSamples; ++i) {
        const Vec2 p(-1.0f + kCell * static_cast<float>(i), -1.0f + kCell * static_cast<float>(j));
        const Vec4 far = p.x * m[0] + p.y * m[1] + far0;
        const Vec3 look = Vec3(far) / far.w - eye;
        if (look.y > -fade * glm::length(look)) lowest = std::min(lowest, glm::dot(n, p) + k);
      }
    }
    if (lowest > 1e29f) return false;
    d0 = std::max(d0, lowest - kCell * 1.4143f);
  }
  if (d0 >= d1) return false;
  // p(u, v) = t (t0 + (t1 - t0) u) + n (d0 - k + (d1 - d0) v)
  out = SkyGridMap(Vec3(t * (t1 - t0), 0.0f), Vec3(n * (d1 - d0), 0.0f), Vec3(t * t0 + n * (d0 - k), 1.0f));
  return true;
}

void FramePlan::clear() {
  cameras.clear();
  items.clear();
  instances.clear();
  shadows.clear();
  particleVertices.clear();
  stats = RenderStats{};
}

void FramePlanner::plan(World& world, int screenWidth, int screenHeight, FramePlan& out, bool screenCovered) {
  out.clear();
  cameras_.clear();
  views_.clear();
  for (Camera* c : Camera::enabledCameras()) {
    if (&c->world() != &world || (screenCovered && c->targetTexture.empty())) continue;
    cameras_.push_back(c);
    const float height = c->pixelRect().height;
    views_.push_back(DetailView{c->object().position(), height / glm::radians(std::max(c->fieldOfView, 1.0f)), c->cullingMask});
  }
  RenderScene::instance().sync(views_);
  out.lighting = gatherLighting(world);

  // Texture cameras first, so the screen cameras' frame (and the UI over it) can show them.
  // An insertion sort: stable for equal depths, and unlike std::stable_sort it never allocates.
  auto before = [](const Camera* a, const Camera* b) {
    const bool at = !a->targetTexture.empty(), bt = !b->targetTexture.empty();
    if (at != bt) return at;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < cameras_.size(); ++i) {
    for (size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
  }
  for (Camera* c : cameras_) planCamera(world, *c, screenWidth, screenHeight, out);
  out.stats.cameras = static_cast<int>(out.cameras.size());
  out.stats.drawCalls = static_cast<int>(out.items.size());
  for (const DrawItem& d : out.items) out.stats.triangles += d.triangles;
}

void FramePlanner::planCamera(World& world, Camera& camera, int screenWidth, int screenHeight, FramePlan& out) {
  CameraPlan cam;
  cam.camera = &camera;
  const bool toTexture = !camera.targetTexture.empty();
  cam.targetTexture = toTexture ? &camera.targetTexture : nullptr;
  cam.targetWidth = toTexture ? std::max(camera.targetWidth, 1) : screenWidth;
  cam.targetHeight = toTexture ? std::max(camera.targetHeight, 1) : screenHeight;
  cam.pixelRect = camera.pixelRect();
  cam.view = camera.viewMatrix();
  cam.projection = camera.projectionMatrix();
  cam.viewProjection = cam.projection * cam.view;
  cam.position = camera.object().position();
  cam.clear = camera.clearFlags;
  cam.background = camera.backgroundColor;
  cam.firstItem = static_cast<int>(out.items.size());
  pickPointLights(world, cam);
  const Vec3 forward = camera.object().forward();

  const RenderScene& scene = RenderScene::instance();
  for (size_t i = 0; i < scene.staticBatches().size(); ++i) {
    const StaticBatch& b = scene.staticBatches()[i];
    if (b.members.empty() || !camera.drawsLayer(b.layer)) continue;
    DrawItem d{DrawKind::StaticBatch, BlendMode::Opaque, MeshKind::Box, MeshDetail::Full, static_cast<int>(i), 0, 1,
               b.mesh.triangleCount()};
    out.items.push_back(d);
    out.stats.meshInstances += static_cast<int>(b.members.size());
  }
  for (size_t i = 0; i < scene.groups().size(); ++i) {
    const InstanceGroup& g = scene.groups()[i];
    if (g.members.empty() || !camera.drawsLayer(g.layer)) continue;
    const int n = static_cast<int>(g.members.size());
    out.items.push_back(DrawItem{DrawKind::Instanced, BlendMode::Opaque, g.mesh, g.detail, static_cast<int>(i), 0, n,
                                 n * primitiveMesh(g.mesh, g.detail).triangleCount()});
    out.stats.meshInstances += n;
  }

  const int firstShadow = static_cast<int>(out.shadows.size());
  for (const ShadowCaster& c : scene.casters()) {
    if (c.shadow.opacity <= 0.0f || !camera.drawsLayer(c.renderer->object().layer())) continue;
    out.shadows.push_back(c.shadow);
  }
  if (const int n = static_cast<int>(out.shadows.size()) - firstShadow; n > 0) {
    out.items.push_back(DrawItem{DrawKind::Shadows, BlendMode::Alpha, MeshKind::Quad, MeshDetail::Full, -1, firstShadow, n, 2 * n});
    out.stats.shadows += n;
  }

  planLightPools(cam, out);

  // Below the horizon a sky of one colour is only that colour, and a sky that fades is its
  // bottom colour below its fade: a clear gives that for almost nothing, and the ground covers
  // most of it anyway. Rasterising the whole view for the sky there cost about a full-screen
  // layer of pixels rejected by the depth test.
  bool sky = cam.clear == CameraClear::Sky;
  if (sky) {
    cam.skyTrimmed = true;
    const float fade = out.lighting.skyBottom == out.lighting.skyHorizon ? 0.0f : kSkyBottomFade;
    sky = skyAboveHorizon(glm::inverse(cam.viewProjection), cam.position, fade, cam.skyGrid);
  }
  if (sky) {
    out.items.push_back(DrawItem{DrawKind::Sky, BlendMode::Opaque, MeshKind::Quad, MeshDetail::Full, -1, 0, 1,
                                 2 * kSkyGridColumns * kSkyGridRows});
  }

  planTransparent(cam, forward, out);
  planParticles(world, cam, forward, out);
  cam.itemCount = static_cast<int>(out.items.size()) - cam.firstItem;
  out.cameras.push_back(cam);
}

void FramePlanner::pickPointLights(World& world, CameraPlan& cam) {
  lights_.clear();
  const auto& lights = Light::enabledLights();
  for (size_t i = 0; i < lights.size(); ++i) {
    const Light* l = lights[i];
    if (l->lightType != LightType::Point || l->intensity <= 0.0f || &l->world() != &world) continue;
    const Vec3 d = l->object().position() - cam.position;
    lights_.push_back(Sorted{glm::dot(d, d), static_cast<int>(i)});
  }
  const size_t n = std::min<size_t>(lights_.size(), kMaxPointLights);
  std::partial_sort(lights_.begin(), lights_.begin() + static_cast<std::ptrdiff_t>(n), lights_.end(),
                    [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });
  cam.pointLightCount = static_cast<int>(n);
  for (size_t i = 0; i < n; ++i) {
    const Light* l = lights[static_cast<size_t>(lights_[i].index)];
    cam.pointLights[i] = PointLightData{l->object().position(), std::max(l->range, 0.01f), rgb(l->color, l->intensity),
                                        l->lightsGround};
  }
}

// Light is computed at vertices, and a large floor has its vertices far from any flash: the
// floor is lit instead by a soft disc where the light's sphere meets the ground, as bright as
// the light is near it.
void FramePlanner::planLightPools(const CameraPlan& cam, FramePlan& out) {
  for (int i = 0; i < cam.pointLightCount; ++i) {
    const PointLightData& p = cam.pointLights[static_cast<size_t>(i)];
    if (!p.lightsGround) continue;
    float ground = 0.0f;
    if (!shadowGroundBelow(p.position, ground)) continue;
    const float height = std::max(p.position.y - ground, 0.0f);
    if (height >= p.range) continue;
    const float near = 1.0f - height / p.range;
    ShadowInstance pool;
    pool.center = Vec3(p.position.x, ground, p.position.z);
    pool.radius = std::sqrt(p.range * p.range - height * height);
    pool.opacity = std::min(near * near, 1.0f);
    out.items.push_back(DrawItem{DrawKind::LightPool, BlendMode::Additive, MeshKind::Quad, MeshDetail::Full, i,
                                 static_cast<int>(out.shadows.size()), 1, 2});
    out.shadows.push_back(pool);
  }
}

void FramePlanner::planTransparent(const CameraPlan& cam, const Vec3& forward, FramePlan& out) {
  const auto& list = RenderScene::instance().transparent();
  sorted_.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const SceneObject& o = list[i]->object();
    if (!cam.camera->drawsLayer(o.layer())) continue;
    sorted_.push_back(Sorted{glm::dot(o.position() - cam.position, forward), static_cast<int>(i)});
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
  for (const Sorted& s : sorted_) {
    const MeshRenderer& r = *list[static_cast<size_t>(s.index)];
    const MeshKind kind = RenderScene::meshOf(r);
    const Color& e = r.emission;
    out.instances.push_back(
        InstanceData{r.object().localToWorld(), r.drawnColor(), Color{e.r, e.g, e.b, r.unlit ? 1.0f : 0.0f}});
    const int tris = primitiveMesh(kind).triangleCount();
    DrawItem* last = out.items.size() > static_cast<size_t>(cam.firstItem) ? &out.items.back() : nullptr;
    if (last && last->kind == DrawKind::Transparent && last->mesh == kind && last->blend == r.blend) {
      ++last->count;
      last->triangles += tris;
    } else {
      out.items.push_back(DrawItem{DrawKind::Transparent, r.blend, kind, MeshDetail::Full, -1,
                                   static_cast<int>(out.instances.size()) - 1, 1, tris});
    }
    ++out.stats.meshInstances;
  }
}

void FramePlanner::planParticles(World& world, const CameraPlan& cam, const Vec3& forward, FramePlan& out) {
  const auto& emitters = ParticleEmitter::enabledEmitters();
  for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
    sorted_.clear();
    for (size_t i = 0; i < emitters.size(); ++i) {
      const ParticleEmitter* e = emitters[i];
      const BlendMode b = e->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
      if (b != blend || e->particleCount() == 0 || &e->world() != &world) continue;
      if (!cam.camera->drawsLayer(e->object().layer())) continue;
      sorted_.push_back(Sorted{glm::dot(e->object().position() - cam.position, forward), static_cast<int>(i)});
    }
    if (sorted_.empty()) continue;
    // Additive colours commute; only alpha needs the order, but sorting a few emitters is cheap.
    std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    const int firstVertex = static_cast<int>(out.particleVertices.size());
    for (const Sorted& s : sorted_) expandParticles(*emitters[static_cast<size_t>(s.index)], cam, out);
    const int particles = (static_cast<int>(out.particleVertices.size()) - firstVertex) / kParticleCorners;
    if (particles == 0) continue;
    out.items.push_back(
        DrawItem{DrawKind::Particles, blend, MeshKind::Quad, MeshDetail::Full, -1, firstVertex / kParticleCorners, particles,
                 kParticleTriangles * particles});
    out.stats.particles += particles;
  }
}

void FramePlanner::expandParticles(const ParticleEmitter& e, const CameraPlan& cam, FramePlan& out) {
  const SceneObject& o = e.object();
  const Camera& c = *cam.camera;
  Vec3 right, up;
  const bool billboard = e.alignment != ParticleAlignment::Local;
  if (billboard) {
    right = c.object().right();
    up = c.object().up();
  } else {
    right = o.right();
    up = o.up();
  }
  const Vec3 forward = c.object().forward();
  const Mat4& toWorld = o.localToWorld();
  const float soft = std::clamp(e.softness, 0.0f, 1.0f);
  const auto softness = static_cast<uint8_t>(soft * 255.0f);
  const bool additive = e.blend == BlendMode::Additive;
  for (const Particle& p : e.particles()) {
    const float t = p.lifeFraction();
    float half = 0.5f * p.sizeScale * (e.startSize + (e.endSize - e.startSize) * t);
    const Vec3 center = e.worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1.0f));
    Color color = lerp(e.startColor, e.endColor, t) * e.tint;
    if (billboard) {
      // A puff next to the eye would cover the screen in layers: held to a share of its
      // distance, and faded out toward the eye.
      const float ahead = glm::dot(center - cam.position, forward);
      half = std::min(half, kMaxParticleSpan * std::max(ahead, 0.0f));
      color.a *= std::clamp((ahead - kParticleFadeNear) / (kParticleFadeFar - kParticleFadeNear), 0.0f, 1.0f);
    }
    // The fragment's alpha is a * clamp((1 - r^2) / softness): r^2 <= 1 - faint * softness / a
    // is what shows.
    const float shown = color.a * (additive ? std::max({color.r, color.g, color.b}) : 1.0f);
    if (half <= 0.0f || shown < kParticleFaintAlpha) continue;
    const float reach = std::sqrt(std::max(1.0f - kParticleFaintAlpha * std::max(soft, 0.02f) / shown, 0.0f));
    half *= reach;
    const Rgba8 rgba = toRgba8(color);
    for (const OctagonCorner& k : kParticleOctagon) {
      const float x = static_cast<float>(k.u) / 127.5f - 1.0f, y = static_cast<float>(k.v) / 127.5f - 1.0f;
      out.particleVertices.push_back(ParticleVertex{center + right * (x * half) + up * (y * half), rgba,
                                                    static_cast<uint8_t>(std::lround(127.5f + x * reach * 127.5f)),
                                                    static_cast<uint8_t>(std::lround(127.5f + y * reach * 127.5f)),
                                                    softness, 0});
    }
  }
}

}  // namespace engine
