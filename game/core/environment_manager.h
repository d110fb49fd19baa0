#pragma once
// Owns the gameplay scene's level data: the three environments with their levels and paths.
// Before the first frame it picks the chosen environment and level, shows that environment's
// scenery and writes the four kill counters; afterwards it is read-only.
#include <vector>

#include "engine/core/component.h"
#include "game/core/level_data.h"

class EnvironmentManager : public engine::Component {
 public:
  enum class enumSelectedEnvironment { E1, E2, E3 };

  static engine::Ref<EnvironmentManager> instance;

  std::vector<EnvironmentClass> m_environmentClasses;
  // Non-owning references into m_environmentClasses, set before the first frame.
  LevelClass* m_selectedLevel = nullptr;
  EnvironmentClass* m_selectedEnvironment = nullptr;

  EnvironmentManager() = default;
  EnvironmentManager(const EnvironmentManager& other)
      : Component(other), m_environmentClasses(other.m_environmentClasses) {}

  void onCreate() override;
  void start() override;
  void InitializaEnvironment();
};
