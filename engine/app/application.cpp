#include "engine/app/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <filesystem>

#include "engine/app/content_location.h"
#include "engine/app/memory_report.h"
#include "engine/app/network_reachability.h"
#include "engine/app/spawn_detached.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_hash.h"
#include "engine/input/input.h"
#include "engine/input/pointer_router.h"
#include "engine/physics/physics_world.h"
#include "engine/render/overlay.h"
#include "engine/render/render_scale.h"
#include "engine/render/screen.h"
#include "engine/ui/font_atlas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"
#include "engine/store/key_value_store.h"

namespace engine {

#ifdef __EMSCRIPTEN__
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
#endif

AppHooks& appHooks() {
  static AppHooks hooks;
  return hooks;
}

Application::Application(AppOptions options) : options_(std::move(options)) {
  LogLevel level = LogLevel::Info;
  if (options_.logLevel == "debug") level = LogLevel::Debug;
  else if (options_.logLevel == "warning") level = LogLevel::Warning;
  else if (options_.logLevel == "error") level = LogLevel::Error;
  setLogStderrLevel(level);
}

Application::~Application() {
  endSession();
  platform_.reset();
  services() = Services{};
  setLogFile("");
}

bool Application::locateContent() {
  ContentLocation found = findContentDir(options_.contentDir, thisBuildsContentPlaces());
  if (found.dir.empty()) {
    logError(found.error());
    return false;
  }
  // The platform reads the window icon from it.
  contentDir_ = found.dir;
  options_.contentDir = found.dir.string();
  return true;
}

void Application::openUrl(std::string_view url) {
  if (!isOpenableUrl(url)) {
    logWarning("openUrl: refused \"", url, "\"");
    return;
  }
  logInfo("openUrl: ", url);
  if (!platform_ || platform_->isHeadless()) return;
#ifdef __EMSCRIPTEN__
  openInNewTab(std::string(url).c_str());
#else
  // The address is one argument to xdg-open, never a shell command line. xdg-open may take
  // seconds (or start the browser in the foreground): the frame does not wait for it.
  if (!spawnDetached({"xdg-open", std::string(url)})) logWarning("openUrl: xdg-open is not available");
#endif
}

Reachability Application::reachability() const {
  return networkReachability(!platform_ || platform_->isHeadless());
}

// A session is one run of the app's state: store, world and content. A scripted restart ends
// it and starts another, as closing and reopening the app would.
bool Application::startSession() {
  store_ = KeyValueStore::open((std::filesystem::path(dataDir_) / "save.db").string());
  store_->setCommitListener([this] { platform_->storeWritten(); });
  if (options_.fresh) {
    store_->deleteAll();
    options_.fresh = false;  // a restart keeps what this run saved
  }
  world_ = std::make_unique<World>();
  world_->random().reseed(options_.seed);
  physics_ = std::make_unique<PhysicsWorld>(*world_);
  content_ = std::make_unique<ContentLibrary>(*world_, contentDir_);
  services() = Services{store_.get(), content_.get(), this};
  for (auto& hook : appHooks().storeOpened) hook();
  platform_->settingsApplied();
  if (!content_->loadProject()) {
    for (const ContentError& e : content_->errors()) logError("content: ", e.describe());
    return false;
  }
  scenesPrefetched_ = false;
  world_->setSceneSource(content_.get());
  world_->loadScene(0);
  if (!world_->performPendingLoad()) return false;
  layoutUi(*world_, Screen::width(), Screen::height());
  for (auto& hook : appHooks().started) {
    if (std::string error = hook(*world_, options_); !error.empty()) {
      std::fprintf(stderr, "redoubt: %s\n", error.c_str());
      usageError_ = true;
      return false;
    }
  }
  return true;
}

void Application::endSession() {
  if (store_) store_->flush();
  // The content's templates live in the world, and the physics mirrors it: they go first.
  content_.reset();
  physics_.reset();
  world_.reset();
  store_.reset();
  services() = Services{nullptr, nullptr, this};
}

bool Application::handleHostRequest(const std::string& request, const std::vector<std::string>& args) {
  if (request == "restart") {
    restartRequested_ = true;
    return true;
  }
  if (request == "screenshot" && args.size() == 1 && platform_ && !platform_->isHeadless()) {
    screenshotRequest_ = args[0];
    return true;
  }
  return false;
}

bool Application::typesRegisteredOnce() {
  const auto& conflicts = TypeRegistry::instance().conflicts();
  for (const std::string& c : conflicts) std::fprintf(stderr, "redoubt: %s\n", c.c_str());
  return conflicts.empty();
}

int Application::checkContent() {
  if (!typesRegisteredOnce()) return 3;
  if (!locateContent()) return 2;
  World world;
  ContentLibrary content(world, contentDir_);
  bool ok = content.checkAll();
  for (const ContentError& e : content.errors()) std::fprintf(stderr, "%s\n", e.describe().c_str());
  for (const ContentError& e : content.warnings()) std::fprintf(stderr, "warning: %s\n", e.describe().c_str());
  std::printf("content %s: %s\n", content.root().string().c_str(),
              ok ? "no errors" : (std::to_string(content.errors().size()) + " error(s)").c_str());
  return ok ? 0 : 1;
}

void Application::printSummary(int exitCode) const {
  std::printf("redoubt: %lld frames, %.2f s of game time", static_cast<long long>(framesRun_), secondsRun_);
  if (world_) std::printf(", scene %d %s", world_->activeScene().buildIndex, world_->activeScene().name.c_str());
  if (script_) std::printf(", script %s %s", script_->name().c_str(), exitCode == 0 ? "passed" : "FAILED");
  std::printf("\n");
  for (auto& line : appHooks().summary) {
    std::string text = line();
    if (!text.empty()) std::printf("%s\n", text.c_str());
  }
  if (options_.worldHash && world_) {
    std::printf("world hash: %016llx\n", static_cast<unsigned long long>(transformHash(*world_)));
  }
  std::fflush(stdout);
}

int Application::run() {
  if (!typesRegisteredOnce()) return 3;
  dataDir_ = resolveDataDir(options_);
  setLogFile((std::filesystem::path(dataDir_) / "redoubt.log").string());
  // Rendering the glyphs' distance fields costs more than the rest of start-up together.
  FontAtlas::setCacheFile((std::filesystem::path(dataDir_) / "font-atlas.cache").string());
  if (options_.renderScale > 0.0f) holdRenderScale(options_.renderScale);
  // Behind an opaque menu the 3D view is not drawn, windowed or not (headless plans alike).
  static const bool coverAdded = [] {
    overlayCoverTests().push_back(uiCoversScreen);
    overlayVeilTests().push_back(uiVeilsScreen);
    return true;
  }();
  (void)coverAdded;
  input_ = std::make_unique<Input>();
  Input::setCurrent(input_.get());
  router_ = std::make_unique<PointerRouter>();
  PointerRouter::setCurrent(router_.get());
  if (!locateContent()) return 2;
  if (options_.headless && !options_.screenshot.empty()) {
    std::fprintf(stderr, "redoubt: --screenshot needs a window; headless runs draw nothing\n");
    return 2;
  }
#ifdef __EMSCRIPTEN__
  platform_ = options_.headless ? makeHeadlessPlatform() : makeWebPlatform();
#else
  platform_ = options_.headless ? makeHeadlessPlatform() : makeDesktopPlatform();
#endif
  if (!platform_->open(options_)) {
    logError("the platform could not start");
    return 3;
  }
  if (!options_.script.empty()) {
    script_ = std::make_unique<ScenarioRunner>();
    script_->hostRequest = [this](const std::string& r, const std::vector<std::string>& a) {
      return handleHostRequest(r, a);
    };
    if (!script_->load(options_.script)) {
      std::fprintf(stderr, "%s\n", script_->failure().c_str());
      return 1;
    }
  }
  if (!startSession()) return usageError_ ? 2 : 3;
  if (!platform_->finishOpen()) {
    logError("the platform could not start");
    return 3;
  }

  platform_->runLoop([this] { return runFrame(); });
  // Measured with the last scene still loaded.
  if (options_.memoryReport) std::printf("%s\n", formatMemoryReport(measureMemory()).c_str());
  if (sessionFailed_) return exitCode_;
  if (!options_.screenshot.empty() && !platform_->saveScreenshot(options_.screenshot)) {
    logError("screenshot: could not save ", options_.screenshot);
    if (exitCode_ == 0) exitCode_ = 1;
  }
  if (platform_->isHeadless() || script_) printSummary(exitCode_);
  return exitCode_;
}

bool Application::runFrame() {
  if (quitRequested_) return false;
  if (restartRequested_) {
    restartRequested_ = false;
    logInfo("restart: ending the app's state and starting again");
    input_->cancelAll();
    endSession();
    for (auto& reset : appHooks().resetStatics) reset();
    if (!startSession()) {
      exitCode_ = usageError_ ? 2 : 3;
      sessionFailed_ = true;
      return false;
    }
  }
  if (!platform_->pollEvents()) return false;
  if (script_) {
    script_->runFrame();
    if (script_->failed()) {
      std::fprintf(stderr, "%s\n", script_->failure().c_str());
      exitCode_ = 1;
      return false;
    }
    // A screenshot asked for by the last line is taken before the run ends.
    if (script_->finished() && !options_.frames && !options_.seconds) {
      if (screenshotRequest_.empty()) return false;
      lastFrame_ = true;
    }
    if (restartRequested_) return true;
  }
  input_->beginFrame();
  router_->route(*input_);
  for (auto& hook : appHooks().beforeFrame) hook(*world_);
  float dt = platform_->frameSeconds();
  world_->step(dt);
  // Widget rectangles follow the layout even where nothing is drawn, so touches and scripted
  // clicks land where the player would see the widgets. The cover test and the UI's drawing
  // reuse this pass.
  layoutUiForFrame(*world_, Screen::width(), Screen::height());
  ++framesRun_;
  secondsRun_ = world_->time().time;
  platform_->present(*world_);
  // Once the scene is on the screen, the scenes the player may go to next are read on a worker
  // and made into templates a file a frame, so a tap on a level only builds its objects. A
  // headless run plays no menu for a person: it reads a level's files at the load, as does the
  // browser, which has no worker to read on.
#ifdef __EMSCRIPTEN__
  scenesPrefetched_ = true;
#endif
  if (platform_->isHeadless()) scenesPrefetched_ = true;
  if (!scenesPrefetched_) {
    content_->prefetchScenes();
    scenesPrefetched_ = true;
  } else {
    content_->buildPrefetched(false);
  }
  if (!screenshotRequest_.empty()) {
    if (!platform_->saveScreenshot(screenshotRequest_)) {
      logError("screenshot: could not save ", screenshotRequest_);
      exitCode_ = 1;
      return false;
    }
    screenshotRequest_.clear();
  }
  if (lastFrame_) return false;
  if (options_.frames && framesRun_ >= *options_.frames) return false;
  if (options_.seconds && secondsRun_ + 1e-9 >= *options_.seconds) return false;
  return true;
}

}  // namespace engine
