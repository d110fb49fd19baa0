/*
 * Spawns soldiers for the current level: while the battle runs, each update asks whether a spawn
 * is due, lets the shared spawner helper choose kind, prefab and place, and creates the soldier
 * there. The kill count and the per-kind counts go into that choice. A new soldier reads p1 and
 * m_EnemyGeneratedFromTank from the registered instance in its own start.
 */
#include "game/hostiles/enemy_manager.h"

#include "engine/app/services.h"
#include "engine/content/content_library.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/core/battle_state.h"
#include "game/core/singleton.h"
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
  // A rejected second instance leaves here, before it could attach its own kill counter.
  if (!RegisterInstance(instance, *this)) return;
  battle::AttachKills(HostileFamily::Soldier, *this, m_EnemiesKilled);
  // Soldiers walk through one another (their obstacle rays look past other soldiers), so the
  // physics need not pair their capsules: in a crowd those pairs were a tenth of a frame.
  engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
  engine::ContentLibrary* content = engine::services().content;
  const int soldiers = content ? content->layerByName("Soldiers") : -1;
  // A negative index, as when there is no content library, leaves the collision setup as it was.
  if (physics && soldiers >= 0) physics->setLayersCollide(soldiers, soldiers, false);
}

// Sets normal speed, so a time scale left from before does not carry into the battle.
void EnemyManager::start() { world().setTimeScale(1.0f); }

void EnemyManager::update() {
  if (battle::Running()) GenerateEnemy();
}

void EnemyManager::GenerateEnemy() {
  const LevelClass* level = spawner::Due(currentTime, m_EnemySpawnDelay, /*atTheDelay=*/true);
  if (!level) return;
  const EnvironmentClass* env = spawner::SelectedEnvironment();
  const std::vector<Path>* paths = env ? &env->m_enemyPaths : nullptr;
  const spawner::Kind kinds[] = {
      {&m_EnemiesGeneratedType1, level->m_NumberEnemyType1, 0, paths, "m_enemyPaths", 0, 4},
      {&m_EnemiesGeneratedType2, level->m_NumberEnemyType2, 1, paths, "m_enemyPaths", 0, 4},
      {&m_EnemiesGeneratedType3, level->m_NumberEnemyType3, 2, paths, "m_enemyPaths", 0, 4},
  };
  // The choice can come back empty; then no soldier appears this frame.
  if (auto s = spawner::Choose(*this, kinds, m_EnemiesKilled, level->m_MaxActiveEnemies, p1, m_EnemyPrefabs)) {
    SpawnEnemy(s->prefab, s->kind, s->point);
  }
}

void EnemyManager::SpawnEnemy(const engine::TemplateRef& NpcPrefab, int EnemyType,
                              const engine::SceneObject* EnemySpawnPosition) {
  spawner::SpawnAt(*this, NpcPrefab, EnemySpawnPosition);
}
