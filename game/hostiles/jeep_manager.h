#pragma once
// The spawner of one hostile family in the gameplay scene; it holds the level's kill counter of
// that family, which the dying hostiles advance.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template_ref.h"

class JeepManager : public engine::Component {
 public:
  static engine::Ref<JeepManager> instance;

  std::vector<engine::TemplateRef> m_JeepPrefabs;
  float m_JeepSpawnDelay = 2.0f;
  int m_JeepsGeneratedType1 = 0;
  int m_JeepsKilled = 0;
  int p1 = 0;

  void onCreate() override;

 private:
  float currentTime = 0.0f;
};
