// The shipped game's own screens drawn by the UI alone over a cleared frame: the main menu and a
// battle's HUD (level 1:8), at 1280x720 and 2400x1080, each frame ended by glFinish so the time
// includes llvmpipe's rasterising. The cost a screen adds to a frame is its time less the
// cleared frame's (BM_UiDrawFrame with no UI).
//
//   LP_NUM_THREADS=2 taskset -c 0,1 build/redoubt_bench --benchmark_filter=UiShipped
// Without a display it uses SDL's offscreen driver; without any GL context it skips.
#include <benchmark/benchmark.h>

#include <memory>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "engine/app/services.h"
#include "offscreen_gl.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"
#include "game/core/script_global.h"

using namespace engine;

namespace {

void BM_UiShippedScreen(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool battle = state.range(2) != 0;
  bench::OffscreenGl gl(w, h);
  if (gl.error()) {
    state.SkipWithError(gl.error());
    return;
  }
  {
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
      for (int i = 0; i < 10; ++i) drawUi(world, w, h);  // shaders compiled, buffers grown
      glFinish();
      for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        drawUi(world, w, h);
        glFinish();
      }
      state.counters["draw_calls"] = lastUiDrawStats().drawCalls;
      state.counters["quads"] = lastUiDrawStats().quads;
    }
    services() = Services{};
  }
  releaseUiGraphics();
}
BENCHMARK(BM_UiShippedScreen)
    ->ArgNames({"w", "h", "battle"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({2400, 1080, 0})
    ->Args({2400, 1080, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
