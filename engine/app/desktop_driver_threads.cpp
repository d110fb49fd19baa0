/*
 * Pins the process's threads whose names share a prefix to one core each, on Linux; elsewhere the
 * call does nothing and returns 0. The allowed cores are read first, then the threads are looked
 * up once through /proc, so those started after the call stay unbound.
 */
#include "engine/app/desktop_driver_threads.h"

#include "engine/core/log.h"

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#endif

namespace engine {

#ifdef __linux__
namespace {

// This process's threads whose name starts with prefix, in the order of their names.
std::vector<pid_t> threadsNamed(const char* prefix) {
  std::vector<std::pair<std::string, pid_t>> found;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return {};
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
    FILE* f = std::fopen(path.c_str(), "r");
    // A thread may end between the listing and this open; it is skipped.
    if (!f) continue;
    char name[32] = {};
    const bool read = std::fgets(name, sizeof name, f) != nullptr;
    std::fclose(f);
    if (read && std::strncmp(name, prefix, std::strlen(prefix)) == 0)
      found.emplace_back(name, static_cast<pid_t>(std::atoi(entry->d_name)));
  }
  closedir(dir);
  // Sorted by name, since the directory's order is not fixed and the position picks the core.
  std::sort(found.begin(), found.end());
  std::vector<pid_t> ids;
  for (const auto& entry : found) ids.push_back(entry.second);
  return ids;
}

}  // namespace

int spreadRasteriserThreads(const char* namePrefix) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cores.push_back(c);
  if (cores.size() > static_cast<size_t>(kMaxSpreadCores)) return 0;
  const std::vector<pid_t> threads = threadsNamed(namePrefix);
  // Three threads pass with three or four cores; two threads on four cores are left alone.
  if (threads.empty() || threads.size() > cores.size() || cores.size() > threads.size() + 1) return 0;
  int bound = 0;
  for (size_t i = 0; i < threads.size(); ++i) {
    cpu_set_t one;
    CPU_ZERO(&one);
    // Real core numbers, which may have gaps: allowed cores 2 and 3 give the first thread core 2.
    CPU_SET(cores[i], &one);
    // A refused binding is not counted, and the others still go ahead.
    if (sched_setaffinity(threads[i], sizeof one, &one) == 0) ++bound;
  }
  logInfo("rasteriser: ", bound, " threads bound one to a core of ", cores.size());
  return bound;
}
#else
int spreadRasteriserThreads(const char*) { return 0; }
#endif

}  // namespace engine
