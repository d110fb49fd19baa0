// Scenario commands that act as the player's fingers: touches, drags and widget presses.
#include <memory>

#include <SDL.h>

#include "engine/app/scenario.h"
#include "engine/app/scenario_args.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

using Line = ScenarioLine;
using Args = std::vector<std::string>;

// Finger ids and drag lengths are checked against these when the script is loaded.
constexpr int64_t kMaxFinger = 1000;
constexpr int64_t kMaxDragFrames = 100000;

// Text that doesn't parse becomes 0. The load-time checks refuse such text, but they see $i as 0,
// so the fallback still matters for what a repeat block puts in its place.
float number(const std::string& s) { return parseNumber(s).value_or(0.0f); }
int finger(const std::string& s) { return static_cast<int>(parseInteger(s, 0, kMaxFinger).value_or(0)); }

// The count is checked first because the lines below index a[0] to a[3]. The phase is checked on
// its own, and firstProblem picks from the three number checks.
std::string checkTouch(const Args& a) {
  std::string p = checkCount(a, 4, 4, "touch FINGER began|moved|stationary|ended|cancelled X Y");
  if (!p.empty()) return p;
  TouchPhase phase;
  if (!parseTouchPhase(a[1], phase)) return "unknown phase " + a[1];
  return firstProblem({checkInteger(a[0], "FINGER", 0, kMaxFinger), checkNumber(a[2], "X"), checkNumber(a[3], "Y")});
}

std::string checkDrag(const Args& a) {
  std::string p = checkCount(a, 6, 6, "drag FINGER X0 Y0 X1 Y1 FRAMES");
  if (!p.empty()) return p;
  return firstProblem({checkInteger(a[0], "FINGER", 0, kMaxFinger), checkNumber(a[1], "X0"), checkNumber(a[2], "Y0"),
                       checkNumber(a[3], "X1"), checkNumber(a[4], "Y1"),
                       checkInteger(a[5], "FRAMES", 1, kMaxDragFrames)});
}

// Repeats the count and phase checks made at load, so the indexing below holds for whatever
// arguments arrive. It sends one touch event and finishes in the same call.
StepResult cmdTouch(ScenarioRunner& r, const Line& l) {
  if (l.args.size() != 4) return r.error(l, "usage: touch FINGER began|moved|stationary|ended|cancelled X Y");
  TouchPhase phase;
  if (!parseTouchPhase(l.args[1], phase)) return r.error(l, "unknown phase " + l.args[1]);
  Input* input = Input::current();
  if (!input) return r.error(l, "no input");
  scriptTouch(*input, finger(l.args[0]), phase, Vec2(number(l.args[2]), number(l.args[3])));
  return StepResult::Done;
}

// Holds the script until the drag is over: one step before every frame.
StepResult cmdDrag(ScenarioRunner& r, const Line& l) {
  // Static because the drag must outlive the call: each Wait returns to the runner, and the next
  // call goes on with the same object. There is one slot, so one drag runs at a time.
  static std::unique_ptr<TouchDrag> drag;
  if (l.args.size() != 6) return r.error(l, "usage: drag FINGER X0 Y0 X1 Y1 FRAMES");
  Input* input = Input::current();
  if (!input) return r.error(l, "no input");
  // Only the first call for a line reads the coordinates. It also replaces a drag left behind by a
  // script that stopped midway.
  if (r.firstCall()) {
    const int frames = static_cast<int>(parseInteger(l.args[5], 1, kMaxDragFrames).value_or(1));
    drag = std::make_unique<TouchDrag>(finger(l.args[0]), Vec2(number(l.args[1]), number(l.args[2])),
                                       Vec2(number(l.args[3]), number(l.args[4])), frames);
  }
  // This also runs on the first call, so the drag begins in the frame that reaches the line.
  if (drag->step(*input)) return StepResult::Wait;
  drag.reset();
  return StepResult::Done;
}

// Sends a single key event, so a full press takes two lines, one with down and one with up.
StepResult cmdKey(ScenarioRunner& r, const Line& l) {
  if (l.args.size() != 2 || (l.args[1] != "down" && l.args[1] != "up")) return r.error(l, "usage: key NAME down|up");
  Input* input = Input::current();
  if (!input) return r.error(l, "no input");
  // Names are SDL's own, such as Space. A name with a blank, such as "Left Shift", needs quotes in
  // the script or it splits into two words. The load check doesn't look at the name, so an unknown
  // one is refused here.
  SDL_Keycode key = SDL_GetKeyFromName(l.args[0].c_str());
  if (key == SDLK_UNKNOWN) return r.error(l, "unknown key " + l.args[0]);
  if (l.args[1] == "down") input->keyDown(key);
  else input->keyUp(key);
  return StepResult::Done;
}

// One handler body for the three widget commands; Act is the scripted action, fixed at compile
// time. A missing object is an error, while an action that returns false is a failed expectation.
template <bool (*Act)(SceneObject&)>
StepResult cmdWidget(ScenarioRunner& r, const Line& l) {
  if (l.args.size() != 1) return r.error(l, "usage: " + l.command + " PATH");
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  if (!o) return r.error(l, "no object at path \"" + l.args[0] + "\"");
  if (!Act(*o)) return r.fail(l, l.command + " delivered", "not delivered (no widget, not interactable, or not in a state to take it)");
  return StepResult::Done;
}

}  // namespace

// These must be registered before a script that uses them is loaded, since loadText refuses a
// command it cannot find.
void registerInputScenarioCommands(ScenarioCommands& c) {
  auto onePath = [](const Args& a) { return checkCount(a, 1, 1, "press|release|click PATH"); };
  c.add("touch", "touch FINGER PHASE X Y", cmdTouch, checkTouch);
  c.add("drag", "drag FINGER X0 Y0 X1 Y1 FRAMES", cmdDrag, checkDrag);
  c.add("key", "key NAME down|up", cmdKey, [](const Args& a) {
    std::string p = checkCount(a, 2, 2, "key NAME down|up");
    return p.empty() ? checkOneOf(a[1], "the key's state", {"down", "up"}) : p;
  });
  c.add("press", "press PATH", cmdWidget<scriptPress>, onePath);
  c.add("release", "release PATH", cmdWidget<scriptRelease>, onePath);
  c.add("click", "click PATH", cmdWidget<scriptClick>, onePath);
}

}  // namespace engine
