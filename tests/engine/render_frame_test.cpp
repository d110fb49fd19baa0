// The real frame: the desktop platform (SDL window, GL context, GL renderer, overlay drawers,
// screenshot) draws the test range, and the saved PNG must be a picture of it: sky above the
// horizon, ground below, the red target box in the middle. A camera drawing into a render
// texture must fill it; a sky drawn only above the horizon must still leave no pixel unwritten;
// at a lower render scale the view still fills the screen under a UI drawn at the screen's own
// resolution; under an overlay that covers the screen only texture cameras draw; a see-through
// backdrop over the view, blended into it by the renderer, gives the frame the UI drawing it
// would; a window opened below full scale, without a depth buffer, shows the same view through
// its target. Skips when no window or GL context can be made (no display, no Mesa); CTest also
// runs it under xvfb-run where that exists.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/application.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_render_targets.h"
#include "engine/render/overlay.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sky_and_fog.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_renderer.h"

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

// A saved frame read back: rows top to bottom, three bytes a pixel; empty when none was saved.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  }
};

class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a display, SDL's offscreen driver still gives a GL context through EGL.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!openPlatform()) GTEST_SKIP() << "no window or GL context can be made here";
  }
  // A window for the render scale set now (below 1, one without a depth buffer).
  bool openPlatform() {
    platform_.reset();
    AppOptions options;
    options.windowWidth = kWidth;
    options.windowHeight = kHeight;
    platform_ = makeDesktopPlatform();
    if (platform_->open(options) && platform_->finishOpen()) return true;
    platform_.reset();
    return false;
  }
  void TearDown() override {
    content_.reset();
    world_.reset();
    platform_.reset();
    Screen::setSize(1280, 720);
  }

  void loadRange() {
    world_ = std::make_unique<World>();
    content_ = std::make_unique<ContentLibrary>(*world_, REDOUBT_TEST_DATA_DIR "/render");
    ASSERT_TRUE(content_->loadProject());
    world_->setSceneSource(content_.get());
    world_->loadScene(0);
    ASSERT_TRUE(world_->performPendingLoad());
  }

  // The last presented frame drawn again and saved (a temporary PNG of this name), then read.
  Picture screenshot(const char* name) {
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    Picture picture;
    if (!platform_->saveScreenshot(file)) return picture;
    int channels = 0;
    if (unsigned char* data = stbi_load(file.c_str(), &picture.w, &picture.h, &channels, 3)) {
      picture.rgb.assign(data, data + static_cast<size_t>(picture.w) * picture.h * 3);
      stbi_image_free(data);
    }
    std::filesystem::remove(file);
    return picture;
  }

  void drawFrames(int count) {
    for (int f = 0; f < count; ++f) {
      platform_->pollEvents();
      world_->step(1.0f / 60.0f);
      platform_->present(*world_);
    }
  }

  // The largest difference of a channel between two pictures of one size.
  static int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
  }

  static constexpr int kWidth = 320, kHeight = 180;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<World> world_;
  std::unique_ptr<ContentLibrary> content_;
};

