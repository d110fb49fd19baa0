/*
 * Spawns jeeps while the battle runs: each frame feeds the timer, and once the delay has passed
 * the shared spawner picks a kind, a template and a start point. The draw is kept in p1, where
 * vehicle_links reads it as the path index of the spawned jeep.
 */
#include "game/hostiles/jeep_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/singleton.h"
#include "game/hostiles/spawner_common.h"

engine::Ref<JeepManager> JeepManager::instance;

REDOUBT_COMPONENT(JeepManager) {
  t.field("m_JeepPrefabs", &JeepManager::m_JeepPrefabs);
  t.field("m_JeepSpawnDelay", &JeepManager::m_JeepSpawnDelay);
  t.field("m_JeepsGeneratedType1", &JeepManager::m_JeepsGeneratedType1);
  t.field("m_JeepsKilled", &JeepManager::m_JeepsKilled);
  t.field("p1", &JeepManager::p1);
}

// The kill counter is attached only for the spawner that RegisterInstance accepts.
void JeepManager::onCreate() {
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Jeep, *this, m_JeepsKilled);
}

void JeepManager::update() {
  if (battle::Running()) GenerateJeeps();
}

void JeepManager::GenerateJeeps() {
  // The timer must pass the delay, not just reach it: at a delay of 2.0, a timer of exactly 2.0
  // waits for another frame.
  const LevelClass* level = spawner::Due(currentTime, m_JeepSpawnDelay, /*atTheDelay=*/false);
  if (!level) return;
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  // The upper bound of the draw is exclusive, so 0 and 2 give path 0 or 1.
  const spawner::Kind kinds[] = {
      {&m_JeepsGeneratedType1, level->m_NumberJeepType1, 0, env ? &env->m_JeepPaths : nullptr, "m_JeepPaths", 0, 2},
  };
  if (auto s = spawner::Choose(*this, kinds, m_JeepsKilled, level->m_MaxActiveJeeps, p1, m_JeepPrefabs)) {
    SpawnJeep(s->prefab, s->kind, s->point);
  }
}

void JeepManager::SpawnJeep(const engine::TemplateRef& JeepPrefab, int TankType,
                            const engine::SceneObject* JeepSpawnPosition) {
  spawner::SpawnAt(*this, JeepPrefab, JeepSpawnPosition);
}
