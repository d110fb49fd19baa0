#pragma once
// The spawner of one hostile family in the gameplay scene; it holds the level's kill counter of
// that family, which the dying hostiles advance.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"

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

 private:
  float currentTime = 0.0f;
};
