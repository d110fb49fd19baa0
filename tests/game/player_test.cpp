// The player's health: the cost of hits, the end of the level at zero, the health-kit calls and
// the hit indicator.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "game/level/game_manager.h"
#include "game/player/player.h"
#include "game/hud/ui_manager.h"
#include "shipped_game.h"

namespace {

// The tests hit the player through ApplyDamage on the shipped scene and read the effects where the
// game shows them: the health value, the slider, the selected panel, the pending calls and the
// indicator object. Timed effects need frames, so seconds() steps the world between checks. The
// gameplay panel is selected first so that a change to GameOver can be seen.
class PlayerHealthTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    player = find("PersistentRoot/Player")->getComponent<Player>();
    ASSERT_NE(player, nullptr);
    selectPanel(EnumMenus::GamePlay);
  }
  EnumMenus panel() const { return MenuManager::instance->m_SelectedMenu; }
  engine::SceneObject* indicator() const { return UIManager::Instance()->m_PlayerBulletHitInd.get(); }

  Player* player = nullptr;
};

TEST_F(PlayerHealthTest, AThousandHitsOfATenthLeaveAThousandthAndTheNextEndsTheLevel) {
  // In exact arithmetic a thousand hits of 0.1 would take 100 to 0; float rounding leaves about
  // 0.001 instead, so the level goes on and the next hit brings about -0.099.
  for (int i = 0; i < 1000; ++i) player->ApplyDamage(0.1f);
  EXPECT_NEAR(player->PlayerHealth, 0.001f, 0.001f);
  EXPECT_GT(player->PlayerHealth, 0.0f);
  EXPECT_EQ(panel(), EnumMenus::GamePlay);
  EXPECT_NEAR(MenuManager::instance->m_sldPlayerHealth->value(), player->PlayerHealth, 1e-6f);
  player->ApplyDamage(0.1f);
  EXPECT_LT(player->PlayerHealth, 0.0f);
  EXPECT_EQ(panel(), EnumMenus::GameOver);
  EXPECT_TRUE(find("PersistentRoot/Canvas/GameOver")->activeSelf());
  EXPECT_FALSE(find("PersistentRoot/Canvas/GamePlay")->activeSelf());
  // A hit arriving at 0 or below ends the level again; the bar stays at its minimum.
  selectPanel(EnumMenus::Pause);
  // The switch to Pause makes sure that this hit, and not the one before, brings GameOver back.
  player->ApplyDamage(0.1f);
  EXPECT_EQ(panel(), EnumMenus::GameOver);
  EXPECT_FLOAT_EQ(MenuManager::instance->m_sldPlayerHealth->value(), 0.0f);
}

TEST_F(PlayerHealthTest, LeavingTheLevelRestoresFullHealthAndTheBar) {
  player->ApplyDamage(40.0f);
  MenuManager::instance->ResetValues();
  EXPECT_FLOAT_EQ(player->PlayerHealth, 100.0f);
  EXPECT_FLOAT_EQ(MenuManager::instance->m_sldPlayerHealth->value(), 100.0f);
}

TEST_F(PlayerHealthTest, EachHitSchedulesItsOwnHealthKitCallTenSecondsLater) {
  // Other calls may be pending already, so the counts are relative. The hits at 0 s and 5 s fall
  // due at 10 s and 15 s; the later checks are at 9.9, 10.1 and 15.1 s.
  size_t before = world.pendingCallCount();
  player->ApplyDamage(0.1f);
  seconds(5);
  player->ApplyDamage(0.1f);
  EXPECT_EQ(world.pendingCallCount(), before + 2);
  seconds(4.9f);
  EXPECT_EQ(world.pendingCallCount(), before + 2);
  seconds(0.2f);  // 10.1 s after the first hit
  EXPECT_EQ(world.pendingCallCount(), before + 1);
  EXPECT_TRUE(player->isInvoking("ActivateHealthKitBtn"));
  seconds(5);
  EXPECT_EQ(world.pendingCallCount(), before);
  EXPECT_FALSE(player->isInvoking("ActivateHealthKitBtn"));
}

TEST_F(PlayerHealthTest, TheIndicatorHidesTwoSecondsAfterTheLastHit) {
  ASSERT_NE(indicator(), nullptr);
  EXPECT_FALSE(indicator()->activeSelf());
  // If a new hit did not put off the first hide, it would fall at 2 s, 0.1 s after the second hit,
  // and the check at 3.8 s would fail.
  for (int i = 0; i < 4; ++i) {
    player->ApplyDamage(0.1f);
    EXPECT_TRUE(indicator()->activeSelf());
    seconds(1.9f);
    EXPECT_TRUE(indicator()->activeSelf()) << "hits less than 2 s apart keep it shown";
  }
  seconds(0.2f);
  EXPECT_FALSE(indicator()->activeSelf());
}

}  // namespace
