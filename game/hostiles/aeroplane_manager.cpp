/*
 * Spawns hostile aircraft at intervals while the battle runs. Each update passes the timer to
 * spawner::Due, and once a level comes back, describes the three kinds in a table from which
 * spawner::Choose picks a template and a start point. The generated counts, the kill count and the
 * air-attack flag live here and are handed to the shared spawner code.
 */
#include "game/hostiles/aeroplane_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/singleton.h"
#include "game/hostiles/spawner_common.h"

engine::Ref<AeroplaneManager> AeroplaneManager::instance;

REDOUBT_COMPONENT(AeroplaneManager) {
  t.field("m_aeroplanesPrefabs", &AeroplaneManager::m_aeroplanesPrefabs);
  t.field("m_aeroplaneSpawnDelay", &AeroplaneManager::m_aeroplaneSpawnDelay);
  t.field("m_JetsGeneratedType1", &AeroplaneManager::m_JetsGeneratedType1);
  t.field("m_JetsGeneratedType2", &AeroplaneManager::m_JetsGeneratedType2);
  t.field("m_JetsGeneratedType3", &AeroplaneManager::m_JetsGeneratedType3);
  t.field("m_AeroplanePathList", &AeroplaneManager::m_AeroplanePathList);
  t.field("m_JetsKilled", &AeroplaneManager::m_JetsKilled);
  t.field("m_AirAttack", &AeroplaneManager::m_AirAttack);
  t.field("p1", &AeroplaneManager::p1);
}

void AeroplaneManager::onCreate() {
  // Only the manager accepted as the instance attaches its m_JetsKilled to the aircraft kills, so
  // a rejected one leaves the kill counter alone.
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Aircraft, *this, m_JetsKilled);
}

void AeroplaneManager::update() {
  if (battle::Running()) GenerateAeroplanes();
}

void AeroplaneManager::GenerateAeroplanes() {
  const LevelClass* level = spawner::Due(currentTime, m_aeroplaneSpawnDelay, /*atTheDelay=*/false);
  // No level means nothing is due this frame, so the table is not built.
  if (!level) return;
  // Without an environment only kind 1 loses its path list; the other two use m_AeroplanePathList.
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  // Path 0 of the environment's list belongs to the player's support jet; kinds 2 and 3 fly
  // the spawner's own paths, kind 2 only on an air attack.
  const spawner::Kind kinds[] = {
      {&m_JetsGeneratedType1, level->m_NumberJetType1, 0, env ? &env->m_AeroplanePaths : nullptr,
       "m_AeroplanePaths", 1, 3},
      {&m_JetsGeneratedType2, level->m_NumberJetType2, 1, &m_AeroplanePathList, "m_AeroplanePathList", 1, -1,
       &m_AirAttack},
      {&m_JetsGeneratedType3, level->m_NumberJetType3, 2, &m_AeroplanePathList, "m_AeroplanePathList", 0},
  };
  // The table holds pointers to the counters and the flag, not copies, so Choose works on this
  // component's own values. An empty result means no spawn this time.
  if (auto s = spawner::Choose(*this, kinds, m_JetsKilled, level->m_MaxActiveFighterJets, p1, m_aeroplanesPrefabs)) {
    SpawnAeroplane(s->prefab, s->kind, s->point);
  }
}

void AeroplaneManager::SpawnAeroplane(const engine::TemplateRef& JetPrefab, int JetType,
                                      const engine::SceneObject* JetSpawnPosition) {
  spawner::SpawnAt(*this, JetPrefab, JetSpawnPosition);
}
