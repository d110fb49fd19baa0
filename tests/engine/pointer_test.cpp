/*
 * Feeds made-up finger input through a PointerRouter and checks which widgets are told of a down,
 * an up or a click, and what the router answers about a finger. A test places recording widgets in
 * the world, queues finger changes on the input, runs frame() so the router acts on them, then
 * compares logs. Queued changes reach no widget until that call. The scripted test at the end goes
 * round input and router and calls its functions directly on objects.
 */
#include "engine/input/pointer_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

// Writes down every notification it receives: "down 0", "up 0", "click 0".
class RecordingWidget : public RectWidget {
 public:
  std::vector<std::string> log;

 protected:
  void onPointerDown(const PointerEvent& e) override { log.push_back("down " + std::to_string(e.fingerId)); }
  void onPointerUp(const PointerEvent& e) override { log.push_back("up " + std::to_string(e.fingerId)); }
  void onPointerClick(const PointerEvent& e) override { log.push_back("click " + std::to_string(e.fingerId)); }
};

// Reflects the base widget's fields only; log is left out.
REDOUBT_COMPONENT(RecordingWidget) { RectWidget::reflectFields(t); }

using Log = std::vector<std::string>;

// GoogleTest builds a new fixture for each TEST_F, so no widget or finger carries over between
// tests. Rows of a table inside one test do share it, which is why those loops destroy their
// widgets.
class PointerTest : public ::testing::Test {
 protected:
  // Creation order matters to callers: at equal sortOrder the widget made later lies on top.
  RecordingWidget* widget(const char* name, Rect r, bool interactable = true, SceneObject* parent = nullptr) {
    SceneObject* o = world_.createObject(name, parent);
    auto* w = o->addComponent<RecordingWidget>();
    w->x = r.x;
    w->y = r.y;
    w->width = r.width;
    w->height = r.height;
    w->interactable = interactable;
    return w;
  }
  // The order matters: beginFrame() turns what was queued since the last frame into the current
  // finger state, and route() then reads that state.
  void frame() {
    input_.beginFrame();
    router_.route(input_);
  }
  // Down and up are routed in separate frames, so the whole down, up, click sequence is in the log
  // on return.
  void tap(int finger, Vec2 at) {
    input_.fingerDown(finger, at);
    frame();
    input_.fingerUp(finger, at);
    frame();
  }

  // Members are destroyed in reverse order, so the router goes before the world whose widgets it
  // deals with.
  World world_;
  Input input_;
  PointerRouter router_;
};

