// What the bot counts as in sight and picks to shoot, with cover in the way: a wall that hides a
// soldier wholly sends the aim to one in the open, a low wall leaves his head to aim at, and a
// hidden soldier alone is still the target but not in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "game/bot/bot_sight.h"
#include "game/core/environment_manager.h"
#include "game/hostiles/enemy.h"
#include "game/hostiles/enemy_manager.h"
#include "game/player/camera_manager.h"
#include "shipped_game.h"

namespace {

class BotSightTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    playLevel(0, 0);
    spawner = EnemyManager::instance.get();
    ASSERT_TRUE(spawner);
    spawner->m_EnemySpawnDelay = 1e9f;
    // Frozen: the soldiers stand where they are put.
    selectPanel(EnumMenus::Pause);
    groundY = find("Environment1")->position().y;
    eye = CameraManager::Instance()->m_PlayerCamera->position();
  }

  engine::SceneObject* soldierAt(float x, float z) {
    engine::SceneObject* at = world.createObject("SpawnPoint");
    at->setPosition({x, groundY, z});
    std::vector<engine::SceneObject*> before(world.roots().begin(), world.roots().end());
    spawner->SpawnEnemy(spawner->m_EnemyPrefabs[0], 1, at);
    for (engine::SceneObject* r : world.roots()) {
      if (r->getComponent<Enemy>() && std::find(before.begin(), before.end(), r) == before.end()) return r;
    }
    return nullptr;
  }
  // A wall across the view one metre before z, from the ground up to `top`.
  void wallBefore(float x, float z, float top) {
    engine::SceneObject* wall = world.createObject("Wall");
    wall->setPosition({x, groundY + top / 2.0f, z - 1.0f});
    wall->setLocalScale({3.0f, top, 0.3f});
    wall->addComponent<engine::BoxCollider>();
  }

  EnemyManager* spawner = nullptr;
  float groundY = 0.0f;
  engine::Vec3 eye{0.0f};
  std::vector<engine::SceneObject*> scratch;
};

TEST_F(BotSightTest, CoverDecidesTheTargetAndWhetherOneIsInSight) {
  constexpr float kChest = 1.5f, kHead = 1.85f;
  struct Case {
    const char* name;
    bool farSoldier;   // a second soldier, farther off, in the open
    float wallTop;     // the wall before the near soldier, metres over the ground; 0: none
    bool nearChosen;
    float aimHeight;   // over the chosen soldier's feet
    bool inSight;
  };
  const Case cases[] = {
      {"both in the open: the nearer", true, 0.0f, true, kChest, true},
      {"near one wholly behind a wall: the far one", true, 3.0f, false, kChest, true},
      {"near one's chest behind a low wall: his head", true, 1.68f, true, kHead, true},
      {"one soldier, wholly hidden: still the target, not in sight", false, 3.0f, true, kChest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* nearOne = soldierAt(0.0f, 18.0f);
    engine::SceneObject* farOne = c.farSoldier ? soldierAt(4.0f, 26.0f) : nullptr;
    ASSERT_TRUE(nearOne && (farOne || !c.farSoldier));
    if (c.wallTop > 0.0f) wallBefore(0.0f, 18.0f, c.wallTop);
    frame();  // the colliders take their places

    engine::Vec3 aim(0.0f);
    engine::SceneObject* target = bot::NextTarget(world, eye, aim, scratch);
    engine::SceneObject* chosen = c.nearChosen ? nearOne : farOne;
    EXPECT_EQ(target, chosen);
    if (chosen) {
      EXPECT_NEAR(aim.y - chosen->position().y, c.aimHeight, 1e-3f);
    }
    EXPECT_EQ(bot::AnyInSight(world, eye, {0.0f, 0.0f, 1.0f}, scratch), c.inSight);

    for (engine::SceneObject* r : world.roots()) {
      if (r->getComponent<Enemy>() || r->name() == "Wall" || r->name() == "SpawnPoint") world.destroy(r);
    }
    frame();
  }
}

}  // namespace
