// A UI that hides the whole screen: which panels count as covering it, how the batch then starts
// (one opaque fill, nothing of what lay under it), and that a renderer asked through the overlay
// cover tests plans no camera for the screen while texture cameras still draw; and a see-through
// backdrop drawn first, a veil. No GL.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"
#include "ui_build.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kW = 1280, kH = 720;

struct Panel {
  const char* name;
  float alpha = 0.94f;
  Vec2 inset{0.0f};  // shrinks the full-screen rect by this much
  float radius = 0.0f;
  const char* sprite = "";
  bool button = false;
  bool inScrollView = false;
  bool active = true;
  bool labelUnder = true;  // a label drawn before the panel
  bool covers = false;
  bool veils = false;
};

void label(World& world, SceneObject* parent, Vec2 at, int tag) {
  SceneObject* o = uiObject(world, "label", parent, kCenter, at, {100, 40});
  o->addComponent<Image>()->color = Color{static_cast<float>(tag) / 255.0f, 0, 0, 1};
}

// A label, then the panel over it (under a scroll view if asked), then a label on top.
Image* build(World& world, const Panel& c) {
  SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  if (c.labelUnder) label(world, canvas, Vec2(-200, 0), 1);
  SceneObject* parent = canvas;
  if (c.inScrollView) {
    parent = uiObject(world, "view", canvas, kStretch, {0, 0}, {0, 0});
    parent->addComponent<ScrollView>();
  }
  SceneObject* o = uiObject(world, c.name, parent, kStretch, {0, 0}, -c.inset);
  auto* image = o->addComponent<Image>();
  image->color = Color{0.5f, 0.25f, 1.0f, c.alpha};
  image->cornerRadius = c.radius;
  image->sprite = c.sprite;
  if (c.button) o->addComponent<Button>();
  o->setActive(c.active);
  label(world, canvas, Vec2(200, 0), 2);
  layoutUi(world, kW, kH);
  return image;
}

TEST(UiCover, OnlyAPlainNearlyOpaqueFullScreenImageCoversTheScreen) {
  const Panel cases[] = {
      {.name = "backdrop at 94%", .covers = true},
      {.name = "opaque", .alpha = 1.0f, .covers = true},
      {.name = "at 72%: the view shows through", .alpha = 0.72f},
      {.name = "a margin short of the edges", .inset = Vec2(0, 2)},
      {.name = "rounded corners", .radius = 12},
      {.name = "an icon", .sprite = "star"},
      {.name = "a button's, tinted by the pointer", .button = true},
      {.name = "in a scroll view", .inScrollView = true},
      {.name = "inactive", .active = false},
  };
  for (const Panel& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    build(world, c);
    EXPECT_EQ(uiCoversScreen(world, kW, kH), c.covers);
    // The frame's layout finds it on its way, with the same answer.
    layoutUiForFrame(world, kW, kH);
    ASSERT_TRUE(uiLaidOutForFrame(world, kW, kH));
    EXPECT_EQ(uiCoversScreen(world, kW, kH), c.covers);
    // The batch takes the same decision, or the screen would show an undrawn frame.
    UiBatch b;
    b.begin(kW, kH);
    buildUiBatch(world, b);
    EXPECT_EQ(b.covered(), c.covers);
  }
}

// Frames as the app runs them (the step, the frame's layout, the cover test before the 3D pass,
// the batch): the answer follows a menu opening and a fade on the very frame they happen.
TEST(UiCover, TheFramesLayoutAnswersForTheFrameAMenuOpensOrAFadeStarts) {
  World world;
  Image* menu = build(world, Panel{.name = "menu", .alpha = 1.0f});
  menu->object().setActive(false);
  SceneObject* fadeObject = uiObject(world, "fade", menu->object().parent(), kStretch, {0, 0}, {0, 0});
  Image* fade = fadeObject->addComponent<Image>();
  fade->color = Color{0, 0, 0, 0};
  struct Frame {
    const char* name;
    bool menuShown;
    float fadeAlpha;
    bool covers;
  };
  const Frame frames[] = {
      {"the battle", false, 0.0f, false},
      {"the menu opens", true, 0.0f, true},
      {"the menu closes", false, 0.0f, false},
      {"a fade to black starts", false, 0.5f, false},
      {"the fade is nearly dark", false, 0.95f, true},
      {"the fade lifts", false, 0.3f, false},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    menu->object().setActive(f.menuShown);
    fade->color.a = f.fadeAlpha;
    world.step(1.0f / 60.0f);
    layoutUiForFrame(world, kW, kH);
    EXPECT_EQ(uiCoversScreen(world, kW, kH), f.covers);
    UiBatch b;
    b.begin(kW, kH);
    buildUiBatch(world, b);
    EXPECT_EQ(b.covered(), f.covers);
  }
}

