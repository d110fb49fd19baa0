#include "game/hostiles/jeep_manager.h"

#include "engine/core/type_registry.h"
#include "game/core/instance_registration.h"

engine::Ref<JeepManager> JeepManager::instance;

REDOUBT_COMPONENT(JeepManager) {
  t.field("m_JeepPrefabs", &JeepManager::m_JeepPrefabs);
  t.field("m_JeepSpawnDelay", &JeepManager::m_JeepSpawnDelay);
  t.field("m_JeepsGeneratedType1", &JeepManager::m_JeepsGeneratedType1);
  t.field("m_JeepsKilled", &JeepManager::m_JeepsKilled);
  t.field("p1", &JeepManager::p1);
}

void JeepManager::onCreate() { RegisterInstance(instance, *this); }
