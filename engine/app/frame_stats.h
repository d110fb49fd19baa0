#pragma once
// Counts frames and game seconds since it started or was last reset; the frame-rate readout
// and scenario scripts use it.
#include "engine/core/component.h"

namespace engine {

class FrameStats : public Component {
 public:
  int frames = 0;
  float seconds = 0.0f;

  void update() override;
  void Reset();
  // Sets the frame count, keeping the seconds.
  void SetFrames(int value) { frames = value; }
};

}  // namespace engine
