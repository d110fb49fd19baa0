/*
 * Listens for prize claims between onEnable and onDisable and adds each prize to a total in the
 * save store. A day without a prize, or a missing store, leaves the total as it was.
 */
#include "game/services/integration_daily_rewards.h"

#include <algorithm>
#include <climits>

#include "engine/app/services.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/store/key_value_store.h"

REDOUBT_COMPONENT(IntegrationDailyRewards) {
  t.method("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationDailyRewards::onEnable() {
  rewards_ = engine::Ref<engine::DailyRewards>(engine::DailyRewards::instance());
  if (engine::DailyRewards* rewards = rewards_.get()) {
    // The callback holds a plain this, so onDisable must remove it before the component goes away.
    listener_ = rewards->addClaimListener([this](int day) { OnClaimPrizeDailyRewards(day); });
  }
}

void IntegrationDailyRewards::onDisable() {
  // Goes to the service remembered at enabling, the one that issued this listener id, and is
  // skipped if that service is gone.
  if (engine::DailyRewards* rewards = rewards_.get()) rewards->removeClaimListener(listener_);
  listener_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  engine::DailyRewards* rewards = engine::DailyRewards::instance();
  const engine::DailyPrize* prize = rewards ? rewards->getReward(day) : nullptr;
  if (!prize) return;
  engine::logInfo(prize->unit);
  engine::logInfo(prize->reward);
  engine::KeyValueStore* store = engine::services().store;
  if (!store) return;
  // Held at int's limit rather than wrapping round to a negative total.
  long long total = static_cast<long long>(store->getInt(kRewardKey, 0)) + prize->reward;
  // A stored 2147483647 plus a prize of 100 is summed as long long and written back as 2147483647.
  store->setInt(kRewardKey, static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
  // Checkpointed to the main file at once, not only committed.
  store->flush();
}
