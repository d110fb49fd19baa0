// How frames are planned, without GL: which renderers share an instanced draw, which merge into
// static batches, what is hidden, the order of transparent draws, what is rewritten when a
// little moves, blob shadows, cameras and lights, and the draw budget of a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/frame_plan.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_scene.h"
#include "engine/render/sky_and_fog.h"

namespace engine {
namespace {

class RenderPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* o = world_.createObject("camera");
    o->setTag("MainCamera");
    camera_ = o->addComponent<Camera>();
  }
  void TearDown() override { setShadowGroundQuery(nullptr); }

  MeshRenderer* part(const char* mesh, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject* o = world_.createObject(mesh, parent);
    o->setLocalPosition(at);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    return r;
  }
  MeshRenderer* staticPart(const char* mesh, Vec3 at, SceneObject* parent) {
    MeshRenderer* r = part(mesh, at, parent);
    r->isStatic = true;
    return r;
  }
  const FramePlan& plan() {
    planner_.plan(world_, 1280, 720, plan_);
    return plan_;
  }
  std::vector<DrawItem> items(DrawKind kind) {
    std::vector<DrawItem> out;
    for (const DrawItem& d : plan().items) {
      if (d.kind == kind) out.push_back(d);
    }
    return out;
  }
  static int tris(MeshKind k) { return primitiveMesh(k).triangleCount(); }
  // Triangles of a unit part in a lit static batch, whose faces are split for the lights.
  static int litStaticTris(MeshKind k) {
    MeshData m;
    m.append(primitiveMesh(k), Mat4(1.0f), Color{1, 1, 1, 1});
    m.subdivide(0, RenderScene::kMaxLitEdge, RenderScene::kLargestSplit);
    return m.triangleCount();
  }

  World world_;
  Camera* camera_ = nullptr;
  FramePlanner planner_;
  FramePlan plan_;
};

TEST_F(RenderPlanTest, OpaqueRenderersOfOneMeshAndLayerShareOneInstancedDraw) {
  for (int i = 0; i < 10; ++i) part("box", Vec3(i, 0, 10));
  for (int i = 0; i < 5; ++i) part("capsule", Vec3(i, 2, 10));
  MeshRenderer* weapon = part("box", Vec3(0, -1, 1));
  weapon->object().setLayer(8);
  part("box", Vec3(0, 3, 10))->color = Color{1, 0, 0, 1};  // colour is per instance: same draw

  auto draws = items(DrawKind::Instanced);
  ASSERT_EQ(draws.size(), 3u);
  std::sort(draws.begin(), draws.end(), [](const DrawItem& a, const DrawItem& b) { return a.count > b.count; });
  EXPECT_EQ(draws[0].mesh, MeshKind::Box);
  EXPECT_EQ(draws[0].count, 11);
  EXPECT_EQ(draws[0].triangles, 11 * tris(MeshKind::Box));
  EXPECT_EQ(draws[1].mesh, MeshKind::Capsule);
  EXPECT_EQ(draws[1].count, 5);
  EXPECT_EQ(draws[2].count, 1) << "another layer, another draw";

  camera_->cullingMask = ~(1 << 8);
  EXPECT_EQ(items(DrawKind::Instanced).size(), 2u);

  weapon->mesh = "sphere";
  camera_->cullingMask = -1;
  draws = items(DrawKind::Instanced);
  EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const DrawItem& d) { return d.mesh == MeshKind::Sphere && d.count == 1; }));
}

