#pragma once
// Lets a key press the widget on the same object, as a finger would: the key going down
// presses it, going up releases and clicks it. Desktop players hold Space for the fire button
// while the mouse turns the view.
//
//   { "type": "KeyBinding", "key": "Space" }   // any SDL key name: "R", "J", "Escape", ...
#include <string>

#include "engine/core/component.h"

namespace engine {

class KeyBinding : public Component {
 public:
  std::string key;

  void onEnable() override;
  void update() override;

 private:
  int keyCode_ = 0;
  // A key press that enabled this binding (a pause key opening a panel with a resume key)
  // must not also act on it: the binding acts from the frame after it was enabled.
  uint64_t enabledFrame_ = 0;
  bool holding_ = false;
};

}  // namespace engine
