// A headless battle frame on the shipped content with the heavy hostiles: 10 tanks, 10 jeeps,
// 6 bombers and 60 soldiers alive along the level's paths and firing, the UI laid out as a
// headless run does (the vehicles' bars are placed every frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "engine/app/services.h"
#include "engine/content/content_library.h"
#include "engine/core/heap_stats.h"
#include "engine/core/world.h"
#include "engine/physics/physics_allocator.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/ui_layout.h"
#include "game/core/environment_manager.h"
#include "game/core/script_global.h"
#include "game/hostiles/aeroplane_manager.h"
#include "game/hostiles/enemy_manager.h"
#include "game/hostiles/jeep_manager.h"
#include "game/hostiles/tank_manager.h"
#include "game/player/player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frame(engine::World& world) {
  world.step(kFrame);
  engine::layoutUi(world, engine::Screen::width(), engine::Screen::height());
}

// One hostile at a waypoint of a path of the list; each reads its spawner's p1 before its first
// frame, so one spawn per frame.
template <class Spawner>
void Place(engine::World& world, Spawner& spawner, const engine::TemplateRef& prefab, const std::vector<Path>& paths,
           int path, int waypoint, float sideways) {
  spawner.p1 = path;
  const auto& wps = paths[static_cast<size_t>(path)].m_wayPointList;
  const engine::SceneObject* at = wps[static_cast<size_t>(waypoint) % wps.size()].wayPointLocation.get();
  world.instantiate(prefab, at->position() + engine::Vec3(sideways, 0, 0), engine::identityQuat());
  Frame(world);
}

void BM_BattleFrameVehicles(benchmark::State& state) {
  ScriptGlobal::ResetToStartValues();
  ScriptGlobal::g_SelectedLevel = 20;
  auto store = engine::KeyValueStore::openInMemory();
  engine::World world;
  engine::PhysicsWorld physics(world);
  engine::ContentLibrary content(world, REDOUBT_CONTENT_DIR);
  engine::services() = engine::Services{store.get(), &content, nullptr};
  if (!content.loadProject()) {
    state.SkipWithError("content");
    return;
  }
  world.setSceneSource(&content);
  world.loadScene(0);
  world.performPendingLoad();
  Frame(world);
  world.loadScene(1);
  Frame(world);
  Frame(world);

  // Hits would end the level long before the measurement is over.
  world.findObject("PersistentRoot/Player")->getComponent<Player>()->PlayerHealth = 1e9f;
  EnemyManager* soldiers = EnemyManager::instance.get();
  TankManager* tanks = TankManager::instance.get();
  JeepManager* jeeps = JeepManager::instance.get();
  AeroplaneManager* planes = AeroplaneManager::instance.get();
  soldiers->m_EnemySpawnDelay = tanks->m_TankSpawnDelay = jeeps->m_JeepSpawnDelay = planes->m_aeroplaneSpawnDelay = 1e9f;
  // The drops are done: the soldiers measured are the 60 placed.
  soldiers->m_EnemiesGeneratedType2 = 1000;
  const EnvironmentClass& env = *EnvironmentManager::instance->m_selectedEnvironment;
  for (int i = 0; i < 60; ++i) {
    soldiers->p1 = i % 4;
    const engine::SceneObject* start = env.m_enemyPaths[static_cast<size_t>(i % 4)].m_wayPointList[0].wayPointLocation.get();
    soldiers->SpawnEnemy(soldiers->m_EnemyPrefabs[static_cast<size_t>(i % 3)], i % 3 + 1, start);
    Frame(world);
  }
  for (int i = 0; i < 10; ++i) Place(world, *tanks, tanks->m_TankPrefabs[0], env.m_tankPaths, i % 2, i / 2, 0.0f);
  for (int i = 0; i < 10; ++i) Place(world, *jeeps, jeeps->m_JeepPrefabs[0], env.m_JeepPaths, i % 2, i / 2, 0.0f);
  for (int i = 0; i < 6; ++i) {
    Place(world, *planes, planes->m_aeroplanesPrefabs[static_cast<size_t>(i % 3)], env.m_AeroplanePaths, 1 + i % 2,
          i / 2, 3.0f * i);
  }
  // Into the steady state: driving, aiming, firing, and projectiles expiring as new ones fly;
  // at least long enough that every bomber has dropped its kind of bomb once. The argument is
  // the warm-up in seconds: what is still first made late in a battle shows after a long one.
  for (int64_t i = 0; i < state.range(0) * 60; ++i) Frame(world);
  size_t objectsBefore = world.objectCount();

  uint64_t allocsBefore = bench::allocStats().allocations;
  engine::setAllocationTrace(true);
  for (auto _ : state) Frame(world);
  engine::setAllocationTrace(false);
  bench::requireNoAllocations(state, bench::allocStats().allocations - allocsBefore);
  state.counters["objects"] = static_cast<double>(objectsBefore);
  state.counters["heap_MiB"] = static_cast<double>(engine::heapStats().bytes) / (1024.0 * 1024.0);
  state.counters["physics_chunks"] = static_cast<double>(engine::physicsBlockStats().chunks);
  state.counters["physics_large"] = static_cast<double>(engine::physicsBlockStats().large);
  engine::services() = engine::Services{};
}
BENCHMARK(BM_BattleFrameVehicles)->Arg(30)->Arg(120)->ArgName("warmup_s")->Unit(benchmark::kMicrosecond);

}  // namespace
