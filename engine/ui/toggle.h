#pragma once
// A toggle: on or off, flipped by a click. Changing it (by a click or by code through setIsOn)
// calls the onValueChanged handlers with the new state.
#include <vector>

#include "engine/input/rect_widget.h"
#include "engine/ui/ui_call.h"

namespace engine {

class Toggle : public RectWidget {
 public:
  bool isOn = false;
  std::vector<UiCall> onValueChanged;

  // Notifies only when the state changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn = on; }

 protected:
  void onPointerClick(const PointerEvent& e) override { setIsOn(!isOn); }
};

}  // namespace engine
