// The `stats LABEL` scenario command: one log line with the process's memory and the world's
// object count, for soak runs that watch them over many levels.
#include <unistd.h>

#include <fstream>

#include "engine/app/scenario.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Resident memory in KB from /proc (0 where it cannot be read).
long residentKb() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

StepResult cmdStats(ScenarioRunner& r, const ScenarioLine& l) {
  World* w = World::current();
  if (!w) return r.error(l, "no world");
  std::string label = l.args.empty() ? std::string() : l.args[0];
  logInfo("stats ", label, ": rss ", residentKb(), " KB, objects ", w->objectCount());
  return StepResult::Done;
}

[[maybe_unused]] const bool kRegistered =
    (ScenarioCommands::instance().add("stats", "stats [LABEL]", cmdStats), true);

}  // namespace
}  // namespace engine
