/*
 * Draws the calendar's state into whichever widgets are assigned and shows the reward panel when a
 * claim is announced. Enabling the component finds the calendar, subscribes to its claim event,
 * refreshes the claimable day and redraws; disabling it unsubscribes. A claim reaches showReward()
 * through the listener, which fills the panel but leaves the tiles alone until updateUI() runs
 * again. Each widget reference is tested before use, so a layout may leave some out.
 */
#include "engine/services/daily_rewards_interface.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REDOUBT_COMPONENT(DailyRewardsInterface) {
  t.field("canvas", &DailyRewardsInterface::canvas);
  t.field("btnClaim", &DailyRewardsInterface::btnClaim);
  t.field("btnBack", &DailyRewardsInterface::btnBack);
  t.field("panelReward", &DailyRewardsInterface::panelReward);
  t.field("btnCloseReward", &DailyRewardsInterface::btnCloseReward);
  t.field("txtReward", &DailyRewardsInterface::txtReward);
  t.field("imgReward", &DailyRewardsInterface::imgReward);
  t.field("txtMessage", &DailyRewardsInterface::txtMessage);
  t.field("imgDayTiles", &DailyRewardsInterface::imgDayTiles);
  t.field("txtDayAmounts", &DailyRewardsInterface::txtDayAmounts);
  t.field("imgDayPictures", &DailyRewardsInterface::imgDayPictures);
  t.field("claimedColor", &DailyRewardsInterface::claimedColor);
  t.field("claimableColor", &DailyRewardsInterface::claimableColor);
  t.field("lockedColor", &DailyRewardsInterface::lockedColor);
  t.field("readyToClaim", &DailyRewardsInterface::readyToClaim);
  t.method("UpdateUI", &DailyRewardsInterface::updateUI);
}

void DailyRewardsInterface::onEnable() {
  rewards_ = Ref<DailyRewards>(DailyRewards::instance());
  DailyRewards* rewards = rewards_.get();
  if (rewards) {
    listener_ = rewards->addClaimListener([this](int day) { showReward(day); });
    rewards->checkRewards();
  }
  // A snapshot that updateUI() draws from; it must follow checkRewards(), which may change
  // availableReward.
  readyToClaim = rewards && rewards->availableReward > 0;
  if (SceneObject* window = canvas.get()) window->setActive(true);
  // shownDay_ survives disabling, so a window closed before clearShownPrize() was called opens
  // again with the reward panel up and the back button hidden.
  if (SceneObject* panel = panelReward.get()) panel->setActive(shownDay_ != 0);
  if (SceneObject* back = btnBack.get()) back->setActive(shownDay_ == 0);
  updateUI();
}

void DailyRewardsInterface::onDisable() {
  // The listener captured this, so it must not stay registered beyond the component's enabled
  // time.
  if (DailyRewards* rewards = rewards_.get()) rewards->removeClaimListener(listener_);
  listener_ = 0;
}

const DailyPrize* DailyRewardsInterface::shownPrize() const {
  DailyRewards* rewards = rewards_.get();
  return rewards ? rewards->getReward(shownDay_) : nullptr;
}

void DailyRewardsInterface::updateUI() {
  DailyRewards* rewards = rewards_.get();
  if (!rewards) return;
  int available = rewards->availableReward;
  // Days before the claimable one were claimed in this run of the calendar; with none
  // claimable, the days up to the last claim were.
  int claimedUpTo = available > 0 ? available - 1 : rewards->lastReward;
  // The three lists may differ in length: the loop runs to the longest and each block checks its
  // own.
  for (size_t i = 0; i < imgDayTiles.size() || i < txtDayAmounts.size() || i < imgDayPictures.size(); ++i) {
    int day = static_cast<int>(i) + 1;
    const DailyPrize* prize = rewards->getReward(day);
    if (i < imgDayTiles.size()) {
      if (Image* tile = imgDayTiles[i].get()) {
        // A claimable day while readyToClaim is false gets the locked colour, since it lies above
        // claimedUpTo.
        tile->color = day == available && readyToClaim ? claimableColor
                      : day <= claimedUpTo            ? claimedColor
                                                      : lockedColor;
      }
    }
    if (i < txtDayAmounts.size()) {
      if (Text* amount = txtDayAmounts[i].get()) amount->setText(prize ? std::to_string(prize->reward) : "");
    }
    if (i < imgDayPictures.size()) {
      if (Image* picture = imgDayPictures[i].get()) {
        picture->sprite = prize ? prize->sprite : "";
        // Tiles past the end of the calendar have no prize: their picture is hidden and their
        // amount left blank.
        picture->object().setActive(prize != nullptr);
      }
    }
  }
  if (Text* message = txtMessage.get()) {
    const DailyPrize* prize = rewards->getReward(available);
    message->setText(readyToClaim && prize ? "Day " + std::to_string(available) + ": " +
                                                 std::to_string(prize->reward) + " " + prize->unit + " to claim"
                                           : std::string("Come back tomorrow for your next prize"));
  }
  if (Button* claim = btnClaim.get()) claim->interactable = readyToClaim;
}

void DailyRewardsInterface::showReward(int day) {
  // Set before shownPrize(), which looks the prize up by this day.
  shownDay_ = day;
  const DailyPrize* prize = shownPrize();
  if (Text* text = txtReward.get()) {
    text->setText(prize ? "+" + std::to_string(prize->reward) + " " + prize->unit : std::string());
  }
  if (Image* picture = imgReward.get()) picture->sprite = prize ? prize->sprite : "";
  if (SceneObject* panel = panelReward.get()) panel->setActive(true);
  if (SceneObject* back = btnBack.get()) back->setActive(false);
}

}  // namespace engine
