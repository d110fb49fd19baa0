// A see-through backdrop drawn first over the 3D view is a veil the renderer can blend into the
// view: which UIs count as one, and that the batch leaves it out only in a frame into which the
// renderer says it blended it. No GL (the frame's pixels: render_frame_test).
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/overlay.h"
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

// Builds a small world around one stretched image, then checks whether uiVeilsScreen calls it a
// veil and how many quads buildUiBatch emits for it. build() steps the world and lays the UI out
// before it returns, so both tests query a finished layout. The composed veil is state shared
// outside the batch: the second test clears it before its first count and again at the end.
constexpr int kW = 1280, kH = 720;

struct Backdrop {
  const char* name;
  float alpha = 0.72f;
  Vec2 inset{0.0f};
  bool button = false;
  bool inScrollView = false;
  bool labelFirst = false;  // a label drawn before the backdrop
  bool veils = false;
};

Image* build(World& world, const Backdrop& c) {
  SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  if (c.labelFirst) {
    uiObject(world, "first", canvas, kCenter, {-200, 0}, {100, 40})->addComponent<Image>()->color = Color{1, 0, 0, 1};
  }
  SceneObject* parent = canvas;
  if (c.inScrollView) {
    parent = uiObject(world, "view", canvas, kStretch, {0, 0}, {0, 0});
    parent->addComponent<ScrollView>();
  }
  // The size is relative to the stretched parent, so an inset of (0, 2) leaves the image 2 units
  // short in height and it no longer covers the screen.
  SceneObject* o = uiObject(world, c.name, parent, kStretch, {0, 0}, -c.inset);
  auto* image = o->addComponent<Image>();
  image->color = Color{0.04f, 0.06f, 0.09f, c.alpha};
  if (c.button) o->addComponent<Button>();
  // A child of the backdrop is drawn over it, so it does not stop the backdrop from being first.
  uiObject(world, "label", o, kCenter, {200, 0}, {100, 40})->addComponent<Image>()->color = Color{0, 1, 0, 1};
  world.step(1.0f / 60.0f);
  layoutUiForFrame(world, kW, kH);
  return image;
}

TEST(UiVeil, OnlyASeeThroughPlainFullScreenImageDrawnFirstIsAVeil) {
  const Backdrop cases[] = {
      {.name = "the menus' backdrop", .veils = true},
      {.name = "nearly opaque: a cover instead", .alpha = 0.94f},
      {.name = "clear", .alpha = 0.0f},
      {.name = "a margin short of the edges", .inset = Vec2(0, 2)},
      {.name = "a button's, tinted by the pointer", .button = true},
      {.name = "in a scroll view", .inScrollView = true},
      {.name = "over a label: the label is under the veil", .labelFirst = true},
  };
  for (const Backdrop& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    const Image* image = build(world, c);
    Color veil;
    // ASSERT_EQ leaves the test at the first wrong case; the colour is compared just for cases
    // that report a veil.
    ASSERT_EQ(uiVeilsScreen(world, kW, kH, veil), c.veils);
    if (c.veils) EXPECT_EQ(veil, image->color);
  }
}

TEST(UiVeil, TheBatchLeavesTheVeilOutOnlyInAFrameTheRendererBlendedItInto) {
  World world;
  const Image* image = build(world, Backdrop{.name = "backdrop"});
  auto quads = [&] {
    UiBatch b;
    b.begin(kW, kH);
    buildUiBatch(world, b);
    return b.quadCount();
  };
  clearComposedVeil();
  EXPECT_EQ(quads(), 2u) << "drawn by the UI when no renderer blended it (a UI alone, a headless run)";
  setComposedVeil(world, image->color);
  // Backdrop and label make 2 quads; with the backdrop left out, 1 remains.
  EXPECT_EQ(quads(), 1u) << "only the label over it";
  setComposedVeil(world, Color{1, 1, 1, 0.5f});
  EXPECT_EQ(quads(), 2u) << "another colour is not this veil";
  // The matching colour is set again so that the step alone can bring the second quad back.
  setComposedVeil(world, image->color);
  world.step(1.0f / 60.0f);
  EXPECT_EQ(quads(), 2u) << "the renderer's word holds for its frame only";
  clearComposedVeil();
}

}  // namespace
