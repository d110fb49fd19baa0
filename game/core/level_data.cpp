/*
 * Hands each level record's members, paired with their stored names, to the engine's record
 * builder. The records nest: an environment holds levels and four path lists, and a path holds
 * waypoints, so each type names only its own members. Numbers carry the non-negative range; object
 * references and lists carry none.
 */
#include "game/core/level_data.h"

#include "engine/core/field_traits.h"

// Quotas, counts and times: a negative one would keep a level from ending.
constexpr engine::FieldRange kCount = engine::FieldRange::NonNegative;

// Zero passes the range in all three numbers, so a waypoint may ask for no shots, no soldiers or
// no wait.
void WayPoint::reflect(engine::RecordBuilder<WayPoint>& b) {
  b.field("wayPointLocation", &WayPoint::wayPointLocation)
      .field("bulletsToFire", &WayPoint::bulletsToFire, kCount)
      .field("EnemiesToInstantiate", &WayPoint::EnemiesToInstantiate, kCount)
      .field("stayTime", &WayPoint::stayTime, kCount);
}

void Path::reflect(engine::RecordBuilder<Path>& b) { b.field("m_wayPointList", &Path::m_wayPointList); }

// The range covers each number by itself. TotalQuota sums four of them, so a negative quota would
// also lower the total: 10, 2, -1 and 0 would give 11.
void LevelClass::reflect(engine::RecordBuilder<LevelClass>& b) {
  b.field("m_EnemiesToKill", &LevelClass::m_EnemiesToKill, kCount)
      .field("m_MaxActiveEnemies", &LevelClass::m_MaxActiveEnemies, kCount)
      .field("m_NumberEnemyType1", &LevelClass::m_NumberEnemyType1, kCount)
      .field("m_NumberEnemyType2", &LevelClass::m_NumberEnemyType2, kCount)
      .field("m_NumberEnemyType3", &LevelClass::m_NumberEnemyType3, kCount)
      .field("m_Tankstokill", &LevelClass::m_Tankstokill, kCount)
      .field("m_MaxActiveTanks", &LevelClass::m_MaxActiveTanks, kCount)
      .field("m_NumberTankType1", &LevelClass::m_NumberTankType1, kCount)
      .field("m_NumberTankType2", &LevelClass::m_NumberTankType2, kCount)
      .field("m_NumberTankType3", &LevelClass::m_NumberTankType3, kCount)
      .field("m_Jeepstokill", &LevelClass::m_Jeepstokill, kCount)
      .field("m_MaxActiveJeeps", &LevelClass::m_MaxActiveJeeps, kCount)
      .field("m_NumberJeepType1", &LevelClass::m_NumberJeepType1, kCount)
      .field("m_NumberJetType1", &LevelClass::m_NumberJetType1, kCount)
      .field("m_NumberJetType2", &LevelClass::m_NumberJetType2, kCount)
      .field("m_NumberJetType3", &LevelClass::m_NumberJetType3, kCount)
      .field("m_FighterJetstokill", &LevelClass::m_FighterJetstokill, kCount)
      .field("m_MaxActiveFighterJets", &LevelClass::m_MaxActiveFighterJets, kCount);
}

// The least path counts in the header (for instance 5 enemy paths) are not expressed in this
// table, which only names the lists.
void EnvironmentClass::reflect(engine::RecordBuilder<EnvironmentClass>& b) {
  b.field("m_environmentParent", &EnvironmentClass::m_environmentParent)
      .field("m_levelClasses", &EnvironmentClass::m_levelClasses)
      .field("m_tankPaths", &EnvironmentClass::m_tankPaths)
      .field("m_enemyPaths", &EnvironmentClass::m_enemyPaths)
      .field("m_AeroplanePaths", &EnvironmentClass::m_AeroplanePaths)
      .field("m_JeepPaths", &EnvironmentClass::m_JeepPaths);
}
