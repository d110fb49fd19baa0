#include "game/hostiles/aeroplane_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/instance_registration.h"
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
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Aircraft, *this, m_JetsKilled);
}

void AeroplaneManager::update() {
  if (battle::Running()) GenerateAeroplanes();
}

void AeroplaneManager::GenerateAeroplanes() {
  currentTime += engine::deltaTime();
  if (currentTime <= m_aeroplaneSpawnDelay) return;
  currentTime = 0.0f;
  const LevelClass* level = spawner::SelectedLevel();
  if (!level) return;
  int alive = m_JetsGeneratedType1 + m_JetsGeneratedType2 + m_JetsGeneratedType3 - m_JetsKilled;
  if (alive >= level->m_MaxActiveFighterJets) return;
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  if (m_JetsGeneratedType1 < level->m_NumberJetType1) {
    // Path 0 of the environment's list belongs to the player's support jet.
    p1 = world().random().range(1, 3);
    SpawnAeroplane(spawner::PrefabAt(m_aeroplanesPrefabs, 0), 1,
                   spawner::PathStart(env ? &env->m_AeroplanePaths : nullptr, p1, "m_AeroplanePaths"));
    m_JetsGeneratedType1 += 1;
  } else if (m_JetsGeneratedType2 < level->m_NumberJetType2 && m_AirAttack) {
    m_AirAttack = false;
    SpawnAeroplane(spawner::PrefabAt(m_aeroplanesPrefabs, 1), 2,
                   spawner::PathStart(&m_AeroplanePathList, 1, "m_AeroplanePathList"));
    m_JetsGeneratedType2 += 1;
  } else if (m_JetsGeneratedType3 < level->m_NumberJetType3) {
    SpawnAeroplane(spawner::PrefabAt(m_aeroplanesPrefabs, 2), 3,
                   spawner::PathStart(&m_AeroplanePathList, 0, "m_AeroplanePathList"));
    m_JetsGeneratedType3 += 1;
  }
}

void AeroplaneManager::SpawnAeroplane(const engine::TemplateRef& JetPrefab, int JetType,
                                      const engine::SceneObject* JetSpawnPosition) {
  spawner::SpawnAt(*this, JetPrefab, JetSpawnPosition);
}
