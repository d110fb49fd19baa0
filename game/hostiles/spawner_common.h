#pragma once
// What the four spawners share: the selected level data, the start of a path,
// and the copy of a template at a spawn point.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"
#include "game/core/level_data.h"

namespace spawner {

const LevelClass* SelectedLevel();
const EnvironmentClass* SelectedEnvironment();
// Waypoint 0 of paths[index]; null (logged) when the list or the path is too short.
const engine::SceneObject* PathStart(const std::vector<Path>* paths, int index, const char* listName);
// A copy of the template at the point's position with the spawner's own rotation.
engine::SceneObject* SpawnAt(const engine::Component& spawner, const engine::TemplateRef& prefab,
                             const engine::SceneObject* point);
// The template at `index`, or a null one.
engine::TemplateRef PrefabAt(const std::vector<engine::TemplateRef>& prefabs, int index);

}  // namespace spawner
