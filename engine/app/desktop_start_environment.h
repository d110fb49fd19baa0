#pragma once
// Environment variables set for SDL's start only, where the game needs nothing of what they
// turn off, and taken back afterwards so that programs the game starts (a browser) see the
// user's own environment:
// - XCOMPOSEFILE=/dev/null: SDL opens an X input method, and Xlib then parses the locale's
//   Compose table (about 12 ms for en_US.UTF-8). The game reads keys, never typed text, so
//   compose sequences mean nothing to it. A value the user set is kept.
// - DBUS_SESSION_BUS_ADDRESS=disabled: when no session bus is known (none in the environment,
//   no $XDG_RUNTIME_DIR/bus), libdbus would start dbus-launch to make one for SDL's screensaver
//   inhibit; a bus made that way has no screensaver on it, and X's own screensaver suspension
//   still applies.
// apply() before SDL_Init and before any thread starts; restore() once no other thread reads
// the environment. Not thread-safe (setenv is not).
#include <string>
#include <vector>

namespace engine {

class DesktopStartEnvironment {
 public:
  DesktopStartEnvironment() = default;
  DesktopStartEnvironment(const DesktopStartEnvironment&) = delete;
  DesktopStartEnvironment& operator=(const DesktopStartEnvironment&) = delete;
  ~DesktopStartEnvironment() { restore(); }

  void apply();
  void restore();
  // The variables apply() set, for logs and tests.
  const std::vector<std::string>& applied() const { return applied_; }

 private:
  void setIfUnset(const char* name, const char* value);
  std::vector<std::string> applied_;
};

}  // namespace engine
