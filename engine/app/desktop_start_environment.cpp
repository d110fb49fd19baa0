/*
 * Puts fallback values into the process environment and takes them out again: setIfUnset() records
 * each name it sets in applied_, and restore() unsets just those names, so a variable the user had
 * set is left alone.
 */
#include "engine/app/desktop_start_environment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

// libdbus's own default before it would launch a bus.
bool sessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat s {};
  return stat((std::string(runtime) + "/bus").c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

}  // namespace

void DesktopStartEnvironment::setIfUnset(const char* name, const char* value) {
  if (std::getenv(name)) return;
  if (setenv(name, value, 0) == 0) applied_.emplace_back(name);
}

void DesktopStartEnvironment::apply() {
  setIfUnset("XCOMPOSEFILE", "/dev/null");
  if (!sessionBusKnown()) setIfUnset("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void DesktopStartEnvironment::restore() {
  for (const std::string& name : applied_) unsetenv(name.c_str());
  // Emptying the list makes a second restore(), such as the destructor's, do nothing.
  applied_.clear();
}

}  // namespace engine
