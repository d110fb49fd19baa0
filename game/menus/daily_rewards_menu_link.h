#pragma once
// The menus' handlers on the daily-rewards calendar's buttons: its claim button claims today's
// prize; the close button of its reward panel pays the prize into the cash and returns to the
// main menu. Sits beside the calendar's DailyRewardsInterface and attaches the handlers (and
// the menus' back navigation on its back button) when the calendar is first shown, before any
// of its buttons can be pressed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/daily_rewards_interface.h"

class DailyRewardsMenuLink : public engine::Component {
 public:
  void onCreate() override;

  void OnBtnClaimClick();
  void OnBtnCloseRewardClick();

 private:
  engine::DailyRewardsInterface* Interface() const;
};