TEST_F(RenderFrameTest, TheRangeIsDrawnWithSkyGroundAndTheTargetBox) {
  loadRange();
  int overlayCalls = 0, overlayWidth = 0, overlayHeight = 0;
  overlayDrawers().push_back([&](World&, int w, int h) {
    ++overlayCalls;
    overlayWidth = w;
    overlayHeight = h;
  });
  drawFrames(10);
  const Picture shot = screenshot("redoubt-render-frame-test.png");
  overlayDrawers().pop_back();
  ASSERT_FALSE(shot.rgb.empty());
  EXPECT_GE(overlayCalls, 10);
  EXPECT_EQ(overlayWidth, kWidth);
  EXPECT_EQ(overlayHeight, kHeight);

  ASSERT_EQ(shot.w, kWidth);
  ASSERT_EQ(shot.h, kHeight);
  auto at = [&](int x, int y) { return shot.at(x, y); };
  const std::vector<unsigned char>& pixels = shot.rgb;

  // The camera looks 8 degrees down with a 60 degree view: the horizon is about 68 rows down.
  for (int x : {10, 100, 220, 310}) {
    SCOPED_TRACE(x);
    const Rgb top = at(x, 2), nearHorizon = at(x, 55), ground = at(x, 175);
    EXPECT_GT(top.b, top.r + 40) << "a blue sky at the top";
    EXPECT_GT(nearHorizon.r, top.r + 20) << "paler toward the horizon";
    EXPECT_GT(ground.g, ground.b + 20) << "green-brown ground at the bottom";
    EXPECT_GT(ground.g, top.g - 60);
    EXPECT_LT(ground.b, top.b - 60);
  }
  const Rgb box = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(box.r, 2 * box.g) << "the red target box in the middle";
  EXPECT_GT(box.r, 2 * box.b);
  EXPECT_GT(box.r, 120) << "lit by the sun";

  std::set<int> colours;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3) colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "a picture, not a flat fill";
}

// A sky of one colour below the horizon draws only above the horizon line; with nothing else in
// the range and the camera rolled, every pixel is still written each frame: the sky gradient
// above, its bottom colour from the clear below, and nothing left of what the buffer held.
TEST_F(RenderFrameTest, ATrimmedSkyLeavesNoPixelUnwritten) {
  loadRange();
  for (SceneObject* root : world_->roots()) {
    if (root->name() != "Environment" && root->name() != "Main Camera") root->setActive(false);
  }
  auto* air = world_->findFirst<SkyAndFog>();
  ASSERT_NE(air, nullptr);
  air->skyBottomColor = air->skyHorizonColor;
  world_->findObject("Main Camera")->setRotation(quatFromEuler(Vec3(8, 0, 6)));
  for (int f = 0; f < 3; ++f) {
    platform_->pollEvents();
    world_->step(1.0f / 60.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1, 0, 1, 1);  // what a buffer may hold from before
    glClear(GL_COLOR_BUFFER_BIT);
    platform_->present(*world_);
  }
  const Picture shot = screenshot("redoubt-trimmed-sky-test.png");
  ASSERT_EQ(shot.w, kWidth);
  ASSERT_EQ(shot.h, kHeight);
  const int w = shot.w, h = shot.h;
  auto at = [&](int x, int y) { return shot.at(x, y); };
  int left = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) left += at(x, y).r > 200 && at(x, y).g < 60 && at(x, y).b > 200;
  }
  EXPECT_EQ(left, 0) << "pixels not written this frame";
  const Color& c = air->skyHorizonColor;
  for (int x : {0, 100, 220, kWidth - 1}) {
    SCOPED_TRACE(x);
    const Rgb bottom = at(x, kHeight - 1), top = at(x, 0);
    EXPECT_NEAR(bottom.r, c.r * 255, 2) << "the sky's bottom colour below the horizon";
    EXPECT_NEAR(bottom.g, c.g * 255, 2);
    EXPECT_NEAR(bottom.b, c.b * 255, 2);
    EXPECT_GT(top.b, top.r + 40) << "the sky drawn above the horizon";
  }
}

