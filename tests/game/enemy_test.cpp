// The foot soldier on the shipped gameplay scene: firing at waypoints, the reload pause, the end
// of the path, damage and death, the drop path, and the freeze outside the gameplay panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/text.h"
#include "game/core/environment_manager.h"
#include "game/core/level_data.h"
#include "engine/physics/physics_world.h"
#include "game/hostiles/enemy.h"
#include "game/hostiles/enemy_manager.h"
#include "game/player/player.h"
#include "shipped_game.h"

namespace {

using S = Enemy::enumEnemyStates;

class SoldierTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    playLevel(0, 0);
    env = EnvironmentManager::instance.get();
    spawner = EnemyManager::instance.get();
    ASSERT_TRUE(env && env->m_selectedLevel && spawner);
    // The spawner stays idle: the tests place their own soldiers.
    spawner->m_EnemySpawnDelay = 1e9f;
    player = find("PersistentRoot/Player")->getComponent<Player>();
    groundY = find("Environment1")->position().y;
  }

  // A path of waypoints at these points over the battlefield's ground, with these bullet counts.
  Path& makePath(const std::vector<engine::Vec3>& points, const std::vector<int>& bullets) {
    Path& p = paths.emplace_back();
    for (size_t i = 0; i < points.size(); ++i) {
      engine::SceneObject* o = world.createObject("TestWaypoint");
      o->setPosition(points[i] + engine::Vec3(0, groundY, 0));
      p.m_wayPointList.push_back(WayPoint{engine::ObjectRef(o), bullets[i], 0, 0});
    }
    return p;
  }

  // A kind-1 soldier at the start of `path`, after its first frame.
  Enemy* spawn(const Path& path) {
    spawner->p1 = 0;
    auto before = world.objectCount();
    std::vector<Enemy*> earlier;
    for (engine::SceneObject* r : world.roots()) {
      if (Enemy* c = r->getComponent<Enemy>()) earlier.push_back(c);
    }
    spawner->SpawnEnemy(spawner->m_EnemyPrefabs[0], 1, path.m_wayPointList[0].wayPointLocation.get());
    EXPECT_GT(world.objectCount(), before);
    Enemy* e = nullptr;
    for (engine::SceneObject* r : world.roots()) {
      Enemy* c = r->getComponent<Enemy>();
      if (c && r->alive() && std::find(earlier.begin(), earlier.end(), c) == earlier.end()) e = c;
    }
    frame();  // start (path 0 of the level), then the first frame: IDLE -> MOVING
    e->m_EnemyPath = &path;
    return e;
  }

  // Reserved by each test before use: soldiers keep pointers into it.
  std::vector<Path> paths;
  EnvironmentManager* env = nullptr;
  EnemyManager* spawner = nullptr;
  Player* player = nullptr;
  float groundY = 0.0f;  // the battlefield lies at its own height
};

