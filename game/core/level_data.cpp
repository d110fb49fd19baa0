#include "game/core/level_data.h"

#include "engine/core/field_traits.h"

void WayPoint::reflect(engine::RecordBuilder<WayPoint>& b) {
  b.field("wayPointLocation", &WayPoint::wayPointLocation)
      .field("bulletsToFire", &WayPoint::bulletsToFire)
      .field("EnemiesToInstantiate", &WayPoint::EnemiesToInstantiate)
      .field("stayTime", &WayPoint::stayTime);
}

void Path::reflect(engine::RecordBuilder<Path>& b) { b.field("m_wayPointList", &Path::m_wayPointList); }

void LevelClass::reflect(engine::RecordBuilder<LevelClass>& b) {
  b.field("m_EnemiesToKill", &LevelClass::m_EnemiesToKill)
      .field("m_MaxActiveEnemies", &LevelClass::m_MaxActiveEnemies)
      .field("m_NumberEnemyType1", &LevelClass::m_NumberEnemyType1)
      .field("m_NumberEnemyType2", &LevelClass::m_NumberEnemyType2)
      .field("m_NumberEnemyType3", &LevelClass::m_NumberEnemyType3)
      .field("m_Tankstokill", &LevelClass::m_Tankstokill)
      .field("m_MaxActiveTanks", &LevelClass::m_MaxActiveTanks)
      .field("m_NumberTankType1", &LevelClass::m_NumberTankType1)
      .field("m_NumberTankType2", &LevelClass::m_NumberTankType2)
      .field("m_NumberTankType3", &LevelClass::m_NumberTankType3)
      .field("m_Jeepstokill", &LevelClass::m_Jeepstokill)
      .field("m_MaxActiveJeeps", &LevelClass::m_MaxActiveJeeps)
      .field("m_NumberJeepType1", &LevelClass::m_NumberJeepType1)
      .field("m_NumberJetType1", &LevelClass::m_NumberJetType1)
      .field("m_NumberJetType2", &LevelClass::m_NumberJetType2)
      .field("m_NumberJetType3", &LevelClass::m_NumberJetType3)
      .field("m_FighterJetstokill", &LevelClass::m_FighterJetstokill)
      .field("m_MaxActiveFighterJets", &LevelClass::m_MaxActiveFighterJets);
}

void EnvironmentClass::reflect(engine::RecordBuilder<EnvironmentClass>& b) {
  b.field("m_environmentParent", &EnvironmentClass::m_environmentParent)
      .field("m_levelClasses", &EnvironmentClass::m_levelClasses)
      .field("m_tankPaths", &EnvironmentClass::m_tankPaths)
      .field("m_enemyPaths", &EnvironmentClass::m_enemyPaths)
      .field("m_AeroplanePaths", &EnvironmentClass::m_AeroplanePaths)
      .field("m_JeepPaths", &EnvironmentClass::m_JeepPaths);
}
