// The environment set for SDL's start: only what the user left unset is set, and restore() gives
// the user's environment back exactly, so programs the game starts later see it unchanged.
#include "engine/app/desktop_start_environment.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void setEnv(const char* name, const std::optional<std::string>& value) {
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

// Saves and puts back the variables a case changes.
class DesktopStartEnvironmentTest : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"XCOMPOSEFILE", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
  void SetUp() override {
    for (size_t i = 0; i < std::size(kNames); ++i) saved_[i] = env(kNames[i]);
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kNames); ++i) setEnv(kNames[i], saved_[i]);
  }
  std::optional<std::string> saved_[std::size(kNames)];
};

// A folder holding a listening socket named "bus", as a session bus's runtime folder does.
struct RuntimeDirWithBus {
  fs::path dir = fs::temp_directory_path() / ("redoubt-bus-" + std::to_string(::getpid()));
  int fd = -1;
  RuntimeDirWithBus() {
    fs::create_directories(dir);
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (dir / "bus").string();
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  ~RuntimeDirWithBus() {
    close(fd);
    fs::remove_all(dir);
  }
};

TEST_F(DesktopStartEnvironmentTest, SetsOnlyWhatIsUnsetAndGivesItBack) {
  RuntimeDirWithBus busDir;
  const std::optional<std::string> none;
  struct Case {
    const char* name;
    std::optional<std::string> compose, bus, runtime;
    std::optional<std::string> composeDuring, busDuring;
  } cases[] = {
      {"nothing set", none, none, none, "/dev/null", "disabled:"},
      {"the user's compose file and bus", "/home/u/.XCompose", "unix:path=/run/bus", none, "/home/u/.XCompose",
       "unix:path=/run/bus"},
      {"a bus in the runtime folder", none, none, busDir.dir.string(), "/dev/null", none},
      {"a runtime folder without a bus", none, none, fs::temp_directory_path().string(), "/dev/null", "disabled:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setEnv("XCOMPOSEFILE", c.compose);
    setEnv("DBUS_SESSION_BUS_ADDRESS", c.bus);
    setEnv("XDG_RUNTIME_DIR", c.runtime);
    {
      DesktopStartEnvironment start;
      start.apply();
      EXPECT_EQ(env("XCOMPOSEFILE"), c.composeDuring);
      EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), c.busDuring);
      start.restore();
      EXPECT_EQ(env("XCOMPOSEFILE"), c.compose);
      EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), c.bus);
      start.apply();
    }  // the destructor restores too
    EXPECT_EQ(env("XCOMPOSEFILE"), c.compose);
    EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), c.bus);
  }
}

}  // namespace
}  // namespace engine
