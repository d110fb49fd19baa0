#pragma once
// Keeps the running total of claimed daily prizes under "MY_REWARD_KEY" in the save store, for
// every claim made while the component is enabled.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/daily_rewards.h"

class IntegrationDailyRewards : public engine::Component {
 public:
  static constexpr const char* kRewardKey = "MY_REWARD_KEY";

  void onEnable() override;
  void onDisable() override;

  void OnClaimPrizeDailyRewards(int day);

 private:
  engine::Ref<engine::DailyRewards> rewards_;
  int listener_ = 0;
};