TEST(UiCover, ACoveredFrameStartsWithAnOpaqueFillAndDropsWhatLayUnderIt) {
  World world;
  build(world, Panel{.name = "backdrop"});
  UiBatch b;
  b.begin(kW, kH);
  buildUiBatch(world, b);
  ASSERT_TRUE(b.covered());
  ASSERT_EQ(b.quadCount(), 2u) << "the cover and the label over it; the label under it is gone";
  const UiVertex& fill = b.vertices().front();
  EXPECT_EQ(b.commands().front().kind, UiShape::Opaque);
  EXPECT_EQ(fill.x, 0.0f);
  EXPECT_EQ(b.vertices()[2].x, static_cast<float>(kW));
  EXPECT_EQ(b.vertices()[2].y, static_cast<float>(kH));
  // Its colour over black: every channel times the alpha, and no transparency left.
  auto channel = [&](int shift) { return static_cast<int>((fill.color >> shift) & 0xffu); };
  EXPECT_EQ(channel(0), 120);  // 0.5 * 0.94 * 255
  EXPECT_EQ(channel(8), 60);
  EXPECT_EQ(channel(16), 240);
  EXPECT_EQ(channel(24), 255);
  EXPECT_EQ(b.vertices()[4].color & 0xffu, 2u) << "the label drawn over the cover stays";
}

TEST(UiCover, ACoveredScreenGetsNoCameraPlannedButTextureCamerasStillDraw) {
  World world;
  Screen::setSize(kW, kH);
  world.createObject("main camera")->addComponent<Camera>();
  auto* shop = world.createObject("shop camera")->addComponent<Camera>();
  shop->targetTexture = "CoverTestGun";
  shop->targetWidth = 64;
  shop->targetHeight = 64;
  Image* backdrop = build(world, Panel{.name = "backdrop"});
  overlayCoverTests().push_back(uiCoversScreen);
  std::unique_ptr<Renderer> renderer = makeNullRenderer();

  renderer->render(world);
  EXPECT_EQ(renderer->stats().cameras, 1) << "the texture camera only";
  backdrop->color.a = 0.5f;
  renderer->render(world);
  EXPECT_EQ(renderer->stats().cameras, 2) << "the view shows through again";
  overlayCoverTests().pop_back();
}

// A see-through backdrop drawn first over the 3D view is a veil the renderer can blend into the
// view: which UIs count as one, and that the batch leaves it out only in a frame into which the
// renderer says it blended it (the frame's pixels: render_frame_test).
TEST(UiVeil, OnlyASeeThroughPlainFullScreenImageDrawnFirstIsAVeil) {
  const Panel cases[] = {
      {.name = "the menus' backdrop", .alpha = 0.72f, .labelUnder = false, .veils = true},
      {.name = "nearly opaque: a cover instead", .labelUnder = false},
      {.name = "clear", .alpha = 0.0f, .labelUnder = false},
      {.name = "a margin short of the edges", .alpha = 0.72f, .inset = Vec2(0, 2), .labelUnder = false},
      {.name = "rounded corners", .alpha = 0.72f, .radius = 12, .labelUnder = false},
      {.name = "a button's, tinted by the pointer", .alpha = 0.72f, .button = true, .labelUnder = false},
      {.name = "in a scroll view", .alpha = 0.72f, .inScrollView = true, .labelUnder = false},
      {.name = "over a label: the label is under the veil", .alpha = 0.72f},
  };
  for (const Panel& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    const Image* image = build(world, c);
    Color veil;
    ASSERT_EQ(uiVeilsScreen(world, kW, kH, veil), c.veils);
    if (c.veils) EXPECT_EQ(veil, image->color);
  }
}

TEST(UiVeil, TheBatchLeavesTheVeilOutOnlyInAFrameTheRendererBlendedItInto) {
  World world;
  const Image* image = build(world, Panel{.name = "backdrop", .alpha = 0.72f, .labelUnder = false});
  auto quads = [&] {
    UiBatch b;
    b.begin(kW, kH);
    buildUiBatch(world, b);
    return b.quadCount();
  };
  clearComposedVeil();
  EXPECT_EQ(quads(), 2u) << "drawn by the UI when no renderer blended it (a UI alone, a headless run)";
  setComposedVeil(world, image->color);
  EXPECT_EQ(quads(), 1u) << "only the label over it";
  setComposedVeil(world, Color{1, 1, 1, 0.5f});
  EXPECT_EQ(quads(), 2u) << "another colour is not this veil";
  setComposedVeil(world, image->color);
  world.step(1.0f / 60.0f);
  EXPECT_EQ(quads(), 2u) << "the renderer's word holds for its frame only";
  clearComposedVeil();
}

}  // namespace
