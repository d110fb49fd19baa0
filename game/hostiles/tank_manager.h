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

class TankManager : public engine::Component {
 public:
  static engine::Ref<TankManager> instance;

  std::vector<engine::TemplateRef> m_TankPrefabs;
  float m_TankSpawnDelay = 2.0f;
  int m_TanksGeneratedType1 = 0;
  int m_TanksGeneratedType2 = 0;
  int m_TanksGeneratedType3 = 0;
  int m_TanksKilled = 0;
  int p1 = 0;

  void onCreate() override;
  void update() override;

  // One timer step and at most one spawn.
  void GenerateTanks();
  // A copy of the template at the transform's position with the spawner's rotation; nothing
  // without a template. The kind has no effect.
  void SpawnTank(const engine::TemplateRef& TankPrefab, int TankType, const engine::SceneObject* TankSpawnPosition);

 private:
  float currentTime = 0.0f;
};
