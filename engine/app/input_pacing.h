#pragma once
// When a software rasteriser shows a frame at the next present, the main thread steps the next
// frame while the driver's threads draw this one, then waits for them in the swap. Input read
// at the start of that step comes to the screen only after the whole frame before it is drawn:
// a tap waited out most of a frame the driver had only begun. InputPacing moves the wait
// ahead of the next frame's input: after a frame is handed over, the main thread sleeps for the
// time it was left idle in recent frames, less a margin for a step that runs longer than
// usual, so the next input is read shortly before the driver is done. The frame rate stays the
// rasteriser's; the input is fresher.
#include <algorithm>
#include <array>

namespace engine {

class InputPacing {
 public:
  static constexpr int kFrames = 8;          // the sleep follows the least idle of these
  static constexpr double kMarginMs = 2.0;   // left for the next step's own variation
  static constexpr double kMinSleepMs = 2.0; // shorter ones gain little; a sleeper on two
                                             // busy cores may wake late

  // Once a frame, before it is drawn: how long the main thread waited for the frame before it
  // to be shown.
  void frameWaited(double waitedMs) {
    idleMs_[next_] = waitedMs + sleptMs_;
    next_ = (next_ + 1) % kFrames;
    sleptMs_ = 0.0;
  }

  // After a frame is handed to the driver: how long to sleep before reading the next input.
  double sleepMs() const {
    const double idle = *std::min_element(idleMs_.begin(), idleMs_.end());
    const double sleep = idle - kMarginMs;
    return sleep >= kMinSleepMs ? sleep : 0.0;
  }

  // The sleep as it was taken (timers run over), counted as idle with the next wait.
  void slept(double ms) { sleptMs_ = ms; }

  // At a scene's first frame, instead of frameWaited: what the frames before cost says nothing
  // of the new scene's, so there is no sleep until its own frames have shown their idle time.
  void restart() {
    idleMs_.fill(0.0);
    sleptMs_ = 0.0;
  }

 private:
  std::array<double, kFrames> idleMs_{};  // ms, a ring; all 0 at first: no sleep
  int next_ = 0;
  double sleptMs_ = 0.0;
};

}  // namespace engine