TEST_F(RenderFrameTest, AtLowerRenderScalesTheViewFillsTheScreenUnderAFullResolutionOverlay) {
  loadRange();
  // Half scale maps a texel to each 2x2 block of pixels; three quarters does not divide evenly.
  for (float scale : {0.5f, 0.75f}) {
    SCOPED_TRACE(scale);
    setRenderScale(scale);
    // The overlay's one-pixel column stands for the UI: it must stay one pixel wide.
    overlayDrawers().push_back([](World&, int, int h) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(41, 0, 1, h);
      glClearColor(1, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    });
    drawFrames(3);
    const Picture shot = screenshot("redoubt-render-scale-test.png");
    overlayDrawers().pop_back();
    setRenderScale(1.0f);
    ASSERT_FALSE(shot.rgb.empty());
    auto at = [&](int x, int y) { return shot.at(x, y); };
    ASSERT_EQ(shot.w, kWidth);
    for (int x : {10, 220, 310}) {
      SCOPED_TRACE(x);
      EXPECT_GT(at(x, 2).b, at(x, 2).r + 40) << "sky over the whole width, at the top";
      EXPECT_GT(at(x, 175).g, at(x, 175).b + 20) << "ground down to the bottom";
    }
    const Rgb box = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(box.r, 2 * box.g) << "the target box still in the middle";
    for (int y : {2, 90, 175}) {
      EXPECT_EQ(at(41, y).r, 255);
      EXPECT_EQ(at(41, y).b, 255);
      EXPECT_NE(at(40, y).g, 0) << "the overlay is not stretched";
      EXPECT_NE(at(42, y).g, 0);
    }
  }
}

TEST_F(RenderFrameTest, ACameraWithATargetTextureFillsIt) {
  loadRange();
  SceneObject* o = world_->createObject("shop camera");
  o->setPosition(Vec3(0, 1, -4));  // the target box fills the middle of this view
  auto* cam = o->addComponent<Camera>();
  cam->targetTexture = "FrameTestGun";
  cam->targetWidth = 64;
  cam->targetHeight = 32;
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = Color{0, 0, 0, 0};
  cam->fieldOfView = 40;
  world_->step(1.0f / 60.0f);
  platform_->present(*world_);

  const RenderTexture* t = findRenderTexture("FrameTestGun");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 64);
  EXPECT_EQ(t->height, 32);
  ASSERT_NE(t->textureId, 0u);
  std::vector<unsigned char> texels(64 * 32 * 4);
  glBindTexture(GL_TEXTURE_2D, t->textureId);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  auto texel = [&](int x, int y) { return &texels[(static_cast<size_t>(y) * 64 + x) * 4]; };
  const unsigned char* middle = texel(32, 16);
  EXPECT_GT(middle[0], 2 * middle[1]) << "the red box";
  EXPECT_EQ(middle[3], 255);
  EXPECT_EQ(texel(1, 30)[3], 0) << "the clear colour's alpha where only sky would be (rows run bottom-up)";

  world_->destroy(o);
  world_->step(1.0f / 60.0f);
  platform_.reset();
  EXPECT_EQ(findRenderTexture("FrameTestGun"), nullptr) << "withdrawn with its renderer";
}

TEST_F(RenderFrameTest, UnderAnOverlayCoveringTheScreenOnlyTextureCamerasDraw) {
  loadRange();
  SceneObject* o = world_->createObject("shop camera");
  auto* cam = o->addComponent<Camera>();
  cam->targetTexture = "FrameTestCovered";
  cam->targetWidth = 16;
  cam->targetHeight = 16;
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = Color{0, 1, 0, 1};
  setRenderScale(0.5f);  // nor is the scaled view's stale target stretched over the screen
  overlayCoverTests().push_back([](World&, int, int) { return true; });
  world_->step(1.0f / 60.0f);
  platform_->present(*world_);
  // What the screen held before: an overlay that covers it paints every pixel itself, so the
  // renderer neither draws a camera to the screen nor clears it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Picture shot = screenshot("redoubt-covered-test.png");
  overlayCoverTests().pop_back();
  setRenderScale(1.0f);
  ASSERT_FALSE(shot.rgb.empty());
  int changed = 0;
  for (int i = 0; i < shot.w * shot.h; ++i) {
    const Rgb p = shot.at(i % shot.w, i / shot.w);
    changed += p.r != 0 || p.g != 0 || p.b != 255;
  }
  EXPECT_EQ(changed, 0) << "the screen is left as it was: no sky, ground, box or clear";

  const RenderTexture* t = findRenderTexture("FrameTestCovered");
  ASSERT_NE(t, nullptr);
  unsigned char texel[16 * 16 * 4] = {};
  glBindTexture(GL_TEXTURE_2D, t->textureId);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(texel[1], 255) << "the texture camera drew (its clear colour at least)";
  world_->destroy(o);
  world_->step(1.0f / 60.0f);
}

