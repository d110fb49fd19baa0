#include "game/hostiles/jeep_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/instance_registration.h"
#include "game/hostiles/spawner_common.h"

engine::Ref<JeepManager> JeepManager::instance;

REDOUBT_COMPONENT(JeepManager) {
  t.field("m_JeepPrefabs", &JeepManager::m_JeepPrefabs);
  t.field("m_JeepSpawnDelay", &JeepManager::m_JeepSpawnDelay);
  t.field("m_JeepsGeneratedType1", &JeepManager::m_JeepsGeneratedType1);
  t.field("m_JeepsKilled", &JeepManager::m_JeepsKilled);
  t.field("p1", &JeepManager::p1);
}

void JeepManager::onCreate() {
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Jeep, *this, m_JeepsKilled);
}

void JeepManager::update() {
  if (battle::Running()) GenerateJeeps();
}

void JeepManager::GenerateJeeps() {
  currentTime += engine::deltaTime();
  if (currentTime <= m_JeepSpawnDelay) return;
  currentTime = 0.0f;
  const LevelClass* level = spawner::SelectedLevel();
  if (!level) return;
  if (m_JeepsGeneratedType1 - m_JeepsKilled >= level->m_MaxActiveJeeps) return;
  if (m_JeepsGeneratedType1 >= level->m_NumberJeepType1) return;
  p1 = world().random().range(0, 2);
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  SpawnJeep(spawner::PrefabAt(m_JeepPrefabs, 0), 1,
            spawner::PathStart(env ? &env->m_JeepPaths : nullptr, p1, "m_JeepPaths"));
  m_JeepsGeneratedType1 += 1;
}

void JeepManager::SpawnJeep(const engine::TemplateRef& JeepPrefab, int TankType,
                            const engine::SceneObject* JeepSpawnPosition) {
  spawner::SpawnAt(*this, JeepPrefab, JeepSpawnPosition);
}
