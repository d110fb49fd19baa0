// The UI per frame with a HUD of about 40 widgets: the layout pass, building the batch, and a
// whole frame on the GL driver (SDL's offscreen driver or the display; skipped without one),
// with allocations per steady frame.
#include <benchmark/benchmark.h>

#include <string>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "alloc_counter.h"
#include "offscreen_gl.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_renderer.h"

using namespace engine;

namespace {

double allocsPerFrame(uint64_t before, const benchmark::State& state) {
  return static_cast<double>(bench::allocStats().allocations - before) / static_cast<double>(state.iterations());
}

SceneObject* place(World& w, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  SceneObject* o = w.createObject("widget", parent);
  auto* r = o->addComponent<UiRect>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return o;
}

// 12 buttons with labels, 12 icons, a bar of 10 counters and a slider: 47 objects that draw,
// covering about a fifth of the screen.
void buildHud(World& w) {
  SceneObject* c = w.createObject("Hud");
  c->addComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    const float side = i % 2 ? -1.0f : 1.0f;
    SceneObject* b = place(w, c, {i % 2 ? 1.0f : 0.0f, 0.0f},
                           {side * (30.0f + 130.0f * static_cast<float>(i / 4)), 30.0f + 90.0f * static_cast<float>(i % 4 / 2)},
                           {120, 70});
    b->addComponent<Image>()->cornerRadius = 14;
    b->addComponent<Button>();
    place(w, b, {0.5f, 0.5f}, {0, 0}, {120, 70})->addComponent<Text>()->setText("FIRE " + std::to_string(i));
  }
  const char* icons[] = {"crosshair", "ring", "coin", "lock", "gun-2", "rank-captain",
                         "star", "gear", "pause", "arrow", "check", "coins"};
  for (int i = 0; i < 12; ++i) {
    place(w, c, {0.5f, 1.0f}, {-330.0f + 60.0f * static_cast<float>(i), -120}, {48, 48})->addComponent<Image>()->sprite =
        icons[i];
  }
  SceneObject* bar = place(w, c, {0.5f, 1.0f}, {0, -40}, {900, 60});
  bar->addComponent<Image>()->color = Color{0, 0, 0, 0.5f};
  for (int i = 0; i < 10; ++i) {
    place(w, bar, {0.0f, 0.5f}, {20.0f + 88.0f * static_cast<float>(i), 0}, {80, 40})
        ->addComponent<Text>()
        ->setText(std::to_string(i * 7) + "/" + std::to_string(i * 9 + 3));
  }
  place(w, c, {0.5f, 0.0f}, {0, 200}, {400, 40})->addComponent<Slider>()->setValue(0.4f);
}

void BM_UiLayoutSteady(benchmark::State& state) {
  World world;
  buildHud(world);
  layoutUi(world, 2400, 1080);
  const uint64_t before = bench::allocStats().allocations;
  for (auto _ : state) layoutUi(world, 2400, 1080);
  state.counters["allocs_per_frame"] = allocsPerFrame(before, state);
}
BENCHMARK(BM_UiLayoutSteady);

void BM_UiBatchSteady(benchmark::State& state) {
  World world;
  buildHud(world);
  UiBatch batch;
  layoutUi(world, 2400, 1080);
  batch.begin(2400, 1080);
  buildUiBatch(world, batch);
  const uint64_t before = bench::allocStats().allocations;
  for (auto _ : state) {
    layoutUi(world, 2400, 1080);
    batch.begin(2400, 1080);
    buildUiBatch(world, batch);
  }
  state.counters["allocs_per_frame"] = allocsPerFrame(before, state);
  state.counters["quads"] = batch.quadCount();
}
BENCHMARK(BM_UiBatchSteady);

// A cleared frame, drawUi and glFinish, so the time includes the driver's work (llvmpipe
// rasterises on the CPU, its threads spin while waiting, so wall time is the measure); with the
// third argument 0 the frame is only cleared, and the cost the UI adds is the difference.
void BM_UiDrawFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool withUi = state.range(2) != 0;
  bench::OffscreenGl gl(w, h);
  if (gl.error()) {
    state.SkipWithError(gl.error());
    return;
  }
  {
    World world;
    if (withUi) buildHud(world);
    for (int i = 0; i < 10; ++i) drawUi(world, w, h);  // shaders compiled, buffers grown
    glFinish();
    const uint64_t before = bench::allocStats().allocations;
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT);
      drawUi(world, w, h);
      glFinish();
    }
    state.counters["allocs_per_frame"] = allocsPerFrame(before, state);
    state.counters["draw_calls"] = lastUiDrawStats().drawCalls;
  }
  releaseUiGraphics();
}
BENCHMARK(BM_UiDrawFrame)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({2400, 1080, 0})
    ->Args({2400, 1080, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
