// The UI layout: anchors, pivots and sizes under a scaled canvas, the safe area, what moves a
// rect again, widgets following their rect, and reparenting that keeps the screen position.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_router.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// Initial values for one UiRect, in the order the tables below fill them: both anchors, the pivot,
// then the offset and size in canvas units. Height grows upwards, so an anchor of y = 1 is the top
// edge and a negative y offset moves down from it.
struct RectFields {
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

// With equal anchors the size is taken as it stands. On a 1280x720 canvas the pivot lands on (640,
// 360), and half of 200x100 back from there gives the corner (540, 310).
constexpr RectFields kCentred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
constexpr RectFields kTopLeft{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {160, 60}};
constexpr RectFields kBottomRight{{1, 0}, {1, 0}, {1, 0}, {-30, 30}, {100, 100}};
// With anchors apart, the size is added to the span between them: 1280 - 20 = 1260 wide and 720 -
// 20 = 700 high, which the central pivot turns into equal margins of 10.
constexpr RectFields kStretchMargin10{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}};
// The anchors span the width but no height, so the 80 is the whole height, and the pivot at the
// top makes the bar hang down from the edge: 640 to 720.
constexpr RectFields kTopBar{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}};
constexpr RectFields kRightHalf{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
constexpr RectFields kPanel{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}};
// Meant for a child of kPanel, which spans (340, 160) to (940, 560) at 1280x720. Ten units in from
// its top-right corner and 50 back gives (880, 500).
constexpr RectFields kInnerTopRight{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}};

// Compares each side by itself, in screen pixels. Tests that convert a pose there and back pass a
// looser tolerance.
void expectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// One world with one canvas for each test. The safe area is set through a free function and not
// held by the world, so the destructor clears it, even after a failed assertion, lest it shift the
// rects of the next test.
class UiLayoutTest : public ::testing::Test {
 protected:
  // Matching the height (the default), 2400x1080 scales by 1.5 into a 1600x720 canvas.
  ~UiLayoutTest() override { setSafeAreaInsets({}); }

  // A null parent means the canvas itself. The fields are set but nothing is placed yet:
  // screenRect() is worth reading after the next layoutUi.
  UiRect* rect(const char* name, SceneObject* parent, const RectFields& s) {
    SceneObject* o = world_.createObject(name, parent ? parent : canvasObject_);
    auto* r = o->addComponent<UiRect>();
    r->anchorMin = s.anchorMin;
    r->anchorMax = s.anchorMax;
    r->pivot = s.pivot;
    r->anchoredPosition = s.position;
    r->sizeDelta = s.size;
    return r;
  }

  // Declaration order matters: each of the next two members is initialised from the one before it.
  World world_;
  SceneObject* canvasObject_ = world_.createObject("Canvas");
  Canvas* canvas_ = canvasObject_->addComponent<Canvas>();
};

// The ratios are taken against 1280x720. For 2400x1080 they are 1.875 by width and 1.5 by height,
// and a match of 0.5 gives their geometric mean, about 1.677. Expand takes the smaller ratio:
// 1024x768 gives 0.8, not 1.067.
TEST(CanvasScale, MatchBlendsWidthAndHeightRatiosAndExpandFitsTheReference) {
  struct Case {
    float width, height, match, scale;
  };
  // A marker outside the 0 to 1 range of a match, so that one column can choose the scale mode
  // too.
  constexpr float kExpand = -1;
  const Case cases[] = {
      {1280, 720, 0.5f, 1.0f},     {2560, 1440, 0.0f, 2.0f},     {2560, 1440, 1.0f, 2.0f},
      {2400, 1080, 0.0f, 1.875f},  {2400, 1080, 1.0f, 1.5f},     {2400, 1080, 0.5f, std::sqrt(1.875f * 1.5f)},
      {1024, 768, 1.0f, 768 / 720.0f}, {1024, 768, 0.0f, 0.8f},
      {2400, 1080, kExpand, 1.5f}, {1024, 768, kExpand, 0.8f}, {1280, 720, kExpand, 1.0f},
  };
  World world;
  auto* canvas = world.createObject("Canvas")->addComponent<Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    // Set for each case, because all of them share the one canvas.
    canvas->scaleMode = c.match == kExpand ? CanvasScaleMode::Expand : CanvasScaleMode::MatchWidthOrHeight;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFor(c.width, c.height), c.scale, 1e-4f);
  }
}

