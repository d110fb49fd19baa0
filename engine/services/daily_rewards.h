#pragma once
// The daily-rewards calendar: a list of prizes for consecutive days, the day whose prize may be
// claimed now, a claim operation and a claim event. DailyRewardsInterface draws it.
//
// Rules: one claim per calendar day of the device's clock (wallClockSeconds, in local time).
// The claims of consecutive days walk the calendar day by day and start it again after its last
// day; a day missed starts it again from day 1. A clock turned back before the last claim's day
// offers nothing until that day has passed.
//
// Its own stored keys (in the save store): "DailyRewardsLastClaimDay" (the local day number of
// the last claim, see localDayNumber) and "DailyRewardsLastReward" (the calendar day claimed
// then, 1-based). Without a store it keeps them for the run only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"

namespace engine {

struct DailyPrize {
  std::string unit;    // what the amount counts ("coins")
  int reward = 0;      // the amount
  std::string sprite;  // its picture (an icon or sprite name)
  static void reflect(RecordBuilder<DailyPrize>& b);
};

class DailyRewards : public Component {
 public:
  static constexpr const char* kLastClaimDayKey = "DailyRewardsLastClaimDay";
  static constexpr const char* kLastRewardKey = "DailyRewardsLastReward";

  std::vector<DailyPrize> rewards;  // day 1 first
  bool keepOpen = false;            // the window stays open after a prize is collected
  int availableReward = 0;          // the day claimable now (1-based); 0: none
  int lastReward = 0;               // the day claimed last; 0: none yet

  // The one calendar in the loaded scenes (looked up on first use, cached).
  static DailyRewards* instance();

  void onCreate() override { checkRewards(); }

  // Works out availableReward from the stored last claim and the clock.
  void checkRewards();
  // Claims the available day's prize: raises the claim event with the day, stores the claim and
  // works out the claimable day anew (none). Does nothing when no day is claimable.
  void claimPrize();
  // The prize of a day (1-based); null outside the calendar.
  const DailyPrize* getReward(int day) const;

  // Listeners of the claim event receive the claimed day (1-based). The token removes it.
  int addClaimListener(std::function<void(int)> listener);
  void removeClaimListener(int token);

 private:
  // Listeners belong to one instance: a copy of the component starts with none.
  struct Listeners {
    std::vector<std::pair<int, std::function<void(int)>>> list;
    int nextToken = 1;
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }
  };
  Listeners listeners_;
  int lastClaimDay_ = 0;  // held here when there is no store
  bool claimedOnce_ = false;
};

}  // namespace engine
