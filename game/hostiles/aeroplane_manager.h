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

class AeroplaneManager : public engine::Component {
 public:
  static engine::Ref<AeroplaneManager> instance;

  std::vector<engine::TemplateRef> m_aeroplanesPrefabs;
  float m_aeroplaneSpawnDelay = 2.0f;
  int m_JetsGeneratedType1 = 0;
  int m_JetsGeneratedType2 = 0;
  int m_JetsGeneratedType3 = 0;
  // Own flight paths: element 1 for kind 2, element 0 for kind 3.
  std::vector<Path> m_AeroplanePathList;
  int m_JetsKilled = 0;
  bool m_AirAttack = false;  // permits one kind-2 aircraft
  int p1 = 0;

  void onCreate() override;
  void update() override;

  // One timer step and at most one spawn.
  void GenerateAeroplanes();
  // A copy of the template at the transform's position with the spawner's rotation; nothing
  // without a template. The kind has no effect.
  void SpawnAeroplane(const engine::TemplateRef& JetPrefab, int JetType, const engine::SceneObject* JetSpawnPosition);

 private:
  float currentTime = 0.0f;
};
