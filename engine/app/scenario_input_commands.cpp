// Scenario commands that act as the player's fingers: touches, drags and widget presses.
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "engine/app/scenario.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

using Line = ScenarioLine;

float number(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

StepResult cmdTouch(ScenarioRunner& r, const Line& l) {
  if (l.args.size() != 4) return r.error(l, "usage: touch FINGER began|moved|stationary|ended|cancelled X Y");
  TouchPhase phase;
  if (!parseTouchPhase(l.args[1], phase)) return r.error(l, "unknown phase " + l.args[1]);
  Input* input = Input::current();
  if (!input) return r.error(l, "no input");
  scriptTouch(*input, std::atoi(l.args[0].c_str()), phase, Vec2(number(l.args[2]), number(l.args[3])));
  return StepResult::Done;
}

// Holds the script until the drag is over: one step before every frame.
StepResult cmdDrag(ScenarioRunner& r, const Line& l) {
  static std::unique_ptr<TouchDrag> drag;
  if (l.args.size() != 6) return r.error(l, "usage: drag FINGER X0 Y0 X1 Y1 FRAMES");
  Input* input = Input::current();
  if (!input) return r.error(l, "no input");
  if (r.firstCall()) {
    drag = std::make_unique<TouchDrag>(std::atoi(l.args[0].c_str()), Vec2(number(l.args[1]), number(l.args[2])),
                                       Vec2(number(l.args[3]), number(l.args[4])), std::atoi(l.args[5].c_str()));
  }
  if (drag->step(*input)) return StepResult::Wait;
  drag.reset();
  return StepResult::Done;
}

StepResult cmdKey(ScenarioRunner& r, const Line& l) {
  if (l.args.size() != 2 || (l.args[1] != "down" && l.args[1] != "up")) return r.error(l, "usage: key NAME down|up");
  Input* input = Input::current();
  if (!input) return r.error(l, "no input");
  SDL_Keycode key = SDL_GetKeyFromName(l.args[0].c_str());
  if (key == SDLK_UNKNOWN) return r.error(l, "unknown key " + l.args[0]);
  if (l.args[1] == "down") input->keyDown(key);
  else input->keyUp(key);
  return StepResult::Done;
}

template <bool (*Act)(SceneObject&)>
StepResult cmdWidget(ScenarioRunner& r, const Line& l) {
  if (l.args.size() != 1) return r.error(l, "usage: " + l.command + " PATH");
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  if (!o) return r.error(l, "no object at path \"" + l.args[0] + "\"");
  if (!Act(*o)) return r.fail(l, l.command + " delivered", "not delivered (no widget, not interactable, or not in a state to take it)");
  return StepResult::Done;
}

}  // namespace

void registerInputScenarioCommands(ScenarioCommands& c) {
  c.add("touch", "touch FINGER PHASE X Y", cmdTouch);
  c.add("drag", "drag FINGER X0 Y0 X1 Y1 FRAMES", cmdDrag);
  c.add("key", "key NAME down|up", cmdKey);
  c.add("press", "press PATH", cmdWidget<scriptPress>);
  c.add("release", "release PATH", cmdWidget<scriptRelease>);
  c.add("click", "click PATH", cmdWidget<scriptClick>);
}

}  // namespace engine
