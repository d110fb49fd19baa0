// Hostile fire costs the player at launch; the streak grows as it flies and expires; the effects
// remove themselves after their times.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/audio/audio_source.h"
#include "game/audio/sounds_manager.h"
#include "game/level/game_manager.h"
#include "game/hostiles/destroy_after_time.h"
#include "game/player/player.h"
#include "shipped_game.h"

namespace {

// Drops hostile projectile and effect templates into the shipped game's world and checks them as
// its frames run. SetUp selects the gameplay panel and keeps the Player, whose health is the total
// that launches draw on. fire() places a template unrotated and returns an ObjectRef, so a test
// can still ask alive() once the object is gone. Health and positions change only as frame() or
// seconds() steps the world, so the expected values come from counting frames.
class HostileFireTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    player = find("PersistentRoot/Player")->getComponent<Player>();
    selectPanel(EnumMenus::GamePlay);
  }
  engine::ObjectRef fire(const char* file, engine::Vec3 at = {5, 1.5f, 30}) {
    return engine::ObjectRef(world.instantiate(content->templateRef(file), at, engine::identityQuat()));
  }
  Player* player = nullptr;
};

// Five bullets and five shells at 0.1 each take 1.0 in all, from 100 to 99. Reading the health
// once before the frame and once after it pins the charge to a projectile's first frame.
TEST_F(HostileFireTest, EachProjectileCostsATenthAtLaunchWhateverItHits) {
  std::vector<engine::ObjectRef> shots;
  for (int i = 0; i < 5; ++i) shots.push_back(fire("templates/hostiles/bullet_enemy.json"));
  for (int i = 0; i < 5; ++i) shots.push_back(fire("templates/hostiles/tank_shell.json"));
  EXPECT_FLOAT_EQ(player->PlayerHealth, 100.0f) << "the cost comes before the first frame, not at creation";
  frame();
  EXPECT_NEAR(player->PlayerHealth, 99.0f, 1e-4f);
  // Each one aims at one of the two aim points.
  GameManager* gm = GameManager::instance.get();
  for (const auto& s : shots) {
    engine::Vec3 dir = s->forward();
    // The cross product of two unit vectors is as long as the sine of the angle between them, so
    // 0.02 allows a little over one degree off the line to an aim point.
    bool atHigh = glm::length(glm::cross(dir, glm::normalize(gm->m_EnemyTarget[0]->position() - s->position()))) < 0.02f;
    bool atLow = glm::length(glm::cross(dir, glm::normalize(gm->m_EnemyTarget[1]->position() - s->position()))) < 0.02f;
    EXPECT_TRUE(atHigh || atLow);
  }
}

TEST_F(HostileFireTest, TheStreakGrowsAsItFliesAndGoesAfterFiveSeconds) {
  // Far enough not to reach the player in its 5 s.
  engine::ObjectRef b = fire("templates/hostiles/bullet_enemy.json", {0, 1.6f, 60});
  frame();  // aims itself (straight at the high aim point, along -z) and flies one frame
  engine::Vec3 start = b->position();
  float z0 = b->localScale().z;
  seconds(1.0f);  // 60 frames
  const engine::TypeInfo* type = engine::TypeRegistry::instance().find("bulletEnemy");
  ASSERT_NE(type, nullptr);
  engine::Component* c = b->getComponent<engine::Component>();
  // One frame before the wait and 60 in it make 61 steps of 5, so the field reads 180 + 305 = 485.
  // start and z0 were taken after that first frame, so the checks below cover 60 steps only.
  EXPECT_FLOAT_EQ(std::get<float>(type->field("SCalTmpFAc")->get(*c)), 180.0f + 5.0f * 61);
  EXPECT_NEAR(b->localScale().z - z0, 100.0f, 0.01f);
  EXPECT_NEAR(glm::distance(b->position(), start), 10.0f, 0.01f);
  EXPECT_LT(b->position().z, start.z);
  seconds(3.9f);
  EXPECT_TRUE(b.alive());
  seconds(0.2f);
  EXPECT_FALSE(b.alive());
}

TEST_F(HostileFireTest, AProjectileMeetingCoverGoesAtOnceButStillCostsItsTenth) {
  engine::SceneObject* wall = world.createObject("Cover");
  // The cover's centre is 0.1 in front of the bullet, less than one frame's flight at 10 units a
  // second (about 0.17). The shell, at x = 20, starts well to its side.
  wall->setPosition({0, 1.5f, 29.9f});
  wall->setLocalScale({4, 4, 0.1f});
  wall->addComponent<engine::BoxCollider>();
  engine::ObjectRef blocked = fire("templates/hostiles/bullet_enemy.json", {0, 1.5f, 30});
  engine::ObjectRef open = fire("templates/hostiles/tank_shell.json", {20, 1.5f, 30});
  frame();
  frame();
  EXPECT_FALSE(blocked.alive());
  EXPECT_TRUE(open.alive());
  EXPECT_NEAR(player->PlayerHealth, 99.8f, 1e-4f);
  // The shell flies on until it meets the player's body.
  seconds(4.5f);
  EXPECT_FALSE(open.alive());
}

TEST_F(HostileFireTest, EffectsRemoveThemselvesAfterTheirTimes) {
  struct Case {
    const char* file;
    float lifetime;
  };
  const Case cases[] = {{"templates/hostiles/explosion.json", 3.0f},
                        {"templates/hostiles/tank_explosion.json", 6.0f},
                        {"templates/hostiles/smoke.json", 5.5f}};
  for (const Case& c : cases) {
    engine::ObjectRef o = fire(c.file);
    seconds(c.lifetime - 0.1f);
    EXPECT_TRUE(o.alive()) << c.file;
    seconds(0.2f);
    EXPECT_FALSE(o.alive()) << c.file;
  }
  engine::SceneObject* timed = world.createObject("Timed");
  timed->addComponent<DestroyAfterTime>()->m_DestroyDelayTime = 0.5f;
  engine::ObjectRef t(timed);
  seconds(0.45f);
  EXPECT_TRUE(t.alive());
  seconds(0.1f);
  EXPECT_FALSE(t.alive());
}

TEST_F(HostileFireTest, TwoExplosionsInQuickSuccessionAreHeardOnceFromTheSecond) {
  fire("templates/hostiles/explosion.json", {10, 0, 40});
  frame();
  seconds(0.1f);
  engine::AudioSource* source = SoundsManager::Instance()->m_SoundSourceExplosion.get();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->isPlaying());
  fire("templates/hostiles/tank_explosion.json", {-20, 0, 50});
  frame();
  EXPECT_TRUE(source->isPlaying());
  // The second blast comes a little over 0.1 s into the first sound, so a source that had merely
  // played on would be past 0.1 s here.
  EXPECT_LT(source->time(), 0.05f) << "restarted from its beginning";
  EXPECT_EQ(source->object().position(), engine::Vec3(-20, 0, 50));
}

}  // namespace
