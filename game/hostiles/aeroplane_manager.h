#pragma once
// The spawner of one hostile family in the gameplay scene; it holds the level's kill counter of
// that family, which the dying hostiles advance.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"

class AeroplaneManager : public engine::Component {
 public:
  static engine::Ref<AeroplaneManager> instance;

  std::vector<engine::TemplateRef> m_aeroplanesPrefabs;
  float m_aeroplaneSpawnDelay = 2.0f;
  int m_JetsGeneratedType1 = 0;
  int m_JetsGeneratedType2 = 0;
  int m_JetsGeneratedType3 = 0;
  int m_JetsKilled = 0;
  int p1 = 0;

  void onCreate() override;

 private:
  float currentTime = 0.0f;
};
