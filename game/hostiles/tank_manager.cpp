/*
 * Spawns tanks while the battle runs: the frame update feeds a timer, and once the delay has
 * passed the shared spawner checks the cap and three quotas, then supplies the template and start
 * point. The draw is kept in p1, where vehicle_links reads it as the path index of the spawned
 * tank.
 */
#include "game/hostiles/tank_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/singleton.h"
#include "game/hostiles/spawner_common.h"

engine::Ref<TankManager> TankManager::instance;

REDOUBT_COMPONENT(TankManager) {
  t.field("m_TankPrefabs", &TankManager::m_TankPrefabs);
  t.field("m_TankSpawnDelay", &TankManager::m_TankSpawnDelay);
  t.field("m_TanksGeneratedType1", &TankManager::m_TanksGeneratedType1);
  t.field("m_TanksGeneratedType2", &TankManager::m_TanksGeneratedType2);
  t.field("m_TanksGeneratedType3", &TankManager::m_TanksGeneratedType3);
  t.field("m_TanksKilled", &TankManager::m_TanksKilled);
  t.field("p1", &TankManager::p1);
}

// The kill counter is attached only for the spawner that RegisterInstance accepts. Choose later
// subtracts the same counter from the spawned total to find how many tanks are alive.
void TankManager::onCreate() {
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Tank, *this, m_TanksKilled);
}

// The timer advances inside GenerateTanks, so time outside a running battle does not count toward
// the delay, and what had already built up is kept.
void TankManager::update() {
  if (battle::Running()) GenerateTanks();
}

void TankManager::GenerateTanks() {
  const LevelClass* level = spawner::Due(currentTime, m_TankSpawnDelay, /*atTheDelay=*/false);
  if (!level) return;
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  const std::vector<Path>* paths = env ? &env->m_tankPaths : nullptr;
  // Every kind drives the same tank; the kinds differ only in the quota they use up.
  const spawner::Kind kinds[] = {
      {&m_TanksGeneratedType1, level->m_NumberTankType1, 0, paths, "m_tankPaths", 0, 2},
      {&m_TanksGeneratedType2, level->m_NumberTankType2, 0, paths, "m_tankPaths", 0, 2},
      {&m_TanksGeneratedType3, level->m_NumberTankType3, 0, paths, "m_tankPaths", 0, 2},
  };
  // Kinds are tried in array order, so a later one waits until the earlier quotas are met: with
  // quotas of 2, 1 and 0 the spawns are kind 1, 1, 2 and then none.
  if (auto s = spawner::Choose(*this, kinds, m_TanksKilled, level->m_MaxActiveTanks, p1, m_TankPrefabs)) {
    SpawnTank(s->prefab, s->kind, s->point);
  }
}

void TankManager::SpawnTank(const engine::TemplateRef& TankPrefab, int TankType,
                            const engine::SceneObject* TankSpawnPosition) {
  spawner::SpawnAt(*this, TankPrefab, TankSpawnPosition);
}
