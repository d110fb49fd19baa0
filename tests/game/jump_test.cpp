// The jump on the physics ground of the player rig: wind-up, push, fall, landing by the ground
// ray, dip and recovery.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/camera_manager.h"
#include "shipped_game.h"

namespace {

using P = CameraManager::enumPlayerStates;

class JumpTest : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    cam = CameraManager::Instance();
    ASSERT_NE(cam, nullptr);
    body = cam->Body();
    seconds(1.0f);  // the body settles on the platform
    restY = body->position().y;
  }
  float holderPitch() const {
    float p = cam->WeaponHolder()->localEulerAngles().x;
    return p > 180.0f ? p - 360.0f : p;
  }
  CameraManager* cam = nullptr;
  engine::SceneObject* body = nullptr;
  float restY = 0.0f;
};

TEST_F(JumpTest, WindsUpPushesFallsLandsOnTheGroundRayDipsAndRecovers) {
  EXPECT_NEAR(restY, 0.9f, 0.06f) << "standing on the platform";
  cam->OnBtnJump();
  EXPECT_EQ(cam->m_PlayerState, P::JUMP);
  EXPECT_EQ(cam->m_PrevPlayerState, P::IDLE);

  // Wind-up: 1.8 s of the gun tilting up while the body stays on the ground.
  seconds(1.7f);
  EXPECT_TRUE(cam->Isjump);
  EXPECT_FALSE(cam->reverseJumpLerp);
  EXPECT_NEAR(body->position().y, restY, 0.01f);
  EXPECT_GT(holderPitch(), 9.0f);
  cam->OnBtnJump();  // ignored throughout
  EXPECT_FALSE(cam->reverseJumpLerp);

  // The push: the body leaves the ground within a few frames.
  float top = restY;
  for (int f = 0; f < 60 * 4 && !cam->JumpAfterShock; ++f) {
    frame();
    top = std::max(top, body->position().y);
    if (f % 20 == 0) {
      float lerp = cam->JumpLerpVal;
      cam->OnBtnJump();
      EXPECT_FLOAT_EQ(cam->JumpLerpVal, lerp) << "a second press changes nothing";
    }
  }
  EXPECT_GT(top, restY + 0.3f) << "the push lifts the body";
  ASSERT_TRUE(cam->JumpAfterShock);
  EXPECT_FALSE(cam->Isjump);
  // Landed by the ground ray, back at rest height.
  EXPECT_NEAR(body->position().y, restY, 0.02f);

  // The dip: 0.25 s down, then about 0.33 s back, then the state before the jump.
  seconds(0.2f);
  EXPECT_FALSE(cam->reverseJumpLerp);
  EXPECT_LT(cam->WeaponHolder()->localPosition().y, cam->capsuleColiderCenterPointY - 0.03f);
  cam->OnBtnJump();
  EXPECT_FALSE(cam->Isjump) << "no jump during the dip";
  seconds(0.1f);
  EXPECT_TRUE(cam->reverseJumpLerp);
  seconds(0.4f);
  EXPECT_FALSE(cam->JumpAfterShock);
  EXPECT_EQ(cam->m_PlayerState, P::IDLE);
  EXPECT_NEAR(holderPitch(), 0.0f, 1e-3f);
  // And a new jump may start.
  cam->OnBtnJump();
  EXPECT_TRUE(cam->Isjump);
}

TEST_F(JumpTest, TheLandingWaitsForTheFallPhaseEvenOnTheGround) {
  cam->OnBtnJump();
  seconds(1.8f + 0.05f);
  ASSERT_TRUE(cam->reverseJumpLerp);
  // Fall phase grows by 1/3 per second: 0.5 is passed 1.5 s after the push.
  seconds(1.4f);
  EXPECT_TRUE(cam->Isjump);
  EXPECT_NEAR(body->position().y, restY, 0.02f) << "back on the ground already";
  seconds(0.2f);
  EXPECT_FALSE(cam->Isjump);
  EXPECT_TRUE(cam->JumpAfterShock);
}

TEST_F(JumpTest, AJumpOverNoGroundNeverLands) {
  find("PersistentRoot/Player/Platform")->getComponent<engine::BoxCollider>()->setEnabled(false);
  body->getComponent<engine::Rigidbody>()->useGravity = false;
  cam->OnBtnJump();
  seconds(10.0f);
  EXPECT_TRUE(cam->Isjump);
  EXPECT_TRUE(cam->reverseJumpLerp);
  EXPECT_FALSE(cam->JumpAfterShock);
  EXPECT_EQ(cam->m_PlayerState, P::JUMP);
  EXPECT_LE(cam->JumpLerpVal, 1.0f + 1.0f / 180.0f) << "the fall phase stops growing past 1";
  EXPECT_NEAR(holderPitch(), 10.0f - 15.0f * cam->JumpLerpVal, 1e-3f);
}

}  // namespace
