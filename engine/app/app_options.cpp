/*
 * Turns the command line into an AppOptions and picks the folder for saved data. parseAppOptions
 * walks the words once from left to right, stops at the first bad one with a message, and checks
 * rules between options after the walk. resolveDataDir is a separate step that reads the parsed
 * options and the environment, and it creates the folder.
 */
#include "engine/app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

// Accepts the text only if all of it is a number: "12" passes, while "12x", " 12" and an empty
// text fail.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Finite numbers only: a NaN bound is never reached and an infinite one never ends the run.
bool parseReal(std::string_view text, double& out) {
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // For an empty text strtod stops at the start, which is also the end, so emptiness needs its own
  // test. A number too large for a double comes back infinite and is refused too.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Below this a headless frame barely moves game time, and a run bounded in seconds would not end.
constexpr double kMinFrameTime = 1e-4;

}  // namespace

std::string appHelpText() {
  // The defaults and limits in this text are written by hand, so a change to an option in
  // parseAppOptions or to a default must be repeated here.
  return R"(usage: redoubt [options]

  --help                 show this text
  --version              show the version and the commit it was built from
  --headless             run without a window or sound device, with a fixed frame time
  --script FILE          run a scenario script (headless); exits 1 when an expectation fails
  --bot                  let the built-in bot play (headless or windowed). With --level
                         the run ends once that level is won or lost. Without it the bot
                         starts on the main menu and taps its way to the newest open level;
                         it plays one level, or with --seconds or --frames goes on (next
                         level after a win, the same again after a loss) until the bound
  --bot-report FILE      with --bot: append one CSV row of the bot's results per level to FILE
  --seed N               seed of the random source (default 1)
  --world-hash           end the summary with a hash of every object's transform, to
                         compare two runs
  --frames N             stop after N frames
  --seconds S            stop after S seconds of game time
  --frame-time S         headless frame time in seconds (default 1/60)
  --content DIR          content folder (default: the installed one, else the build tree's)
  --data-dir DIR         save data and log folder (default: $XDG_DATA_HOME/redoubt)
  --fresh                clear the save data before starting
  --check-content        check every content file and exit (non-zero on errors)
  --window WxH           window size (default 1280x720)
  --render-scale S       the 3D view's resolution as a share of the window's, 0.25 to 1,
                         over the graphics setting (default: the setting's)
  --fullscreen           start in full screen
  --level ENV:LEVEL      start a level directly (environment and level, from 1)
  --frame-stats          show frames per second and draw calls in the window's title
  --memory-report        at exit, print our heap's peak and current size apart from SQLite's,
                         other libraries' and the graphics driver's, and the resident peak
  --screenshot FILE      save the last frame as a PNG when the run ends
  --audio-out FILE       headless: write the sound mix to a WAV file (float, 44.1 kHz stereo)
  --log-level LEVEL      debug, info, warning or error (default info)

exit status: 0 done; 1 a scenario expectation or the screenshot failed; 2 a usage error;
3 start-up failed (no display, content errors, component types registered twice)
)";
}

// On failure, o keeps whatever the earlier words set, so it should be used only after a true
// result. A repeated option overrides its earlier value.
bool parseAppOptions(int argc, const char* const* argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Moves the loop's own index on, so the value is not read as an option in the next round. It
    // takes the next word whatever it looks like, which lets "--seconds -1" reach its range check.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    // Flags do not end the walk: after --help, a later unknown option still makes the parse fail.
    // Paths and the level are stored as given, with no check here that they name anything.
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--check-content") o.checkContent = true;
    else if (a == "--bot") o.bot = true;
    else if (a == "--fresh") o.fresh = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--frame-stats") o.frameStats = true;
    else if (a == "--world-hash") o.worldHash = true;
    else if (a == "--memory-report") o.memoryReport = true;
    else if (a == "--script") { if (!value(v)) return false; o.script = v; }
    else if (a == "--content") { if (!value(v)) return false; o.contentDir = v; }
    else if (a == "--data-dir") { if (!value(v)) return false; o.dataDir = v; }
    else if (a == "--screenshot") { if (!value(v)) return false; o.screenshot = v; }
    else if (a == "--level") { if (!value(v)) return false; o.level = v; }
    else if (a == "--bot-report") { if (!value(v)) return false; o.botReport = v; }
    else if (a == "--audio-out") { if (!value(v)) return false; o.audioOut = v; }
    else if (a == "--log-level") {
      if (!value(v)) return false;
      // Matched exactly, so "Info" or "warn" is refused.
      if (v != "debug" && v != "info" && v != "warning" && v != "error") {
        error = "--log-level takes debug, info, warning or error";
        return false;
      }
      o.logLevel = v;
    } else if (a == "--seed") {
      // A missing value ends up with this message as well, since it replaces the one set by
      // value().
      if (!value(v) || !parseNumber(v, o.seed)) { error = "--seed takes a whole number"; return false; }
    } else if (a == "--frames") {
      int64_t n = 0;
      // Parsed into a signed local first, so a negative count can be recognised and o.frames
      // changes only on success. Zero is accepted.
      if (!value(v) || !parseNumber(v, n) || n < 0) { error = "--frames takes a whole number"; return false; }
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !parseReal(v, s) || s < 0) { error = "--seconds takes a number of seconds"; return false; }
      o.seconds = s;
    } else if (a == "--frame-time") {
      double s = 0;
      // Checked as a double, both limits included, before it is narrowed to float.
      if (!value(v) || !parseReal(v, s) || s < kMinFrameTime || s > 0.1) {
        error = "--frame-time takes seconds from 0.0001 to 0.1";
        return false;
      }
      o.frameTime = static_cast<float>(s);
    } else if (a == "--render-scale") {
      double s = 0;
      if (!value(v) || !parseReal(v, s) || s < 0.25 || s > 1) {
        error = "--render-scale takes a share from 0.25 to 1";
        return false;
      }
      o.renderScale = static_cast<float>(s);
    } else if (a == "--window") {
      if (!value(v)) return false;
      // Split at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second part
      // is "720x2", which parseNumber refuses.
      size_t x = v.find('x');
      if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.windowWidth) ||
          !parseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth < 320 || o.windowHeight < 200) {
        error = "--window takes WIDTHxHEIGHT, at least 320x200";
        return false;
      }
    } else {
      // Bare words end up here too, as there are no positional arguments.
      error = "unknown option " + std::string(a) + " (see --help)";
      return false;
    }
  }
  // Checked after the walk so that the two options may come in either order; the same holds for
  // --audio-out below.
  if (!o.botReport.empty() && !o.bot) {
    error = "--bot-report needs --bot";
    return false;
  }
  if (!o.audioOut.empty() && !o.headless) {
    error = "--audio-out needs --headless (a window plays through the sound device)";
    return false;
  }
  return true;
}

// The first source that applies wins: the option, then XDG_DATA_HOME, then HOME, then the current
// folder. A folder given by option is used as it is, while the others get a subfolder of their
// own.
std::string resolveDataDir(const AppOptions& options) {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!options.dataDir.empty()) {
    dir = options.dataDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    // A variable that is set but empty counts as unset; otherwise the path would become relative
    // to the current folder.
    dir = fs::path(xdg) / "redoubt";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    // The place the XDG convention names when its variable is unset.
    dir = fs::path(home) / ".local" / "share" / "redoubt";
  } else {
    dir = fs::current_path() / "redoubt-data";
  }
  std::error_code ec;
  // The error code form reports failure without throwing, and the code is not looked at. The path
  // is returned either way, so a result does not prove that the folder exists.
  fs::create_directories(dir, ec);
  return dir.string();
}

}  // namespace engine
