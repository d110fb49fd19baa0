// --memory-report: the executable counts its own heap (operator new and Bullet's blocks) apart
// from SQLite's and the process's resident memory, and prints both at exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& args) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(REDOUBT_EXE) + " " + args + " 2>/dev/null";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[1024];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

double figure(const std::string& out, const std::string& label) {
  const size_t at = out.find(label);
  if (at == std::string::npos) return -1.0;
  return std::stod(out.substr(at + label.size()));
}

TEST(MemoryReport, TheExecutablePrintsItsOwnHeapApartFromTheResidentPeak) {
  const fs::path data = fs::temp_directory_path() / ("redoubt-memory-" + std::to_string(::getpid()));
  const std::string out =
      run("--headless --bot --level 2:35 --seconds 5 --memory-report --data-dir " + data.string() + " --fresh");
  fs::remove_all(data);
  const double residentPeak = figure(out, "resident peak ");
  ASSERT_GT(residentPeak, 0.0) << out;
  if (out.find("our heap not counted") != std::string::npos) GTEST_SKIP() << "a sanitizer build keeps its own allocator";
  const double peak = figure(out, "our heap peak "), now = figure(out, "MiB, now ");
  // A battle's world, content and physics: megabytes, all counted, none lost by the count.
  EXPECT_GT(now, 1.0) << out;
  EXPECT_GE(peak, now) << out;
  EXPECT_LT(peak, residentPeak) << out;
  EXPECT_GT(figure(out, "SQLite peak "), 0.0) << out;
  EXPECT_EQ(run("--headless --frames 2 --data-dir " + data.string() + " --fresh").find("memory:"), std::string::npos);
  fs::remove_all(data);
}

}  // namespace
