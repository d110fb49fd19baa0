#pragma once
// The controller of the level being played: decides when the level is complete, pays and shows
// the completion, promotes the player, reports the score, runs the reward count-up, hides the
// hit indicator two seconds after the last hit, and selects the gameplay panel whenever the
// gameplay scene has been loaded. It lives on the persistent root.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/audio/enum_sounds.h"


class GameManager : public engine::Component {
 public:
  static engine::Ref<GameManager> instance;

  engine::ObjectRef m_Palyer;
  std::vector<engine::ObjectRef> m_EnemyTarget;
  float m_PlayerHitEffectShowTimer = 2.0f;
  int startcounting = 0;
  int growthRate = 1;
  EnumSounds m_CoinsAdding = EnumSounds::CoinsAdding;

  void onCreate() override;
  void start() override;
  void update() override;

  void EnemyKilled();
  void DelayInLevelCompletePannel();
  void LevelComplete();

  // Whether the player has lost the level being played (health at 0 or below).
  bool LevelLost() const;
};
