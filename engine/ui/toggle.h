#pragma once
// A toggle: on or off, flipped by a click. Changing it (by a click or by code through setIsOn)
// calls the onValueChanged handlers with the new state.
#include <vector>

#include "engine/input/rect_widget.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_style.h"

namespace engine {

class Toggle : public RectWidget {
 public:
  bool isOn = false;
  std::vector<UiCall> onValueChanged;
  // Drawn as a square box at the left of the rectangle (its height square), filled with
  // onColor and checked with markColor when on.
  Color boxColor = ui_style::kBox;
  Color onColor = ui_style::kAccent;
  Color markColor = ui_style::kHandle;

  // Notifies only when the state changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn = on; }

 protected:
  void onPointerClick(const PointerEvent& e) override { setIsOn(!isOn); }
};

}  // namespace engine
