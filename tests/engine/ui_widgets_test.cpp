// Widgets call the handlers named in data: buttons on click, press and release; sliders and
// toggles when their value changes.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/pointer_router.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_selection.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Records each call as text, so a test can compare which handlers ran, in what order and with
// which arguments. A widget holds UiCall entries that name a target object, a "Handlers.Method"
// string and an argument written as text. Tests feed finger events to the fixture's input and then
// call frame(), which routes them to the widgets and steps the world; values set directly on a
// widget notify without a frame.
class Handlers : public Component {
 public:
  std::vector<std::string> calls;
  void Plain() { calls.push_back("Plain"); }
  void Number(int n) { calls.push_back("Number" + std::to_string(n)); }
  // Stored as whole hundredths, so 0.5 becomes "Level50" and the tests need not compare float
  // text.
  void Level(float v) { calls.push_back("Level" + std::to_string(static_cast<int>(v * 100))); }
  void Flag(bool b) { calls.push_back(b ? "On" : "Off"); }
};

// These strings are what UiCall names after the dot, so a changed name must change in the tests'
// calls too.
REDOUBT_COMPONENT(Handlers) {
  t.method("Plain", &Handlers::Plain);
  t.method("Number", &Handlers::Number);
  t.method("Level", &Handlers::Level);
  t.method("Flag", &Handlers::Flag);
}

struct UiFixture : ::testing::Test {
  World world;
  Input input;
  PointerRouter router;
  SceneObject* target = world.createObject("target");
  Handlers* h = world.addComponent<Handlers>(*target);

  void frame() {
    input.beginFrame();
    // Routing comes before the step, so the widgets have the frame's touches when the world
    // updates.
    router.route(input);
    world.step(1.0f / 60.0f);
  }
};

TEST_F(UiFixture, ButtonClickRunsItsHandlersInOrderWithTheirArguments) {
  SceneObject* o = world.createObject("button");
  auto* b = world.addComponent<Button>(*o);
  b->x = 100;
  b->y = 100;
  b->width = 200;
  b->height = 80;
  // The text "2" reaches Number as the int 2, which gives "Number2" after "Plain".
  b->onClick = {UiCall{target, "Handlers.Plain", ""}, UiCall{target, "Handlers.Number", "2"}};
  b->onPointerDownCalls = {UiCall{target, "Handlers.Number", "7"}};
  input.fingerDown(3, Vec2(150, 120));
  frame();
  EXPECT_EQ(h->calls, (std::vector<std::string>{"Number7"}));
  // Comparing addresses tells which colour field was chosen even if two fields hold equal colours.
  EXPECT_EQ(&b->currentColor(), &b->pressedColor);
  input.fingerUp(3, Vec2(160, 130));
  frame();
  EXPECT_EQ(h->calls, (std::vector<std::string>{"Number7", "Plain", "Number2"}));
  b->interactable = false;
  EXPECT_EQ(&b->currentColor(), &b->disabledColor);
}

TEST_F(UiFixture, AButtonShowsTheLookOfItsStateAndAPressSelectsIt) {
  auto make = [&](float x) {
    auto* b = world.addComponent<Button>(*world.createObject("button"));
    b->x = x;
    b->width = 100;
    b->height = 100;
    b->selectedSprite = "tile-selected";
    b->disabledSprite = "lock";
    return b;
  };
  Button* a = make(0);
  Button* b = make(200);
  EXPECT_EQ(a->currentLook(), ButtonLook::Normal);
  EXPECT_EQ(a->sprite(ButtonLook::Normal), "") << "the Image's own sprite";
  EXPECT_EQ(a->sprite(ButtonLook::Selected), "tile-selected");
  setSelectedControl(a);
  EXPECT_EQ(a->currentLook(), ButtonLook::Selected);
  EXPECT_EQ(&a->currentColor(), &a->selectedColor);
  // At x = 250 the finger is on b, which spans 200 to 300, and clear of a, which ends at 100.
  input.fingerDown(1, Vec2(250, 50));
  frame();
  EXPECT_EQ(b->currentLook(), ButtonLook::Pressed);
  EXPECT_EQ(selectedControl(), b) << "the press moved the selection";
  EXPECT_EQ(a->currentLook(), ButtonLook::Normal);
  input.fingerUp(1, Vec2(250, 50));
  frame();
  EXPECT_EQ(b->currentLook(), ButtonLook::Selected);
  // The button is selected at this point, so the disabled look has to win over the selected one.
  b->interactable = false;
  EXPECT_EQ(b->currentLook(), ButtonLook::Disabled);
  EXPECT_EQ(b->sprite(b->currentLook()), "lock");
  world.destroy(&b->object());
  world.step(1.0f / 60.0f);
  EXPECT_EQ(selectedControl(), nullptr) << "a removed control is no longer selected";
}

TEST_F(UiFixture, SliderAndToggleNotifyOnlyWhenTheValueChanges) {
  SceneObject* o = world.createObject("slider");
  auto* s = world.addComponent<Slider>(*o);
  s->x = 0;
  s->width = 200;
  s->onValueChanged = {UiCall{target, "Handlers.Level", ""}};
  s->setValue(0.5f);
  s->setValue(0.5f);
  // Of these four calls two notify: 0.5 is new, its repeat is silent, 7 becomes 1 and gives
  // "Level100", and the last one skips the handlers.
  s->setValue(7.0f);  // clamped to the maximum
  s->setValueWithoutNotify(0.25f);
  EXPECT_EQ(h->calls, (std::vector<std::string>{"Level50", "Level100"}));
  input.fingerDown(1, Vec2(150, 50));  // three quarters along
  frame();
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  // 20 of 200 units along gives 0.1; the finger is still down, so the slider follows it.
  input.fingerMove(1, Vec2(20, 50));
  frame();
  EXPECT_FLOAT_EQ(s->value(), 0.1f);

  h->calls.clear();
  SceneObject* t = world.createObject("toggle");
  auto* toggle = world.addComponent<Toggle>(*t);
  toggle->onValueChanged = {UiCall{target, "Handlers.Flag", ""}};
  toggle->setIsOn(true);
  toggle->setIsOn(true);
  // The value does change here, yet no "Off" is recorded.
  toggle->setIsOnWithoutNotify(false);
  EXPECT_EQ(h->calls, (std::vector<std::string>{"On"}));
}

}  // namespace
