#include "game/hostiles/enemy_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/instance_registration.h"
#include "game/hostiles/spawner_common.h"

engine::Ref<EnemyManager> EnemyManager::instance;

REDOUBT_COMPONENT(EnemyManager) {
  t.field("m_EnemyPrefabs", &EnemyManager::m_EnemyPrefabs);
  t.field("m_EnemySpawnDelay", &EnemyManager::m_EnemySpawnDelay);
  t.field("m_EnemiesGeneratedType1", &EnemyManager::m_EnemiesGeneratedType1);
  t.field("m_EnemiesGeneratedType2", &EnemyManager::m_EnemiesGeneratedType2);
  t.field("m_EnemiesGeneratedType3", &EnemyManager::m_EnemiesGeneratedType3);
  t.field("m_EnemiesKilled", &EnemyManager::m_EnemiesKilled);
  t.field("m_EnemyGeneratedFromTank", &EnemyManager::m_EnemyGeneratedFromTank);
  t.field("p1", &EnemyManager::p1);
}

void EnemyManager::onCreate() {
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Soldier, *this, m_EnemiesKilled);
}

void EnemyManager::start() { world().setTimeScale(1.0f); }

void EnemyManager::update() {
  if (battle::Running()) GenerateEnemy();
}

void EnemyManager::GenerateEnemy() {
  currentTime += engine::deltaTime();
  if (currentTime < m_EnemySpawnDelay) return;
  // A refused attempt also waits a full delay for the next one.
  currentTime = 0.0f;
  const LevelClass* level = spawner::SelectedLevel();
  if (!level) return;
  int alive = m_EnemiesGeneratedType1 + m_EnemiesGeneratedType2 + m_EnemiesGeneratedType3 - m_EnemiesKilled;
  if (alive >= level->m_MaxActiveEnemies) return;
  int kind = 0;
  if (m_EnemiesGeneratedType1 < level->m_NumberEnemyType1) {
    kind = 1;
    m_EnemiesGeneratedType1 += 1;
  } else if (m_EnemiesGeneratedType2 < level->m_NumberEnemyType2) {
    kind = 2;
    m_EnemiesGeneratedType2 += 1;
  } else if (m_EnemiesGeneratedType3 < level->m_NumberEnemyType3) {
    kind = 3;
    m_EnemiesGeneratedType3 += 1;
  } else {
    return;
  }
  p1 = world().random().range(0, 4);
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  SpawnEnemy(spawner::PrefabAt(m_EnemyPrefabs, kind - 1), kind,
             spawner::PathStart(env ? &env->m_enemyPaths : nullptr, p1, "m_enemyPaths"));
}

void EnemyManager::SpawnEnemy(const engine::TemplateRef& NpcPrefab, int EnemyType,
                              const engine::SceneObject* EnemySpawnPosition) {
  spawner::SpawnAt(*this, NpcPrefab, EnemySpawnPosition);
}
