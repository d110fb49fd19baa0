// The interface effects: a widget's slide and scale-in with its restore and replay, the
// letter-by-letter text, the overlay fades and the orbiting view.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/services.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/script_global.h"
#include "game/effects/level_load_fade.h"
#include "game/effects/menu_animation.h"
#include "game/effects/mouse_orbit.h"
#include "game/effects/type_writer_effect.h"
#include "game/menus/menu_manager.h"

namespace {

// Drives the effects in a bare world, one fixed step at a time, and compares what they leave on
// the widget, label, overlay or camera with values worked out by hand for that frame. The fixtures
// share the world and the stepping helpers, and add the objects and components their effect works
// on. Expected values depend on the exact number of steps, including a step taken in SetUp and the
// first step that some calls run at once, so adding or removing a frame shifts the numbers after
// it. GoogleTest builds a new fixture for each test, so worlds are not shared, but the engine
// services are global and must be set and cleared around the fade tests.
constexpr float kDt = 1.0f / 30.0f;

class EffectsTest : public ::testing::Test {
 protected:
  void frame(float dt = kDt) { world.step(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  engine::World world;
};

// --- MenuAnimation ------------------------------------------------------------------------------

enum class Drawn { Image, Text, Nothing };

// One row of the animation tests. Every widget gets a UiRect, so drawn tells whether an image or a
// text sits beside it, and with that which position the animation is expected to move.
struct AnimCase {
  const char* what;
  MenuAnimation::EnumAnimType type;
  Drawn drawn;
};

// What the animation moves: the anchored position of a drawn rect, else the world position;
// the local scale for SCALE.
engine::Vec3 Animated(const engine::SceneObject& o, const AnimCase& c) {
  if (c.type == MenuAnimation::EnumAnimType::SCALE) return o.localScale();
  // The two-part anchored position is widened with z = 0, so it compares equal to a vector such as
  // (7, 8, 0).
  if (c.drawn != Drawn::Nothing) return engine::Vec3(o.getComponent<engine::UiRect>()->anchoredPosition, 0.0f);
  return o.position();
}

// Must choose the same property as Animated for each case; otherwise the tests would move one
// value and check another.
void SetAnimated(engine::SceneObject& o, const AnimCase& c, engine::Vec3 v) {
  if (c.type == MenuAnimation::EnumAnimType::SCALE) {
    o.setLocalScale(v);
  } else if (c.drawn != Drawn::Nothing) {
    o.getComponent<engine::UiRect>()->anchoredPosition = engine::Vec2(v);
  } else {
    o.setPosition(v);
  }
}

const AnimCase kAnimCases[] = {
    {"position of an image", MenuAnimation::EnumAnimType::POSITION, Drawn::Image},
    {"position of a text", MenuAnimation::EnumAnimType::POSITION, Drawn::Text},
    {"scale of an image", MenuAnimation::EnumAnimType::SCALE, Drawn::Image},
    {"position of a bare rect", MenuAnimation::EnumAnimType::POSITION, Drawn::Nothing},
    {"scale of a bare rect", MenuAnimation::EnumAnimType::SCALE, Drawn::Nothing},
};

class MenuAnimationTest : public EffectsTest {
 protected:
  // A widget under a parent offset by (5, 5, 0), so world and local positions differ. Its
  // authored place is the start: scale (0.2, 0.2, 1), anchored position (-400, 40), transform
  // at (1, 2, 3) locally.
  MenuAnimation* Widget(const AnimCase& c, float speed) {
    engine::SceneObject* parent = world.createObject("Panel");
    parent->setLocalPosition({5, 5, 0});
    engine::SceneObject* o = world.createObject("Widget", parent);
    // Inactive while it is built, so the widget first becomes active with its place, type, speed
    // and target all set.
    o->setActive(false);
    o->setLocalPosition({1, 2, 3});
    o->setLocalScale({0.2f, 0.2f, 1.0f});
    world.addComponent<engine::UiRect>(*o)->anchoredPosition = {-400, 40};
    if (c.drawn == Drawn::Image) world.addComponent<engine::Image>(*o);
    if (c.drawn == Drawn::Text) world.addComponent<engine::Text>(*o);
    MenuAnimation* a = world.addComponent<MenuAnimation>(*o);
    a->m_AnimType = c.type;
    a->m_AnimSpeed = speed;
    // A scale ends at full size, a position at (0, 100, 0). The latter is compared with the
    // anchored position of a drawn rect but with the world position of a bare one, which starts at
    // (5, 5, 0) + (1, 2, 3) = (6, 7, 3).
    a->m_FinalPosition = c.type == MenuAnimation::EnumAnimType::SCALE ? engine::Vec3(1, 1, 1) : engine::Vec3(0, 100, 0);
    o->setActive(true);
    return a;
  }
};

// Speed is progress per frame, not per second: 0.5 gives a fraction of 0.5 after one step of 1/30
// s. An image then stands halfway from (-400, 40) to (0, 100), at (-200, 70), and a scale at 0.6.
TEST_F(MenuAnimationTest, AtHalfSpeedReachesTheTargetOnTheSecondFrameThenLeavesTheWidgetAlone) {
  for (const AnimCase& c : kAnimCases) {
    SCOPED_TRACE(c.what);
    MenuAnimation* a = Widget(c, 0.5f);
    engine::SceneObject& o = a->object();
    const engine::Vec3 start = Animated(o, c);
    const engine::Vec3 target = a->m_FinalPosition;
    frame();
    EXPECT_FLOAT_EQ(a->Fraction(), 0.5f);
    const engine::Vec3 half = Animated(o, c);
    EXPECT_NEAR(half.x, (start.x + target.x) / 2, 1e-4f);
    EXPECT_NEAR(half.y, (start.y + target.y) / 2, 1e-4f);
    frame();
    EXPECT_NEAR(Animated(o, c).x, target.x, 1e-4f);
    EXPECT_NEAR(Animated(o, c).y, target.y, 1e-4f);
    // Progress 1.5 is past 1.3: nothing is written any more, so a widget moved by someone else
    // stays where it was put.
    SetAnimated(o, c, {7, 8, 0});
    frames(3);
    EXPECT_EQ(Animated(o, c), engine::Vec3(7, 8, 0));
    // Taking the parent away removes this case's widget too, so the next case starts with its own
    // panel.
    world.destroy(o.parent());
    frame();
  }
}

// At speed 0.25 two frames reach the halfway point. The same two frames after re-enabling must end
// in the same place, which holds only if the replay begins from the authored start and from zero
// progress.
TEST_F(MenuAnimationTest, DisablingMidwayRestoresTheStartAndEnablingReplaysFromThere) {
  for (const AnimCase& c : kAnimCases) {
    SCOPED_TRACE(c.what);
    MenuAnimation* a = Widget(c, 0.25f);
    engine::SceneObject& o = a->object();
    const engine::Vec3 start = Animated(o, c);
    frames(2);
    const engine::Vec3 midway = Animated(o, c);
    // Without movement by now, the restore checks below would pass even if nothing were restored.
    ASSERT_NE(midway, start);
    // Only the parent is switched off, so the widget's own active flag stays set and the restore
    // has to follow from the hierarchy.
    o.parent()->setActive(false);  // the panel is hidden
    EXPECT_NEAR(Animated(o, c).x, start.x, 1e-4f);
    EXPECT_NEAR(Animated(o, c).y, start.y, 1e-4f);
    o.parent()->setActive(true);
    EXPECT_FLOAT_EQ(a->Fraction(), 0.0f);
    frames(2);
    EXPECT_NEAR(Animated(o, c).x, midway.x, 1e-4f);
    EXPECT_NEAR(Animated(o, c).y, midway.y, 1e-4f);
    // The component alone switched off and on again does the same.
    a->setEnabled(false);
    EXPECT_NEAR(Animated(o, c).x, start.x, 1e-4f);
    a->setEnabled(true);
    frame();
    // The replay had already reached 0.5, so 0.25 after one frame shows that progress restarted;
    // carrying on would give 0.75.
    EXPECT_FLOAT_EQ(a->Fraction(), 0.25f);
    world.destroy(o.parent());
    frame();
  }
}

// No frame runs between enabling and hiding, so the restore must not put back a start that was
// never recorded.
TEST_F(MenuAnimationTest, AWidgetHiddenBeforeItsFirstFrameKeepsItsAuthoredPlace) {
  MenuAnimation* a = Widget(kAnimCases[0], 0.5f);
  a->object().setActive(false);
  EXPECT_EQ(a->object().getComponent<engine::UiRect>()->anchoredPosition, engine::Vec2(-400, 40));
}

// --- TypeWriterEffect ---------------------------------------------------------------------------

class TypeWriterTest : public EffectsTest {
 protected:
  void SetUp() override {
    engine::SceneObject* o = world.createObject("Caption");
    label = world.addComponent<engine::Text>(*o);
    // Text left from before, so the empty label after the first step shows that the run cleared
    // it.
    label->setText("old");
    effect = world.addComponent<TypeWriterEffect>(*o);
    frame();  // a frame of 1/30 s has passed when the run starts
  }
  engine::Text* label = nullptr;
  TypeWriterEffect* effect = nullptr;
};

// Each step adds 20/30 = 0.67 to t, and the whole part of t is the number of characters shown. Run
// takes the first step itself, so the n-th step comes n - 1 frames after the call: the 16th gives
// 10 characters, and the 17th, at t = 11.33, all 11.
TEST_F(TypeWriterTest, AtTwentyASecondAndThirtyFramesTheFirstStepShowsNothingAndTheSecondOneCharacter) {
  effect->Run("Enemy ahead", label);
  EXPECT_EQ(label->text, "");  // t = 0.67
  frame();
  EXPECT_EQ(label->text, "E");  // t = 1.33
  frame();
  EXPECT_EQ(label->text, "En");  // t = 2.0
  frames(13);  // t = 10.67 at the 16th step
  EXPECT_EQ(label->text, "Enemy ahea");
  frame();
  EXPECT_EQ(label->text, "Enemy ahead");
  // Spare frames let the routine finish, so the count of zero below shows that it does not linger
  // after the last character.
  frames(3);
  EXPECT_EQ(label->text, "Enemy ahead");
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(TypeWriterTest, CountsCharactersNotBytesAndShowsAnEmptyTextAtOnce) {
  effect->TypingSpeed = 30.0f;  // one character a frame
  // Three characters in five bytes. Cutting by bytes would show half of the first letter after one
  // step.
  effect->Run("\xC3\xA9t\xC3\xA9", label);  // "été"
  EXPECT_EQ(label->text, "\xC3\xA9");
  frame();
  EXPECT_EQ(label->text, "\xC3\xA9t");
  frame();
  EXPECT_EQ(label->text, "\xC3\xA9t\xC3\xA9");
  effect->Run("", label);
  EXPECT_EQ(label->text, "");
}

TEST_F(TypeWriterTest, ARunWhoseLabelIsRemovedEnds) {
  effect->Run("a long message", label);
  // Only the text component goes; the object and the effect on it stay, so the run has to notice
  // the missing label by itself.
  world.destroy(label);
  frames(2);
  EXPECT_EQ(world.routineCount(), 0u);
}

// --- LevelLoadFade ------------------------------------------------------------------------------

// Frames of 1/32 s, so that times add up exactly.
class LevelLoadFadeTest : public EffectsTest {
 protected:
  static constexpr float kFadeDt = 1.0f / 32.0f;
  void SetUp() override {
    ScriptGlobal::ResetToStartValues();
    store = engine::KeyValueStore::openInMemory();
    // Set before the menu manager is added, and pointing into the store that this fixture owns.
    engine::services() = engine::Services{store.get(), nullptr, nullptr};
    engine::SceneObject* canvas = world.createObject("Canvas");
    menu = world.addComponent<MenuManager>(*canvas);
    overlay = world.createObject("Fade", canvas);
    image = world.addComponent<engine::Image>(*overlay);
    overlay->setActive(false);
    fade = world.addComponent<LevelLoadFade>(*canvas);
    fade->LevelLoadFadeobj = engine::ObjectRef(overlay);
    fade->fadeImage = engine::Ref<engine::Image>(image);
    // This frame counts towards the time since the level load, so a test begins at 1/32 s.
    step(1);
  }
  // The store is freed with this fixture's members, before the world in the base class, so the
  // global pointer to it is cleared first.
  void TearDown() override { engine::services() = engine::Services{}; }
  void step(int n) {
    for (int i = 0; i < n; ++i) frame(kFadeDt);
  }

  std::unique_ptr<engine::KeyValueStore> store;
  MenuManager* menu = nullptr;
  engine::SceneObject* overlay = nullptr;
  engine::Image* image = nullptr;
  LevelLoadFade* fade = nullptr;
};

// The wait ends at the first frame past 0.8 s: 25/32 = 0.78 is too early, 26/32 = 0.8125 is
// enough. A fade of 0.5 s then takes 16 steps of 1/16 alpha, and the overlay is hidden one step
// after it is clear.
TEST_F(LevelLoadFadeTest, FadingInWaitsUntilTheLevelHasRunForMoreThan0_8SecondsThenClearsAndHides) {
  fade->FadeAndLoadLevel({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f, /*fadeIn=*/true);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(overlay->layer(), 14);
  for (int i = 0; i < 24; ++i) {  // up to 25/32 s since the load
    step(1);
    ASSERT_FLOAT_EQ(image->color.a, 1.0f) << world.time().timeSinceLevelLoad();
  }
  step(1);  // 0.8125 s: the first step of the fade
  EXPECT_FLOAT_EQ(image->color.a, 1.0f - 1.0f / 16.0f);
  EXPECT_FLOAT_EQ(image->color.r, 0.1f);
  step(15);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_TRUE(overlay->activeSelf());
  step(1);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(world.routineCount(), 0u);
}

// The first of 16 steps runs inside the call, so alpha is 1/16 at once, 8/16 after 7 frames and 1
// after 15. The panel changes on the next frame, and the overlay goes 32 frames, one second, after
// that.
TEST_F(LevelLoadFadeTest, FadingOutDarkensThenShowsTheGameOverPanelAndHidesASecondLater) {
  menu->m_SelectedMenu = EnumMenus::GamePlay;
  image->color.a = 0.7f;
  fade->FadeAndLoadLevel({0, 0, 0, 1}, 0.5f, /*fadeIn=*/false);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f / 16.0f);  // from clear, whatever alpha it was given
  step(7);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  step(8);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_EQ(menu->m_SelectedMenu, EnumMenus::GamePlay);
  step(1);
  EXPECT_EQ(menu->m_SelectedMenu, EnumMenus::GameOver);
  step(31);
  EXPECT_TRUE(overlay->activeSelf());
  step(1);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(LevelLoadFadeTest, ANewFadeReplacesOneUnderWay) {
  menu->m_SelectedMenu = EnumMenus::GamePlay;
  fade->FadeAndLoadLevel({0, 0, 0, 1}, 0.5f, /*fadeIn=*/false);
  step(4);
  fade->FadeAndLoadLevel({0, 0, 0, 1}, 0.25f, /*fadeIn=*/true);
  // Long enough for either fade to finish. The first one, left running, would have reached the
  // game over panel 12 steps from here.
  step(60);
  EXPECT_EQ(menu->m_SelectedMenu, EnumMenus::GamePlay);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

// --- MouseOrbit ---------------------------------------------------------------------------------

class MouseOrbitTest : public EffectsTest {
 protected:
  void SetUp() override {
    engine::SceneObject* model = world.createObject("Model");
    model->setPosition({0, 1, 5});
    engine::SceneObject* camera = world.createObject("ShopCamera");
    camera->setEulerAngles({10, 30, 0});
    orbit = world.addComponent<MouseOrbit>(*camera);
    orbit->target = engine::ObjectRef(model);
    orbit->distance = 3.0f;
  }
  // A frame in which the mouse moved by (dx, dy) pixels.
  void moved(float dx, float dy) {
    // A still mouse sends no move event. A move goes in before beginFrame, and the world steps
    // last.
    if (dx != 0 || dy != 0) input.mouseMove(input.mousePosition() + engine::Vec2(dx, dy), {dx, dy});
    input.beginFrame();
    frame();
  }
  engine::Input input;
  MouseOrbit* orbit = nullptr;
};

TEST_F(MouseOrbitTest, StartsFromTheCamerasAnglesAndLooksAtTheTargetFromItsDistance) {
  moved(0, 0);
  EXPECT_NEAR(orbit->y, 10.0f, 1e-3f);
  EXPECT_NEAR(orbit->x, 30.5f, 1e-3f);  // one frame of idle spin
  const engine::SceneObject& cam = orbit->object();
  EXPECT_NEAR(glm::distance(cam.position(), engine::Vec3(0, 1, 5)), 3.0f, 1e-4f);
  // A dot product of 1 between unit vectors means that the camera faces the target exactly.
  EXPECT_NEAR(glm::dot(cam.forward(), glm::normalize(engine::Vec3(0, 1, 5) - cam.position())), 1.0f, 1e-5f);
}

// At 2 degrees a frame the pitch needs 35 frames from 10 to 80 and 15 from 10 to -20, so 60 frames
// reach either limit and then press against it.
TEST_F(MouseOrbitTest, AFastDragTurnsAtMostTwoDegreesAFrameAndThePitchStaysWithinItsLimits) {
  struct Case {
    const char* what;
    float dx, dy;
    float pitchEnd;
  };
  const Case cases[] = {
      {"fast to the right and down", 400, -300, 80},
      {"fast to the left and up", -400, 300, -20},
      {"slowly along", 3, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orbit->x = 30;
    orbit->y = 10;
    // The axes outlive a release, so what the previous case left is cleared before the next drag.
    orbit->MouseAxisX = orbit->MouseAxisY = 0;
    orbit->IsDraging();
    for (int i = 0; i < 60; ++i) {
      float x0 = orbit->x, y0 = orbit->y;
      moved(c.dx, c.dy);
      EXPECT_LE(std::abs(orbit->x - x0), 2.0f + 1e-5f);
      EXPECT_LE(std::abs(orbit->y - y0), 2.0f + 1e-5f);
      EXPECT_GE(orbit->y, -20.0f);
      EXPECT_LE(orbit->y, 80.0f);
    }
    EXPECT_FLOAT_EQ(orbit->y, c.pitchEnd);
    orbit->IsNotDraging();
  }
  // Holds because the slow case runs last and the release does not clear the axis at once. Its 1.5
  // stays under the limit of 2.
  EXPECT_FLOAT_EQ(orbit->MouseAxisX, 3 * 0.1f * 250 * 0.02f);  // the slow drag: 1.5 a frame
}

TEST_F(MouseOrbitTest, AfterReleaseTheDragDiesAwayThenTheIdleSpinTakesOver) {
  orbit->IsDraging();
  moved(400, 0);
  ASSERT_FLOAT_EQ(orbit->MouseAxisX, 2.0f);
  orbit->IsNotDraging();
  float x0 = orbit->x;
  moved(0, 0);
  // The frame after the release still turns by the full 2 degrees; the axis is lowered to 1.98
  // only afterwards.
  EXPECT_FLOAT_EQ(orbit->x, x0 + 2.0f);
  EXPECT_FLOAT_EQ(orbit->MouseAxisX, 1.98f);
  // Starts at 1 for the frame already run above. From 2.0 down by 0.02 takes 100 frames, give or
  // take one for float rounding, and the bound of 200 stops the loop if the drag never dies away.
  int frames = 1;
  for (; orbit->MouseAxisX > 0.0f && frames < 200; ++frames) moved(0, 0);
  EXPECT_NEAR(frames, 100, 1);  // 0.02 less a frame
  x0 = orbit->x;
  moved(0, 0);
  EXPECT_NEAR(orbit->x, x0 + 0.5f, 1e-4f);
}

TEST(MouseOrbitClampAngle, WrapsOneTurnThenClamps) {
  struct Case {
    float in, out;
  };
  // One turn is added or taken away at most, so -725 becomes -365 and is clamped to -20, where
  // full wrapping would give -5. An angle within one turn, such as -30, is only clamped.
  const Case cases[] = {{-370, -10}, {370, 10}, {-30, -20}, {90, 80}, {45, 45}, {-725, -20}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MouseOrbit::ClampAngle(c.in, -20, 80), c.out) << c.in;
}

}  // namespace
