// The desktop platform: an SDL window with an OpenGL 3.3 core context and the sound device.
// Each frame the GL renderer draws the world, then the overlay drawers (the UI) draw over it,
// then the window shows it (on a software rasteriser at the next present, see deferSwap_, with
// the next frame's input read as late as that drawing allows, see InputPacing). F11
// toggles full screen; F12 saves screenshot-N.png in the current folder; with --frame-stats the
// title shows the frame rate and draw calls once a second. Events end the loop when the window
// closes. The window's icon is icon.png in the content folder, where there is one. With no
// display to show a window on, it refuses to open rather than run in one nobody sees. Under
// X11 the window, its context and the renderer are made on a worker while the app loads its
// first scene; finishOpen() takes the context over to the main thread.
#include <SDL.h>
#include <stb_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/desktop_driver_threads.h"
#include "engine/app/desktop_start_environment.h"
#include "engine/app/input_pacing.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/core/world.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_screenshot.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/render_scale.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/ui_renderer.h"

namespace engine {
namespace {

void setWindowIcon(SDL_Window* window, const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    logWarning("window icon: cannot read ", file.string());
    return;
  }
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

class DesktopPlatform final : public Platform {
 public:
  ~DesktopPlatform() override {
    audio_.reset();
    finishStart();
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    // GL objects go while the context is still current.
    releaseUiGraphics();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (loadedGl_) SDL_GL_UnloadLibrary();
    if (settingsRead_) SDL_DestroySemaphore(settingsRead_);
    SDL_Quit();
  }

  bool open(const AppOptions& options) override {
    startEnvironment_.apply();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      logError("SDL: ", SDL_GetError());
      return false;
    }
    if (!hasDisplay()) {
      logError("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless, "
               "or set SDL_VIDEODRIVER to choose a video driver");
      return false;
    }
    frameStats_ = options.frameStats;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // The size the window will have, for the first scene's layout while the window opens.
    int width = options.windowWidth, height = options.windowHeight;
    if (SDL_DisplayMode mode{}; options.fullscreen && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      width = mode.w;
      height = mode.h;
    }
    Screen::setSize(width, height);
    // The UI draws over the 3D frame and shows what cameras drew into render textures. Added
    // once per process: a platform opened again (tests, a restarted window) reuses it.
    static const bool uiAdded = [] {
      overlayDrawers().push_back([](World& world, int width, int height) { drawUi(world, width, height); });
      return true;
    }();
    (void)uiAdded;
    setTextureLookup([](std::string_view name) -> unsigned {
      const RenderTexture* t = findRenderTexture(name);
      return t ? t->textureId : 0u;
    });
    if (Input* input = Input::current()) source_ = std::make_unique<SdlInputSource>(*input);
    // Sound starts once the first frame is shown (see startSound); until then the mixer runs
    // without a device, and sources wait at their start for their clips.
    AudioMixer::main().setMakesClips(false);
    // Opening a GL window loads the driver (on llvmpipe, Mesa and LLVM: 40-50 ms) and builds
    // the programs: under X11 that runs on a worker while the app reads its store and first
    // scene (see finishOpen). X11 serves a window from any thread; other drivers open here,
    // before the stored settings are read.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11") {
      openOptions_ = options;
      settingsRead_ = SDL_CreateSemaphore(0);
      // An SDL thread: SDL frees what it keeps per thread when one of its own ends.
      if (settingsRead_) opening_ = SDL_CreateThread(openOnWorker, "window", this);
      if (opening_) return true;
    }
    return openWindow(options) && finishWindow();
  }

  void settingsApplied() override {
    if (settingsRead_ && !settingsPosted_) {
      settingsPosted_ = true;
      SDL_SemPost(settingsRead_);
    }
  }

