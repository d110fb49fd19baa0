// Start-up and level load without a window: the shipped content parsed and the menu scene made
// (what a start pays before its first frame, less the window and the GL context), and the tap on
// a level to its scene made and stepped once (the loader's share of a level's first frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/services.h"
#include "engine/content/content_library.h"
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

void BM_LevelLoadFromMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Session>();
    if (!s->startMenu()) state.SkipWithError("the menu does not load");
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
BENCHMARK(BM_LevelLoadFromMenu)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