TEST_F(RenderPlanTest, StaticRenderersUnderOneRootMergeIntoOneDraw) {
  SceneObject* scenery = world_.createObject("Scenery");
  SceneObject* village = world_.createObject("Village");
  std::vector<MeshRenderer*> walls;
  // Near enough for every lit face to be split as finely as it can be.
  for (int i = 0; i < 6; ++i) walls.push_back(staticPart(i % 2 ? "box" : "cylinder", Vec3(i * 2, 0, 8), scenery));
  SceneObject* house = world_.createObject("House", village);
  staticPart("box", Vec3(0, 0, 12), house);
  staticPart("cone", Vec3(0, 1, 12), house);
  staticPart("box", Vec3(5, 0, 12), village)->unlit = true;       // unlit: a batch of its own
  staticPart("box", Vec3(9, 0, 12), village)->emission = Color{1, 0, 0, 1};  // emissive: instanced

  auto batches = items(DrawKind::StaticBatch);
  ASSERT_EQ(batches.size(), 3u);
  std::sort(batches.begin(), batches.end(), [](const DrawItem& a, const DrawItem& b) { return a.triangles > b.triangles; });
  EXPECT_EQ(batches[0].triangles, 3 * litStaticTris(MeshKind::Box) + 3 * litStaticTris(MeshKind::Cylinder));
  EXPECT_EQ(batches[1].triangles, litStaticTris(MeshKind::Box) + litStaticTris(MeshKind::Cone));
  EXPECT_EQ(batches[2].triangles, tris(MeshKind::Box));
  EXPECT_EQ(items(DrawKind::Instanced).size(), 1u);

  walls[1]->setEnabled(false);
  batches = items(DrawKind::StaticBatch);
  EXPECT_EQ(std::max_element(batches.begin(), batches.end(), [](auto& a, auto& b) { return a.triangles < b.triangles; })->triangles,
            2 * litStaticTris(MeshKind::Box) + 3 * litStaticTris(MeshKind::Cylinder))
      << "a member that leaves is taken out of its batch";

  // A static batch is baked in world space: moving a member rebuilds it in the new place.
  const auto& sceneBatches = RenderScene::instance().staticBatches();
  walls[0]->object().setLocalPosition(Vec3(0, 50, 8));
  plan();
  const bool moved = std::any_of(sceneBatches.begin(), sceneBatches.end(),
                                 [](const StaticBatch& b) { return !b.members.empty() && b.mesh.boundsMax.y > 50.0f; });
  EXPECT_TRUE(moved);

  world_.destroy(village);
  world_.step(0.0f);
  EXPECT_EQ(items(DrawKind::StaticBatch).size(), 1u);
}

// Lit faces are split finely only where they look large: a wall 10 m away is cut into far more
// triangles than the same wall 150 m away. A batch first built under a covered screen (no camera
// looks) is split as finely as near ones, and again for the first camera that looks.
TEST_F(RenderPlanTest, LitStaticFacesAreSplitByHowLargeTheyLookFromTheCameras) {
  auto wallAt = [&](float z) {
    SceneObject* root = world_.createObject("Scenery");
    staticPart("box", Vec3(0, 0, z), root)->object().setLocalScale(Vec3(6, 3, 0.5f));
    return root;
  };
  auto batchTriangles = [&](const SceneObject* root) {
    for (const StaticBatch& b : RenderScene::instance().staticBatches()) {
      if (b.root == root) return b.mesh.triangleCount();
    }
    return -1;
  };
  SceneObject* nearWall = wallAt(10.0f);
  SceneObject* farWall = wallAt(150.0f);

  planner_.plan(world_, 1280, 720, plan_, /*screenCovered=*/true);
  const int unviewed = batchTriangles(farWall);
  EXPECT_EQ(unviewed, batchTriangles(nearWall)) << "with no view every lit face is split the finest way";

  plan();
  const int nearSplit = batchTriangles(nearWall), farSplit = batchTriangles(farWall);
  EXPECT_EQ(nearSplit, unviewed);
  EXPECT_EQ(farSplit, tris(MeshKind::Box)) << "seen from 150 m a 6 m face spans little of the view";
  EXPECT_GT(nearSplit, 4 * farSplit);
}

TEST_F(RenderPlanTest, HiddenRenderersAreNotDrawn) {
  SceneObject* unit = world_.createObject("unit");
  MeshRenderer* body = part("capsule", Vec3(0, 1, 10), unit);
  MeshRenderer* head = part("sphere", Vec3(0, 2, 10), unit);
  MeshRenderer* glass = part("box", Vec3(0, 1, 12), unit);
  glass->blend = BlendMode::Alpha;
  MeshRenderer* scenery = staticPart("box", Vec3(3, 0, 10), unit);
  const int all = plan().stats.meshInstances;
  ASSERT_EQ(all, 4);

  struct Case {
    const char* name;
    void (*hide)(MeshRenderer&);
    void (*show)(MeshRenderer&);
  };
  const Case cases[] = {
      {"component disabled", [](MeshRenderer& r) { r.setEnabled(false); }, [](MeshRenderer& r) { r.setEnabled(true); }},
      {"object inactive", [](MeshRenderer& r) { r.object().setActive(false); }, [](MeshRenderer& r) { r.object().setActive(true); }},
      {"unknown mesh", [](MeshRenderer& r) { r.mesh = "teapot"; }, [](MeshRenderer& r) { r.mesh = "box"; }},
  };
  for (const Case& c : cases) {
    for (MeshRenderer* r : {body, head, glass, scenery}) {
      SCOPED_TRACE(std::string(c.name) + " " + r->object().name());
      c.hide(*r);
      EXPECT_EQ(plan().stats.meshInstances, all - 1);
      c.show(*r);
      EXPECT_EQ(plan().stats.meshInstances, all);
    }
  }
  unit->setActive(false);
  EXPECT_EQ(plan().stats.meshInstances, 0) << "an inactive parent hides the whole model";
}

