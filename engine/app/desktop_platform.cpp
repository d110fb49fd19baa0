// The desktop platform: an SDL window with an OpenGL 3.3 core context and the sound device.
// Until the renderer is in place it clears the window to the sky colour; events end the loop
// when the window closes.
#include <SDL.h>

#include <chrono>
#include <memory>

#include "engine/app/application.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/screen.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

namespace engine {
namespace {

class DesktopPlatform final : public Platform {
 public:
  ~DesktopPlatform() override {
    audio_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool open(const AppOptions& options) override {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      logError("SDL: ", SDL_GetError());
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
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
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      logError("OpenGL context: ", SDL_GetError());
      return false;
    }
    SDL_GL_SetSwapInterval(1);
    if (Input* input = Input::current()) source_ = std::make_unique<SdlInputSource>(*input);
    updateScreenSize();
    // The game runs without sound when no device opens, not even the dummy one.
    audio_ = std::make_unique<AudioDevice>(AudioMixer::main());
    audio_->open();
    last_ = std::chrono::steady_clock::now();
    return true;
  }

  bool pollEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize();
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

  void present(World&) override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.55f, 0.7f, 0.85f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
  }

  bool isHeadless() const override { return false; }

 private:
  void updateScreenSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Screen::setSize(w, h);
  }

  std::unique_ptr<SdlInputSource> source_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<AudioDevice> audio_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

std::unique_ptr<Platform> makeDesktopPlatform() { return std::make_unique<DesktopPlatform>(); }

}  // namespace engine
