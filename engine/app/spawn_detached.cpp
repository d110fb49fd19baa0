/*
 * Starts a program through posix_spawnp and leaves the wait for its exit to a detached thread;
 * Emscripten builds just return false.
 */
#include "engine/app/spawn_detached.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace engine {

bool spawnDetached(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
  return false;  // a page starts no programs
#else
  if (argv.empty()) return false;
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (std::string& a : copy) args.push_back(a.data());
  // posix_spawnp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
#endif
}

}  // namespace engine
