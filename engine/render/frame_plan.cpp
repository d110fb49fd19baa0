#include "engine/render/frame_plan.h"

#include <algorithm>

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

  if (cam.clear == CameraClear::Sky) {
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
  const auto softness = static_cast<uint8_t>(std::clamp(e.softness, 0.0f, 1.0f) * 255.0f);
  for (const Particle& p : e.particles()) {
    const float t = p.lifeFraction();
    float half = 0.5f * p.sizeScale * (e.startSize + (e.endSize - e.startSize) * t);
    const Vec3 center = e.worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1.0f));
    // A puff next to the eye would cover the screen in layers: held to a share of its distance.
    if (billboard) half = std::min(half, kMaxParticleSpan * std::max(glm::dot(center - cam.position, forward), 0.0f));
    if (half <= 0.0f) continue;
    const Rgba8 color = toRgba8(lerp(e.startColor, e.endColor, t) * e.tint);
    for (const OctagonCorner& k : kParticleOctagon) {
      const float x = (static_cast<float>(k.u) / 127.5f - 1.0f) * half, y = (static_cast<float>(k.v) / 127.5f - 1.0f) * half;
      out.particleVertices.push_back(ParticleVertex{center + right * x + up * y, color, k.u, k.v, softness, 0});
    }
  }
}

}  // namespace engine
