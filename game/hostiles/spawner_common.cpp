/*
 * Holds the spawning steps the hostile families share. A spawner calls Due each frame; when that
 * returns a level, Choose applies the cap and quotas and yields a template and start point, which
 * SpawnAt turns into an object. The timers, counters and path draws belong to the calling spawners
 * and are changed through references and pointers.
 */
#include "game/hostiles/spawner_common.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/environment_manager.h"

namespace spawner {

const LevelClass* Due(float& timer, float delay, bool atTheDelay) {
  timer += engine::deltaTime();
  if (atTheDelay ? timer < delay : timer <= delay) return nullptr;
  // A refused attempt also waits a full delay for the next one.
  timer = 0.0f;
  return SelectedLevel();
}

std::optional<Spawn> Choose(const engine::Component& spawner, std::span<const Kind> kinds, int killed, int maxAlive,
                            int& pathDraw, const std::vector<engine::TemplateRef>& prefabs) {
  // Alive means spawned minus killed: 5 spawned over all kinds and 3 killed leave 2, which refuses
  // a spawn when maxAlive is 2.
  int alive = -killed;
  for (const Kind& k : kinds) alive += *k.generated;
  if (alive >= maxAlive) return std::nullopt;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const Kind& k = kinds[i];
    if (*k.generated >= k.quota || (k.gate && !*k.gate)) continue;
    // The gate is closed only after the quota test has passed, so a kind that has met its quota
    // leaves it open.
    if (k.gate) *k.gate = false;
    *k.generated += 1;
    int path = k.pathFrom;
    // Only a random draw writes pathDraw; a kind with a fixed path leaves the previous draw in
    // place.
    if (k.pathTo >= 0) path = pathDraw = spawner.world().random().range(k.pathFrom, k.pathTo);
    return Spawn{static_cast<int>(i) + 1, PrefabAt(prefabs, k.prefab), PathStart(k.paths, path, k.listName)};
  }
  return std::nullopt;
}

const LevelClass* SelectedLevel() {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  return env ? env->m_selectedLevel : nullptr;
}

const EnvironmentClass* SelectedEnvironment() {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  return env ? env->m_selectedEnvironment : nullptr;
}

const engine::SceneObject* PathStart(const std::vector<Path>* paths, int index, const char* listName) {
  // The order of these tests matters: the list and the index must be known good before the path's
  // waypoints are looked at.
  if (!paths || index < 0 || index >= static_cast<int>(paths->size()) ||
      (*paths)[static_cast<size_t>(index)].m_wayPointList.empty()) {
    engine::logWarning("spawner: ", listName, " has no path ", index, " with a waypoint; nothing spawned");
    return nullptr;
  }
  return (*paths)[static_cast<size_t>(index)].m_wayPointList[0].wayPointLocation.get();
}

engine::SceneObject* SpawnAt(const engine::Component& spawner, const engine::TemplateRef& prefab,
                             const engine::SceneObject* point) {
  if (!prefab || !point) return nullptr;
  return spawner.world().instantiate(prefab, point->position(), spawner.object().rotation());
}

engine::TemplateRef PrefabAt(const std::vector<engine::TemplateRef>& prefabs, int index) {
  if (index < 0 || index >= static_cast<int>(prefabs.size())) return {};
  return prefabs[static_cast<size_t>(index)];
}

}  // namespace spawner
