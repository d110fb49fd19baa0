#include "game/hostiles/spawner_common.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/environment_manager.h"

namespace spawner {

const LevelClass* SelectedLevel() {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  return env ? env->m_selectedLevel : nullptr;
}

const EnvironmentClass* SelectedEnvironment() {
  EnvironmentManager* env = EnvironmentManager::instance.get();
  return env ? env->m_selectedEnvironment : nullptr;
}

const engine::SceneObject* PathStart(const std::vector<Path>* paths, int index, const char* listName) {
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
