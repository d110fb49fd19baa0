#pragma once
// The application: options, data folder, log file, save store, content, the world and the main
// loop on a platform (a desktop window or headless). One frame:
//   platform events → input → scenario commands (headless) → world.step → drawing.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/scenario.h"
#include "engine/app/services.h"
#include "engine/render/render_stats.h"

namespace engine {

class World;
class ContentLibrary;
class KeyValueStore;
class Input;
class PointerRouter;
class PhysicsWorld;

// Where the game takes part in start-up. Registered from static initialisers of game code.
struct AppHooks {
  // Puts the game's statics back to their start values (a scripted restart of the app).
  std::vector<std::function<void()>> resetStatics;
  // Once the save store is open and the services set, before the first scene loads: settings
  // that shape the window are applied here (the graphics level's render scale).
  std::vector<std::function<void()>> storeOpened;
  // After the first scene has loaded, before the first frame (a --level start, say). A hook
  // returns an error message when the options ask for what cannot be: the run ends as a usage
  // error (exit 2).
  std::vector<std::function<std::string(World&, const AppOptions&)>> started;
  // Once per frame before the world steps (the bot, say).
  std::vector<std::function<void(World&)>> beforeFrame;
  // Lines added to the run's summary when it ends.
  std::vector<std::function<std::string()>> summary;
};
AppHooks& appHooks();

// A window and its events, or nothing (headless). Events go to Input::current().
class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool open(const AppOptions& options) = 0;
  // The stored settings that shape the window (the render scale) have been applied; a window
  // opening beside the app's start waits for this, or for finishOpen.
  virtual void settingsApplied() {}
  // What open() left running beside the app's start has finished; false when the platform
  // could not start after all. Called once, after the first scene has loaded.
  virtual bool finishOpen() { return true; }
  // Gathers this frame's events into the input state; false when the app is asked to close.
  virtual bool pollEvents() = 0;
  // Real seconds since the previous frame; headless platforms return their fixed frame time.
  virtual float frameSeconds() = 0;
  // Draws the frame and shows it.
  virtual void present(World& world) = 0;
  // Saves the last presented frame as a PNG; false where nothing is drawn.
  virtual bool saveScreenshot(const std::string& file) { return false; }
  // What the last present drew (all zero where nothing is drawn).
  virtual RenderStats renderStats() const { return {}; }
  virtual bool isHeadless() const = 0;
  // Calls frame until it returns false. A browser calls it from its own frame callback instead,
  // and this never returns there.
  virtual void runLoop(const std::function<bool()>& frame) {
    while (frame()) {
    }
  }
  // The save store committed a write (a browser copies the file to its persistent storage).
  virtual void storeWritten() {}
};

std::unique_ptr<Platform> makeHeadlessPlatform();
std::unique_ptr<Platform> makeDesktopPlatform();
std::unique_ptr<Platform> makeWebPlatform();

class Application final : public AppServices {
 public:
  explicit Application(AppOptions options);
  ~Application() override;

  // Runs until the window closes, quit is called, the script ends or a bound is reached.
  // Returns the process exit code: 0, 1 for a failed expectation or screenshot, 2 for options
  // that ask for what cannot be, 3 when start-up fails (no display, bad content, a type
  // registry conflict).
  int run();
  // `redoubt --check-content`: prints every error; 0 when there is none.
  int checkContent();

  // AppServices
  void quit() override { quitRequested_ = true; }
  void openUrl(std::string_view url) override;
  Reachability reachability() const override;

 private:
  // False when the session could not start; usageError_ tells a refused option from a fault.
  bool startSession();
  void endSession();
  bool handleHostRequest(const std::string& request, const std::vector<std::string>& args);
  // Finds the content folder; false (with the places looked at logged) when there is none.
  bool locateContent();
  void printSummary(int exitCode) const;
  // False (each conflict printed) when two component types took one name.
  static bool typesRegisteredOnce();
  // One turn of the main loop; false when the loop ends (exitCode_ says how).
  bool runFrame();

  AppOptions options_;
  std::string dataDir_;
  std::filesystem::path contentDir_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PointerRouter> router_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<World> world_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<ContentLibrary> content_;
  bool scenesPrefetched_ = false;  // the session's other scenes are being read ahead
  std::unique_ptr<ScenarioRunner> script_;
  bool quitRequested_ = false;
  bool restartRequested_ = false;
  bool usageError_ = false;
  std::string screenshotRequest_;
  int exitCode_ = 0;
  bool lastFrame_ = false;      // the script ended; its screenshot is taken, then the run ends
  bool sessionFailed_ = false;  // a restart could not start the app again: nothing more to do
  int64_t framesRun_ = 0;
  double secondsRun_ = 0.0;
};

}  // namespace engine
