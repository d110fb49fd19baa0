// A headless battle frame on the shipped content: 100 soldiers alive along the level's paths,
// firing and reloading, with their bullets in flight (each lives 5 s).
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "engine/app/services.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/store/key_value_store.h"
#include "game/core/environment_manager.h"
#include "game/core/script_global.h"
#include "game/hostiles/enemy_manager.h"
#include "game/player/player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_BattleFrame100Soldiers(benchmark::State& state) {
  ScriptGlobal::ResetToStartValues();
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
  world.step(kFrame);
  world.loadScene(1);
  world.step(kFrame);
  world.step(kFrame);

  // Hits would end the level long before the measurement is over.
  Player* player = world.findObject("PersistentRoot/Player")->getComponent<Player>();
  player->PlayerHealth = 1e9f;
  EnemyManager* spawner = EnemyManager::instance.get();
  spawner->m_EnemySpawnDelay = 1e9f;
  const auto& paths = EnvironmentManager::instance->m_selectedEnvironment->m_enemyPaths;
  const int soldiers = static_cast<int>(state.range(0));
  for (int i = 0; i < soldiers; ++i) {
    // Each soldier reads p1 before its first frame: one spawn per frame.
    spawner->p1 = i % 4;
    const engine::SceneObject* start = paths[static_cast<size_t>(i % 4)].m_wayPointList[0].wayPointLocation.get();
    spawner->SpawnEnemy(spawner->m_EnemyPrefabs[static_cast<size_t>(i % 3)], i % 3 + 1, start);
    world.step(kFrame);
  }
  // Into the steady state: fire, reload, move, and bullets expiring as new ones fly.
  for (int i = 0; i < 6 * 60; ++i) world.step(kFrame);
  size_t objectsBefore = world.objectCount();

  uint64_t allocsBefore = bench::allocStats().allocations;
  for (auto _ : state) world.step(kFrame);
  bench::requireNoAllocations(state, bench::allocStats().allocations - allocsBefore);
  state.counters["objects"] = static_cast<double>(objectsBefore);
  engine::services() = engine::Services{};
}
BENCHMARK(BM_BattleFrame100Soldiers)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
