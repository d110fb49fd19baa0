#pragma once
// What the advert manager asks of the menus: pay the reward of a watched video, and make the
// watch-video buttons usable once a video has loaded. Implemented by the menu controller.
#include "game/core/provided.h"

class VideoRewardMenu : public Provided<VideoRewardMenu> {
 public:
  // Grants what the last watch-video button asked for and shows the congratulation panel.
  virtual void MenuReward() = 0;
  virtual void EnableWatchVideoButtons() = 0;

 protected:
  ~VideoRewardMenu() = default;
};
