#pragma once
// Authored level data: waypoints, paths, levels and environments. Plain records, entered in the
// gameplay scene and owned by EnvironmentManager; nothing creates them in code.
#include <vector>

#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"

struct WayPoint {
  engine::ObjectRef wayPointLocation;  // the waypoint is this object's position
  int bulletsToFire = 0;               // shots fired here before moving on
  int EnemiesToInstantiate = 0;        // soldiers a tank or jeep drops here
  int stayTime = 0;                    // seconds a tank or jeep aims here before shooting

  static void reflect(engine::RecordBuilder<WayPoint>& b);
};

struct Path {
  std::vector<WayPoint> m_wayPointList;

  static void reflect(engine::RecordBuilder<Path>& b);
};

struct LevelClass {
  int m_EnemiesToKill = 0;
  int m_MaxActiveEnemies = 0;
  int m_NumberEnemyType1 = 0;
  int m_NumberEnemyType2 = 0;
  int m_NumberEnemyType3 = 0;
  int m_Tankstokill = 0;
  int m_MaxActiveTanks = 0;
  int m_NumberTankType1 = 0;
  int m_NumberTankType2 = 0;
  int m_NumberTankType3 = 0;
  int m_Jeepstokill = 0;
  int m_MaxActiveJeeps = 0;
  int m_NumberJeepType1 = 0;
  int m_NumberJetType1 = 0;
  int m_NumberJetType2 = 0;
  int m_NumberJetType3 = 0;
  int m_FighterJetstokill = 0;
  int m_MaxActiveFighterJets = 0;

  // The level's total quota: the sum of the four kill quotas.
  int TotalQuota() const { return m_EnemiesToKill + m_Tankstokill + m_Jeepstokill + m_FighterJetstokill; }

  static void reflect(engine::RecordBuilder<LevelClass>& b);
};

struct EnvironmentClass {
  engine::ObjectRef m_environmentParent;  // root of the scenery, activated when chosen
  std::vector<LevelClass> m_levelClasses;
  std::vector<Path> m_tankPaths;
  std::vector<Path> m_enemyPaths;
  std::vector<Path> m_AeroplanePaths;
  std::vector<Path> m_JeepPaths;

  static void reflect(engine::RecordBuilder<EnvironmentClass>& b);
};

// The levels of each environment's table (tools/content/gen_gameplay.py writes them); a stored
// count of opened levels never exceeds it.
inline constexpr int kLevelsPerEnvironment = 35;

// The least sizes the readers of the path lists rely on.
inline constexpr size_t kLeastEnemyPaths = 5;     // 0-3 for spawned soldiers, 4 for dropped ones
inline constexpr size_t kLeastTankPaths = 2;
inline constexpr size_t kLeastJeepPaths = 2;
inline constexpr size_t kLeastAeroplanePaths = 3;  // 0 for the support jet, 1-2 for bombers
