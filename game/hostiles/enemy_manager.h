#pragma once
// The spawner of one hostile family in the gameplay scene: every frame of play it advances its
// timer and, each time the spawn delay has passed, may create one hostile of the first kind whose
// level quota is unmet, at the first waypoint of a random path, while fewer of the family are
// alive than the level allows. It holds the level's kill counter of that family, which the dying
// hostiles advance.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"
#include "game/core/level_data.h"

class EnemyManager : public engine::Component {
 public:
  static engine::Ref<EnemyManager> instance;

  std::vector<engine::TemplateRef> m_EnemyPrefabs;
  float m_EnemySpawnDelay = 4.0f;
  int m_EnemiesGeneratedType1 = 0;
  int m_EnemiesGeneratedType2 = 0;
  int m_EnemiesGeneratedType3 = 0;
  int m_EnemiesKilled = 0;
  bool m_EnemyGeneratedFromTank = false;
  int p1 = 0;

  void onCreate() override;
  void start() override;
  void update() override;

  // One timer step and at most one spawn.
  void GenerateEnemy();
  // A copy of the template at the transform's position with the spawner's rotation; nothing
  // without a template. The kind has no effect.
  void SpawnEnemy(const engine::TemplateRef& NpcPrefab, int EnemyType, const engine::SceneObject* EnemySpawnPosition);

 private:
  float currentTime = 0.0f;
};