TEST_F(SoldierTest, FiresTheWaypointsBulletsATenthApartPausesAndWalksOnToTheEndOfItsPath) {
  paths.reserve(4);
  const Path& path = makePath({{0, 0, 20}, {0, 0, 22}, {0, 0, 24}}, {3, 0, 2});
  Enemy* e = spawn(path);
  ASSERT_EQ(e->State(), S::MOVING);
  engine::Animator* anim = e->object().getComponent<engine::Animator>();

  // Every shot costs the player 0.1 at the frame it is launched; shots come 0.1 s plus a frame apart.
  std::vector<int> shotFrames;
  float health = player->PlayerHealth;
  for (int f = 0; f < 60; ++f) {
    frame();
    if (player->PlayerHealth < health - 0.05f) {
      EXPECT_NEAR(health - player->PlayerHealth, 0.1f, 1e-4f);
      shotFrames.push_back(f);
      health = player->PlayerHealth;
    }
  }
  ASSERT_EQ(shotFrames.size(), 3u);
  EXPECT_EQ(shotFrames[1] - shotFrames[0], 7);
  EXPECT_EQ(shotFrames[2] - shotFrames[1], 7);
  EXPECT_EQ(e->State(), S::NONE) << "the reload pause";
  EXPECT_EQ(anim->GetInteger("AnimState"), 5);
  EXPECT_EQ(e->m_currentWAypointIndex, 0);

  // The pause lasts 2 s from the reload, then the soldier runs to waypoint 1, where it fires
  // nothing and goes on at once, to waypoint 2.
  seconds(0.9f);
  EXPECT_EQ(e->State(), S::NONE);
  seconds(1.2f);
  EXPECT_NE(e->State(), S::NONE);
  EXPECT_GE(e->m_currentWAypointIndex, 1);
  seconds(1.0f);
  EXPECT_EQ(e->m_currentWAypointIndex, 2);
  EXPECT_NEAR(glm::distance(e->object().position(), engine::Vec3(0, groundY, 24)), 0.0f, 0.5f);
  EXPECT_NEAR(player->PlayerHealth, 100.0f - 0.5f, 1e-3f) << "3 + 0 + 2 shots";

  // At the end of the path: back and forth between the last two waypoints.
  std::vector<int> visited;
  for (int f = 0; f < 60 * 12; ++f) {
    frame();
    if (visited.empty() || visited.back() != e->m_currentWAypointIndex) visited.push_back(e->m_currentWAypointIndex);
  }
  ASSERT_GE(visited.size(), 3u);
  for (size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], i % 2 == 0 ? 2 : 1);
}

TEST_F(SoldierTest, TheHitIndicatorPointsAtTheShooterFromOutsideTheCrosshair) {
  struct Case {
    const char* where;
    engine::Vec3 at;
    engine::Vec2 direction;  // on screen, from the crosshair
  };
  const Case cases[] = {
      {"on the left", {-20, 0, 2}, {-1, 0}}, {"on the right", {20, 0, 2}, {1, 0}}, {"ahead", {0, 0, 40}, {0, 1}}};
  const engine::Vec2 centre(640, 360);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine::SceneObject* indicator = find("PersistentRoot/Canvas/GamePlay/PlayerHud/HitIndicator");
    indicator->setActive(false);
    Path& path = makePath({c.at, c.at + engine::Vec3(0, 0, 1)}, {2, 0});
    Enemy* e = spawn(path);
    for (int i = 0; i < 240 && !indicator->activeSelf(); ++i) frame();
    ASSERT_TRUE(indicator->activeSelf()) << "the soldier's bullet hit the player";
    engine::layoutUi(world, 1280, 720);
    auto* arrow = find("PersistentRoot/Canvas/GamePlay/PlayerHud/HitIndicator/Arrow")->getComponent<engine::UiRect>();
    const engine::Vec2 drawn = arrow->screenTurn().apply(arrow->screenRect().center()) - centre;
    EXPECT_GT(glm::dot(glm::normalize(drawn), c.direction), 0.99f) << drawn.x << ", " << drawn.y;
    EXPECT_GT(glm::length(drawn), 100.0f) << "clear of the crosshair and what it covers";
    world.destroy(&e->object());
    frame();
  }
}

TEST_F(SoldierTest, WaypointIndexAdvancesToTheEndAndNeverBelowZero) {
  struct Case {
    int waypoints, from, to;
  };
  const Case cases[] = {{5, 0, 1}, {5, 3, 4}, {5, 4, 3}, {2, 1, 0}, {2, 0, 1}, {1, 0, 0}};
  for (const Case& c : cases) {
    Path p;
    p.m_wayPointList.resize(static_cast<size_t>(c.waypoints));
    Enemy e;
    e.m_EnemyPath = &p;
    e.m_currentWAypointIndex = c.from;
    e.ShiftWayPoint();
    EXPECT_EQ(e.m_currentWAypointIndex, c.to) << c.waypoints << " waypoints from " << c.from;
    EXPECT_EQ(e.State(), S::MOVING);
  }
}

