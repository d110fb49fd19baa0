// The player's view: the angle limits and the touch-look with its rotation finger.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <glm/geometric.hpp>

#include "engine/input/pointer_router.h"
#include "engine/input/rect_widget.h"
#include "engine/core/scene_object.h"
#include "game/player/camera_manager.h"
#include "shipped_game.h"

namespace {

TEST(ClampAngle, LimitsReadBackAnglesAroundZero) {
  struct Case {
    float in, min, max, out;
  };
  const Case cases[] = {
      {45, -30, 30, 30},   {200, -30, 30, 330}, {10, -30, 30, 10},   {359, -30, 30, 359},
      {330, -30, 30, 330}, {30, -30, 30, 30},   {180, -30, 30, 180}, {60, -50, 50, 50},
      {179, -50, 50, 50},  {181, -50, 50, 310}, {300, -50, 50, 310}, {311, -50, 50, 311},
      {41, 10, 40, 40},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(CameraManager::ClampAngle(c.in, c.min, c.max), c.out) << c.in << " in " << c.min << ".." << c.max;
  }
}

class TouchLook : public ShippedGame {
 protected:
  void SetUp() override {
    ShippedGame::SetUp();
    engine::PointerRouter::setCurrent(&router);
    cam = CameraManager::Instance();
    ASSERT_NE(cam, nullptr);
    // The right-hand fire button, bottom right, inside the camera-rotate area.
    fire = find("PersistentRoot/Canvas/GamePlay/RightHand/FireR")->getComponent<engine::RectWidget>();
    if (!fire) fire = find("PersistentRoot/Canvas/GamePlay/RightHand/FireR")->addComponent<engine::RectWidget>();
    fire->x = 1100;
    fire->y = 80;
    fire->width = 150;
    fire->height = 150;
    selectPanel(EnumMenus::GamePlay);
    frame();
  }
  // As the app runs a frame: the touches reach the widgets before the world steps.
  void frame() {
    input.beginFrame();
    router.route(input);
    world.step(kFrame);
  }
  float yaw() const { return cam->Body()->eulerAngles().y; }
  float pitch() const { return cam->m_PlayerCamera->eulerAngles().x; }

  engine::PointerRouter router;
  CameraManager* cam = nullptr;
  engine::RectWidget* fire = nullptr;
};

TEST_F(TouchLook, SwipesTurnWithinTheLimits) {
  struct Case {
    const char* what;
    float startYaw, startPitch;
    float dx, dy;  // pixels, in one frame
    float yaw, pitch;
  };
  const Case cases[] = {
      {"right 450 px stops at 30", 0, 0, 450, 0, 30, 0},
      {"left 1500 px from 350 reaches 200: the left limit", 350, 0, -1500, 0, 330, 0},
      {"left 450 px across 0 stops at the left limit", 0, 0, -450, 0, 330, 0},
      {"right 100 px turns 10 degrees", 0, 0, 100, 0, 10, 0},
      {"down 600 px looks down 50 at most", 0, 0, 0, -600, 0, 50},
      {"up 200 px looks up 20", 0, 0, 0, 200, 0, 340},
      {"up 600 px stops at 310", 0, 0, 0, 600, 0, 310},
      {"up 1000 px from 40 down stops at 310", 0, 40, 0, 1000, 0, 310},
  };
  int finger = 10;
  for (const Case& c : cases) {
    cam->Body()->setEulerAngles(engine::Vec3(0, c.startYaw, 0));
    cam->m_PlayerCamera->setLocalEulerAngles(engine::Vec3(c.startPitch, 0, 0));
    input.fingerDown(finger, {600, 360});
    frame();
    input.fingerMove(finger, {600 + c.dx, 360 + c.dy});
    frame();
    EXPECT_NEAR(yaw(), c.yaw, 1e-3f) << c.what;
    EXPECT_NEAR(pitch(), c.pitch, 1e-3f) << c.what;
    input.fingerUp(finger, {600 + c.dx, 360 + c.dy});
    frame();
    frame();
    EXPECT_EQ(cam->m_TouchIdCamRot, -1) << c.what;
    ++finger;
  }
}

TEST_F(TouchLook, TheRotationFingerIsClaimedHandedOverAndKeptFromTheFireButton) {
  // Two fingers down in the area in one frame: the later one in the list turns the view.
  input.fingerDown(1, {300, 300});
  input.fingerDown(2, {500, 300});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 2);
  input.fingerMove(1, {400, 300});
  frame();
  EXPECT_NEAR(yaw(), 0, 1e-4f) << "only the rotation finger turns";
  input.fingerMove(2, {550, 300});
  frame();
  EXPECT_NEAR(yaw(), 5, 1e-3f);

  // A finger going down on the fire button does not take the view from a turning finger.
  input.fingerDown(3, {1150, 150});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 2);

  // Lifting the rotation finger hands the view to the first other finger resting in the area.
  input.fingerUp(2, {550, 300});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 1);
  EXPECT_FLOAT_EQ(cam->oldMousePos.x, 400);
  frame();
  input.fingerMove(1, {420, 300});
  frame();
  EXPECT_NEAR(yaw(), 7, 1e-3f);
  input.fingerUp(1, {420, 300});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 3) << "the fire-button finger rests in the area too";
  input.fingerUp(3, {1150, 150});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, -1);
  frame();

  // With no finger turning, one that goes down on the fire button may start turning.
  input.fingerDown(4, {1150, 150});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 4);
  // And a new finger in the area (off the button) takes over from it.
  input.fingerDown(5, {700, 300});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 5);
}

