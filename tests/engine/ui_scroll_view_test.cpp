// A scroll view: dragging moves its content within bounds, a drag that starts on a button in the
// list becomes a scroll (and the button is not clicked), a tap still clicks, and what lies under
// the view is drawn clipped to it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_router.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_layout.h"
#include "ui_build.h"

using namespace engine;
using namespace engine::testing;

namespace {

class ClickCounter : public Button {
 public:
  int clicks = 0;

 protected:
  void onPointerClick(const PointerEvent&) override { ++clicks; }
};
REDOUBT_COMPONENT(ClickCounter) { RectWidget::reflectFields(t); }

class ScrollViewTest : public ::testing::Test {
 protected:
  ScrollViewTest() {
    SceneObject* canvas = world_.createObject("Canvas");
    canvas->addComponent<Canvas>();
    // A 400x300 viewport at (440, 210) holding a 1000-unit list of ten 100-unit rows.
    SceneObject* viewObject = uiObject(world_, "List", canvas, kCenter, {0, 0}, {400, 300});
    view_ = viewObject->addComponent<ScrollView>();
    content_ = uiObject(world_, "Content", viewObject, {{0, 1}, {1, 1}, {0.5f, 1}}, {0, 0}, {0, 1000})
                   ->getComponent<UiRect>();
    view_->content = &content_->object();
    for (int i = 0; i < 10; ++i) {
      SceneObject* row = uiObject(world_, "Row", &content_->object(), {{0, 1}, {1, 1}, {0.5f, 1}},
                                  {0, -100.0f * static_cast<float>(i)}, {0, 90});
      row->addComponent<Image>();
      rows_.push_back(row->addComponent<ClickCounter>());
    }
    frame();
  }

  void frame() {
    input_.beginFrame();
    router_.route(input_);
    world_.step(1.0f / 60.0f);
    layoutUi(world_, 1280, 720);
  }
  void drag(Vec2 from, Vec2 to, int steps) {
    input_.fingerDown(1, from);
    frame();
    for (int i = 1; i <= steps; ++i) {
      input_.fingerMove(1, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frame();
    }
    input_.fingerUp(1, to);
    frame();
  }
  float contentTop() const { return content_->screenRect().y + content_->screenRect().height; }

  World world_;
  Input input_;
  PointerRouter router_;
  ScrollView* view_ = nullptr;
  UiRect* content_ = nullptr;
  std::vector<ClickCounter*> rows_;
};

TEST_F(ScrollViewTest, DraggingScrollsWithinTheContent) {
  EXPECT_FLOAT_EQ(contentTop(), 510.0f);
  EXPECT_FLOAT_EQ(view_->normalizedPosition().y, 1.0f);
  // Between rows 0 and 1 (a gap, so the view itself is pressed), dragged up 150 pixels.
  drag({640, 415}, {640, 565}, 5);
  EXPECT_NEAR(contentTop(), 660.0f, 0.01f);
  EXPECT_NEAR(view_->normalizedPosition().y, 1.0f - 150.0f / 700.0f, 1e-4f);
  // Far past the end: the bottom of the list stops at the bottom of the viewport.
  drag({640, 300}, {640, 2000}, 4);
  EXPECT_NEAR(content_->screenRect().y, 210.0f, 0.01f);
  // And back past the start.
  drag({640, 500}, {640, -3000}, 4);
  EXPECT_NEAR(contentTop(), 510.0f, 0.01f);
  for (ClickCounter* r : rows_) EXPECT_EQ(r->clicks, 0);
}

TEST_F(ScrollViewTest, ADragFromARowScrollsInsteadOfClickingIt) {
  drag({640, 460}, {640, 466}, 2);  // a tap that wobbles less than the threshold
  EXPECT_EQ(rows_[0]->clicks, 1);
  EXPECT_NEAR(contentTop(), 510.0f, 0.01f);

  drag({640, 460}, {640, 560}, 5);
  EXPECT_EQ(rows_[0]->clicks, 1) << "the row lets go without a click";
  EXPECT_FALSE(rows_[0]->isPressed());
  // The view takes over once the finger has moved 12 pixels, and follows it from there.
  EXPECT_NEAR(contentTop(), 510.0f + 100.0f - 20.0f, 0.01f);
}

TEST_F(ScrollViewTest, ANormalizedPositionScrollsThereAndDragsWriteItBack) {
  EXPECT_FLOAT_EQ(view_->verticalNormalizedPosition, 1.0f);
  view_->setNormalizedPosition({0.0f, 0.6f});
  frame();
  frame();
  // 0.6 of the 700-pixel span from the bottom: the content's top 280 pixels above the view's.
  EXPECT_NEAR(contentTop(), 510.0f + 280.0f, 0.01f);
  EXPECT_NEAR(view_->normalizedPosition().y, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(view_->verticalNormalizedPosition, 0.6f) << "reading back keeps the request";
  // Out of range is held to the ends; the bottom of the list meets the bottom of the view.
  view_->verticalNormalizedPosition = -3.0f;
  frame();
  frame();
  EXPECT_NEAR(content_->screenRect().y, 210.0f, 0.01f);
  // A drag moves the content and the field follows it.
  drag({640, 415}, {640, 345}, 5);
  frame();
  EXPECT_NEAR(view_->verticalNormalizedPosition, 70.0f / 700.0f, 1e-4f);
}

TEST_F(ScrollViewTest, WhatLiesUnderTheViewIsClippedToIt) {
  UiBatch batch;
  batch.begin(1280, 720);
  buildUiBatch(world_, batch);
  ASSERT_EQ(batch.commands().size(), 1u);
  const UiDrawCommand& c = batch.commands()[0];
  EXPECT_TRUE(c.clipped);
  EXPECT_EQ(c.clipX, 440);
  EXPECT_EQ(c.clipY, 210);
  EXPECT_EQ(c.clipWidth, 400);
  EXPECT_EQ(c.clipHeight, 300);
  // Rows wholly outside the viewport are not drawn at all: three of the ten are in it.
  EXPECT_EQ(c.quadCount, 3u);
}

}  // namespace
