// Start-up and level load without a window: the shipped content parsed and the menu scene made
// (what a start pays before its first frame, less the window and the GL context, and with the
// parse on this thread where the app runs it beside the window's opening); the gameplay
// scene's files read and parsed (what the worker does while the menu is idle); and the tap on a
// level to its scene made and stepped once (the loader's share of a level's first frame), cold
// (the files read and made into templates at the tap) and as the app has it, ahead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/services.h"
#include "engine/content/content_library.h"
#include "engine/content/content_prefetch.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/key_value_store.h"
#include "game/core/script_global.h"

using namespace engine;

namespace {

struct Session {
  Input input;
  std::unique_ptr<World> world = std::make_unique<World>();
  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
  std::unique_ptr<KeyValueStore> store = KeyValueStore::openInMemory();
  std::unique_ptr<ContentLibrary> content = std::make_unique<ContentLibrary>(*world, REDOUBT_CONTENT_DIR);

  bool startMenu() {
    ScriptGlobal::ResetToStartValues();
    services() = Services{store.get(), content.get(), nullptr};
    if (!content->loadProject()) return false;
    world->setSceneSource(content.get());
    world->loadScene(0);
    if (!world->performPendingLoad()) return false;
    step();
    return true;
  }
  void step() {
    input.beginFrame();
    world->step(1.0f / 60.0f);
  }
  ~Session() {
    content.reset();
    physics.reset();
    world.reset();
    services() = Services{};
  }
};

void BM_StartupContentAndMenu(benchmark::State& state) {
  for (auto _ : state) {
    Session s;
    if (!s.startMenu()) state.SkipWithError("the menu does not load");
  }
}
BENCHMARK(BM_StartupContentAndMenu)->Unit(benchmark::kMillisecond);

// The gameplay scene's file and every file it names read and parsed on a worker; this thread
// only waits.
void BM_GameplayFilesParsed(benchmark::State& state) {
  for (auto _ : state) {
    ContentPrefetch ahead(REDOUBT_CONTENT_DIR, {"scenes/gameplay.json"});
    benchmark::DoNotOptimize(ahead.untaken());
  }
}
BENCHMARK(BM_GameplayFilesParsed)->Unit(benchmark::kMillisecond);

// The menu's idle frames making the gameplay scene's files read ahead into templates, a file a
// call: the time of all the calls, and the longest one (a menu frame's share) as a counter.
void BM_GameplayFilesMadeAhead(benchmark::State& state) {
  double longestMs = 0.0;  // summed over iterations
  int calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Session>();
    if (!s->startMenu()) state.SkipWithError("the menu does not load");
    auto ahead = std::make_unique<ContentPrefetch>(REDOUBT_CONTENT_DIR, std::vector<std::string>{"scenes/gameplay.json"});
    ahead->untaken();  // the reading is done, as it is long before the menu's idle frames end
    s->content->usePrefetch(std::move(ahead));
    state.ResumeTiming();
    double longest = 0.0;
    for (;;) {
      const auto t0 = std::chrono::steady_clock::now();
      const bool built = s->content->buildPrefetched(false);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      if (!built) break;
      ++calls;
    }
    longestMs += longest;
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.counters["longest_call_ms"] = benchmark::Counter(longestMs, benchmark::Counter::kAvgIterations);
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameplayFilesMadeAhead)->Unit(benchmark::kMillisecond);

// The tap, with the gameplay scene's files made into templates before it (arg 1) or not (0).
void levelLoad(benchmark::State& state, bool ahead) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Session>();
    if (!s->startMenu()) state.SkipWithError("the menu does not load");
    if (ahead) {
      s->content->prefetchScenes();
      while (s->content->buildPrefetched(true)) {
      }
    }
    ScriptGlobal::g_SelectedEnvironment = 0;
    ScriptGlobal::g_SelectedLevel = static_cast<int>(state.range(0));
    state.ResumeTiming();
    s->world->loadScene(1);
    s->step();
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
}
void BM_LevelLoadFromMenu(benchmark::State& state) { levelLoad(state, false); }
void BM_LevelLoadFromMenuMadeAhead(benchmark::State& state) { levelLoad(state, true); }
BENCHMARK(BM_LevelLoadFromMenu)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadFromMenuMadeAhead)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