TEST_F(TouchLook, AFingerHoldingFireAndAnotherDraggingTheViewKeepToTheirJobs) {
  // Fire held first: the finger on the button turns nothing while it wanders on it, and a
  // finger put down in the area next takes the view without releasing the button.
  input.fingerDown(1, {1150, 150});
  frame();
  ASSERT_TRUE(fire->isPressed());
  input.fingerDown(2, {600, 360});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 2);
  for (int i = 1; i <= 4; ++i) {
    input.fingerMove(1, {1150.0f + 5.0f * i, 150.0f - 5.0f * i});
    input.fingerMove(2, {600.0f + 25.0f * i, 360.0f + 10.0f * i});
    frame();
  }
  EXPECT_NEAR(yaw(), 10, 1e-3f);
  EXPECT_NEAR(pitch(), 356, 1e-3f);
  EXPECT_EQ(fire->pressingFinger(), 1);
  // Lifting the dragging finger hands the view to the one on the button: it rests in the area.
  input.fingerUp(2, {700, 400});
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 1);
  EXPECT_TRUE(fire->isPressed());
}

TEST_F(TouchLook, TravelWhileTheLookIsOffDoesNotTurnTheViewOnReturn) {
  input.fingerDown(1, {300, 300});
  frame();
  selectPanel(EnumMenus::Pause);
  input.fingerMove(1, {800, 500});
  frame();
  selectPanel(EnumMenus::GamePlay);
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 1);
  EXPECT_NEAR(yaw(), 0, 1e-4f);
  EXPECT_NEAR(pitch(), 0, 1e-4f);
  input.fingerMove(1, {850, 500});
  frame();
  EXPECT_NEAR(yaw(), 5, 1e-3f) << "only the travel since the look came back";
}

TEST_F(TouchLook, OutsideTheGameplayPanelNothingTurnsClaimsOrReleases) {
  input.fingerDown(1, {300, 300});
  frame();
  ASSERT_EQ(cam->m_TouchIdCamRot, 1);
  selectPanel(EnumMenus::Pause);
  input.fingerMove(1, {500, 100});
  input.fingerDown(2, {600, 300});
  frame();
  EXPECT_NEAR(yaw(), 0, 1e-4f);
  EXPECT_NEAR(pitch(), 0, 1e-4f);
  EXPECT_EQ(cam->m_TouchIdCamRot, 1) << "no claim";
  input.fingerUp(1, {500, 100});
  frame();
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 1) << "no release, even with the finger gone";
  // The idle sway goes on meanwhile.
  EXPECT_GT(cam->WalkLerpVal, 0.0f);
  // Back in play, the stale finger is dropped and finger 2 can turn once it is claimed anew.
  selectPanel(EnumMenus::GamePlay);
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, -1);
}

TEST_F(TouchLook, AMinuteIdleOnTheShippedRigKeepsTheGunWithinACentimetreOfItsRest) {
  engine::SceneObject* holder = cam->m_PlayerCamera->child(0);
  const engine::Vec3 rest(cam->capsuleColiderCenterPointZ, cam->capsuleColiderCenterPointY, cam->capsuleColiderCenterPointZ);
  float farthest = 0.0f;
  for (int i = 0; i < 60 * 60; ++i) {
    frame();
    farthest = std::max(farthest, glm::distance(holder->localPosition(), rest));
  }
  EXPECT_GT(farthest, 0.005f) << "it still breathes";
  EXPECT_LE(farthest, 0.0175f) << "about a centimetre on each axis";
}

TEST(SwayWarning, ARigWhoseSwayLeavesTheViewIsWarnedOfButStillLoads) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("redoubt-sway-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({ "scenes": [ { "name": "S", "file": "scenes/s.json" } ] })";
  for (float intensity : {0.01f, 1.0f}) {
    SCOPED_TRACE(intensity);
    std::ofstream(dir / "scenes" / "s.json") << R"({ "objects": [ { "name": "Body", "components": [
        { "type": "CameraManager", "m_PlayerCamera": "Body/Camera", "IdleAnimIntensity": )"
                                             << intensity << R"( } ],
        "children": [ { "name": "Camera", "components": [ { "type": "Camera" } ],
                        "children": [ { "name": "WeaponHolder" } ] } ] } ] })";
    engine::World world;
    engine::ContentLibrary content(world, dir);
    EXPECT_TRUE(content.checkAll()) << (content.errors().empty() ? "" : content.errors()[0].describe());
    if (intensity < 0.1f) {
      EXPECT_TRUE(content.warnings().empty());
    } else {
      ASSERT_EQ(content.warnings().size(), 1u);
      EXPECT_EQ(content.warnings()[0].field, "CameraManager.IdleAnimIntensity");
      EXPECT_NE(content.warnings()[0].message.find("camera's view"), std::string::npos);
    }
  }
  fs::remove_all(dir);
}

TEST_F(TouchLook, NoTouchKeepsTheRotationFingerId) {
  cam->m_TouchIdCamRot = 7;
  frame();
  EXPECT_EQ(cam->m_TouchIdCamRot, 7);
}

}  // namespace
