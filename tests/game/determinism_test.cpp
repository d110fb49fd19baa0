// A run with a given seed repeats exactly: the bot playing a level twice gives one summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string summary(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(REDOUBT_EXE) + " --headless " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

TEST(Determinism, TheBotPlayingALevelTwiceGivesTheSameSummary) {
  std::string dir = ::testing::TempDir() + "redoubt-determinism-" + std::to_string(::getpid());
  const std::string args = "--bot --level 1:2 --seconds 40 --seed 7 --fresh --data-dir " + dir;
  std::string first = summary(args);
  std::string second = summary(args);
  EXPECT_NE(first.find("bot:"), std::string::npos) << first;
  EXPECT_EQ(first, second);
  std::string otherSeed = summary("--bot --level 1:2 --seconds 40 --seed 8 --fresh --data-dir " + dir);
  EXPECT_NE(otherSeed.find("bot:"), std::string::npos) << otherSeed;
}

}  // namespace
