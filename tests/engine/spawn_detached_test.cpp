#include "engine/app/spawn_detached.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The child waits for a file the caller writes only after spawnDetached has returned: a call
// that waited for its child would never return.
TEST(SpawnDetached, ReturnsWhileTheChildStillRuns) {
  fs::path dir = fs::path(::testing::TempDir()) / ("redoubt-spawn-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path go = dir / "go", done = dir / "done";
  std::string script = "while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done; touch '" + done.string() + "'";
  ASSERT_TRUE(spawnDetached({"sh", "-c", script}));
  std::ofstream(go) << "go";
  for (int i = 0; i < 500 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(done));
  EXPECT_FALSE(spawnDetached({"redoubt-no-such-program"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