TEST_F(RenderPlanTest, TransparentMeshesAndParticlesDrawAfterOpaqueBackToFront) {
  part("box", Vec3(0, 0, 8));
  const float depths[] = {5, 15, 10, 20};
  for (float z : depths) part("box", Vec3(0, 0, z))->blend = BlendMode::Alpha;
  part("sphere", Vec3(0, 0, 12))->blend = BlendMode::Additive;
  SceneObject* fx = world_.createObject("fx");
  fx->setLocalPosition(Vec3(0, 0, 6));
  auto* smoke = fx->addComponent<ParticleEmitter>();
  smoke->emit(3);
  SceneObject* flashAt = world_.createObject("flash");
  flashAt->setLocalPosition(Vec3(0, 0, 4));
  auto* flash = flashAt->addComponent<ParticleEmitter>();
  flash->blend = BlendMode::Additive;
  flash->emit(2);

  const FramePlan& p = plan();
  std::vector<DrawKind> order;
  for (const DrawItem& d : p.items) {
    if (order.empty() || order.back() != d.kind) order.push_back(d.kind);
  }
  const std::vector<DrawKind> expected = {DrawKind::Instanced, DrawKind::Sky, DrawKind::Transparent, DrawKind::Particles};
  EXPECT_EQ(order, expected);

  // Farthest first; the additive sphere at 12 splits the alpha boxes into two runs.
  std::vector<float> z;
  for (const InstanceData& i : p.instances) z.push_back(i.model[3].z);
  EXPECT_EQ(z, (std::vector<float>{20, 15, 12, 10, 5}));
  const auto runs = items(DrawKind::Transparent);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].count, 2);
  EXPECT_EQ(runs[1].blend, BlendMode::Additive);
  EXPECT_EQ(runs[2].count, 2);

  const auto particles = items(DrawKind::Particles);
  ASSERT_EQ(particles.size(), 2u);
  EXPECT_EQ(particles[0].blend, BlendMode::Alpha);
  EXPECT_EQ(particles[0].count, 3);
  EXPECT_EQ(particles[1].blend, BlendMode::Additive);
  EXPECT_EQ(particles[1].count, 2);
  EXPECT_EQ(p.particleVertices.size(), 5u * kParticleCorners);
}

