// Drawing under a real GL context: a panel, a button with a label and a slider, read back at
// two screen sizes. Skips when no context can be made (see gl_test_context.h).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_batch.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_style.h"
#include "gl_test_context.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include "ui_build.h"

using namespace engine;
using engine::testing::GlTestContext;
using engine::testing::Rgba;

namespace {

constexpr Color kBackground{0.30f, 0.50f, 0.30f, 1.0f};
constexpr Color kButtonBlue{0.15f, 0.40f, 0.85f, 1.0f};

int byte(float v) { return static_cast<int>(std::lround(v * 255.0f)); }

// A translucent colour over an opaque one.
Color over(Color c, Color under) {
  return Color{c.r * c.a + under.r * (1 - c.a), c.g * c.a + under.g * (1 - c.a), c.b * c.a + under.b * (1 - c.a), 1};
}

::testing::AssertionResult near(Rgba actual, Color color, int tolerance = 3) {
  const Rgba expected{byte(color.r), byte(color.g), byte(color.b), 255};
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel " << actual.r << "," << actual.g << "," << actual.b << " expected "
                                       << expected.r << "," << expected.g << "," << expected.b;
}

class UiDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl_.open()) GTEST_SKIP() << "no display or GL context";
  }

  // The small canvas of the first test: a panel and a button with a label.
  Button* playButton() {
    using namespace engine::testing;
    SceneObject* canvas = world_.createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* panel = uiObject(world_, "Panel", canvas, kCenter, {0, 0}, {640, 420});
    auto* panelImage = panel->addComponent<Image>();
    panelImage->color = ui_style::kPanel;
    panelImage->cornerRadius = 24;
    SceneObject* play = uiObject(world_, "Play", panel, kCenter, {0, 60}, {320, 96});
    auto* playImage = play->addComponent<Image>();
    playImage->color = kButtonBlue;
    playImage->cornerRadius = 16;
    SceneObject* label = uiObject(world_, "Label", play, kStretch, {0, 0}, {0, 0});
    auto* text = label->addComponent<Text>();
    text->setText("PLAY");
    text->fontSize = 44;
    text->bold = true;
    return play->addComponent<Button>();
  }

  // Pixels inside the rect (inset by `margin` pixels) that are near white.
  int whitePixels(const Rect& r, float margin = 0.0f) const {
    int n = 0;
    for (int y = static_cast<int>(r.y + margin); y < static_cast<int>(r.y + r.height - margin); ++y) {
      for (int x = static_cast<int>(r.x + margin); x < static_cast<int>(r.x + r.width - margin); ++x) {
        const Rgba p = gl_.pixel(x, y);
        n += p.r > 215 && p.g > 215 && p.b > 215;
      }
    }
    return n;
  }

  GlTestContext gl_;
  World world_;
};

TEST_F(UiDrawing, PanelButtonLabelAndSliderAppearWhereTheyAreLaidOut) {
  using namespace engine::testing;
  Button* button = playButton();
  SceneObject* play = &button->object();
  SceneObject* panel = play->parent();
  SceneObject* volume = uiObject(world_, "Volume", panel, kCenter, {0, -100}, {400, 40});
  auto* slider = volume->addComponent<Slider>();
  slider->setValue(0.25f);

  for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    gl_.target(w, h, kBackground.r, kBackground.g, kBackground.b);
    drawUi(world_, w, h);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // One draw per shape kind in each layer of overlapping shapes: the rims, the flat insides
    // (the panel's opaque one unblended) and the label.
    EXPECT_EQ(lastUiDrawStats().drawCalls, 5);
    gl_.read();

    const Rect b = button->screenRect();
    const Rect p = panel->getComponent<UiRect>()->screenRect();
    // The button's own colour at its left end, clear of corners and label, and none of it
    // just outside.
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(b.x + b.width * 0.08f), static_cast<int>(b.center().y)),
                     over(kButtonBlue, kBackground)));
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(b.x - 3), static_cast<int>(b.center().y)),
                     over(ui_style::kPanel, kBackground)));
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(p.x - 3), static_cast<int>(p.center().y)), over(kBackground, kBackground)));
    // The label: white ink in the middle of the button, none in its outer fifths.
    const Rect middle{b.x + b.width * 0.25f, b.y, b.width * 0.5f, b.height};
    EXPECT_GT(whitePixels(middle), static_cast<int>(middle.width * middle.height * 0.08f));
    EXPECT_EQ(whitePixels(Rect{b.x, b.y, b.width * 0.2f, b.height}), 0);
    EXPECT_EQ(whitePixels(Rect{b.x + b.width * 0.8f, b.y, b.width * 0.2f, b.height}), 0);

    // The slider: filled with the accent before the handle at a quarter, track after it.
    const Rect s = slider->screenRect();
    const int cy = static_cast<int>(s.center().y);
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(s.x + s.width * 0.12f), cy), over(ui_style::kAccent, kBackground)));
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(s.x + s.width * 0.7f), cy), over(ui_style::kTrack, over(ui_style::kPanel, kBackground)), 4));
    const float handleX = s.x + s.height * 0.5f + (s.width - s.height) * 0.25f;
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(handleX), cy), over(ui_style::kHandle, kBackground)));
  }

  // Under the mouse the button shows its highlighted tint, pressed its pressed one.
  button->highlightedColor = Color{0.6f, 1.0f, 0.6f, 1};
  layoutUi(world_, 1280, 720);
  const Rect b = button->screenRect();
  const Vec2 onButton(b.x + b.width * 0.08f, b.center().y);
  Input input;
  struct Step {
    const char* name;
    Color tint;
  };
  const Step steps[] = {{"hovered", button->highlightedColor}, {"pressed", button->pressedColor}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.name == std::string("hovered")) input.mouseMove(onButton, Vec2(1, 0));
    else ASSERT_TRUE(scriptPress(*play));
    input.beginFrame();
    gl_.target(1280, 720, kBackground.r, kBackground.g, kBackground.b);
    drawUi(world_, 1280, 720);
    gl_.read();
    EXPECT_TRUE(near(gl_.pixel(static_cast<int>(onButton.x), static_cast<int>(onButton.y)),
                     over(kButtonBlue * step.tint, kBackground)));
  }
}

