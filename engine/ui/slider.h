#pragma once
// A slider: a value between a minimum and a maximum, dragged along its width. Changing the
// value (by a finger or by code through setValue) calls the onValueChanged handlers with it.
#include <vector>

#include "engine/input/rect_widget.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_style.h"

namespace engine {

class Slider : public RectWidget {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  std::vector<UiCall> onValueChanged;
  // Drawn as a rounded track across the rectangle, filled up to the value, with a round handle.
  Color trackColor = ui_style::kTrack;
  Color fillColor = ui_style::kAccent;
  Color handleColor = ui_style::kHandle;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); notifies only when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // Moves the value to keep it within a new range.
  void setRange(float minV, float maxV);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;

  void update() override;

 protected:
  void onPointerDown(const PointerEvent& e) override;

 private:
  friend struct SliderFields;
  float clampValue(float v) const;
  void dragTo(float screenX);
  float value_ = 0.0f;
};

}  // namespace engine
