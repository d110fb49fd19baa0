#pragma once
// The spawner of one hostile family in the gameplay scene; it holds the level's kill counter of
// that family, which the dying hostiles advance.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"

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

 private:
  float currentTime = 0.0f;
};
