// The shipped game's own screens drawn by the UI alone over a cleared frame: the main menu and a
// battle's HUD (level 1:8), at 1280x720 and 2400x1080, each frame ended by glFinish so the time
// includes llvmpipe's rasterising. The cost a screen adds to a frame is its time less the
// cleared frame's (BM_UiDrawFrame with no UI).
//
//   LP_NUM_THREADS=2 taskset -c 0,1 build/redoubt_bench --benchmark_filter=UiShipped
// Without a display it uses SDL's offscreen driver; without any GL context it skips. Counters:
// every thread's CPU time a frame, the fragments shaded, and quads and the pixels they cover per
// shape kind.
//
// BM_UiShippedMainThread times only the main thread's share of the UI in a frame, as the app
// runs it (its layout after the step, the cover test before the 3D pass, drawUi), in that
// thread's CPU time and without waiting for the rasteriser; the world steps between frames, so
// the HUD's scripts run as in a battle. BM_UiShippedLayoutSteady is the layout pass alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "alloc_counter.h"
#include "gl_counters.h"
#include "engine/app/services.h"
#include "offscreen_gl.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/script_global.h"

using namespace engine;

namespace {

// The menu, or the battle 1:8 past its fade in, loaded in a world of its own; `frames` runs with
// it. Skips when the content does not load.
void withShippedScreen(benchmark::State& state, bool battle, const std::function<void(World&, Input&)>& frames) {
  ScriptGlobal::ResetToStartValues();
  Input input;
  World world;
  PhysicsWorld physics(world);
  auto store = KeyValueStore::openInMemory();
  ContentLibrary content(world, REDOUBT_CONTENT_DIR);
  services() = Services{store.get(), &content, nullptr};
  if (!content.loadProject()) {
    state.SkipWithError("content does not load");
  } else {
    world.setSceneSource(&content);
    world.loadScene(0);
    world.performPendingLoad();
    if (battle) {
      ScriptGlobal::g_SelectedEnvironment = 0;
      ScriptGlobal::g_SelectedLevel = 7;
      world.loadScene(1);
    }
    // Past the level's fade in from the loading panel's dark (0.8 s held, 0.5 s fading).
    const int steps = battle ? 120 : 30;
    for (int i = 0; i < steps; ++i) {
      input.beginFrame();
      world.step(1.0f / 60.0f);
    }
    frames(world, input);
  }
  services() = Services{};
}

// Quads and the pixels their quads cover, per shape kind, as counters: where a screen's fill goes.
void countKinds(World& world, int w, int h, benchmark::State& state) {
  static constexpr const char* kNames[kUiShapeCount] = {"glyph", "box", "ring", "triangle", "star", "texture", "solid", "opaque"};
  UiBatch batch;
  layoutUi(world, w, h);
  batch.begin(w, h);
  buildUiBatch(world, batch);
  double pixels[kUiShapeCount] = {}, quads[kUiShapeCount] = {};
  const std::vector<UiVertex>& v = batch.vertices();
  for (const UiDrawCommand& c : batch.commands()) {
    const auto k = static_cast<size_t>(c.kind);
    quads[k] += c.quadCount;
    for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount; ++q) {
      const UiVertex* a = &v[q * 4];
      // The shoelace formula: quads may be turned or trapezoids.
      double area = 0.0;
      for (int i = 0; i < 4; ++i) area += a[i].x * a[(i + 1) % 4].y - a[(i + 1) % 4].x * a[i].y;
      pixels[k] += std::abs(area) * 0.5;
    }
  }
  for (int k = 0; k < kUiShapeCount; ++k) {
    if (quads[k] == 0) continue;
    state.counters[std::string("q_") + kNames[k]] = quads[k];
    state.counters[std::string("kpx_") + kNames[k]] = pixels[k] / 1000.0;
  }
}

