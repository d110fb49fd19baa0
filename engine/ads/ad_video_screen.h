#pragma once
// The device side of the stand-in advertising service: runs the service's clock once a frame
// and shows the rewarded video on screen while one plays, as a full-screen panel with a
// progress bar, a countdown to the reward and a close button (which calls `close`).
//
// Its fields are the service's settings, so content and test scripts can make loads slow, or
// make loads or shows fail.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

class AdVideoScreen : public Component {
 public:
  ObjectRef panel;         // shown while a video plays
  Ref<Text> countdown;     // "Reward in N s", then the reward line
  Ref<Slider> progress;    // how much of the video has played
  float loadSeconds = 1.5f;
  float videoSeconds = 5.0f;
  bool failLoads = false;
  bool failShows = false;

  void onCreate() override;
  void update() override;
  // The player's close button.
  void close();

 private:
  void applySettings() const;
  int shownSeconds_ = -1;  // the countdown figure on the label, -1 when none
};

}  // namespace engine
