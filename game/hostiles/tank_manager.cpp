#include "game/hostiles/tank_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/core/battle_state.h"
#include "game/core/instance_registration.h"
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

void TankManager::onCreate() {
  if (RegisterInstance(instance, *this)) battle::AttachKills(HostileFamily::Tank, *this, m_TanksKilled);
}

void TankManager::update() {
  if (battle::Running()) GenerateTanks();
}

void TankManager::GenerateTanks() {
  currentTime += engine::deltaTime();
  if (currentTime <= m_TankSpawnDelay) return;
  currentTime = 0.0f;
  const LevelClass* level = spawner::SelectedLevel();
  if (!level) return;
  int alive = m_TanksGeneratedType1 + m_TanksGeneratedType2 + m_TanksGeneratedType3 - m_TanksKilled;
  if (alive >= level->m_MaxActiveTanks) return;
  int* counter = nullptr;
  int kind = 0;
  if (m_TanksGeneratedType1 < level->m_NumberTankType1) {
    counter = &m_TanksGeneratedType1;
    kind = 1;
  } else if (m_TanksGeneratedType2 < level->m_NumberTankType2) {
    counter = &m_TanksGeneratedType2;
    kind = 2;
  } else if (m_TanksGeneratedType3 < level->m_NumberTankType3) {
    counter = &m_TanksGeneratedType3;
    kind = 3;
  } else {
    return;
  }
  p1 = world().random().range(0, 2);
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  // Every kind drives the same tank; the kinds differ only in the quota they use up.
  SpawnTank(spawner::PrefabAt(m_TankPrefabs, 0), kind,
            spawner::PathStart(env ? &env->m_tankPaths : nullptr, p1, "m_tankPaths"));
  *counter += 1;
}

void TankManager::SpawnTank(const engine::TemplateRef& TankPrefab, int TankType,
                            const engine::SceneObject* TankSpawnPosition) {
  spawner::SpawnAt(*this, TankPrefab, TankSpawnPosition);
}
