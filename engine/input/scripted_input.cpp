/*
 * Lets a script act as the player by two routes. Touch phases and drags become finger reports on
 * an Input, at most one per call. Press, release and click go straight to the object's RectWidget,
 * and whether a call applies is decided from the widget's own pressed state and pressing finger,
 * so nothing is remembered here between calls.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Indexed by the value of TouchPhase in both directions, so the order must match the enum: "ended"
// at index 3 parses to the phase with value 3. The loop bound in parseTouchPhase must follow the
// length.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "cancelled"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

RectWidget* usableWidget(SceneObject& object) {
  RectWidget* w = object.getComponent<RectWidget>();
  return w && w->acceptsPointer() ? w : nullptr;
}

PointerEvent scriptedEvent(const RectWidget& w) {
  const Vec2 c = w.screenRect().center();
  return PointerEvent{kScriptedFinger, c, c};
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

// With frames_ = 2 the calls report down, a move to the midpoint, a move to to_, and up; the fifth
// returns false.
bool TouchDrag::step(Input& input) {
  if (done()) return false;
  if (frame_ == 0) {
    input.fingerDown(fingerId_, from_);
  } else if (frame_ <= frames_) {
    const float t = static_cast<float>(frame_) / static_cast<float>(frames_);
    // The last move passes to_ itself, since the interpolated sum could miss it by a rounding
    // error.
    input.fingerMove(fingerId_, frame_ == frames_ ? to_ : from_ + (to_ - from_) * t);
  } else {
    input.fingerUp(fingerId_, to_);
  }
  ++frame_;
  return true;
}

bool scriptPress(SceneObject& object) {
  RectWidget* w = usableWidget(object);
  if (!w || w->isPressed()) return false;
  w->press(scriptedEvent(*w));
  return true;
}

bool scriptRelease(SceneObject& object) {
  RectWidget* w = usableWidget(object);
  if (!w || !w->isPressed()) return false;
  PointerEvent e = scriptedEvent(*w);
  // The release must name the finger that holds the widget, which may be a real one.
  e.fingerId = w->pressingFinger();
  w->release(e);
  return true;
}

bool scriptClick(SceneObject& object) {
  RectWidget* w = usableWidget(object);
  if (!w || (w->isPressed() && w->pressingFinger() != kScriptedFinger)) return false;
  const PointerEvent e = scriptedEvent(*w);
  if (!w->isPressed()) w->press(e);
  // The press may have switched the widget off; a click is owed only to a widget still there.
  if (!w->isPressed()) return true;
  w->release(e);
  // Handlers run by the release may have switched the widget off, so it is asked again before the
  // click.
  if (w->acceptsPointer()) w->click(e);
  return true;
}

}  // namespace engine
