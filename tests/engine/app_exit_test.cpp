// The executable's exit status: usage errors, start-up failures and failed screenshots each
// end the run with a status other than 0, and options that would never end a run are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app_options.h"
#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

// The windowed runs need an X display: CTest runs them under xvfb-run (tests/CMakeLists.txt).
constexpr const char* kNeedsDisplay = "needs a display for a window";

// Runs the game with no display and no video driver asked for.
int runStatus(const std::string& args, std::string& out) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(REDOUBT_EXE) + " " + args + " 2>&1";
  return testing_support::runCommand(command, out);
}

TEST(AppOptions, NumbersThatWouldNeverEndARunAreRefused) {
  const char* refused[][2] = {{"--seconds", "nan"},    {"--seconds", "inf"},     {"--seconds", "-1"},
                              {"--frame-time", "nan"}, {"--frame-time", "1e-50"}, {"--frame-time", "0"},
                              {"--frame-time", "0.5"}, {"--frames", "x"}};
  for (const auto& option : refused) {
    const char* argv[] = {"redoubt", option[0], option[1]};
    engine::AppOptions o;
    std::string error;
    EXPECT_FALSE(engine::parseAppOptions(3, argv, o, error)) << option[0] << " " << option[1];
    EXPECT_NE(error.find(option[0]), std::string::npos) << error;
  }
  const char* argv[] = {"redoubt", "--frame-time", "0.02", "--seconds", "1.5", "--frame-stats"};
  engine::AppOptions o;
  std::string error;
  ASSERT_TRUE(engine::parseAppOptions(6, argv, o, error)) << error;
  EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
  EXPECT_TRUE(o.frameStats);
}

TEST(AppExit, UsageErrorsAndStartUpFailuresEndTheRunWithTheirStatus) {
  const fs::path data = fs::temp_directory_path() / ("redoubt-exit-" + std::to_string(::getpid()));
  const std::string common = " --data-dir " + data.string() + " --fresh";
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --seconds 1 --level 9:9", 2, "--level takes ENV:LEVEL"},
      {"--headless --seconds 1 --level abc", 2, "--level takes ENV:LEVEL"},
      {"--headless --seconds 1 --level 0:0", 2, "--level takes ENV:LEVEL"},
      {"--headless --seconds 1 --level 1:36", 2, "--level takes ENV:LEVEL"},
      {"--headless --seconds 1 --screenshot /tmp/x.png", 2, "--screenshot needs a window"},
      {"--headless --frame-time nan", 2, "--frame-time"},
      // No display and no driver asked for: a clear error, never a window nobody sees.
      {"--seconds 1", 3, "no display"},
  };
  for (const Case& c : cases) {
    std::string out;
    const int status = runStatus(c.args + common, out);
    SCOPED_TRACE(c.args);
    EXPECT_EQ(status, c.status) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  std::string out;
  EXPECT_EQ(runStatus("--headless --seconds 0.2 --level 2:35" + common, out), 0) << out;
  fs::remove_all(data);
}

TEST(AppExit, AScreenshotThatCannotBeSavedFailsTheRun) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << kNeedsDisplay;
  const fs::path data = fs::temp_directory_path() / ("redoubt-shot-" + std::to_string(::getpid()));
  const std::string command = "LP_NUM_THREADS=2 " + std::string(REDOUBT_EXE) +
                              " --window 640x360 --seconds 0.2 --screenshot /nonexistent-folder/shot.png --data-dir " +
                              data.string() + " 2>&1";
  std::string out;
  EXPECT_EQ(testing_support::runCommand(command, out), 1) << out;
  EXPECT_NE(out.find("could not save /nonexistent-folder/shot.png"), std::string::npos) << out;
  fs::remove_all(data);
}

// A windowed start whose first scene is refused ends with its status while the window is still
// being opened beside it, and the window's start is waited for, not left running.
TEST(AppExit, AWindowedStartThatFailsEndsCleanly) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << kNeedsDisplay;
  const fs::path data = fs::temp_directory_path() / ("redoubt-winfail-" + std::to_string(::getpid()));
  const std::string command = "LP_NUM_THREADS=2 " + std::string(REDOUBT_EXE) +
                              " --window 640x360 --seconds 0.2 --level 9:9 --data-dir " + data.string() + " 2>&1";
  std::string out;
  EXPECT_EQ(testing_support::runCommand(command, out), 2) << out;
  EXPECT_NE(out.find("--level takes ENV:LEVEL"), std::string::npos) << out;
  fs::remove_all(data);
}

}  // namespace
