// A run with a given seed repeats exactly: the bot playing a level with vehicles twice gives one
// summary, and the world's transforms after a minute hash the same, and otherwise for another seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& args) {
  std::string out;
  FILE* p = popen((std::string(REDOUBT_EXE) + " --headless " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// The line of the run's output that starts with the prefix, or "".
std::string line(const std::string& out, const std::string& prefix) {
  size_t at = out.find(prefix);
  return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

std::string dataDir() { return ::testing::TempDir() + "redoubt-determinism-" + std::to_string(::getpid()); }

TEST(Determinism, TheBotPlayingALevelWithVehiclesTwiceGivesTheSameSummary) {
  // Level 1:5 brings a tank and a jeep.
  const std::string args = "--bot --level 1:5 --seconds 60 --fresh --data-dir " + dataDir() + " --seed ";
  std::string first = line(run(args + "7"), "bot:");
  ASSERT_NE(first.find("1 tanks, 1 jeeps"), std::string::npos) << first;
  EXPECT_EQ(first, line(run(args + "7"), "bot:"));
  EXPECT_NE(first, line(run(args + "8"), "bot:"));
}

TEST(Determinism, TheWorldAfterAMinuteHashesTheSameForTheSameSeedOnly) {
  const std::string args = "--level 1:5 --seconds 60 --world-hash --fresh --data-dir " + dataDir() + " --seed ";
  std::string first = line(run(args + "7"), "world hash: ");
  ASSERT_EQ(first.size(), std::string("world hash: ").size() + 16) << first;
  EXPECT_EQ(first, line(run(args + "7"), "world hash: "));
  EXPECT_NE(first, line(run(args + "8"), "world hash: "));
}

}  // namespace