TEST_F(RenderFrameTest, AVeilBlendedIntoTheViewGivesTheFrameTheUiDrawingItWould) {
  loadRange();
  SceneObject* canvas = world_->createObject("Canvas");
  canvas->addComponent<Canvas>();
  SceneObject* backdrop = world_->createObject("backdrop", canvas);
  auto* r = backdrop->addComponent<UiRect>();
  r->anchorMin = Vec2(0.0f);
  r->anchorMax = Vec2(1.0f);
  backdrop->addComponent<Image>()->color = Color{0.2f, 0.4f, 0.6f, 0.6f};
  // The same world drawn twice: the veil left to the UI, then blended into the view.
  auto draw = [&](const char* name, bool veilTest) {
    if (veilTest) overlayVeilTests().push_back(uiVeilsScreen);
    Picture shot = screenshot(name);
    Color composed;
    const bool blended = composedVeil(*world_, composed);
    if (veilTest) overlayVeilTests().pop_back();
    EXPECT_FALSE(shot.rgb.empty());
    return std::pair{std::move(shot.rgb), blended};
  };
  auto frame = [&] {
    platform_->pollEvents();
    world_->step(1.0f / 60.0f);
    layoutUiForFrame(*world_, kWidth, kHeight);
    platform_->present(*world_);
  };
  frame();
  {
    SCOPED_TRACE("the range's fire adds light: the UI draws the veil");
    const auto [drawn, blended] = draw("redoubt-veil-fire.png", true);
    EXPECT_FALSE(blended);
  }
  for (const char* adds : {"Fire", "Glow"}) {
    if (SceneObject* o = world_->findObject(adds)) o->setActive(false);
  }
  frame();
  const auto [drawn, byUi] = draw("redoubt-veil-drawn.png", false);
  const auto [veiled, byRenderer] = draw("redoubt-veil-blended.png", true);
  EXPECT_FALSE(byUi);
  EXPECT_TRUE(byRenderer);
  ASSERT_EQ(drawn.size(), static_cast<size_t>(kWidth * kHeight * 3));
  ASSERT_EQ(veiled.size(), drawn.size());
  EXPECT_LE(largestDifference(drawn, veiled), 2) << "the same picture, to the rounding of 8-bit blending";
}

// A window opened for a lower scale has no depth buffer: its view draws through the scaled
// target at full scale too, and the copy to the window (on llvmpipe, its fast path) keeps
// every channel where it was. The world does not step between the pictures compared.
TEST_F(RenderFrameTest, AWindowOpenedBelowFullScaleDrawsTheSameViewThroughItsTarget) {
  loadRange();
  drawFrames(3);
  const Picture withDepth = screenshot("redoubt-depth-window.png");
  ASSERT_FALSE(withDepth.rgb.empty());
  setRenderScale(0.5f);
  ASSERT_TRUE(openPlatform());
  EXPECT_FALSE(gl::screenHasDepth());
  auto shownAt = [&](float scale, const char* name) {
    setRenderScale(scale);
    platform_->present(*world_);
    Picture shot = screenshot(name);
    setRenderScale(1.0f);
    return shot;
  };
  const Picture through = shownAt(1.0f, "redoubt-depthless-window.png");
  ASSERT_EQ(through.rgb.size(), withDepth.rgb.size());
  EXPECT_LE(largestDifference(through.rgb, withDepth.rgb), 1) << "the same picture at full scale";
  const Picture half = shownAt(0.5f, "redoubt-depthless-half.png");
  ASSERT_FALSE(half.rgb.empty());
  const Rgb box = half.at(kWidth / 2, kHeight / 2);
  EXPECT_GT(box.r, 2 * box.b) << "the red box still red, not blue";
  EXPECT_GT(half.at(10, 2).b, half.at(10, 2).r + 40) << "the sky still blue";
}

}  // namespace
}  // namespace engine
