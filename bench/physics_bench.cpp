// Cost of ray casts over a scene of mixed colliders, and of one physics step with many
// code-moved colliders and dynamic bodies. CPU time, one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vec3;

constexpr float kDt = 0.02f;
constexpr float kArea = 100.0f;  // m, side of the square the scene covers

// One collider of a random shape and size around `position`.
void addShape(engine::SceneObject* o, std::mt19937& rng) {
  std::uniform_real_distribution<float> size(0.5f, 3.0f);
  switch (rng() % 3) {
    case 0: o->addComponent<engine::BoxCollider>()->size = {size(rng), size(rng), size(rng)}; break;
    case 1: o->addComponent<engine::SphereCollider>()->radius = size(rng) * 0.5f; break;
    default: {
      auto* c = o->addComponent<engine::CapsuleCollider>();
      c->radius = size(rng) * 0.25f;
      c->height = size(rng) * 1.5f;
      break;
    }
  }
}

// 1,000 rays, about head height, in random directions, up to 50 m, over 500 colliders.
void BM_PhysicsRaycast1000(benchmark::State& state) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
  std::uniform_real_distribution<float> height(0.0f, 3.0f);
  for (int i = 0; i < 500; ++i) {
    engine::SceneObject* o = world.createObject("Scenery");
    o->setPosition({across(rng), height(rng), across(rng)});
    addShape(o, rng);
  }
  struct Ray {
    Vec3 origin, direction;
  };
  std::vector<Ray> rays;
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> tilt(-0.2f, 0.2f);
  for (int i = 0; i < 1000; ++i) {
    const float a = turn(rng);
    rays.push_back({{across(rng), 1.6f, across(rng)}, {std::sin(a), tilt(rng), std::cos(a)}});
  }
  for (int i = 0; i < 100; ++i) world.step(kDt);  // as in a running game: trees tuned by steps
  int hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    for (const Ray& r : rays) hits += physics.raycast(r.origin, r.direction, 50.0f, engine::kAllLayers, hit);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits/batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["rays"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsRaycast1000)->Unit(benchmark::kMicrosecond);

// One frame with one fixed step: 200 code-moved colliders circle through a field of 50 dynamic
// bodies on the ground, their positions set every step, so bodies stay awake and pairs come
// and go.
void BM_PhysicsStep200Moved50Bodies(benchmark::State& state) {
  engine::World world;
  engine::PhysicsWorld physics(world);
  std::mt19937 rng(11);
  engine::SceneObject* ground = world.createObject("Ground");
  ground->setPosition({0, -0.5f, 0});
  ground->addComponent<engine::BoxCollider>()->size = {kArea, 1, kArea};
  const float field = 30.0f;
  std::uniform_real_distribution<float> across(-field / 2, field / 2);
  for (int i = 0; i < 50; ++i) {
    engine::SceneObject* o = world.createObject("Body");
    o->setPosition({across(rng), 1.0f + static_cast<float>(i % 5), across(rng)});
    if (i % 2) o->addComponent<engine::BoxCollider>();
    else o->addComponent<engine::SphereCollider>();
    o->addComponent<engine::Rigidbody>();
  }
  struct Mover {
    engine::SceneObject* object;
    Vec3 centre;
    float radius, phase, speed;
  };
  std::vector<Mover> movers;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    engine::SceneObject* o = world.createObject("Mover");
    o->addComponent<engine::SphereCollider>()->radius = 0.3f;
    movers.push_back({o, {across(rng), 0.5f, across(rng)}, 2.0f + 6.0f * unit(rng), 6.283f * unit(rng),
                      0.5f + unit(rng)});
  }
  double t = 0.0;
  auto moveAll = [&] {
    for (Mover& m : movers) {
      const float a = m.phase + m.speed * static_cast<float>(t);
      m.object->setPosition(m.centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * m.radius);
    }
    t += kDt;
  };
  for (int i = 0; i < 100; ++i) {  // settle: bodies land, pairs and pools fill up
    moveAll();
    world.step(kDt);
  }
  for (auto _ : state) {
    moveAll();
    world.step(kDt);
  }
  state.counters["objects"] = physics.bulletObjectCount();
}
BENCHMARK(BM_PhysicsStep200Moved50Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
