#pragma once
// What the vehicles and aircraft need of the rest of the game, in one place: the level and environment data, the player, the hit-direction indicator, soldier drops and
// the HUD's health-bar templates.
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "game/core/hostile.h"
#include "game/core/level_data.h"

namespace engine {
class SceneObject;
}

namespace vehicle_links {

const LevelClass* SelectedLevel();
const EnvironmentClass* SelectedEnvironment();
// paths[index], or null (logged once per call) when the list is too short.
const Path* PathAt(const std::vector<Path>* paths, int index, const char* what);
// The waypoint `index` of the path, or null.
const WayPoint* WaypointAt(const Path* path, int index);
int WaypointCount(const Path* path);
// The player's position; false when there is no player.
bool PlayerPosition(engine::Vec3& out);
// Turns the hit-direction indicator toward a shooter, as every hostile does before a shot.
void PointHitIndicatorAt(const engine::SceneObject& shooter);
// One soldier dropped at the point when the waypoint's number is above the level's count of
// kind-2 soldiers and the level allows soldiers at all; false when none was dropped.
bool DropSoldier(int enemiesToInstantiate, const engine::SceneObject* point);
// The HUD's health-bar template of the family and the object its copies go under.
engine::SceneObject* HealthBarTemplate(HostileFamily family);
engine::SceneObject* HealthBarParent();
// The spawner's latest path index of the family.
int SpawnedPathIndex(HostileFamily family);
// At the end of a support jet's path: the air-strike button is usable again while strikes remain.
void SupportJetDone();

}  // namespace vehicle_links
