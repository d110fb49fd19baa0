#pragma once
// Input for scenario scripts, which run between frames like the platform's event pump. Touch
// commands report events that the next Input::beginFrame() applies; widget commands deliver
// notifications at once, bypassing the screen.
//
//   touch FINGER PHASE X Y  -> parseTouchPhase(word, phase); scriptTouch(input, finger, phase, {x, y})
//   drag FINGER X0 Y0 X1 Y1 N -> keep a TouchDrag and call step(input) once before every frame
//                               until it returns false
//   press PATH / release PATH / click PATH -> scriptPress / scriptRelease / scriptClick on the
//                               object found by path
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/rect_widget.h"

namespace engine {

class SceneObject;

// "began", "moved", "stationary", "ended", "cancelled" (any letter case). False when unknown.
bool parseTouchPhase(std::string_view word, TouchPhase& phase);
const char* touchPhaseName(TouchPhase phase);

// The finger takes this phase at this position in the next frame: Began puts it down, Moved
// moves it, Ended lifts it there, Cancelled takes it away. Stationary reports nothing: a finger
// that is down and not moved is stationary anyway.
void scriptTouch(Input& input, int fingerId, TouchPhase phase, Vec2 position);

// A finger dragged in a straight line: down at `from` in the first frame, then `frames` moves
// of equal length (the last one reaches `to`), then up at `to`: frames + 2 frames in all.
class TouchDrag {
 public:
  TouchDrag(int fingerId, Vec2 from, Vec2 to, int frames);
  // Reports this frame's event; false once the drag is over (nothing was reported).
  bool step(Input& input);
  bool done() const { return frame_ > frames_ + 1; }

 private:
  int fingerId_;
  Vec2 from_;
  Vec2 to_;
  int frames_;
  int frame_ = 0;
};

// Deliver notifications to the RectWidget on `object`, at the centre of its rectangle, with
// finger kScriptedFinger. Each returns false and delivers nothing when the object has no
// widget or the widget does not accept pointers (inactive, disabled, not interactable), and
// when the call does not fit its state:
//   press   - the widget is already pressed;
//   release - the widget is not pressed (releases whichever finger holds it);
//   click   - a real finger holds it. A whole tap: press (unless already pressed by a script),
//             release, click.
bool scriptPress(SceneObject& object);
bool scriptRelease(SceneObject& object);
bool scriptClick(SceneObject& object);

}  // namespace engine
