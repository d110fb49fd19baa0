#include "game/hostiles/enemy_manager.h"

#include "engine/core/type_registry.h"
#include "game/core/instance_registration.h"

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

void EnemyManager::onCreate() { RegisterInstance(instance, *this); }