// The camera is at the origin looking along +Z: a puff's half-size is held to a share of its
// distance in front, it fades out toward the eye, one at or behind the eye is not drawn at
// all, and a soft puff's octagon reaches only as far as its rim shows.
TEST_F(RenderPlanTest, BillboardParticlesAreHeldToAShareOfTheirDistanceAndFadeNearTheEye) {
  struct Case {
    float z, size, alpha, softness;
    float half;   // the octagon's reach across; negative: not drawn
    int alpha8;   // the colour's alpha
  };
  const float faded = (2.0f - kParticleFadeNear) / (kParticleFadeFar - kParticleFadeNear);
  const Case cases[] = {
      {10.0f, 2.0f, 1.0f, 0.0f, 1.0f, 255},                   // small and hard: as it is
      {10.0f, 8.0f, 1.0f, 0.0f, 10.0f * kMaxParticleSpan, 255},  // large and near: held
      {2.0f, 2.0f, 1.0f, 0.0f, 2.0f * kMaxParticleSpan, static_cast<int>(std::lround(255 * faded))},
      {0.9f * kParticleFadeNear, 1.0f, 1.0f, 0.0f, -1.0f, 0},  // at the eye: none
      {0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0},
      {-3.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0},                      // behind
      // Soft and faint: drawn to where (1 - r^2) * alpha reaches the faint limit.
      {10.0f, 2.0f, 0.1f, 1.0f, std::sqrt(1.0f - kParticleFaintAlpha / 0.1f), 26},
      {10.0f, 2.0f, 0.5f * kParticleFaintAlpha, 1.0f, -1.0f, 0},  // too faint to show
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    SCOPED_TRACE(c.alpha);
    SceneObject* o = world_.createObject("fx");
    o->setLocalPosition(Vec3(0, 0, c.z));
    auto* e = o->addComponent<ParticleEmitter>();
    e->startSize = e->endSize = c.size;
    e->startColor = e->endColor = Color{1, 1, 1, c.alpha};
    e->softness = c.softness;
    e->speed = 0.0f;
    e->emit(1);
    const FramePlan& p = plan();
    if (c.half < 0.0f) {
      EXPECT_TRUE(p.particleVertices.empty());
      EXPECT_TRUE(items(DrawKind::Particles).empty()) << "no empty particle draw";
    } else {
      ASSERT_EQ(p.particleVertices.size(), static_cast<size_t>(kParticleCorners));
      float reach = 0.0f, across = 0.0f;  // the farthest corner from the centre, in metres and in u
      for (const ParticleVertex& v : p.particleVertices) {
        reach = std::max(reach, std::abs(v.position.x));
        across = std::max(across, std::abs(static_cast<float>(v.u) / 127.5f - 1.0f));
      }
      EXPECT_NEAR(reach, c.half, 2e-3f * c.half);
      // A shrunk octagon's corners move in across the disc by as much, so its falloff stays put.
      EXPECT_NEAR(across, c.softness > 0.0f ? c.half / (0.5f * c.size) : 1.0f, 0.01f);
      EXPECT_EQ(p.particleVertices[0].color[3], c.alpha8);
    }
    o->setActive(false);
  }
}

TEST_F(RenderPlanTest, OnlyMovedOrRecolouredInstancesAreRewritten) {
  SceneObject* squad = world_.createObject("squad");
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 40; ++i) boxes.push_back(part("box", Vec3(i, 0, 10), i < 4 ? squad : nullptr));
  plan();
  const InstanceGroup* group = nullptr;
  for (const InstanceGroup& g : RenderScene::instance().groups()) {
    if (g.mesh == MeshKind::Box && g.layer == 0) group = &g;
  }
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->members.size(), 40u);
  auto rewritten = [&](uint64_t since) {
    std::vector<MeshRenderer*> out;
    for (size_t s = 0; s < group->members.size(); ++s) {
      if (group->changed[s] > since) out.push_back(group->members[s]);
    }
    std::sort(out.begin(), out.end());
    return out;
  };

  uint64_t since = group->lastChange;
  plan();
  EXPECT_TRUE(rewritten(since).empty()) << "nothing changed, nothing rewritten";

  boxes[20]->object().setLocalPosition(Vec3(0, 5, 0));
  boxes[30]->tint = Color{1, 0, 0, 1};
  plan();
  std::vector<MeshRenderer*> expected = {boxes[20], boxes[30]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rewritten(since), expected);
  const size_t slot = static_cast<size_t>(std::find(group->members.begin(), group->members.end(), boxes[20]) - group->members.begin());
  EXPECT_EQ(group->data[slot].model[3], Vec4(0, 5, 0, 1));

  since = group->lastChange;
  squad->setLocalPosition(Vec3(0, 0, 1));  // a parent's move moves its parts
  plan();
  expected.assign(boxes.begin(), boxes.begin() + 4);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rewritten(since), expected);
}