TEST_F(UiLayoutTest, AnchorsPivotsAndSizesGiveScreenRectanglesAtBothSizes) {
  struct Case {
    const char* name;
    RectFields fields;
    // Null puts the item directly under the canvas.
    const RectFields* parent;
    Rect at1280, at2400;
  };
  // The second size also changes the canvas's shape: 2400x1080 at scale 1.5 is 1600x720 units. The
  // panel's top-right corner is then at (1100, 560), its item at (1040, 500), and times 1.5 that
  // is (1560, 750) with sides of 75.
  const Case cases[] = {
      {"centred, fixed size", kCentred, nullptr, {540, 310, 200, 100}, {1050, 465, 300, 150}},
      {"top-left corner, pivot at its corner", kTopLeft, nullptr, {20, 640, 160, 60}, {30, 960, 240, 90}},
      {"bottom-right corner", kBottomRight, nullptr, {1150, 30, 100, 100}, {2205, 45, 150, 150}},
      {"stretched with 10-unit margins", kStretchMargin10, nullptr, {10, 10, 1260, 700}, {15, 15, 2370, 1050}},
      {"bar stretched along the top", kTopBar, nullptr, {0, 640, 1280, 80}, {0, 960, 2400, 120}},
      {"right half", kRightHalf, nullptr, {640, 0, 640, 720}, {1200, 0, 1200, 1080}},
      {"top-right corner of a centred panel", kInnerTopRight, &kPanel, {880, 500, 50, 50}, {1560, 750, 75, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = c.parent ? &rect("panel", nullptr, *c.parent)->object() : nullptr;
    UiRect* r = rect("item", parent, c.fields);
    layoutUi(world_, 1280, 720);
    expectRect(r->screenRect(), c.at1280);
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.0f);
    layoutUi(world_, 2400, 1080);
    expectRect(r->screenRect(), c.at2400);
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 1.5f);
    // The topmost object the case made goes: the panel if there is one, else the item. The canvas
    // stays for the next case.
    world_.destroy(parent ? parent : &r->object());
    world_.step(0.0f);
  }
}

TEST_F(UiLayoutTest, EdgeAnchoredWidgetsStayInsideTheSafeArea) {
  UiRect* topLeft = rect("back", nullptr, kTopLeft);
  UiRect* bottomRight = rect("fire", nullptr, kBottomRight);
  UiRect* inside = rect("frame", nullptr, kRightHalf);
  UiRect* background = rect("background", nullptr, kStretchMargin10);
  // Replaces the 10-unit margins with none, so the rect fills whatever area it is laid out in.
  background->stretch();
  background->ignoreSafeArea = true;
  layoutUi(world_, 2400, 1080);
  expectRect(topLeft->screenRect(), {30, 960, 240, 90});

  // A notch on the left, rounded corners on the right, a gesture bar at the bottom.
  setSafeAreaInsets({.left = 90, .right = 45, .top = 0, .bottom = 30});
  // The insets are screen pixels. They leave x from 90 to 2355 and y from 30 to 1080, an area of
  // 2265x1050, while the scale stays 1.5, as the unchanged widget sizes below show.
  layoutUi(world_, 2400, 1080);
  expectRect(topLeft->screenRect(), {120, 960, 240, 90});
  // From the right, 2355 - 45 - 150 = 2160; from the bottom, 30 + 45 = 75.
  expectRect(bottomRight->screenRect(), {2160, 75, 150, 150});
  // The right half of the safe area: 2265 wide from x = 90.
  expectRect(inside->screenRect(), {90 + 2265 / 2.0f, 30, 2265 / 2.0f, 1050});
  expectRect(background->screenRect(), {0, 0, 2400, 1080});
}

