#include "game/hostiles/aeroplane_manager.h"

#include "engine/core/type_registry.h"
#include "game/core/instance_registration.h"

engine::Ref<AeroplaneManager> AeroplaneManager::instance;

REDOUBT_COMPONENT(AeroplaneManager) {
  t.field("m_aeroplanesPrefabs", &AeroplaneManager::m_aeroplanesPrefabs);
  t.field("m_aeroplaneSpawnDelay", &AeroplaneManager::m_aeroplaneSpawnDelay);
  t.field("m_JetsGeneratedType1", &AeroplaneManager::m_JetsGeneratedType1);
  t.field("m_JetsGeneratedType2", &AeroplaneManager::m_JetsGeneratedType2);
  t.field("m_JetsGeneratedType3", &AeroplaneManager::m_JetsGeneratedType3);
  t.field("m_JetsKilled", &AeroplaneManager::m_JetsKilled);
  t.field("p1", &AeroplaneManager::p1);
}

void AeroplaneManager::onCreate() { RegisterInstance(instance, *this); }
