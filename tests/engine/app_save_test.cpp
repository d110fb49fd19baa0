// The executable with a damaged save file: the file is set aside and the game starts clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Returns what the command prints to standard output; callers add 2>&1 to catch errors too. If the
// pipe cannot be opened, exitCode keeps the caller's value, so start it at something other than 0.
std::string run(const std::string& command, int& exitCode) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  exitCode = WEXITSTATUS(pclose(p));
  return out;
}

TEST(AppSaveData, DamagedSaveIsSetAsideAndTheGameStartsClean) {
  fs::path dir = fs::temp_directory_path() / ("redoubt-app-save-" + std::to_string(::getpid()));
  // Clears leftovers of an earlier run that had the same process id.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string garbage(4096, '\x5a');
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // game starts.
  std::ofstream(dir / "save.db", std::ios::binary) << garbage;

  fs::path script = dir / "check.txt";
  std::ofstream(script) << "wait-frames 2\nexpect-key PlayerCash int 16777215\nexpect-global g_UserCash 16777215\n";
  int code = -1;
  std::string out = run(std::string(REDOUBT_EXE) + " --headless --data-dir " + dir.string() + " --script " +
                            script.string() + " 2>&1",
                        code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("damaged"), std::string::npos) << out;
  bool setAside = false;
  for (const auto& e : fs::directory_iterator(dir)) {
    // rfind from position 0 is a prefix test; whatever follows the dash in the name is left open.
    if (e.path().filename().string().rfind("save.db.damaged-", 0) == 0) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      setAside = kept == garbage;
    }
  }
  EXPECT_TRUE(setAside) << "the damaged file is kept with its bytes";
  fs::remove_all(dir);
}

}  // namespace
