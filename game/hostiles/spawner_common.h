#pragma once
// The one spawner behind the four spawner components. Each family describes its kinds (spawned
// counter, level quota, template, path) and the shared step does the rest: the timer, the cap on
// live hostiles, the choice of the first kind under its quota, and the path drawn for it.
#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"
#include "game/core/level_data.h"

namespace spawner {

// One kind of a family.
struct Kind {
  int* generated;
  int quota;
  int prefab;                      // index into the family's templates
  const std::vector<Path>* paths;  // the list the spawn point comes from (null: none)
  const char* listName;
  int pathFrom;                    // the fixed path, or the low end of a random draw
  int pathTo = -1;                 // the high end (exclusive) of a random draw; -1: the fixed path
  bool* gate = nullptr;            // when set, the kind waits for *gate and uses it up
};

// One spawn chosen by Choose: the kind (1-based), its template and where it starts.
struct Spawn {
  int kind;
  engine::TemplateRef prefab;
  const engine::SceneObject* point;
};

// Advances the timer; when the delay has passed (reached, with `atTheDelay`), restarts it and
// returns the selected level. Null on other frames and without a level.
const LevelClass* Due(float& timer, float delay, bool atTheDelay);

// With fewer than `maxAlive` of the family alive, the first kind under its quota (and open
// gate): its counter goes up, a random path is drawn into `pathDraw` where the kind draws one.
// Nothing when the cap or every quota is reached.
std::optional<Spawn> Choose(const engine::Component& spawner, std::span<const Kind> kinds, int killed, int maxAlive,
                            int& pathDraw, const std::vector<engine::TemplateRef>& prefabs);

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
