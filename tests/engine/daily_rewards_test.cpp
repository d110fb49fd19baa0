#include "engine/services/daily_rewards.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

#include "engine/app/services.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace engine {
namespace {

// Seconds at a local time of day on the day `days` after 2027-03-01.
int64_t localTime(int days, int hour, int minute = 0) {
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 2;
  t.tm_mday = 1 + days;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

class DailyRewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = KeyValueStore::openInMemory();
    services() = Services{store.get(), nullptr, nullptr};
    SceneObject* o = world.createObject("Calendar");
    rewards = world.addComponent<DailyRewards>(*o);
    for (int i = 1; i <= 7; ++i) rewards->rewards.push_back(DailyPrize{"coins", 10 * i, "coin"});
    rewards->addClaimListener([this](int day) { claimed.push_back(day); });
  }
  void TearDown() override {
    setWallClockSeconds(0);
    services() = Services{};
  }
  void at(int day, int hour = 12, int minute = 0) { setWallClockSeconds(localTime(day, hour, minute)); }
  int available() {
    rewards->checkRewards();
    return rewards->availableReward;
  }

  std::unique_ptr<KeyValueStore> store;
  World world;
  DailyRewards* rewards = nullptr;
  std::vector<int> claimed;
};

TEST_F(DailyRewardsTest, OneClaimPerCalendarDayWalkingTheCalendar) {
  at(0);
  EXPECT_EQ(available(), 1);
  rewards->claimPrize();
  EXPECT_EQ(rewards->availableReward, 0);
  // Late the same evening: still the same day; the claim raises nothing and stores nothing new.
  at(0, 23, 59);
  EXPECT_EQ(available(), 0);
  rewards->claimPrize();
  EXPECT_EQ(claimed, std::vector<int>{1});
  // Just after midnight it is the next day.
  at(1, 0, 1);
  EXPECT_EQ(available(), 2);
  for (int day = 1; day <= 7; ++day) {
    at(day);
    rewards->claimPrize();
  }
  // Past the seventh day the calendar starts again.
  EXPECT_EQ(claimed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1}));
  EXPECT_EQ(store->getInt(DailyRewards::kLastRewardKey, 0), 1);
  EXPECT_EQ(store->getInt(DailyRewards::kLastClaimDayKey, 0), localDayNumber(localTime(7, 12)));
}

TEST_F(DailyRewardsTest, ClaimableDayFromTheStoredLastClaim) {
  int day10 = localDayNumber(localTime(10, 12));
  struct Case { int lastClaimDay; int lastReward; int today; int expected; };
  const Case cases[] = {
      {day10, 3, 10, 0},  // claimed today
      {day10, 3, 11, 4},  // the next day
      {day10, 7, 11, 1},  // after the last day, day 1 again
      {day10, 3, 12, 1},  // a day missed: the calendar starts again
      {day10, 3, 9, 0},   // the clock is behind the last claim
  };
  for (const Case& c : cases) {
    store->setInt(DailyRewards::kLastClaimDayKey, c.lastClaimDay);
    store->setInt(DailyRewards::kLastRewardKey, c.lastReward);
    at(c.today);
    EXPECT_EQ(available(), c.expected) << "last reward " << c.lastReward << ", day " << c.today;
  }
}

TEST_F(DailyRewardsTest, ARemovedListenerHearsNoMoreClaims) {
  std::vector<int> heard;
  int token = rewards->addClaimListener([&](int day) { heard.push_back(day); });
  at(0);
  rewards->claimPrize();
  rewards->removeClaimListener(token);
  at(1);
  rewards->claimPrize();
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_EQ(claimed, (std::vector<int>{1, 2}));
  EXPECT_EQ(rewards->getReward(2)->reward, 20);
  EXPECT_EQ(rewards->getReward(0), nullptr);
  EXPECT_EQ(rewards->getReward(8), nullptr);
}

}  // namespace
}  // namespace engine
