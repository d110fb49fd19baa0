/*
 * Turns a button's state into the tint and sprite to draw with, and runs the stored call lists on
 * pointer events. The state is not kept anywhere: currentLook() works it out from the flags on
 * each call, and currentColor() picks by its answer. A press also makes the button the shared
 * selected control, which is what isSelected() compares against.
 */
#include "engine/ui/button.h"

#include "engine/core/type_registry.h"
#include "engine/ui/ui_selection.h"

namespace engine {

REDOUBT_COMPONENT(Button) {
  RectWidget::reflectFields(t);
  t.field("normalColor", &Button::normalColor);
  t.field("pressedColor", &Button::pressedColor);
  t.field("highlightedColor", &Button::highlightedColor);
  t.field("selectedColor", &Button::selectedColor);
  t.field("disabledColor", &Button::disabledColor);
  t.field("highlightedSprite", &Button::highlightedSprite);
  t.field("pressedSprite", &Button::pressedSprite);
  t.field("selectedSprite", &Button::selectedSprite);
  t.field("disabledSprite", &Button::disabledSprite);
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

bool Button::isSelected() const { return selected || selectedControl() == this; }

// The order of the tests is the priority: a button both pressed and selected gives Pressed, and
// one that is not interactable gives Disabled whatever else holds.
ButtonLook Button::currentLook() const {
  if (!interactable) return ButtonLook::Disabled;
  if (isPressed()) return ButtonLook::Pressed;
  if (highlighted) return ButtonLook::Highlighted;
  if (isSelected()) return ButtonLook::Selected;
  return ButtonLook::Normal;
}

const Color& Button::currentColor() const {
  switch (currentLook()) {
    case ButtonLook::Disabled: return disabledColor;
    case ButtonLook::Pressed: return pressedColor;
    case ButtonLook::Highlighted: return highlightedColor;
    case ButtonLook::Selected: return selectedColor;
    case ButtonLook::Normal: break;
  }
  return normalColor;
}

const std::string& Button::sprite(ButtonLook look) const {
  // Static because a reference to it is returned, so it has to outlive the call.
  static const std::string kNone;
  switch (look) {
    case ButtonLook::Highlighted: return highlightedSprite;
    case ButtonLook::Pressed: return pressedSprite;
    case ButtonLook::Selected: return selectedSprite;
    case ButtonLook::Disabled: return disabledSprite;
    case ButtonLook::Normal: break;
  }
  return kNone;
}

void Button::onPointerDown(const PointerEvent&) {
  // Comes before the handlers, so that one which selects another control is not overridden by this
  // press.
  setSelectedControl(this);
  invokeUiCalls(onPointerDownCalls);
}
void Button::onPointerUp(const PointerEvent&) { invokeUiCalls(onPointerUpCalls); }
void Button::onPointerClick(const PointerEvent&) { invokeUiCalls(onClick); }

}  // namespace engine
