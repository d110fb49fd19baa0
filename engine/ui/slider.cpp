/*
 * Maps a finger's horizontal position to a value between minValue and maxValue. A press, and each
 * update while a finger holds the slider, goes through dragTo into setValue, which skips unchanged
 * values, so a finger at rest calls no handlers.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/input/input.h"

namespace engine {

struct SliderFields {
  static float Slider::*value() { return &Slider::value_; }
};

REDOUBT_COMPONENT(Slider) {
  RectWidget::reflectFields(t);
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("value", SliderFields::value());
  t.field("onValueChanged", &Slider::onValueChanged);
  t.field("trackColor", &Slider::trackColor);
  t.field("fillColor", &Slider::fillColor);
  t.field("handleColor", &Slider::handleColor);
}

float Slider::clampValue(float v) const {
  // std::clamp needs its bounds in order, and minValue may be the larger one.
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  v = clampValue(v);
  if (v == value_) return;
  value_ = v;
  invokeUiCalls(onValueChanged, Value(value_));
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::setRange(float minV, float maxV) {
  minValue = minV;
  maxValue = maxV;
  // Going through setValue means that a value moved by the new range also calls the handlers.
  setValue(value_);
}

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  // A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return span == 0.0f ? 0.0f : (value_ - minValue) / span;
}

void Slider::dragTo(float screenX) {
  Rect r = screenRect();
  float t = r.width > 0.0f ? std::clamp((screenX - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::onPointerDown(const PointerEvent& e) { dragTo(e.position.x); }

// While a finger holds the slider, the value follows it.
void Slider::update() {
  if (!isPressed() || pressingFinger() < 0) return;
  Input* input = Input::current();
  if (!input) return;
  int i = input->touchIndex(pressingFinger());
  if (i >= 0) dragTo(input->touch(i).position.x);
}

}  // namespace engine
