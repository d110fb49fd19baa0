// A battlefield whose content has a type error: the load is refused with the file, object and
// field in the log, and the player is back on the level selection with a message, never left
// under the loading panel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace {

TEST(LoadFailure, ABrokenBattlefieldLeavesThePlayerOnTheLevelSelectionWithAMessage) {
  const fs::path dir = fs::temp_directory_path() / ("redoubt-load-failure-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(REDOUBT_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  const fs::path scene = dir / "content" / "scenes" / "gameplay.json";
  std::stringstream text;
  text << std::ifstream(scene).rdbuf();
  std::string s = text.str();
  const size_t at = s.find("\"m_EnemiesToKill\": ");
  ASSERT_NE(at, std::string::npos);
  s.insert(at + 19, "\"many\", \"was\": ");
  std::ofstream(scene) << s;
  std::ofstream(dir / "check.txt")
      << "wait-frames 3\n"
         "expect-scene MainMenu\n"
         "expect PersistentRoot/Canvas MenuManager.m_SelectedMenu == 3\n"
         "expect-active PersistentRoot/Canvas/Loading false\n"
         "expect-active PersistentRoot/Canvas/LoadFailureNotice/Panel true\n"
         "expect PersistentRoot/Canvas/LoadFailureNotice/Panel/Label Text.text \"The battle could not be loaded\"\n"
         R"(expect-log "scenes/gameplay.json: object \"EnvironmentManager\": field )"
         R"(\"EnvironmentManager.m_environmentClasses[0].m_levelClasses[0].m_EnemiesToKill\"")" "\n"
         "wait 6\n"
         "expect-active PersistentRoot/Canvas/LoadFailureNotice/Panel false\n";
  const std::string command = std::string(REDOUBT_EXE) + " --headless --level 1:1 --content " + (dir / "content").string() +
                              " --data-dir " + (dir / "data").string() + " --fresh --script " +
                              (dir / "check.txt").string() + " 2>&1";
  std::string out;
  EXPECT_EQ(testing_support::runCommand(command, out), 0) << out;
  fs::remove_all(dir);
}

}  // namespace
