/*
 * Passes each line to stderr if its level is high enough, to the log file if one is open, and to
 * every live LogCapture. All three share one unlocked state, which holds captures as raw pointers
 * that their constructor adds and destructor removes.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  LogLevel stderrLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::vector<LogCapture*> captures;
};

// Built on first use, so static initialisers in other source files can log.
LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void logWrite(LogLevel level, std::string_view text) {
  LogState& s = state();
  const char* name = logLevelName(level);
  if (level >= s.stderrLevel) {
    std::fprintf(stderr, "[%s] %.*s\n", name, static_cast<int>(text.size()), text.data());
  }
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", name, static_cast<int>(text.size()), text.data());
    // Flushed per line, so a later crash does not lose it.
    std::fflush(s.file);
  }
  // Captures get the bare text, without the level prefix.
  for (LogCapture* capture : s.captures) capture->lines_.emplace_back(text);
}

void setLogStderrLevel(LogLevel level) { state().stderrLevel = level; }

bool setLogFile(const std::string& path) {
  LogState& s = state();
  // The old file is closed first, so a failed open leaves no log file.
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = state().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace engine
