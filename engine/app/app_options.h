#pragma once
// Command-line options of the executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool checkContent = false;
  bool bot = false;
  bool fresh = false;             // clear the save data before starting
  bool fullscreen = false;
  bool frameStats = false;        // frame rate and draw calls in the window's title
  bool worldHash = false;         // the summary ends with a hash of the world's transforms
  bool memoryReport = false;      // print the heap, SQLite's and the driver's memory at exit
  std::string script;
  std::string contentDir;         // empty: the installed content folder, else the build tree's
  std::string dataDir;            // empty: $XDG_DATA_HOME/redoubt or ~/.local/share/redoubt
  std::string screenshot;
  std::string audioOut;           // headless: the mix written to this WAV file
  std::string level;              // "ENV:LEVEL", read by the game
  std::string botReport;          // with --bot: the CSV file the bot appends its row to
  std::string logLevel = "info";
  uint64_t seed = 1;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  float frameTime = 1.0f / 60.0f;  // headless frame time, seconds
  int windowWidth = 1280;
  int windowHeight = 720;
  // The 3D view's resolution, a share of the window's each way; 0: the game's graphics setting.
  float renderScale = 0.0f;
};

// Parses argv; false with a message for unknown options or bad values.
bool parseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
std::string appHelpText();

// The data folder the options select (created if missing).
std::string resolveDataDir(const AppOptions& options);

}  // namespace engine
