#pragma once
// Turns SDL events into Input events, for the desktop and phone platforms.
//
// - Touch fingers arrive normalised (0..1, origin top-left) and become pixels with the origin at
//   the bottom-left. SDL's 64-bit finger ids become small ids, the lowest free one first, reused
//   once a finger is lifted (like the finger numbers games expect).
// - The left mouse button acts as a finger (down, drag, up), taking the lowest free id: finger 0
//   on a desktop without a touch screen. Mouse movement also feeds the mouse axes.
// - SDL's synthetic events are ignored: mouse events made from touches (SDL_TOUCH_MOUSEID)
//   would count a touch twice, and touch events made from the mouse (SDL_MOUSE_TOUCHID) would
//   double the mouse finger.
// - Key repeats are ignored; losing the window focus cancels every finger and releases every key.
//
// Positions are in the units of the window size passed in (pixels, as the platform creates its
// window without high-DPI scaling).
#include <array>
#include <cstdint>

#include "engine/input/input.h"

union SDL_Event;

namespace engine {

class SdlInputSource {
 public:
  explicit SdlInputSource(Input& input) : input_(input) {}

  // True when the event was an input event (used or deliberately ignored).
  bool handleSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight);

 private:
  struct FingerSlot {
    bool used = false;
    bool mouse = false;
    int64_t touchId = 0;
    int64_t fingerId = 0;
  };

  // Our id for an SDL finger (or the mouse), or -1; with allocate, takes the lowest free id.
  int findFinger(bool mouse, int64_t touchId, int64_t fingerId) const;
  int allocateFinger(bool mouse, int64_t touchId, int64_t fingerId);
  void releaseAll();

  Input& input_;
  std::array<FingerSlot, Input::kMaxTouches> fingers_{};
};

}  // namespace engine