// Each change below must move the rect at the next pass; a pass with nothing changed writes nothing.
TEST_F(UiLayoutTest, RectsFollowTheirFieldsTransformsAndTheScreen) {
  UiRect* panel = rect("panel", nullptr, kPanel);
  UiRect* corner = rect("corner", &panel->object(), kInnerTopRight);
  layoutUi(world_, 1280, 720);
  // The version changes when the object's transform is written, so an equal number after a second
  // pass shows that the pass left it alone.
  const uint32_t poses = corner->object().poseVersion();
  layoutUi(world_, 1280, 720);
  EXPECT_EQ(corner->object().poseVersion(), poses) << "a steady pass rewrote a transform";
  expectRect(corner->screenRect(), {880, 500, 50, 50});

  struct Step {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture and get both rects as
    // arguments.
    void (*change)(UiRect& panel, UiRect& corner);
    int width, height;
    Rect corner;
  };
  // The steps build on each other. Widening to 80 keeps the right edge at 930, hence x = 850. In
  // the last step the panel's centre is (900, 360) units, its corner (1200, 560), and the item's
  // pivot (1190, 450) after offsets of -10 and -110. Less 80x50 that is (1110, 400), and times 1.5
  // it is (1665, 600).
  const Step steps[] = {
      {"size field", [](UiRect&, UiRect& c) { c.sizeDelta = Vec2(80, 50); }, 1280, 720, {850, 500, 80, 50}},
      {"parent moved by its anchoredPosition", [](UiRect& p, UiRect&) { p.anchoredPosition = Vec2(100, 0); }, 1280,
       720, {950, 500, 80, 50}},
      {"transform moved by a script",
       [](UiRect&, UiRect& c) { c.object().setLocalPosition(c.object().localPosition() + Vec3(0, -100, 0)); }, 1280,
       720, {950, 400, 80, 50}},
      // The panel's pivot is its centre (740, 360): the corner halves its distance and size.
      {"parent scaled about its pivot", [](UiRect& p, UiRect&) { p.object().setLocalScale(Vec3(0.5f, 0.5f, 1)); },
       1280, 720, {845, 380, 40, 25}},
      {"screen resized", [](UiRect& p, UiRect&) { p.object().setLocalScale(Vec3(1)); }, 2400, 1080,
       {1665, 600, 120, 75}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change(*panel, *corner);
    layoutUi(world_, s.width, s.height);
    expectRect(corner->screenRect(), s.corner);
  }
  // The script's move was taken into the rect's fields.
  EXPECT_FLOAT_EQ(corner->anchoredPosition.y, -110.0f);
}

struct WidgetFixture : UiLayoutTest {
  Input input_;
  PointerRouter router_;
  // Press and release go in separate input frames, each begun and then routed, so the router sees
  // the finger down before it sees it lifted.
  void tap(Vec2 at) {
    input_.fingerDown(0, at);
    input_.beginFrame();
    router_.route(input_);
    input_.fingerUp(0, at);
    input_.beginFrame();
    router_.route(input_);
  }
};

// Counts the clicks that reach it, which tells the tests which of several widgets a touch went to.
class CountingButton : public Button {
 public:
  int clicks = 0;

 protected:
  void onPointerClick(const PointerEvent& e) override { ++clicks; }
};
REDOUBT_COMPONENT(CountingButton) { RectWidget::reflectFields(t); }

TEST_F(WidgetFixture, WidgetsAreHitWhereTheyAreLaidOut) {
  SceneObject* panel = &rect("panel", nullptr, kPanel)->object();
  // Switched off before the layout, to show that a pass places inactive objects too.
  panel->setActive(false);
  UiRect* r = rect("button", panel, kInnerTopRight);
  auto* button = r->object().addComponent<CountingButton>();
  button->x = 0;  // the fields no longer place a laid-out widget
  button->y = 0;
  layoutUi(world_, 1280, 720);
  panel->setActive(true);  // laid out while inactive: in place at once
  expectRect(button->screenRect(), {880, 500, 50, 50});
  // This point lies in the square at (0, 0) where the button's own fields would put it, so it must
  // not count; the next tap, at the centre of the laid-out rect, must. The single count of 1
  // checks both.
  tap({20, 20});
  tap({905, 525});
  EXPECT_EQ(button->clicks, 1);
  layoutUi(world_, 2400, 1080);
  // At this size the button covers (1560, 750) to (1635, 825).
  tap({1600, 790});
  EXPECT_EQ(button->clicks, 2);
  ASSERT_TRUE(scriptClick(r->object()));
  EXPECT_EQ(button->clicks, 3);

  // Two overlapping buttons: the one later in the tree is drawn on top and gets the touch,
  // whatever their creation order.
  UiRect* over = rect("over", panel, kInnerTopRight);
  auto* top = over->object().addComponent<CountingButton>();
  // Created last but moved to the front of its siblings, so it is drawn beneath the first button
  // and the tap must pass it by.
  over->object().setSiblingIndex(0);
  layoutUi(world_, 2400, 1080);
  tap({1600, 790});
  EXPECT_EQ(button->clicks, 4);
  EXPECT_EQ(top->clicks, 0);

  // Removes the UiRect component while the object and its button live on. The button then falls
  // back to its own fields: x and y of 0 and a size of 100x100.
  world_.destroy(r);
  world_.step(0.0f);
  EXPECT_FALSE(button->hasLayoutRect());
  expectRect(button->screenRect(), {0, 0, 100, 100});
}

TEST_F(WidgetFixture, ARotatedRectTurnsAboutItsPivotWithItsChildrenForDrawingAndTouches) {
  SceneObject* panel = &rect("panel", nullptr, kPanel)->object();  // centred on (640, 360)
  // Unturned, the arm is centred on (840, 360) and spans 790 to 890 by 350 to 370.
  UiRect* arm = rect("arm", panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {100, 20}});
  auto* button = arm->object().addComponent<CountingButton>();
  arm->object().addComponent<Image>();
  struct Case {
    const char* name;
    float panelDegrees, armDegrees;
    Vec2 hit, miss;  // a point inside the arm where it is drawn, and one that is not
  };
  // A quarter turn of the panel carries the arm's offset (200, 0) to (0, 200), so it stands at
  // (640, 560), 510 to 610 high. Turned back by -90 it keeps that centre and spans 590 to 690
  // across. The miss points lie inside the arm as another case places it, or would place it if a
  // turn were ignored.
  const Case cases[] = {
      {"unturned", 0, 0, {880, 360}, {640, 580}},
      {"the panel a quarter turn: the arm stands above the centre", 90, 0, {640, 600}, {880, 360}},
      {"the arm turned back about its own pivot: lying flat above the centre", 90, -90, {685, 560}, {640, 600}},
  };
  UiBatch batch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->setLocalEulerAngles(Vec3(0, 0, c.panelDegrees));
    arm->object().setLocalEulerAngles(Vec3(0, 0, c.armDegrees));
    layoutUi(world_, 1280, 720);
    // Clicks add up over the cases, so each one is measured from its own start.
    const int before = button->clicks;
    tap(c.hit);
    EXPECT_EQ(button->clicks, before + 1);
    tap(c.miss);
    EXPECT_EQ(button->clicks, before + 1);
    batch.begin(1280, 720);
    buildUiBatch(world_, batch);
    // The average below weighs each vertex by a quarter, which gives a centre only for exactly one
    // quad.
    ASSERT_EQ(batch.quadCount(), 1u);
    Vec2 centre(0.0f), lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : batch.vertices()) {
      centre += Vec2(v.x, v.y) * 0.25f;
      lo = glm::min(lo, Vec2(v.x, v.y));
      hi = glm::max(hi, Vec2(v.x, v.y));
    }
    // Both turned cases share a centre, since the arm's own turn is about its pivot, which is its
    // middle.
    const Vec2 expected = c.panelDegrees == 0 ? Vec2(840, 360) : Vec2(640, 560);
    EXPECT_NEAR(glm::distance(centre, expected), 0.0f, 0.05f) << centre.x << ", " << centre.y;
    // The two turns add up: 90 + 0 stands the arm on end, 90 - 90 lays it flat again.
    const bool upright = c.panelDegrees + c.armDegrees != 0;
    EXPECT_EQ(hi.y - lo.y > hi.x - lo.x, upright) << "the drawn quad turns with the rect";
  }
}

