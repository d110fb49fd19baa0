// The four spawners on the shipped gameplay scene: timing, alive limits, kinds' quotas in
// order, spawn points, and the differences between the members.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/core/environment_manager.h"
#include "game/hostiles/aeroplane_manager.h"
#include "game/hostiles/enemy.h"
#include "game/hostiles/enemy_manager.h"
#include "game/hostiles/jeep_manager.h"
#include "game/hostiles/tank_manager.h"
#include "shipped_game.h"

namespace {

class SpawnerTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    playLevel(0, 0);
    level = EnvironmentManager::instance->m_selectedLevel;
    envData = EnvironmentManager::instance->m_selectedEnvironment;
  }
  // Roots carrying an Enemy that is alive and not dying.
  std::vector<Enemy*> soldiers() const {
    std::vector<Enemy*> out;
    for (engine::SceneObject* r : world.roots()) {
      Enemy* e = r->alive() ? r->getComponent<Enemy>() : nullptr;
      if (e && e->State() != Enemy::enumEnemyStates::DIED) out.push_back(e);
    }
    return out;
  }
  LevelClass* level = nullptr;
  EnvironmentClass* envData = nullptr;
};

TEST_F(SpawnerTest, SoldiersComeEveryFourSecondsWithinTheLimitAndTheKindsInOrder) {
  // Level 1: at most 3 alive; 3 of kind 1, 2 of kind 2, 1 of kind 3.
  ASSERT_EQ(level->m_MaxActiveEnemies, 3);
  auto* m = EnemyManager::instance.get();
  m->p1 = -1;
  std::vector<engine::Vec3> starts;
  for (const Path& p : envData->m_enemyPaths) starts.push_back(p.m_wayPointList[0].wayPointLocation->position());

  struct Spawn {
    double time;
    int kind, path;
  };
  std::vector<Spawn> spawns;
  std::set<std::pair<uint32_t, uint32_t>> known;  // slot and generation: memory is reused
  double t = 0;
  int kills = 0;
  // 60 s of play; from 14 s on, the oldest soldier is killed every 5 s to make room.
  for (int f = 0; f < 60 * 60; ++f) {
    frame();
    t += kFrame;
    for (Enemy* e : soldiers()) {
      if (known.insert({e->slot(), e->slotGeneration()}).second) {
        int kind = e->object().name().back() - '0';
        spawns.push_back({t, kind, m->p1});
        // Created at waypoint 0 of the path drawn for it (the soldier may have taken one step).
        EXPECT_LT(glm::distance(e->object().position(), starts[static_cast<size_t>(m->p1)]), 0.5f);
      }
    }
    if (f >= 14 * 60 && f % (5 * 60) == 0 && !soldiers().empty()) {
      soldiers().front()->ApplyDamageMyEnemy(1000);
      ++kills;
    }
    int alive = m->m_EnemiesGeneratedType1 + m->m_EnemiesGeneratedType2 + m->m_EnemiesGeneratedType3 - m->m_EnemiesKilled;
    ASSERT_LE(alive, 3);
  }
  ASSERT_EQ(spawns.size(), 6u);
  const int kinds[] = {1, 1, 1, 2, 2, 3};
  std::set<int> pathsDrawn;
  for (size_t i = 0; i < spawns.size(); ++i) {
    EXPECT_EQ(spawns[i].kind, kinds[i]) << "spawn " << i;
    EXPECT_GE(spawns[i].path, 0);
    EXPECT_LE(spawns[i].path, 3) << "path 4 is kept for dropped soldiers";
    pathsDrawn.insert(spawns[i].path);
  }
  EXPECT_GE(pathsDrawn.size(), 2u);
  // The first three come 4 s apart; each later one at the first timer firing after a kill.
  EXPECT_NEAR(spawns[0].time, 4.0 + 2 * kFrame, 2 * kFrame);
  EXPECT_NEAR(spawns[1].time - spawns[0].time, 4.0, 2 * kFrame);
  EXPECT_NEAR(spawns[2].time - spawns[1].time, 4.0, 2 * kFrame);
  // A firing refused at the limit still restarts the timer: later spawns keep to the same beat.
  double period = spawns[1].time - spawns[0].time;
  for (size_t i = 3; i < spawns.size(); ++i) {
    double beats = (spawns[i].time - spawns[0].time) / period;
    EXPECT_NEAR(beats, std::round(beats), 0.01) << "spawn " << i;
  }
  EXPECT_EQ(m->m_EnemiesGeneratedType1, 3);
  EXPECT_EQ(m->m_EnemiesGeneratedType2, 2);
  EXPECT_EQ(m->m_EnemiesGeneratedType3, 1);
}

