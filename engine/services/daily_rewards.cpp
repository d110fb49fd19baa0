/*
 * Works out which calendar day may be claimed by comparing today's local day number with that of
 * the last claim. checkRewards() derives the claimable day afresh on each call, and claimPrize()
 * starts and ends with it, telling the listeners and recording the claim in between. The record
 * goes to member fields and, when there is a store, to its two keys as well.
 */
#include "engine/services/daily_rewards.h"

#include "engine/app/services.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace engine {

void DailyPrize::reflect(RecordBuilder<DailyPrize>& b) {
  b.field("unit", &DailyPrize::unit).field("reward", &DailyPrize::reward).field("sprite", &DailyPrize::sprite);
}

REDOUBT_COMPONENT(DailyRewards) {
  t.field("rewards", &DailyRewards::rewards);
  t.field("keepOpen", &DailyRewards::keepOpen);
  t.field("availableReward", &DailyRewards::availableReward);
  t.field("lastReward", &DailyRewards::lastReward);
  t.method("CheckRewards", &DailyRewards::checkRewards);
  t.method("ClaimPrize", &DailyRewards::claimPrize);
}

DailyRewards* DailyRewards::instance() {
  static Ref<DailyRewards> cached;
  // The cached reference can outlive its component, so it is tested on each call and the current
  // world is searched again once the component is gone.
  if (!cached.alive()) {
    World* w = World::current();
    cached = Ref<DailyRewards>(w ? w->findFirst<DailyRewards>(true) : nullptr);
  }
  return cached.get();
}

void DailyRewards::checkRewards() {
  int days = static_cast<int>(rewards.size());
  bool claimed = claimedOnce_;
  int lastDay = lastClaimDay_;
  // With a store its keys win over the fields, lastReward included; without one the values left by
  // this run's last claim stand.
  if (KeyValueStore* store = services().store) {
    claimed = store->hasKey(kLastClaimDayKey);
    lastDay = store->getInt(kLastClaimDayKey, 0);
    lastReward = store->getInt(kLastRewardKey, 0);
  }
  // Without this return an empty calendar would offer day 1, which has no prize.
  if (days == 0) {
    availableReward = 0;
    return;
  }
  int today = localDayNumber(wallClockSeconds());
  if (!claimed || today > lastDay + 1) {
    availableReward = 1;  // the first claim, or a day was missed
  } else if (today == lastDay + 1) {
    // With 7 prizes and lastReward 3 this offers day 4; after day 7 it wraps to 1. The range test
    // also covers a list that has become shorter: lastReward 7 with 5 prizes gives 1.
    availableReward = lastReward >= 1 && lastReward < days ? lastReward + 1 : 1;
  } else {
    availableReward = 0;  // claimed today (or the clock is behind the last claim)
  }
}

void DailyRewards::claimPrize() {
  checkRewards();
  int day = availableReward;
  if (day == 0) {
    logInfo("DailyRewards: nothing to claim today");
    return;
  }
  // Cleared first, so a listener that claims again gets nothing.
  availableReward = 0;
  // A listener may remove itself (or others) while the event runs: walk a copy.
  auto listeners = listeners_.list;
  for (auto& [token, listener] : listeners) listener(day);

  int today = localDayNumber(wallClockSeconds());
  lastReward = day;
  lastClaimDay_ = today;
  claimedOnce_ = true;
  if (KeyValueStore* store = services().store) {
    store->setInt(kLastClaimDayKey, today);
    store->setInt(kLastRewardKey, day);
  }
  checkRewards();
}

// Day 0, which means "none" elsewhere, gives null, so callers may pass availableReward unchecked.
// The pointer refers into rewards and is invalid once that vector reallocates.
const DailyPrize* DailyRewards::getReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<size_t>(day - 1)];
}

int DailyRewards::addClaimListener(std::function<void(int)> listener) {
  // Tokens count up from 1 and are not reused, so 0 can stand for "no listener".
  int token = listeners_.nextToken++;
  listeners_.list.emplace_back(token, std::move(listener));
  return token;
}

void DailyRewards::removeClaimListener(int token) {
  auto& list = listeners_.list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first == token) {
      list.erase(it);
      return;
    }
  }
}

}  // namespace engine
