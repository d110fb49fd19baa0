#pragma once
// Plain log lines with a level. Lines go to stderr and, once a file is set, to a log file in
// the data folder. Tests and the scenario runner capture lines through LogCapture.
//
//   logInfo("OnSceneLoaded: ", scene.name);   // parts are streamed with operator<<
//
// Logging formats a string, so keep it off steady per-frame paths.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

// Writes one line. Thread-compatible only: the engine runs on one thread.
void logWrite(LogLevel level, std::string_view text);

// Lines at or above this level reach stderr (default: Info). The file and captures get all lines.
void setLogStderrLevel(LogLevel level);

// Appends every further line to this file ("" closes it). Returns false if it cannot be opened.
bool setLogFile(const std::string& path);

template <class... Parts>
std::string concat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

template <class... Parts> void logDebug(const Parts&... p) { logWrite(LogLevel::Debug, concat(p...)); }
template <class... Parts> void logInfo(const Parts&... p) { logWrite(LogLevel::Info, concat(p...)); }
template <class... Parts> void logWarning(const Parts&... p) { logWrite(LogLevel::Warning, concat(p...)); }
template <class... Parts> void logError(const Parts&... p) { logWrite(LogLevel::Error, concat(p...)); }

// Records every line written while it exists (nesting allowed).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // True when some captured line contains the text.
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  friend void logWrite(LogLevel, std::string_view);
  std::vector<std::string> lines_;
};

}  // namespace engine
