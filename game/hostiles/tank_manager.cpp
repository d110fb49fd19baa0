#include "game/hostiles/tank_manager.h"

#include "engine/core/type_registry.h"
#include "game/core/instance_registration.h"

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

void TankManager::onCreate() { RegisterInstance(instance, *this); }