TEST_F(RenderPlanTest, BlobShadowsLieOnTheGroundBelowTheirCasters) {
  struct Case {
    const char* name;
    Vec3 position;
    float ground;  // < -100: no ground below
    bool drawn;
  };
  const Case cases[] = {
      {"standing on flat ground", {2, 0.5f, 10}, 0.0f, true},
      {"on a roof", {-3, 4.5f, 10}, 4.0f, true},
      {"high in the air", {0, 30, 10}, 0.0f, false},
      {"over a pit with no floor", {0, 0.5f, 10}, -1000.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setShadowGroundQuery([&c](const Vec3&, float& h) {
      h = c.ground;
      return c.ground > -100.0f;
    });
    MeshRenderer* r = part("box", c.position);
    r->castShadow = true;
    const FramePlan& p = plan();
    ASSERT_EQ(p.shadows.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(p.shadows[0].center, Vec3(c.position.x, c.ground, c.position.z));
      EXPECT_NEAR(p.shadows[0].radius, 0.625f, 1e-5f);  // a little wider than the unit box
      EXPECT_GT(p.shadows[0].opacity, 0.3f);
      ASSERT_EQ(items(DrawKind::Shadows).size(), 1u);
    }
    world_.destroy(&r->object());
    world_.step(0.0f);
  }
}

TEST_F(RenderPlanTest, CamerasDrawTexturesFirstThenByDepthWithTheNearestPointLights) {
  camera_->depth = 0;
  auto* weapon = world_.createObject("weapon camera")->addComponent<Camera>();
  weapon->depth = 1;
  weapon->clearFlags = CameraClear::Depth;
  auto* shop = world_.createObject("shop camera")->addComponent<Camera>();
  shop->depth = 5;
  shop->targetTexture = "ShopGun";
  shop->targetWidth = 256;
  shop->targetHeight = 128;
  shop->clearFlags = CameraClear::SolidColor;
  auto* sun = world_.createObject("sun")->addComponent<Light>();
  sun->object().setRotation(quatFromEuler(Vec3(90, 0, 0)));
  for (int i = 0; i < 6; ++i) {
    auto* l = world_.createObject("lamp")->addComponent<Light>();
    l->lightType = LightType::Point;
    l->object().setPosition(Vec3(0, 0, 10.0f - static_cast<float>(i)));  // the last ones are nearest
  }

  const FramePlan& p = plan();
  ASSERT_EQ(p.cameras.size(), 3u);
  EXPECT_EQ(p.cameras[0].camera, shop);
  ASSERT_NE(p.cameras[0].targetTexture, nullptr);
  EXPECT_EQ(p.cameras[0].pixelRect.width, 256.0f);
  EXPECT_EQ(p.cameras[1].camera, camera_);
  EXPECT_EQ(p.cameras[2].camera, weapon);
  auto skies = [&](const CameraPlan& c) {
    int n = 0;
    for (int i = 0; i < c.itemCount; ++i) n += p.items[static_cast<size_t>(c.firstItem + i)].kind == DrawKind::Sky;
    return n;
  };
  EXPECT_EQ(skies(p.cameras[0]), 0);
  EXPECT_EQ(skies(p.cameras[1]), 1);
  EXPECT_EQ(skies(p.cameras[2]), 0);

  EXPECT_NEAR(glm::length(p.lighting.sunDirection - Vec3(0, -1, 0)), 0.0f, 1e-5f);
  EXPECT_GT(p.lighting.sunColor.x, 0.0f);
  const CameraPlan& main = p.cameras[1];
  ASSERT_EQ(main.pointLightCount, kMaxPointLights);
  for (int i = 0; i < kMaxPointLights; ++i) EXPECT_LE(main.pointLights[static_cast<size_t>(i)].position.z, 8.0f);
}

// A sky of one colour below the horizon draws only above it, and one that fades below the
// horizon only above its fade (the clear gives the rest): every point of the view looking higher
// than that must lie inside the grid, whatever the camera's roll or pitch, and a level view must
// leave its lower part to the clear.
TEST_F(RenderPlanTest, ASkyDrawsOnlyWhereItIsNotItsBottomColour) {
  auto* air = world_.createObject("air")->addComponent<SkyAndFog>();
  camera_->object().setPosition(Vec3(0, 1.7f, 0));
  struct Case {
    Vec3 euler;  // pitch (+ looks down), yaw, roll
    bool sky;
    float coveredAtMost;  // share of the view's sample points inside the grid
  };
  const Case oneColour[] = {
      {{0, 0, 0}, true, 0.6f},     {{0, 130, 0}, true, 0.6f},   {{3, 40, 8}, true, 0.65f},
      {{-5, 0, -15}, true, 0.75f}, {{25, 0, 5}, true, 0.2f},    {{-80, 0, 0}, true, 1.0f},
      {{-90, 0, 0}, true, 1.0f},   {{60, 0, 0}, false, 0.0f},   {{90, 10, 0}, false, 0.0f},
  };
  const Case fading[] = {
      {{0, 0, 0}, true, 0.85f},   {{3, 40, 8}, true, 0.8f},   {{-5, 0, -15}, true, 0.9f},
      {{25, 0, 5}, true, 0.5f},   {{-80, 0, 0}, true, 1.0f},  {{60, 0, 0}, false, 0.0f},
      {{90, 10, 0}, false, 0.0f},
  };
  for (const bool fades : {false, true}) {
    air->skyBottomColor = fades ? Color{0.2f, 0.2f, 0.2f, 1.0f} : air->skyHorizonColor;
    const float lowest = fades ? -kSkyBottomFade : 0.0f;
    for (const Case& c : fades ? std::span<const Case>(fading) : std::span<const Case>(oneColour)) {
      camera_->object().setRotation(quatFromEuler(c.euler));
      const FramePlan& p = plan();
      const CameraPlan& cam = p.cameras[0];
      const bool sky = std::any_of(p.items.begin(), p.items.end(), [](const DrawItem& d) { return d.kind == DrawKind::Sky; });
      const std::string where = (fades ? "fading, " : "one colour, ") + std::to_string(c.euler.x) + " " +
                                std::to_string(c.euler.y) + " " + std::to_string(c.euler.z);
      EXPECT_TRUE(cam.skyTrimmed) << where;
      EXPECT_EQ(sky, c.sky) << where;
      const Mat4 inverse = glm::inverse(cam.viewProjection);
      const glm::mat3 toGrid = glm::inverse(cam.skyGrid);
      int inside = 0, points = 0, missed = 0;
      for (int j = 0; j <= 40; ++j) {
        for (int i = 0; i <= 40; ++i) {
          const Vec2 ndc(i / 20.0f - 1.0f, j / 20.0f - 1.0f);
          const Vec4 far = inverse * Vec4(ndc, 1.0f, 1.0f);
          const float height = glm::normalize(Vec3(far) / far.w - cam.position).y;
          const Vec3 uv = toGrid * Vec3(ndc, 1.0f);
          const bool in = sky && uv.x >= -1e-4f && uv.x <= 1.0001f && uv.y >= -1e-4f && uv.y <= 1.0001f;
          ++points;
          inside += in;
          missed += height >= lowest && !in;
        }
      }
      EXPECT_EQ(missed, 0) << where;
      EXPECT_LE(static_cast<float>(inside) / static_cast<float>(points), c.coveredAtMost) << where;
    }
  }
}

TEST_F(RenderPlanTest, APointLightNearTheGroundLightsARoundPoolBelowIt) {
  auto* flash = world_.createObject("flash")->addComponent<Light>();
  flash->lightType = LightType::Point;
  flash->range = 5.0f;
  flash->object().setPosition(Vec3(2, 3, 20));
  auto* high = world_.createObject("high")->addComponent<Light>();
  high->lightType = LightType::Point;
  high->range = 5.0f;
  high->object().setPosition(Vec3(0, 6, 20));  // out of reach of the ground: no pool
  auto* muzzle = world_.createObject("muzzle")->addComponent<Light>();
  muzzle->lightType = LightType::Point;
  muzzle->range = 5.0f;
  muzzle->lightsGround = false;  // lights models only
  muzzle->object().setPosition(Vec3(-2, 1, 20));
  const FramePlan& p = plan();
  std::vector<DrawItem> pools;
  for (const DrawItem& d : p.items) {
    if (d.kind == DrawKind::LightPool) pools.push_back(d);
  }
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools[0].blend, BlendMode::Additive);
  const CameraPlan& cam = p.cameras[0];
  EXPECT_EQ(cam.pointLightCount, 3) << "the muzzle still lights models";
  EXPECT_EQ(cam.pointLights[static_cast<size_t>(pools[0].source)].position, Vec3(2, 3, 20));
  const ShadowInstance& pool = p.shadows[static_cast<size_t>(pools[0].first)];
  EXPECT_EQ(pool.center, Vec3(2, 0, 20));
  EXPECT_NEAR(pool.radius, 4.0f, 1e-5f) << "where the light's sphere meets the ground";
  EXPECT_NEAR(pool.opacity, 0.16f, 1e-5f) << "(1 - 3/5) squared";
}

