// The browser platform: an SDL window on the page's canvas with a WebGL 2 (GLES 3.0) context.
// The browser's frame callback drives the main loop. Each frame the canvas takes the size the
// page gives it times the device pixel ratio, so the game draws at the screen's own pixels; the
// mouse and touches come through SDL in those pixels (multi-touch included). Browsers allow
// sound, full screen and the orientation lock only after the player touched the page: the
// sound device opens on the first touch, click or key, and the first tap asks for full screen
// in landscape where the browser allows it. After each committed write of the save store the
// browser's file system copies the save to its persistent storage (IndexedDB).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/web_page_calls.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/overlay.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_renderer.h"

// tools/web/library.js: links the helpers SDL's audio needs.
extern "C" void redoubt_link_sdl_helpers();

namespace engine {
namespace {

// The first tap asks for full screen, then for landscape; either may be refused (a desktop
// browser, an iPhone), and the game goes on as it is.
EM_JS(void, web_request_fullscreen_on_first_tap, (), {
  if (new URLSearchParams(location.search).has('windowed')) return;
  const ask = () => {
    window.removeEventListener('touchend', ask, true);
    window.removeEventListener('click', ask, true);
    const root = document.documentElement;
    if (!root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'}).then(() => {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(() => {});
  };
  window.addEventListener('touchend', ask, true);
  window.addEventListener('click', ask, true);
});

// The safe area in CSS pixels, read from the page's probe element (its padding is the
// env(safe-area-inset-*) values); zeros where there is none.
EM_JS(void, web_safe_area, (double* out), {
  const probe = document.getElementById('safe-area');
  const s = probe ? getComputedStyle(probe) : null;
  const px = (v) => (s ? parseFloat(s[v]) || 0 : 0);
  HEAPF64[(out >> 3) + 0] = px('paddingLeft');
  HEAPF64[(out >> 3) + 1] = px('paddingRight');
  HEAPF64[(out >> 3) + 2] = px('paddingTop');
  HEAPF64[(out >> 3) + 3] = px('paddingBottom');
});

// Copies the file system's persistent folder to IndexedDB. A write during a copy asks for
// another copy when it ends, so the last write always reaches the storage.
EM_JS(void, web_sync_storage, (), {
  if (Module.redoubtSyncing) {
    Module.redoubtSyncAgain = true;
    return;
  }
  Module.redoubtSyncing = true;
  const done = (err) => {
    if (err) console.error('redoubt: saving to the browser storage failed', err);
    if (Module.redoubtSyncAgain) {
      Module.redoubtSyncAgain = false;
      FS.syncfs(false, done);
      return;
    }
    Module.redoubtSyncing = false;
    Module.redoubtSyncs = (Module.redoubtSyncs || 0) + 1;
  };
  FS.syncfs(false, done);
});

// A page cannot close itself: when the game quits, the page says so.
EM_JS(void, web_show_ended, (), {
  const box = document.getElementById('loading');
  const status = document.getElementById('status');
  const bar = document.getElementById('bar');
  const canvas = document.getElementById('canvas');
  if (canvas) canvas.style.display = 'none';
  if (status) status.textContent = 'The game has ended. Reload the page to play again.';
  if (bar) bar.style.display = 'none';
  if (box) box.style.display = 'block';
});

void frameCallback(void* frame) {
  if (!(*static_cast<std::function<bool()>*>(frame))()) {
    emscripten_cancel_main_loop();
    logInfo("the main loop ended");
    web_show_ended();
  }
}

class WebPlatform final : public Platform {
 public:
  ~WebPlatform() override {
    audio_.reset();
    releaseUiGraphics();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open(const AppOptions& options) override {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      logError("SDL: ", SDL_GetError());
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // No high-DPI scaling by SDL: the window is sized in the canvas's own pixels below, so
    // touches, the mouse and the screen size share one coordinate system.
    window_ = SDL_CreateWindow("Redoubt", 0, 0, options.windowWidth, options.windowHeight, SDL_WINDOW_OPENGL);
    if (!window_) {
      logError("SDL window: ", SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      logError("WebGL 2 context: ", SDL_GetError());
      return false;
    }
    renderer_ = makeGlRenderer();
    if (!renderer_) {
      logError("the GL renderer could not start");
      return false;
    }
    overlayDrawers().push_back([](World& world, int width, int height) { drawUi(world, width, height); });
    setTextureLookup([](std::string_view name) -> unsigned {
      const RenderTexture* t = findRenderTexture(name);
      return t ? t->textureId : 0u;
    });
    if (Input* input = Input::current()) source_ = std::make_unique<SdlInputSource>(*input);
    fitCanvas();
    web_request_fullscreen_on_first_tap();
    redoubt_link_sdl_helpers();
    last_ = emscripten_get_now();
    return true;
  }

  bool pollEvents() override {
    pageFrameBegan(emscripten_get_now());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN) startSound();
      if (source_) source_->handleSdlEvent(e, Screen::width(), Screen::height());
    }
    fitCanvas();
    runPageScript();
    return true;
  }

  float frameSeconds() override {
    const double now = emscripten_get_now();
    // A tab in the background gets no frames; the game does not leap ahead when it returns.
    const float dt = static_cast<float>(std::fmin((now - last_) / 1000.0, 0.25));
    last_ = now;
    return dt;
  }

  void present(World& world) override {
    renderer_->render(world);
    for (const OverlayDrawer& draw : overlayDrawers()) draw(world, Screen::width(), Screen::height());
    setPageFrameStats(renderer_->stats(), emscripten_get_now());
  }

  void runLoop(const std::function<bool()>& frame) override {
    frame_ = frame;
    // Never returns: the browser calls back once per displayed frame.
    emscripten_set_main_loop_arg(frameCallback, &frame_, 0, 1);
  }

  void storeWritten() override { web_sync_storage(); }

  RenderStats renderStats() const override { return renderer_->stats(); }
  bool isHeadless() const override { return false; }

 private:
  void startSound() {
    if (audio_) return;
    audio_ = std::make_unique<AudioDevice>(AudioMixer::main());
    audio_->open();
  }

  void fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (w != Screen::width() || h != Screen::height() || ratio != ratio_ || ++framesSinceSafeArea_ >= 60) {
      if (w != Screen::width() || h != Screen::height()) {
        SDL_SetWindowSize(window_, w, h);
        emscripten_set_canvas_element_size("#canvas", w, h);
        Screen::setSize(w, h);
      }
      ratio_ = ratio;
      setPagePixelRatio(ratio);
      framesSinceSafeArea_ = 0;
      double css[4] = {0, 0, 0, 0};
      web_safe_area(css);
      const auto px = [ratio](double v) { return static_cast<float>(v * ratio); };
      setSafeAreaInsets({px(css[0]), px(css[1]), px(css[2]), px(css[3])});
    }
  }

  std::unique_ptr<SdlInputSource> source_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioDevice> audio_;
  std::function<bool()> frame_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  double last_ = 0.0;
  double ratio_ = 0.0;
  int framesSinceSafeArea_ = 0;
};

}  // namespace

std::unique_ptr<Platform> makeWebPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace engine
