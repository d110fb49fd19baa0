#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool parseTouchPhase(std::string_view word, TouchPhase& phase) {
  for (int i = 0; i < 5; ++i) {
    if (equalsIgnoringCase(word, kPhaseNames[i])) {
      phase = static_cast<TouchPhase>(i);
      return true;
    }
  }
  return false;
}

const char* touchPhaseName(TouchPhase phase) { return kPhaseNames[static_cast<int>(phase)]; }

void scriptTouch(Input& input, int fingerId, TouchPhase phase, Vec2 position) {
  switch (phase) {
    case TouchPhase::Began: input.fingerDown(fingerId, position); break;
    case TouchPhase::Moved: input.fingerMove(fingerId, position); break;
    case TouchPhase::Stationary: break;
    case TouchPhase::Ended: input.fingerUp(fingerId, position); break;
    case TouchPhase::Cancelled: input.fingerCancel(fingerId); break;
  }
}

TouchDrag::TouchDrag(int fingerId, Vec2 from, Vec2 to, int frames)
    : fingerId_(fingerId), from_(from), to_(to), frames_(std::max(frames, 1)) {}

bool TouchDrag::step(Input& input) {
  if (done()) return false;
  if (frame_ == 0) {
    input.fingerDown(fingerId_, from_);
  } else if (frame_ <= frames_) {
    const float t = static_cast<float>(frame_) / static_cast<float>(frames_);
    input.fingerMove(fingerId_, frame_ == frames_ ? to_ : from_ + (to_ - from_) * t);
  } else {
    input.fingerUp(fingerId_, to_);
  }
  ++frame_;
  return true;
}

}  // namespace engine