TEST_F(SoldierTest, AWaypointWithNoBulletsPassesInTwoFramesWithoutAPause) {
  paths.reserve(4);
  const Path& path = makePath({{0, 0, 20}, {0, 0, 30}}, {0, 0});
  Enemy* e = spawn(path);
  frame();  // MOVING: at the waypoint
  EXPECT_EQ(e->State(), S::SHOOTING);
  frame();
  EXPECT_EQ(e->State(), S::RELOADING);
  frame();
  EXPECT_EQ(e->State(), S::SHIFTWAYPOINT);
  frame();
  EXPECT_EQ(e->State(), S::MOVING);
  EXPECT_EQ(e->m_currentWAypointIndex, 1);
  EXPECT_FLOAT_EQ(player->PlayerHealth, 100.0f);
}

TEST_F(SoldierTest, AKillCountsOnceUpdatesTheLabelAndTheBodyGoesFiveSecondsLater) {
  paths.reserve(4);
  const Path& path = makePath({{0, 0, 20}, {0, 0, 30}}, {2, 2});
  Enemy* e = spawn(path);
  engine::ObjectRef body(&e->object());
  e->ApplyDamageMyEnemy(40);
  EXPECT_NE(e->State(), S::DIED);
  e->ApplyDamageMyEnemy(60);  // exactly 0 kills
  EXPECT_EQ(e->State(), S::DIED);
  EXPECT_EQ(spawner->m_EnemiesKilled, 1);
  EXPECT_EQ(MenuManager::instance->m_TxtEnemiesKilled->text, "1/6");
  EXPECT_EQ(e->object().getComponent<engine::Animator>()->GetInteger("AnimState"), 4);
  e->ApplyDamageMyEnemy(50);
  EXPECT_EQ(spawner->m_EnemiesKilled, 1) << "a second lethal hit changes only the health";
  EXPECT_FLOAT_EQ(e->m_EnemyHealth, -50.0f);
  float health = player->PlayerHealth;
  seconds(4.9f);
  EXPECT_TRUE(body.alive());
  EXPECT_FLOAT_EQ(player->PlayerHealth, health) << "the dead do not shoot";
  seconds(0.2f);
  EXPECT_FALSE(body.alive());
}

TEST_F(SoldierTest, KilledDuringTheReloadPauseItMovesOnceThenStaysDead) {
  paths.reserve(4);
  const Path& path = makePath({{0, 0, 20}, {0, 0, 30}}, {1, 1});
  Enemy* e = spawn(path);
  seconds(0.5f);
  ASSERT_EQ(e->State(), S::NONE);
  e->ApplyDamageMyEnemy(500);
  EXPECT_EQ(e->State(), S::DIED);
  // The scheduled call still runs, 2 s after the reload began.
  int frames = 0;
  while (e->State() == S::DIED && frames++ < 200) frame();
  std::vector<S> seen{e->State()};
  for (int f = 0; f < 3; ++f) {
    frame();
    if (seen.back() != e->State()) seen.push_back(e->State());
  }
  EXPECT_EQ(seen, (std::vector<S>{S::SHIFTWAYPOINT, S::MOVING, S::DIED}));
  EXPECT_EQ(spawner->m_EnemiesKilled, 1);
  EXPECT_EQ(e->State(), S::DIED);
}

TEST_F(SoldierTest, ABlockedSoldierStepsAsideToItsDetourPointAndGoesOn) {
  paths.reserve(4);
  const Path& path = makePath({{0, 0, 20}, {0, 0, 40}}, {0, 1});
  engine::SceneObject* wall = world.createObject("Wall");
  wall->setPosition({0, groundY + 1.5f, 27});
  wall->setLocalScale({2, 3, 0.5f});
  wall->addComponent<engine::BoxCollider>();
  Enemy* e = spawn(path);
  bool detoured = false;
  float widest = 0.0f;
  for (int f = 0; f < 60 * 8 && !(e->m_currentWAypointIndex == 1 && e->State() == S::SHOOTING); ++f) {
    frame();
    engine::Vec3 p = e->object().position();
    if (e->State() == S::AVOID_COL) detoured = true;
    widest = std::max(widest, p.x);
    if (std::abs(p.x) < 1.3f) {
      EXPECT_FALSE(p.z > 26.4f && p.z < 27.6f) << "never through the wall";
    }
  }
  EXPECT_TRUE(detoured);
  EXPECT_GT(widest, 1.3f) << "stepped to the right of its facing";
  EXPECT_EQ(e->m_currentWAypointIndex, 1);
  EXPECT_EQ(e->State(), S::SHOOTING);
  EXPECT_LT(glm::distance(e->object().position(), engine::Vec3(0, groundY, 40)), 0.5f);
}