TEST_F(RenderPlanTest, SmallDistantRoundPartsDrawCoarse) {
  // A unit sphere (bounding radius 0.87 m) seen by a 720-pixel, 60-degree camera: coarse beyond
  // about 50 m, full again within about 40 m; in between it keeps the detail it had.
  auto detailOf = [](const MeshRenderer* r) {
    for (const InstanceGroup& g : RenderScene::instance().groups()) {
      if (std::find(g.members.begin(), g.members.end(), r) != g.members.end()) return g.detail;
    }
    ADD_FAILURE() << "not in any instance group";
    return MeshDetail::Full;
  };
  MeshRenderer* nearBall = part("sphere", Vec3(0, 0, 3));
  MeshRenderer* farBall = part("sphere", Vec3(0, 0, 150));
  MeshRenderer* farBox = part("box", Vec3(0, 0, 150));
  plan();
  EXPECT_EQ(detailOf(nearBall), MeshDetail::Full);
  EXPECT_EQ(detailOf(farBall), MeshDetail::Coarse);
  EXPECT_EQ(detailOf(farBox), MeshDetail::Full) << "a box has one detail";

  nearBall->object().setLocalPosition(Vec3(0, 0, 45));
  farBall->object().setLocalPosition(Vec3(0, 0, 45));
  plan();
  EXPECT_EQ(detailOf(nearBall), MeshDetail::Full) << "between the limits nothing changes";
  EXPECT_EQ(detailOf(farBall), MeshDetail::Coarse);
  farBall->object().setLocalPosition(Vec3(0, 0, 30));
  plan();
  EXPECT_EQ(detailOf(farBall), MeshDetail::Full);

  // Only cameras that draw a part's layer count: the weapon camera is close but draws layer 8.
  farBall->object().setLocalPosition(Vec3(0, 0, 150));
  auto* weapon = world_.createObject("weapon camera")->addComponent<Camera>();
  weapon->object().setLocalPosition(Vec3(0, 0, 148));
  weapon->cullingMask = 1 << 8;
  plan();
  EXPECT_EQ(detailOf(farBall), MeshDetail::Coarse);
  farBall->object().setLayer(8);
  plan();
  EXPECT_EQ(detailOf(farBall), MeshDetail::Full);
  const auto draws = items(DrawKind::Instanced);
  EXPECT_TRUE(std::all_of(draws.begin(), draws.end(), [](const DrawItem& d) {
    return d.triangles == d.count * primitiveMesh(d.mesh, d.detail).triangleCount();
  }));
}

