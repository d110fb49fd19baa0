#include "engine/ui/button.h"

#include "engine/core/type_registry.h"

namespace engine {

REDOUBT_COMPONENT(Button) {
  RectWidget::reflectFields(t);
  t.field("normalColor", &Button::normalColor);
  t.field("pressedColor", &Button::pressedColor);
  t.field("highlightedColor", &Button::highlightedColor);
  t.field("selectedColor", &Button::selectedColor);
  t.field("disabledColor", &Button::disabledColor);
  t.field("onClick", &Button::onClick);
  t.field("onPointerDown", &Button::onPointerDownCalls);
  t.field("onPointerUp", &Button::onPointerUpCalls);
  t.field("selected", &Button::selected);
}

REDOUBT_COMPONENT(EventTrigger) {
  RectWidget::reflectFields(t);
  t.field("onPointerDown", &EventTrigger::onPointerDownCalls);
  t.field("onPointerUp", &EventTrigger::onPointerUpCalls);
  t.field("onPointerClick", &EventTrigger::onPointerClickCalls);
}

const Color& Button::currentColor() const {
  if (!interactable) return disabledColor;
  if (isPressed()) return pressedColor;
  if (highlighted) return highlightedColor;
  if (selected) return selectedColor;
  return normalColor;
}

void Button::onPointerDown(const PointerEvent&) { invokeUiCalls(onPointerDownCalls); }
void Button::onPointerUp(const PointerEvent&) { invokeUiCalls(onPointerUpCalls); }
void Button::onPointerClick(const PointerEvent&) { invokeUiCalls(onClick); }

}  // namespace engine
