#pragma once
// A fixture for tanks, jeeps and aircraft on the shipped game: a level whose spawners stay idle,
// with paths the tests lay out themselves in front of the player (at the origin, facing +Z).
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "game/core/environment_manager.h"
#include "game/core/level_data.h"
#include "game/hostiles/aeroplane_manager.h"
#include "game/hostiles/enemy_manager.h"
#include "game/hostiles/jeep_manager.h"
#include "game/hostiles/tank_manager.h"
#include "game/player/player.h"
#include "shipped_game.h"

class VehicleTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    paths.reserve(8);
    // The seventh level of the first battlefield counts soldiers, a tank, a jeep and a bomber.
    playLevel(0, 6);
    env = EnvironmentManager::instance.get();
    ASSERT_TRUE(env && env->m_selectedLevel);
    ASSERT_TRUE(EnemyManager::instance && TankManager::instance && JeepManager::instance && AeroplaneManager::instance);
    // The spawners stay idle: the tests place their own hostiles.
    EnemyManager::instance->m_EnemySpawnDelay = 1e9f;
    TankManager::instance->m_TankSpawnDelay = 1e9f;
    JeepManager::instance->m_JeepSpawnDelay = 1e9f;
    AeroplaneManager::instance->m_aeroplaneSpawnDelay = 1e9f;
    player = find("PersistentRoot/Player")->getComponent<Player>();
    ASSERT_TRUE(player);
  }

  struct Stop {
    engine::Vec3 at;
    int bullets = 0;
    int drops = 0;
    int stay = 0;
  };
  Path& makePath(const std::vector<Stop>& stops) {
    Path& p = paths.emplace_back();
    for (const Stop& s : stops) {
      engine::SceneObject* o = world.createObject("TestWaypoint");
      o->setPosition(s.at);
      p.m_wayPointList.push_back(WayPoint{engine::ObjectRef(o), s.bullets, s.drops, s.stay});
    }
    return p;
  }

  engine::SceneObject* wall(const engine::Vec3& at, const engine::Vec3& size) {
    engine::SceneObject* w = world.createObject("Wall");
    w->setPosition(at);
    w->setLocalScale(size);
    w->addComponent<engine::BoxCollider>();
    return w;
  }

  // The newest live root object carrying a T.
  template <class T>
  T* newest() const {
    T* found = nullptr;
    for (engine::SceneObject* r : world.roots()) {
      if (T* c = r->getComponent<T>(); c && r->alive()) found = c;
    }
    return found;
  }

  // A copy of the template at the path's first waypoint, on `path` after its first frame.
  template <class T>
  T* spawn(const engine::TemplateRef& prefab, const Path& path, const Path* T::*pathField) {
    engine::SceneObject* at = path.m_wayPointList[0].wayPointLocation.get();
    world.instantiate(prefab, at->position(), engine::identityQuat());
    T* v = newest<T>();
    frame();  // start (a path of the level), then the first frame
    v->*pathField = &path;
    return v;
  }

  int countRoots(const char* name) const {
    int n = 0;
    for (engine::SceneObject* r : world.roots()) n += r->alive() && r->name() == name;
    return n;
  }

  // Frames until the player's health drops by about 0.1 per projectile, `frames` at most;
  // the frame numbers of the drops.
  std::vector<int> shotFrames(int frames, float perShot = 0.1f) {
    std::vector<int> at;
    float health = player->PlayerHealth;
    for (int f = 0; f < frames; ++f) {
      frame();
      while (player->PlayerHealth < health - perShot * 0.5f) {
        at.push_back(f);
        health -= perShot;
      }
    }
    return at;
  }

  // Reserved before use: vehicles keep pointers into it.
  std::vector<Path> paths;
  EnvironmentManager* env = nullptr;
  Player* player = nullptr;
};