// 100 units of 8 parts, 50 pieces of scenery, 20 effects and a weapon camera: batching keeps the
// frame far below the 300-draw budget, and more units add no draws.
TEST_F(RenderPlanTest, ABattleStaysWithinTheDrawBudget) {
  SceneObject* scenery = world_.createObject("Scenery");
  staticPart("plane", Vec3(0), scenery);
  for (int i = 0; i < 50; ++i) staticPart(i % 3 ? "box" : "cylinder", Vec3(i * 2 - 50, 1, 40 + i % 7), scenery);
  const char* parts[] = {"capsule", "sphere", "box", "box", "cylinder", "cylinder", "box", "box"};
  auto addUnits = [&](int count, float z) {
    for (int u = 0; u < count; ++u) {
      SceneObject* unit = world_.createObject("unit");
      unit->setLocalPosition(Vec3(u % 10 * 3, 0, z + u / 10 * 3));
      for (int k = 0; k < 8; ++k) part(parts[k], Vec3(0, 0.3f * k, 0), unit)->castShadow = k == 0;
    }
  };
  addUnits(100, 20);
  for (int e = 0; e < 20; ++e) {
    SceneObject* at = world_.createObject("fx");
    at->setLocalPosition(Vec3(e, 0, 10));
    auto* fx = at->addComponent<ParticleEmitter>();
    fx->blend = e % 2 ? BlendMode::Additive : BlendMode::Alpha;
    fx->emit(10);
  }
  auto* gun = part("box", Vec3(0.3f, -0.3f, 1));
  gun->object().setLayer(8);
  camera_->cullingMask = ~(1 << 8);
  auto* weapon = world_.createObject("weapon camera")->addComponent<Camera>();
  weapon->depth = 1;
  weapon->clearFlags = CameraClear::Depth;
  weapon->cullingMask = 1 << 8;

  const RenderStats s = plan().stats;
  EXPECT_EQ(s.meshInstances, 51 + 800 + 1);
  EXPECT_EQ(s.particles, 200);
  EXPECT_EQ(s.shadows, 100);
  // One static batch, four meshes in up to two details, the gun, shadows, sky, two particle draws.
  EXPECT_LE(s.drawCalls, 14);

  addUnits(100, 20);
  const RenderStats doubled = plan().stats;
  EXPECT_EQ(doubled.meshInstances, s.meshInstances + 800);
  EXPECT_EQ(doubled.drawCalls, s.drawCalls);
}

}  // namespace
}  // namespace engine