TEST_F(SpawnerTest, NothingSpawnsWhileAnotherPanelIsSelected) {
  selectPanel(EnumMenus::Pause);
  seconds(20);
  EXPECT_EQ(EnemyManager::instance->m_EnemiesGeneratedType1, 0);
  EXPECT_TRUE(soldiers().empty());
  selectPanel(EnumMenus::GamePlay);
  seconds(4.1f);
  EXPECT_EQ(EnemyManager::instance->m_EnemiesGeneratedType1, 1);
}

// A bare template standing in for a vehicle or aircraft.
engine::TemplateRef StandIn(engine::World& world, const char* name) {
  engine::SceneObject* t = world.createTemplateObject(name);
  world.sealTemplate({t});
  return engine::TemplateRef{engine::ObjectRef(t)};
}

int Count(const engine::World& world, const char* name) {
  int n = 0;
  for (engine::SceneObject* r : world.roots()) n += r->alive() && r->name() == name;
  return n;
}

TEST_F(SpawnerTest, TanksJeepsAndAircraftFollowTheirOwnDelaysPathsAndTemplates) {
  EnemyManager::instance->m_EnemySpawnDelay = 1e9f;
  *level = LevelClass{};
  level->m_MaxActiveTanks = 2;
  level->m_NumberTankType1 = 1;
  level->m_NumberTankType2 = 2;
  level->m_MaxActiveJeeps = 1;
  level->m_NumberJeepType1 = 3;
  level->m_MaxActiveFighterJets = 5;
  level->m_NumberJetType1 = 2;
  level->m_NumberJetType2 = 1;
  level->m_NumberJetType3 = 1;
  auto* tanks = TankManager::instance.get();
  auto* jeeps = JeepManager::instance.get();
  auto* jets = AeroplaneManager::instance.get();
  tanks->m_TankPrefabs = {StandIn(world, "Tank"), StandIn(world, "OtherTank")};
  jeeps->m_JeepPrefabs = {StandIn(world, "Jeep")};
  jets->m_aeroplanesPrefabs = {StandIn(world, "Bomber1"), StandIn(world, "Bomber2"), StandIn(world, "Bomber3")};
  jets->m_AeroplanePathList = {envData->m_AeroplanePaths[0], envData->m_AeroplanePaths[1]};

  // Each of the three fires every 2 s.
  seconds(1.9f);
  EXPECT_EQ(Count(world, "Tank") + Count(world, "Jeep") + Count(world, "Bomber1"), 0);
  seconds(0.1f);
  EXPECT_EQ(Count(world, "Tank"), 1);
  EXPECT_EQ(Count(world, "Jeep"), 1);
  EXPECT_EQ(Count(world, "Bomber1"), 1);
  EXPECT_GE(tanks->p1, 0);
  EXPECT_LE(tanks->p1, 1);
  EXPECT_GE(jets->p1, 1) << "path 0 belongs to the support jet";
  EXPECT_LE(jets->p1, 2);

  seconds(6.2f);  // three more firings
  // Tanks: limit 2 alive; every kind uses template 0.
  EXPECT_EQ(Count(world, "Tank"), 2);
  EXPECT_EQ(Count(world, "OtherTank"), 0);
  EXPECT_EQ(tanks->m_TanksGeneratedType1, 1);
  EXPECT_EQ(tanks->m_TanksGeneratedType2, 1);
  // Jeeps: limit 1.
  EXPECT_EQ(Count(world, "Jeep"), 1);
  // Aircraft: kind 1 twice, kind 2 skipped without the air-attack flag, then kind 3 on its own path 0.
  EXPECT_EQ(Count(world, "Bomber1"), 2);
  EXPECT_EQ(Count(world, "Bomber2"), 0);
  EXPECT_EQ(Count(world, "Bomber3"), 1);
  engine::SceneObject* b3 = nullptr;
  for (engine::SceneObject* r : world.roots()) if (r->name() == "Bomber3") b3 = r;
  EXPECT_EQ(b3->position(), envData->m_AeroplanePaths[0].m_wayPointList[0].wayPointLocation->position());
  // The flag lets one kind-2 aircraft through, on its own path 1, and is cleared.
  jets->m_AirAttack = true;
  seconds(2.1f);
  EXPECT_EQ(Count(world, "Bomber2"), 1);
  EXPECT_FALSE(jets->m_AirAttack);
  // Kills free room: a jeep killed, the next jeep comes.
  jeeps->m_JeepsKilled = 1;
  seconds(2.1f);
  EXPECT_EQ(jeeps->m_JeepsGeneratedType1, 2);
}

TEST_F(SpawnerTest, AMissingTemplateStillUsesUpTheQuota) {
  auto* m = EnemyManager::instance.get();
  m->m_EnemyPrefabs = {};
  seconds(4.1f);
  EXPECT_EQ(m->m_EnemiesGeneratedType1, 1);
  EXPECT_TRUE(soldiers().empty());
}

}  // namespace