void BM_UiShippedScreen(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool battle = state.range(2) != 0;
  bench::OffscreenGl gl(w, h);
  if (gl.error()) {
    state.SkipWithError(gl.error());
    return;
  }
  withShippedScreen(state, battle, [&](World& world, Input&) {
    for (int i = 0; i < 10; ++i) drawUi(world, w, h);  // shaders compiled, buffers grown
    glFinish();
    const double cpuBefore = bench::processCpuMs();
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT);
      drawUi(world, w, h);
      glFinish();
    }
    state.counters["cpu_all_ms"] = (bench::processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = lastUiDrawStats().drawCalls;
    state.counters["quads"] = lastUiDrawStats().quads;
    state.counters["k_fragments"] =
        static_cast<double>(bench::pipelineCounts([&] { drawUi(world, w, h); }).fragments) / 1000.0;
    countKinds(world, w, h, state);
  });
  releaseUiGraphics();
}
BENCHMARK(BM_UiShippedScreen)
    ->ArgNames({"w", "h", "battle"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({2400, 1080, 0})
    ->Args({2400, 1080, 1})
    ->Unit(benchmark::kMillisecond);

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct UiCensus {
  int objects = 0, active = 0;
  uint64_t glyphBuilds = 0;
};

void census(const SceneObject& o, UiCensus& c) {
  ++c.objects;
  c.active += o.activeInHierarchy();
  if (const Text* t = o.getComponent<Text>()) c.glyphBuilds += t->glyphBuilds();
  for (const SceneObject* child : o.children()) census(*child, c);
}

UiCensus census(const World& world) {
  UiCensus c;
  for (const Canvas* canvas : Canvas::enabledCanvases()) {
    if (&canvas->world() == &world) census(canvas->object(), c);
  }
  return c;
}

void BM_UiShippedMainThread(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool battle = state.range(2) != 0;
  bench::OffscreenGl gl(w, h);
  if (gl.error()) {
    state.SkipWithError(gl.error());
    return;
  }
  withShippedScreen(state, battle, [&](World& world, Input& input) {
    for (int i = 0; i < 10; ++i) {  // shaders compiled, buffers grown
      layoutUiForFrame(world, w, h);
      drawUi(world, w, h);
    }
    glFinish();
    const UiCensus start = census(world);
    // The layout and the cover test allocate nothing; the batch may grow at a new peak of quads
    // as the battle goes on (reported apart).
    uint64_t allocations = 0, drawAllocations = 0;
    double layout = 0.0, cover = 0.0, draw = 0.0;  // seconds, summed
    for (auto _ : state) {
      input.beginFrame();
      world.step(1.0f / 60.0f);
      const uint64_t before = bench::allocStats().allocations;
      const double t0 = threadSeconds();
      layoutUiForFrame(world, w, h);
      const double t1 = threadSeconds();
      benchmark::DoNotOptimize(uiCoversScreen(world, w, h));
      const double t2 = threadSeconds();
      const uint64_t beforeDraw = bench::allocStats().allocations;
      drawUi(world, w, h);
      const double t3 = threadSeconds();
      drawAllocations += bench::allocStats().allocations - beforeDraw;
      state.SetIterationTime(t3 - t0);
      layout += t1 - t0;
      cover += t2 - t1;
      draw += t3 - t2;
      allocations += beforeDraw - before;
      glFinish();
    }
    const UiCensus end = census(world);
    const double frames = static_cast<double>(state.iterations() ? state.iterations() : 1);
    bench::requireNoAllocations(state, allocations);
    state.counters["layout_us"] = layout * 1e6 / frames;
    state.counters["cover_us"] = cover * 1e6 / frames;
    state.counters["drawUi_us"] = draw * 1e6 / frames;
    state.counters["drawUi_allocs_per_frame"] = static_cast<double>(drawAllocations) / frames;
    state.counters["ui_objects"] = end.objects;
    state.counters["ui_active"] = end.active;
    state.counters["glyph_builds_per_frame"] = static_cast<double>(end.glyphBuilds - start.glyphBuilds) / frames;
  });
  releaseUiGraphics();
}
// The layout pass alone over the shipped battle's UI tree with nothing changed since the last
// pass: what each frame pays to find that nothing moved. No GL.
void BM_UiShippedLayoutSteady(benchmark::State& state) {
  withShippedScreen(state, true, [&](World& world, Input&) {
    layoutUi(world, 1280, 720);
    const uint64_t before = bench::allocStats().allocations;
    for (auto _ : state) layoutUi(world, 1280, 720);
    bench::requireNoAllocations(state, bench::allocStats().allocations - before);
    state.counters["ui_objects"] = census(world).objects;
  });
}
BENCHMARK(BM_UiShippedLayoutSteady)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_UiShippedMainThread)
    ->ArgNames({"w", "h", "battle"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Iterations(1500)  // the same stretch of the battle in every run
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
