// The world's per-frame dispatch and the copy-and-remove cycle of a template.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class Ticker : public Component {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
};

class Payload : public Component {
 public:
  float health = 100.0f;
  ObjectRef target;
};

REDOUBT_COMPONENT(Ticker) { t.field("ticks", &Ticker::ticks); }
REDOUBT_COMPONENT(Payload) {
  t.field("health", &Payload::health);
  t.field("target", &Payload::target);
}

// One frame with 10,000 components that have per-frame work, plus as many without.
void BM_WorldFrameDispatch(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = world.createObject("unit");
    world.addComponent<Ticker>(*o);
    world.addComponent<Payload>(*o);
  }
  world.step(1.0f / 60.0f);  // start
  uint64_t before = bench::allocStats().allocations;
  for (auto _ : state) world.step(1.0f / 60.0f);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(n) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocStats().allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldFrameDispatch)->Arg(10000);

// A 20-object template (a root, 19 children, a component on each with a reference into the
// tree) copied, then removed at the end of the frame.
TemplateRef makeTemplate(World& world) {
  SceneObject* root = world.createTemplateObject("soldier");
  std::vector<SceneObject*> parts{root};
  for (int i = 1; i < 20; ++i) parts.push_back(world.createTemplateObject("part", parts[static_cast<size_t>(i / 3)]));
  for (SceneObject* p : parts) {
    auto* c = static_cast<Payload*>(world.addTemplateComponent(*p, *TypeRegistry::typeOf<Payload>()));
    c->target = parts.back();
  }
  world.sealTemplate({root});
  return TemplateRef{ObjectRef(root)};
}

void BM_TemplateCopyAndRemove(benchmark::State& state) {
  World world;
  TemplateRef t = makeTemplate(world);
  // Warm the recycled object shells and the lists.
  for (int i = 0; i < 100; ++i) {
    world.destroy(world.instantiate(t, Vec3(0), identityQuat()));
    world.step(0.0f);
  }
  int64_t heldBefore = bench::allocStats().bytesHeld;
  for (auto _ : state) {
    SceneObject* copy = world.instantiate(t, Vec3(1, 0, 2), identityQuat());
    world.destroy(copy);
    world.step(0.0f);  // removal happens at the end of the frame
  }
  state.counters["bytes_held_growth"] = static_cast<double>(bench::allocStats().bytesHeld - heldBefore);
}
BENCHMARK(BM_TemplateCopyAndRemove)->Iterations(100000);

}  // namespace