  bool finishOpen() override {
    if (!opening_) return window_ && renderer_;  // opened in open()
    // The atlas's image is the first frame's too, and needs no GL.
    FontAtlas::shared().pixels();
    joinOpening();
    if (!opened_) return false;
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
      logError("OpenGL context: ", SDL_GetError());
      return false;
    }
    return finishWindow();
  }

  bool pollEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize();
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshotKey_ = true;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
      if (source_) source_->handleSdlEvent(e, Screen::width(), Screen::height());
    }
    return true;
  }

  float frameSeconds() override {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return dt;
  }

  void present(World& world) override {
    // The first frame, and a scene's first (the battle after a tap on a level), are shown at
    // once: deferred, they would wait for the next frame's step. A frame of the scene left that
    // still waits to be shown is dropped: it is older than the tap that changed the scene, and
    // showing it would put its copy to the screen ahead of the new scene's frame.
    const double loadTime = world.time().sceneLoadTime;
    const bool sceneShown = shownFirst_ && loadTime == shownLoadTime_;
    shownLoadTime_ = loadTime;
    double waitedMs = 0.0;
    if (swapPending_ && sceneShown) {
      // Timed to the end of the driver's drawing: the swap's copy to the window after it is
      // work, not idle time.
      if (pendingDrawn_) {
        const auto before = std::chrono::steady_clock::now();
        glClientWaitSync(pendingDrawn_, GL_SYNC_FLUSH_COMMANDS_BIT, kDrawnWaitNs);
        waitedMs = millisecondsSince(before);
      }
      SDL_GL_SwapWindow(window_);
    }
    if (pendingDrawn_) {
      glDeleteSync(pendingDrawn_);
      pendingDrawn_ = nullptr;
    }
    if (sceneShown) {
      inputPacing_.frameWaited(waitedMs);
    } else {
      inputPacing_.restart();
    }
    swapPending_ = false;
    drawFrame(world);
    if (screenshotKey_) {
      screenshotKey_ = false;
      gl::saveBackBufferPng(nextScreenshotName(), Screen::width(), Screen::height());
    }
    if (deferSwap_ && sceneShown) {
      pendingDrawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      glFlush();
      swapPending_ = true;
      // The next frame's input is read as late as the driver's drawing of this one allows.
      if (const double sleepMs = inputPacing_.sleepMs(); sleepMs > 0.0) {
        const auto before = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(sleepMs));
        inputPacing_.slept(millisecondsSince(before));
      }
    } else {
      SDL_GL_SwapWindow(window_);
      // Once a scene: tools/perf/startup_time.sh times the tap on a level to this line's frame.
      if (!sceneShown) logInfo("first frame shown: ", world.activeScene().name);
    }
    if (!shownFirst_) {
      shownFirst_ = true;
      startSound();
    }
    updateTitle();
  }

  // The shown frame is gone once swapped, so the same world is drawn again (nothing has
  // stepped since present) and read back before the next swap.
  bool saveScreenshot(const std::string& file) override {
    if (!lastWorld_ || lastWorld_ != World::current()) return false;
    drawFrame(*lastWorld_);
    return gl::saveBackBufferPng(file, Screen::width(), Screen::height());
  }

  RenderStats renderStats() const override { return renderer_->stats(); }
  bool isHeadless() const override { return false; }

 private:
  // The window, its GL context (current on the calling thread) and the renderer.
  bool openWindow(const AppOptions& options) {
    // The UI needs no depth buffer; the 3D view needs one, but below full scale it draws into a
    // target that has its own. Without one here llvmpipe copies that view to the window by its
    // fast path (docs/rendering.md), and a later change to full scale still draws right,
    // through that target.
    const bool depth = renderScale() >= 1.0f;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    if (!depth) logInfo("window: without a depth buffer, for the render scale ", renderScale());
    // Window points and drawable pixels stay one to one, so touches, the mouse and the screen
    // size share one coordinate system.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Redoubt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                               options.windowHeight, flags);
    if (!window_) {
      logError("SDL window: ", SDL_GetError());
      return false;
    }
    if (!options.contentDir.empty()) setWindowIcon(window_, std::filesystem::path(options.contentDir) / "icon.png");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      logError("OpenGL context: ", SDL_GetError());
      return false;
    }
    // A software rasteriser draws a frame on its own threads once it is flushed, and the swap
    // waits for it: swapped at the next present instead, the frame is drawn while this thread
    // steps the next one. A GPU's driver queues frames by itself.
    const auto* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    deferSwap_ = glName && (std::strstr(glName, "llvmpipe") || std::strstr(glName, "softpipe"));
    renderer_ = makeGlRenderer();
    if (!renderer_) {
      logError("the GL renderer could not start");
      return false;
    }
    return true;
  }

  // On the main thread, with the context current there.
  bool finishWindow() {
    SDL_GL_SetSwapInterval(1);
    if (deferSwap_) spreadRasteriserThreads("llvmpipe-");
    updateScreenSize();
    finishStart();
    last_ = std::chrono::steady_clock::now();
    titleSince_ = last_;
    return true;
  }

  // The environment SDL started with is given back once no other thread of ours reads it.
  void finishStart() {
    joinOpening();
    startEnvironment_.restore();
  }

  // The GL library loads while the app reads its stored settings; the window waits for them.
  static int openOnWorker(void* platform) {
    auto* self = static_cast<DesktopPlatform*>(platform);
    self->loadedGl_ = SDL_GL_LoadLibrary(nullptr) == 0;
    SDL_SemWait(self->settingsRead_);
    self->opened_ = self->openWindow(self->openOptions_);
    if (self->context_) SDL_GL_MakeCurrent(self->window_, nullptr);  // for the main thread to take
    return 0;
  }

  void joinOpening() {
    if (!opening_) return;
    settingsApplied();
    SDL_WaitThread(opening_, nullptr);
    opening_ = nullptr;
  }

  void drawFrame(World& world) {
    lastWorld_ = &world;
    renderer_->render(world);
    // The 3D frame rasterises while this thread lays out and batches the UI.
    if (deferSwap_) glFlush();
    for (const OverlayDrawer& draw : overlayDrawers()) draw(world, Screen::width(), Screen::height());
  }

  // Opening the device (a sound server's connection) and synthesising the music take longer
  // than the rest of start-up, and on two cores the synthesis worker takes time from the main
  // thread and the rasteriser: both wait until the first frame is on the screen. The game runs
  // without sound when no device opens, not even the dummy one; the device's thread never
  // makes clips.
  void startSound() {
    AudioClipLibrary::shared().buildInBackground();
    audio_ = std::make_unique<AudioDevice>(AudioMixer::main());
    audio_->open();
  }

  // SDL falls back to drivers that show nothing (offscreen, dummy) when no display answers; a
  // driver chosen on purpose through SDL_VIDEODRIVER is the caller's business.
  static bool hasDisplay() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint or the environment variable
    if (chosen && *chosen) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
  }

  static double millisecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
  }

  static std::string nextScreenshotName() {
    for (int n = 1;; ++n) {
      std::string name = "screenshot-" + std::to_string(n) + ".png";
      if (!std::filesystem::exists(name)) return name;
    }
  }

  // Once a second: frames per second and the last frame's draw calls, formatted without
  // allocating.
  void updateTitle() {
    if (!frameStats_) return;
    ++titleFrames_;
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - titleSince_).count();
    if (elapsed < 1.0f) return;
    const RenderStats& s = renderer_->stats();
    char title[128];
    std::snprintf(title, sizeof title, "Redoubt - %.1f fps, %d draws, %d triangles",
                  static_cast<double>(static_cast<float>(titleFrames_) / elapsed), s.drawCalls, s.triangles);
    SDL_SetWindowTitle(window_, title);
    titleFrames_ = 0;
    titleSince_ = now;
  }

  void toggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateScreenSize();
  }

  void updateScreenSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Screen::setSize(w, h);
  }

  DesktopStartEnvironment startEnvironment_;
  SDL_Thread* opening_ = nullptr;
  AppOptions openOptions_;
  bool opened_ = false;
  SDL_sem* settingsRead_ = nullptr;
  bool settingsPosted_ = false, loadedGl_ = false;
  std::unique_ptr<SdlInputSource> source_;
  std::unique_ptr<Renderer> renderer_;
  World* lastWorld_ = nullptr;
  bool screenshotKey_ = false;
  bool frameStats_ = false;
  bool deferSwap_ = false, swapPending_ = false;
  bool shownFirst_ = false;
  double shownLoadTime_ = 0.0;  // the load time of the scene the last frame showed
  InputPacing inputPacing_;
  GLsync pendingDrawn_ = nullptr;  // signalled once the driver has drawn the frame waiting
  static constexpr GLuint64 kDrawnWaitNs = 1'000'000'000;  // a stuck driver still gets its swap
  int titleFrames_ = 0;
  std::chrono::steady_clock::time_point titleSince_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<AudioDevice> audio_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

std::unique_ptr<Platform> makeDesktopPlatform() { return std::make_unique<DesktopPlatform>(); }

}  // namespace engine