TEST_F(SoldierTest, TheDropFlagSendsTheNextSoldierToPathFourAndClearsIt) {
  auto& soldierPaths = env->m_selectedEnvironment->m_enemyPaths;
  spawner->m_EnemyGeneratedFromTank = true;
  spawner->p1 = 2;
  engine::SceneObject* near = soldierPaths[2].m_wayPointList[0].wayPointLocation.get();
  spawner->SpawnEnemy(spawner->m_EnemyPrefabs[1], 2, near);
  frame();
  Enemy* e = world.findFirst<Enemy>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->m_EnemyPath, &soldierPaths[4]);
  EXPECT_FALSE(spawner->m_EnemyGeneratedFromTank);
  // Dropped away from its path, it heads for waypoint 0 of path 4.
  engine::Vec3 target = soldierPaths[4].m_wayPointList[0].wayPointLocation->position();
  float d0 = glm::distance(e->object().position(), target);
  seconds(0.5f);
  EXPECT_LT(glm::distance(e->object().position(), target), d0 - 2.0f);
}

TEST_F(SoldierTest, NothingMovesOrFiresWhileAnotherPanelIsSelected) {
  paths.reserve(4);
  const Path& path = makePath({{0, 0, 20}, {0, 0, 30}}, {0, 3});
  Enemy* e = spawn(path);
  seconds(0.2f);
  ASSERT_EQ(e->State(), S::MOVING);
  selectPanel(EnumMenus::Pause);
  engine::Vec3 at = e->object().position();
  seconds(3);
  EXPECT_EQ(e->object().position(), at);
  EXPECT_EQ(e->State(), S::MOVING);
  selectPanel(EnumMenus::GamePlay);
  frame();
  EXPECT_NE(e->object().position(), at);
}

}  // namespace

// Two soldiers walking at each other see each other as the obstacle ahead. A soldier is no
// wall: each keeps to its own way and reaches its waypoint instead of the pair running off
// side by side, each stepping aside for the other for ever.
TEST_F(SoldierTest, TwoSoldiersFacingEachOtherPassAndReachTheirWaypoints) {
  paths.reserve(4);
  const Path& north = makePath({{0, 0, 20}, {0, 0, 32}}, {0, 1});
  const Path& south = makePath({{0, 0, 32}, {0, 0, 20}}, {0, 1});
  Enemy* pair[] = {spawn(north), spawn(south)};
  ASSERT_NE(pair[0], pair[1]);
  // Nor does the physics pair their capsules as they pass.
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(pair[0]->world());
  ASSERT_NE(physics, nullptr);
  EXPECT_FALSE(physics->layersCollide(pair[0]->object().layer(), pair[1]->object().layer()));
  EXPECT_TRUE(physics->layersCollide(pair[0]->object().layer(), 0)) << "walls and the ground still meet them";
  bool reached[] = {false, false};
  float widest = 0.0f;
  for (int f = 0; f < 60 * 6 && !(reached[0] && reached[1]); ++f) {
    frame();
    for (int i = 0; i < 2; ++i) {
      const Enemy* e = pair[i];
      widest = std::max(widest, std::abs(e->object().position().x));
      engine::Vec3 end = e->m_EnemyPath->m_wayPointList[1].wayPointLocation->position();
      if (e->m_currentWAypointIndex == 1 && e->State() == S::SHOOTING && glm::distance(e->object().position(), end) < 0.5f) {
        reached[i] = true;
      }
    }
  }
  EXPECT_LT(widest, 1.0f) << "neither ran off sideways";
  EXPECT_TRUE(reached[0] && reached[1]) << "both came to the end of their path";
}
