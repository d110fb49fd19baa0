/*
 * Connects the vehicles with the rest of the game: paths and waypoints, the player's position, the
 * hit indicator, soldier drops, health bar objects and the air support button. The functions hold
 * no state of their own and look up the managers on each call. Where a manager or object is
 * absent, they return null, false or zero, or leave things unchanged.
 */
#include "game/hostiles/vehicle_links.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/core/script_global.h"
#include "game/hostiles/aeroplane_manager.h"
#include "game/hostiles/enemy_manager.h"
#include "game/hostiles/jeep_manager.h"
#include "game/hostiles/spawner_common.h"
#include "game/hostiles/tank_manager.h"
#include "game/hud/ui_manager.h"
#include "game/level/game_manager.h"
#include "game/menus/menu_manager.h"
#include "game/player/camera_manager.h"

namespace vehicle_links {

const LevelClass* SelectedLevel() { return spawner::SelectedLevel(); }

const EnvironmentClass* SelectedEnvironment() { return spawner::SelectedEnvironment(); }

const Path* PathAt(const std::vector<Path>* paths, int index, const char* what) {
  if (!paths || index < 0 || index >= static_cast<int>(paths->size())) {
    engine::logWarning(what, ": no path ", index, "; it stays where it is");
    return nullptr;
  }
  // The result points into the caller's list, so it holds only while that list is neither resized
  // nor destroyed.
  return &(*paths)[static_cast<size_t>(index)];
}

// Gives null past the last waypoint as well as for a missing path, so the result must be tested
// before use.
const WayPoint* WaypointAt(const Path* path, int index) {
  if (!path || index < 0 || index >= static_cast<int>(path->m_wayPointList.size())) return nullptr;
  return &path->m_wayPointList[static_cast<size_t>(index)];
}

int WaypointCount(const Path* path) { return path ? static_cast<int>(path->m_wayPointList.size()) : 0; }

// When there is no player, `out` is left untouched and must not be read.
bool PlayerPosition(engine::Vec3& out) {
  GameManager* gm = GameManager::instance.get();
  engine::SceneObject* player = gm ? gm->m_Palyer.get() : nullptr;
  if (!player) return false;
  out = player->position();
  return true;
}

// Turns the indicator around the screen's z axis by the shooter-to-player angle on the ground
// plane, corrected by the camera's yaw. A shooter straight along +z from the player gives -90 + 0
// + 90 = 0 at yaw 0; with the camera turned to yaw 90 the same shooter gives 90. Without a camera
// the yaw counts as 0.
void PointHitIndicatorAt(const engine::SceneObject& shooter) {
  UIManager* ui = UIManager::Instance();
  engine::SceneObject* indicator = ui ? ui->m_PlayerBulletHitInd.get() : nullptr;
  engine::Vec3 p;
  if (!indicator || !PlayerPosition(p)) return;
  engine::Vec3 s = shooter.position();
  float a = std::atan2(p.z - s.z, p.x - s.x);
  float yaw = 0.0f;
  if (CameraManager* cam = CameraManager::Instance()) {
    if (engine::SceneObject* c = cam->m_PlayerCamera.get()) yaw = c->eulerAngles().y;
  }
  indicator->setEulerAngles(engine::Vec3(0.0f, 0.0f, a * 180.0f / 3.1415927f + yaw + 90.0f));
}

bool DropSoldier(int enemiesToInstantiate, const engine::SceneObject* point) {
  EnemyManager* soldiers = EnemyManager::instance.get();
  const LevelClass* level = SelectedLevel();
  if (!soldiers || !level) return false;
  // The drop compares with the level-wide kind-2 count, not with what this vehicle dropped.
  if (enemiesToInstantiate <= soldiers->m_EnemiesGeneratedType2 || level->m_MaxActiveEnemies == 0) return false;
  soldiers->m_EnemiesGeneratedType2 += 1;
  soldiers->m_EnemyGeneratedFromTank = true;
  // Drops use the second template; with fewer than two in the list the reference is null and
  // SpawnEnemy creates nothing, though the drop is still counted and reported as true.
  engine::TemplateRef prefab = soldiers->m_EnemyPrefabs.size() > 1 ? soldiers->m_EnemyPrefabs[1] : engine::TemplateRef{};
  soldiers->SpawnEnemy(prefab, 1, point);
  return true;
}

engine::SceneObject* HealthBarTemplate(HostileFamily family) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return nullptr;
  switch (family) {
    case HostileFamily::Tank: return ui->m_imgTank.get();
    case HostileFamily::Jeep: return ui->m_imgJeep.get();
    case HostileFamily::Aircraft: return ui->m_imgBomber.get();
    // Soldiers have no bar template here, so a health bar created for that family stays empty.
    case HostileFamily::Soldier: break;
  }
  return nullptr;
}

engine::SceneObject* HealthBarParent() {
  MenuManager* menu = MenuManager::instance.get();
  engine::SceneObject* panel = menu ? menu->m_PnlGamePlay.get() : nullptr;
  // Bars hang under the panel's first child, not the panel itself, so the order of its children
  // matters.
  return panel ? panel->child(0) : nullptr;
}

// Reads the spawner's latest random draw. The value fits a given vehicle only until its family
// draws again, so it has to be taken before the next spawn.
int SpawnedPathIndex(HostileFamily family) {
  switch (family) {
    case HostileFamily::Tank: return TankManager::instance ? TankManager::instance->p1 : 0;
    case HostileFamily::Jeep: return JeepManager::instance ? JeepManager::instance->p1 : 0;
    case HostileFamily::Aircraft: return AeroplaneManager::instance ? AeroplaneManager::instance->p1 : 0;
    case HostileFamily::Soldier: break;
  }
  return 0;
}

void SupportJetDone() {
  MenuManager* menu = MenuManager::instance.get();
  engine::Button* button = menu ? menu->m_AeroplaneAttack.get() : nullptr;
  // The button is only ever enabled here; with no air supports left it keeps its present state.
  if (button && ScriptGlobal::g_availableAirSupports > 0) button->interactable = true;
}

}  // namespace vehicle_links
