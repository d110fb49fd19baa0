/*
 * Checks the authored environments and turns the choice held in ScriptGlobal into pointers to one
 * environment and one level. Creation registers the manager as the shared instance; start then
 * corrects a choice that is out of range, writes it back to the globals, shows the scenery and
 * refreshes the kill labels. That refresh reads the quotas back through the instance and its
 * selected level, so both have to be set before it.
 */
#include "game/core/environment_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "game/core/battle_state.h"
#include "game/core/singleton.h"
#include "game/core/script_global.h"

namespace {

// The least path counts and waypoints per path that the hostiles and the air strike rely on.
void CheckEnvironments(const EnvironmentManager& m, const engine::CheckReporter& report) {
  if (m.m_environmentClasses.size() != 3) report("m_environmentClasses", "needs exactly 3 environments");
  for (size_t e = 0; e < m.m_environmentClasses.size(); ++e) {
    const EnvironmentClass& env = m.m_environmentClasses[e];
    // Prefix that gives each report its full place, such as
    // m_environmentClasses[1].m_tankPaths[0].m_wayPointList[2] for the third waypoint of a path.
    std::string at = "m_environmentClasses[" + std::to_string(e) + "].";
    if (env.m_environmentParent.isNull()) report(at + "m_environmentParent", "needs the scenery root");
    if (env.m_levelClasses.empty()) report(at + "m_levelClasses", "needs at least one level");
    struct List {
      const char* name;
      // A reference, because the aeroplane list is recognised below by its address; a copy would
      // never match.
      const std::vector<Path>& paths;
      size_t least;
      size_t leastWaypoints;
    };
    const List lists[] = {{"m_enemyPaths", env.m_enemyPaths, kLeastEnemyPaths, 1},
                          {"m_tankPaths", env.m_tankPaths, kLeastTankPaths, 1},
                          {"m_JeepPaths", env.m_JeepPaths, kLeastJeepPaths, 1},
                          {"m_AeroplanePaths", env.m_AeroplanePaths, kLeastAeroplanePaths, 1}};
    for (const List& l : lists) {
      if (l.paths.size() < l.least) {
        report(at + l.name, "has " + std::to_string(l.paths.size()) + " paths; at least " + std::to_string(l.least) +
                                " are needed");
      }
      for (size_t p = 0; p < l.paths.size(); ++p) {
        const auto& points = l.paths[p].m_wayPointList;
        if (points.size() < l.leastWaypoints) {
          report(at + l.name + "[" + std::to_string(p) + "]", "a path needs at least one waypoint");
        }
        // The air strike's jet starts at the first waypoint of path 0 and heads for the second.
        if (&l.paths == &env.m_AeroplanePaths && p == 0 && points.size() < 2) {
          report(at + l.name + "[0]", "the support jet's path needs at least two waypoints");
        }
        for (size_t w = 0; w < points.size(); ++w) {
          if (points[w].wayPointLocation.isNull()) {
            report(at + l.name + "[" + std::to_string(p) + "].m_wayPointList[" + std::to_string(w) + "]",
                   "needs a wayPointLocation");
          }
        }
      }
    }
  }
}

}  // namespace

engine::Ref<EnvironmentManager> EnvironmentManager::instance;

REDOUBT_COMPONENT(EnvironmentManager) {
  t.field("m_environmentClasses", &EnvironmentManager::m_environmentClasses);
  t.check(&CheckEnvironments);
}

void EnvironmentManager::onCreate() { RegisterInstance(instance, *this); }

void EnvironmentManager::start() { InitializaEnvironment(); }

// Without environments both pointers stay as they were. Without levels the environment is set but
// the level, scenery, globals and labels are left alone, so on a first run battle::Quota gives 0.
void EnvironmentManager::InitializaEnvironment() {
  if (m_environmentClasses.empty()) {
    engine::logError("InitializaEnvironment: no environments in the scene");
    return;
  }
  int e = ScriptGlobal::g_SelectedEnvironment;
  // Unlike a level, a bad environment number falls back to the first and not to the nearest: with
  // three environments, 7 becomes 0.
  if (e < 0 || e >= static_cast<int>(m_environmentClasses.size())) {
    engine::logWarning("InitializaEnvironment: environment ", e, " does not exist; using environment 0");
    e = 0;
  }
  // Points into the vector's own storage, as m_selectedLevel does below, so the vector must not be
  // resized or reassigned afterwards.
  m_selectedEnvironment = &m_environmentClasses[static_cast<size_t>(e)];
  auto& levels = m_selectedEnvironment->m_levelClasses;
  if (levels.empty()) {
    engine::logError("InitializaEnvironment: environment ", e, " has no levels");
    return;
  }
  int l = ScriptGlobal::g_SelectedLevel;
  // With 10 levels, a stored 12 becomes 9 and a stored -2 becomes 0.
  if (l < 0 || l >= static_cast<int>(levels.size())) {
    // A level that does not exist plays the nearest one, and the choice itself is held to it so
    // that completion, captions and totals count only levels that exist.
    l = l < 0 ? 0 : static_cast<int>(levels.size()) - 1;
    // Logged before the globals are overwritten, so the warning still names the level that was
    // asked for.
    engine::logWarning("InitializaEnvironment: level ", ScriptGlobal::g_SelectedLevel, " of environment ", e,
                       " does not exist; playing level ", l);
  }
  ScriptGlobal::g_SelectedEnvironment = e;
  ScriptGlobal::g_SelectedLevel = l;
  m_selectedLevel = &levels[static_cast<size_t>(l)];
  if (engine::SceneObject* scenery = m_selectedEnvironment->m_environmentParent.get()) scenery->setActive(true);
  battle::ShowKills();
}