TEST_F(UiLayoutTest, ReparentingKeepsTheScreenPositionOnlyWithKeepWorldPose) {
  UiRect* mainMenu = rect("MainMenu", nullptr, kStretchMargin10);
  mainMenu->stretch();
  UiRect* guns = rect("GunSelection", nullptr, kPanel);
  guns->anchoredPosition = Vec2(100, -50);
  // Inset all round: its pivot is where MainMenu's is, so only the world pose tells the two
  // kinds of reparenting apart.
  UiRect* settings = rect("Settings", nullptr, kStretchMargin10);
  settings->stretch(100, 100, 100, 100);
  UiRect* back = rect("Back", &mainMenu->object(), kTopLeft);
  UiRect* item = rect("Item", &mainMenu->object(), kCentred);
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    for (UiRect* panel : {guns, settings}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << " under " << panel->object().name());
      layoutUi(world_, w, h);
      const Rect before = back->screenRect();
      // The anchors now refer to another parent, so the pass that follows has to take the kept
      // pose into the rect's fields; laying out from the old fields would make it jump.
      back->object().setParent(&panel->object(), /*keepWorldPose=*/true);
      layoutUi(world_, w, h);
      expectRect(back->screenRect(), before, 0.05f);
      // Back to the first parent, so that the next panel starts from the same place, and the
      // return trip is checked as well.
      back->object().setParent(&mainMenu->object(), true);
      layoutUi(world_, w, h);
      expectRect(back->screenRect(), before, 0.05f);
    }
  }
  // Without keepWorldPose the anchoredPosition holds: centred in the panel, not on the screen.
  layoutUi(world_, 1280, 720);
  item->object().setParent(&guns->object(), /*keepWorldPose=*/false);
  layoutUi(world_, 1280, 720);
  // The panel's centre is (740, 310), and half the item's size back from there gives (640, 260).
  // On the screen's centre it would have been (540, 310).
  expectRect(item->screenRect(), {640 + 100 - 100, 360 - 50 - 50, 200, 100});
}

