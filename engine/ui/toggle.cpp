/*
 * Stores a changed state before calling the handlers, so one that reads isOn already sees the new
 * value; an unchanged state calls none.
 */
#include "engine/ui/toggle.h"

#include "engine/core/type_registry.h"

namespace engine {

REDOUBT_COMPONENT(Toggle) {
  RectWidget::reflectFields(t);
  t.field("isOn", &Toggle::isOn);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.field("boxColor", &Toggle::boxColor);
  t.field("onColor", &Toggle::onColor);
  t.field("markColor", &Toggle::markColor);
}

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  invokeUiCalls(onValueChanged, Value(isOn));
}

}  // namespace engine