TEST_F(PointerTest, ClickOnlyWhenTheFingerEndsOnTheWidgetItPressed) {
  struct Case {
    const char* name;
    Vec2 down, via, up;
    Log a, b;
  };
  // A spans x 0 to 100 and B 200 to 300, so x 150 falls in the gap between them.
  const Vec2 onA(50, 50), onA2(90, 10), onB(250, 50), outside(150, 50);
  const Case cases[] = {
      {"tap on A", onA, onA2, onA2, {"down 0", "up 0", "click 0"}, {}},
      {"down on A, up on B: neither clicks", onA, onB, onB, {"down 0", "up 0"}, {}},
      {"down on B, up on A", onB, onA, onA, {}, {"down 0", "up 0"}},
      {"off A and back before lifting still clicks", onA, outside, onA, {"down 0", "up 0", "click 0"}, {}},
      {"down outside, up on A", outside, onA, onA, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWidget* a = widget("A", {0, 0, 100, 100});
    RecordingWidget* b = widget("B", {200, 0, 100, 100});
    input_.fingerDown(0, c.down);
    frame();
    input_.fingerMove(0, c.via);
    frame();
    // Both answers depend on where the finger went down, not on where it has moved. In the second
    // row it is already over B while A is still pressed; in the fifth it is over A, yet counts as
    // over no widget.
    EXPECT_EQ(a->isPressed(), c.down == onA);
    EXPECT_EQ(router_.isPointerOverWidget(0), c.down != outside);
    input_.fingerUp(0, c.up);
    frame();
    // One frame more than the lift needs, to show that nothing is sent twice.
    frame();
    EXPECT_EQ(a->log, c.a);
    EXPECT_EQ(b->log, c.b);
    EXPECT_FALSE(a->isPressed() || b->isPressed());
    // The next row puts new widgets in the same places, so this row's must be gone first.
    world_.destroy(&a->object());
    world_.destroy(&b->object());
    world_.step(0.02f);
  }
}

// Both changes arrive before a single frame, yet the up is held back to the next one, so a quick
// tap still gives a full press and click.
TEST_F(PointerTest, TapBetweenTwoFramesClicks) {
  RecordingWidget* a = widget("A", {0, 0, 100, 100});
  input_.fingerDown(0, {10, 10});
  input_.fingerUp(0, {10, 10});
  frame();
  EXPECT_EQ(a->log, Log({"down 0"}));
  frame();
  EXPECT_EQ(a->log, Log({"down 0", "up 0", "click 0"}));
}

TEST_F(PointerTest, NonInteractableWidgetReceivesNothingAndShieldsWhatIsUnder) {
  RecordingWidget* button = widget("Button", {0, 0, 100, 100});
  RecordingWidget* panel = widget("Panel", {50, 0, 200, 100}, false);  // later, so on top

  tap(0, {75, 50});  // where the panel covers the button
  EXPECT_EQ(panel->log, Log{});
  EXPECT_EQ(button->log, Log{});

  // The panel spans x 50 to 250 and the button 0 to 100, so x 200 meets the panel alone. The
  // finger counts as over a widget although nothing is pressed. It stays down during the next tap,
  // which must work regardless.
  input_.fingerDown(1, {200, 50});  // the panel alone
  frame();
  EXPECT_TRUE(router_.isPointerOverWidget(1));
  EXPECT_EQ(router_.pressedWidget(1), nullptr);
  EXPECT_FALSE(panel->isPressed());

  tap(2, {25, 50});  // the part of the button the panel leaves free
  EXPECT_EQ(button->log, Log({"down 2", "up 2", "click 2"}));
  EXPECT_EQ(panel->log, Log{});
}

TEST_F(PointerTest, TopmostIsHighestSortOrderThenLatestCreated) {
  RecordingWidget* first = widget("First", {0, 0, 100, 100});
  RecordingWidget* second = widget("Second", {0, 0, 100, 100});
  tap(0, {50, 50});
  EXPECT_EQ(first->log, Log{});
  EXPECT_EQ(second->log.size(), 3u);

  first->sortOrder = 1;
  tap(0, {50, 50});
  // Logs add up over both taps: second staying at 3 shows the later tap missed it.
  EXPECT_EQ(first->log.size(), 3u);
  EXPECT_EQ(second->log.size(), 3u);
}

// The widget switched off is created last and would be on top. Unlike a non-interactable one it
// shields nothing, so the tap reaches the widget under it.
TEST_F(PointerTest, WidgetThatIsOffIsNoTarget) {
  struct Case {
    const char* name;
    void (*switchOff)(RecordingWidget&, SceneObject& parent);
  };
  const Case cases[] = {
      {"component disabled", [](RecordingWidget& w, SceneObject&) { w.setEnabled(false); }},
      {"object inactive", [](RecordingWidget& w, SceneObject&) { w.object().setActive(false); }},
      {"parent inactive", [](RecordingWidget&, SceneObject& p) { p.setActive(false); }},
      {"removed this frame", [](RecordingWidget& w, SceneObject&) { w.world().destroy(&w.object()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWidget* under = widget("Under", {0, 0, 100, 100});
    SceneObject* parent = world_.createObject("Parent");
    RecordingWidget* off = widget("Off", {0, 0, 100, 100}, true, parent);
    c.switchOff(*off, *parent);
    tap(0, {50, 50});
    // In the last row this widget is already destroyed; its log can still be read because removal
    // waits for the world's step.
    EXPECT_EQ(off->log, Log{});
    EXPECT_EQ(under->log, Log({"down 0", "up 0", "click 0"}));
    world_.destroy(&under->object());
    world_.destroy(parent);
    world_.step(0.02f);
  }
}

TEST_F(PointerTest, HeldWidgetStaysPressedWhileAnotherFingerTurns) {
  RecordingWidget* fire = widget("Fire", {0, 0, 100, 100});
  input_.fingerDown(0, {50, 50});
  frame();
  input_.fingerDown(1, {600, 300});
  frame();
  for (int i = 1; i <= 5; ++i) {
    // Ends at (700, 275) when i is 5, the point where finger 1 is lifted later.
    input_.fingerMove(1, {600.0f + 20.0f * i, 300.0f - 5.0f * i});
    frame();
    EXPECT_TRUE(fire->isPressed());
    EXPECT_EQ(fire->pressingFinger(), 0);
  }
  EXPECT_TRUE(router_.isPointerOverWidget(0));
  EXPECT_FALSE(router_.isPointerOverWidget(1));

  // A third finger landing on the held widget neither presses it again nor releases it.
  input_.fingerDown(2, {60, 60});
  frame();
  EXPECT_TRUE(router_.isPointerOverWidget(2));
  input_.fingerUp(2, {60, 60});
  input_.fingerUp(1, {700, 275});
  frame();
  frame();
  EXPECT_EQ(fire->log, Log({"down 0"}));
  EXPECT_EQ(fire->pressingFinger(), 0);

  input_.fingerUp(0, {50, 50});
  frame();
  EXPECT_TRUE(router_.isPointerOverWidget(0));  // through the frame the finger ends in
  frame();
  EXPECT_FALSE(router_.isPointerOverWidget(0));
  EXPECT_EQ(fire->log, Log({"down 0", "up 0", "click 0"}));
}

// isPointerOver tests the finger's present position against one widget's area, whatever lies on
// top and whether or not it is interactable. isPointerOverWidget instead keeps to where the finger
// went down.
TEST_F(PointerTest, IsPointerOverAWidgetUnderOthersFollowsTheFingerNow) {
  RecordingWidget* area = widget("Area", {0, 0, 1000, 500}, false);
  RecordingWidget* fire = widget("Fire", {800, 0, 200, 200});  // on top of the area
  input_.fingerDown(0, {900, 100});
  frame();
  EXPECT_TRUE(fire->isPressed());
  EXPECT_TRUE(router_.isPointerOver(0, *fire));
  EXPECT_TRUE(router_.isPointerOver(0, *area)) << "under the button it pressed";
  EXPECT_FALSE(router_.isPointerOver(1, *area)) << "a finger not down";

  input_.fingerMove(0, {300, 300});
  frame();
  EXPECT_FALSE(router_.isPointerOver(0, *fire)) << "where the finger is, not where it went down";
  EXPECT_TRUE(router_.isPointerOver(0, *area));
  area->object().setActive(false);
  // No frame runs in between: the widget's active state is read at the time of the question.
  EXPECT_FALSE(router_.isPointerOver(0, *area)) << "a hidden widget";
  area->object().setActive(true);

  input_.fingerUp(0, {1200, 300});
  frame();
  EXPECT_FALSE(router_.isPointerOver(0, *area)) << "lifted outside it";
  // Lets the lifted finger end before its id is used again.
  frame();
  input_.fingerDown(0, {300, 300});
  frame();
  EXPECT_TRUE(router_.isPointerOver(0, *area)) << "the same id down again";
}

TEST_F(PointerTest, DisabledWhileHeldDropsThePress) {
  RecordingWidget* a = widget("A", {0, 0, 100, 100});
  input_.fingerDown(0, {50, 50});
  frame();
  a->setEnabled(false);
  EXPECT_FALSE(a->isPressed());
  // Enabled again before the lift, so the missing up comes from the dropped press and not from the
  // widget being off.
  a->setEnabled(true);
  input_.fingerUp(0, {50, 50});
  frame();
  EXPECT_EQ(a->log, Log({"down 0"}));
  EXPECT_FALSE(a->isPressed());
}

// The up is still sent, so a widget can end its held state, but no click follows even though the
// finger never left it.
TEST_F(PointerTest, CancelledFingerReleasesWithoutClick) {
  RecordingWidget* a = widget("A", {0, 0, 100, 100});
  input_.fingerDown(0, {50, 50});
  frame();
  input_.fingerCancel(0);
  frame();
  EXPECT_EQ(a->log, Log({"down 0", "up 0"}));
}

// No frame() is needed: each scripted call notifies the widget before it returns, and its result
// tells whether it did anything. A second press while held, or a release with nothing held,
// returns false and logs nothing.
TEST_F(PointerTest, ScriptedPressReleaseAndClick) {
  RecordingWidget* a = widget("A", {0, 0, 100, 100});
  RecordingWidget* locked = widget("Locked", {200, 0, 100, 100}, false);
  RecordingWidget* hidden = widget("Hidden", {400, 0, 100, 100});
  hidden->object().setActive(false);
  const std::string f = std::to_string(kScriptedFinger);

  EXPECT_TRUE(scriptPress(a->object()));
  EXPECT_TRUE(a->isPressed());
  EXPECT_FALSE(scriptPress(a->object()));
  EXPECT_TRUE(scriptRelease(a->object()));
  EXPECT_FALSE(scriptRelease(a->object()));
  // With no press under way, a click sends its own down and up first. The press and release before
  // it gave no click, hence five entries.
  EXPECT_TRUE(scriptClick(a->object()));
  EXPECT_EQ(a->log, Log({"down " + f, "up " + f, "down " + f, "up " + f, "click " + f}));
  a->log.clear();
  EXPECT_TRUE(scriptPress(a->object()));
  EXPECT_TRUE(scriptClick(a->object()));  // completes the scripted press, no second down
  EXPECT_EQ(a->log, Log({"down " + f, "up " + f, "click " + f}));

  for (RecordingWidget* w : {locked, hidden}) {
    EXPECT_FALSE(scriptPress(w->object()));
    EXPECT_FALSE(scriptClick(w->object()));
    EXPECT_EQ(w->log, Log{});
  }
  // An object without a widget is refused too.
  EXPECT_FALSE(scriptClick(*world_.createObject("Plain")));
}

}  // namespace
}  // namespace engine