// The frame's pass stands for the draw and the cover test only while nothing could have
// changed: the same world, not stepped since, the same size and safe area, no other pass since.
TEST_F(UiLayoutTest, TheFramesLayoutIsReusedOnlyUntilTheWorldStepsOrAnotherPassRuns) {
  rect("panel", nullptr, kPanel);
  struct Case {
    const char* name;
    void (*between)(World& world);
    int width, height;
    bool reused;
  };
  // A step of zero seconds and another pass at the very same size both end the reuse, though
  // neither moves a rect.
  const Case cases[] = {
      {"nothing", [](World&) {}, 1280, 720, true},
      {"asked at another size", [](World&) {}, 2400, 1080, false},
      {"the world stepped", [](World& w) { w.step(0.0f); }, 1280, 720, false},
      {"another pass ran", [](World& w) { layoutUi(w, 1280, 720); }, 1280, 720, false},
      {"the safe area changed", [](World&) { setSafeAreaInsets({.left = 40}); }, 1280, 720, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the inset the last case leaves, and comes before the frame's pass because a later
    // change would itself end the reuse.
    setSafeAreaInsets({});
    layoutUiForFrame(world_, 1280, 720);
    c.between(world_);
    EXPECT_EQ(uiLaidOutForFrame(world_, c.width, c.height), c.reused);
  }
  // A world made after this one is another world, wherever it lives and whatever its frame.
  setSafeAreaInsets({});
  // The optional builds both worlds in the same storage, so the second has the address of the
  // first. Telling worlds apart by pointer would wrongly report it as laid out.
  std::optional<World> other(std::in_place);
  layoutUiForFrame(*other, 1280, 720);
  other.reset();
  other.emplace();
  EXPECT_FALSE(uiLaidOutForFrame(*other, 1280, 720));
}

}  // namespace
