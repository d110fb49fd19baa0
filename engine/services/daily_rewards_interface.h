#pragma once
// The daily-rewards calendar's interface: its window (a panel of day tiles, a message, a claim
// button and a back button) and the reward panel that shows a claimed prize with a close button.
//
// The component sits on an object that stays active while the calendar is offered; each time it
// is enabled it opens the window and works out the claimable day. When a prize is claimed it
// shows the reward panel with that prize and hides the back button. The buttons' handlers are
// the user's to attach (a claim handler calls DailyRewards::claimPrize).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/services/daily_rewards.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

class DailyRewardsInterface : public Component {
 public:
  ObjectRef canvas;            // the window
  Ref<Button> btnClaim;
  ObjectRef btnBack;
  ObjectRef panelReward;       // shows the claimed prize
  Ref<Button> btnCloseReward;  // on panelReward
  Ref<Text> txtReward;         // the claimed prize's amount and unit
  Ref<Image> imgReward;        // its picture
  Ref<Text> txtMessage;        // whether a prize waits
  // Day tiles, day 1 first: the tile's background, its amount label and its picture.
  std::vector<Ref<Image>> imgDayTiles;
  std::vector<Ref<Text>> txtDayAmounts;
  std::vector<Ref<Image>> imgDayPictures;
  Color claimedColor{0.16f, 0.36f, 0.22f, 1.0f};
  Color claimableColor{0.86f, 0.62f, 0.16f, 1.0f};
  Color lockedColor{0.18f, 0.21f, 0.27f, 1.0f};

  bool readyToClaim = false;  // a prize may be claimed now (set when the window opens)

  void onEnable() override;
  void onDisable() override;

  // Redraws the tiles, the message and the claim button from the calendar and readyToClaim.
  void updateUI();
  // The day whose prize the reward panel shows (0: none), and its prize.
  int shownDay() const { return shownDay_; }
  const DailyPrize* shownPrize() const;
  // Forgets the shown prize (once it has been collected).
  void clearShownPrize() { shownDay_ = 0; }

 private:
  void showReward(int day);

  Ref<DailyRewards> rewards_;
  int listener_ = 0;
  int shownDay_ = 0;
};

}  // namespace engine
