// How far a `--bot` run goes: from the main menu through the menus, one level without a time
// bound and level after level within one; a direct start with --level ends with that level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string run(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(REDOUBT_EXE) + " --headless " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[1024];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// The summary's bot lines, each cut after its level and outcome ("bot: level 1:1 won").
std::vector<std::string> levelLines(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t at = out.find("bot: level "); at != std::string::npos; at = out.find("bot: level ", at + 1)) {
    size_t after = out.find(" after ", at);
    lines.push_back(out.substr(at, after - at));
  }
  return lines;
}

TEST(BotRun, FromTheMainMenuOneLevelOrOnWithinTheBoundAndADirectStartEndsWithItsLevel) {
  struct Case {
    const char* args;
    std::vector<std::string> levels;
  };
  const Case cases[] = {
      {"--bot", {"bot: level 1:1 won"}},
      {"--bot --seconds 100", {"bot: level 1:1 won", "bot: level 1:2 won", "bot: level 1:3 playing"}},
      {"--bot --level 1:2 --seconds 100", {"bot: level 1:2 won"}},
  };
  const std::string data = ::testing::TempDir() + "redoubt-bot-run-" + std::to_string(::getpid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(levelLines(run(std::string(c.args) + " --fresh --data-dir " + data)), c.levels);
  }
}

}  // namespace