// A camera's render texture shown by name: the lookup the renderer installs gives the GL texture.
TEST_F(UiDrawing, RawImageShowsTheTextureItsNameResolvesTo) {
  using namespace engine::testing;
  const uint8_t orange[4] = {240, 140, 20, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, orange);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  setTextureLookup([texture](std::string_view name) { return name == "minimap" ? texture : 0u; });

  SceneObject* canvas = world_.createObject("Canvas");
  canvas->addComponent<Canvas>();
  auto* map = uiObject(world_, "Map", canvas, kTopRight, {-20, -20}, {200, 200})->addComponent<RawImage>();
  map->texture = "minimap";
  auto* other = uiObject(world_, "Scope", canvas, kBottomLeft, {20, 20}, {200, 200})->addComponent<RawImage>();
  other->texture = "no-such-texture";
  gl_.target(1280, 720, kBackground.r, kBackground.g, kBackground.b);
  drawUi(world_, 1280, 720);
  gl_.read();
  setTextureLookup(nullptr);
  glDeleteTextures(1, &texture);

  EXPECT_TRUE(near(gl_.pixel(1160, 600), Color{240 / 255.0f, 140 / 255.0f, 20 / 255.0f, 1}));
  EXPECT_TRUE(near(gl_.pixel(120, 120), kBackground)) << "an unknown name draws nothing";
  EXPECT_TRUE(near(gl_.pixel(1050, 600), kBackground));
}

// The shaders stay within OpenGL ES 3.0, the phones' API: the same button in an ES context.
TEST(UiDrawingGles, TheButtonLooksTheSameInAnOpenGlEs3Context) {
  GlTestContext gl;
  if (!gl.open(/*gles=*/true)) GTEST_SKIP() << "no OpenGL ES 3.0 context";
  ASSERT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("OpenGL ES"), std::string::npos);
  World world;
  SceneObject* canvas = world.createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* play = engine::testing::uiObject(world, "Play", canvas, engine::testing::kCenter, {0, 0}, {320, 96});
  play->addComponent<Image>()->color = kButtonBlue;
  auto* label = engine::testing::uiObject(world, "Label", play, engine::testing::kStretch, {0, 0}, {0, 0})
                    ->addComponent<Text>();
  label->setText("PLAY");
  label->fontSize = 44;
  gl.target(1280, 720, kBackground.r, kBackground.g, kBackground.b);
  drawUi(world, 1280, 720);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(lastUiDrawStats().drawCalls, 2);  // the button's rim and inside, then its label
  gl.read();
  EXPECT_TRUE(near(gl.pixel(490, 360), kButtonBlue));
  int white = 0;
  for (int x = 560; x < 720; ++x) {
    const Rgba p = gl.pixel(x, 360);
    white += p.r > 215 && p.g > 215 && p.b > 215;
  }
  EXPECT_GT(white, 10) << "the label's ink across the middle";
}

}  // namespace
