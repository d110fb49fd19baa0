#pragma once
// A button: a widget with a look per state and handlers for click, press and release. A button
// that is not interactable shows its disabled look and receives nothing.
//
// A look is a tint and, optionally, a sprite: drawn as the Image on its object with the sprite
// of the current state (the Image's own where the state names none) tinted by currentColor(),
// or, without an Image, as a rounded button of the default style tinted the same way; its label
// is a Text on a child. Pressing a button makes it the selected control (ui_selection.h), which
// shows the selected look until another control is selected.
#include <string>
#include <vector>

#include "engine/input/rect_widget.h"
#include "engine/math/types.h"
#include "engine/ui/ui_call.h"

namespace engine {

enum class ButtonLook { Normal, Highlighted, Pressed, Selected, Disabled };

class Button : public RectWidget {
 public:
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Sprite names per state; "" keeps the Image's own sprite in that state.
  std::string highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
  std::vector<UiCall> onClick;
  std::vector<UiCall> onPointerDownCalls;
  std::vector<UiCall> onPointerUpCalls;

  // The tint the drawing side applies now: disabled, pressed, highlighted, selected or normal,
  // the first that holds.
  const Color& currentColor() const;
  ButtonLook currentLook() const;
  // The sprite this button's sprite set gives a look; "" where it keeps the Image's own.
  const std::string& sprite(ButtonLook look) const;
  // Marked selected in data, or the selected control now.
  bool selected = false;
  bool isSelected() const;
  // Under the mouse pointer (set by the UI drawing on platforms with a mouse).
  bool highlighted = false;

 protected:
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;
};

// Pointer handlers for an object that is not a button (a touch area, say).
class EventTrigger : public RectWidget {
 public:
  std::vector<UiCall> onPointerDownCalls;
  std::vector<UiCall> onPointerUpCalls;
  std::vector<UiCall> onPointerClickCalls;

 protected:
  void onPointerDown(const PointerEvent& e) override { invokeUiCalls(onPointerDownCalls); }
  void onPointerUp(const PointerEvent& e) override { invokeUiCalls(onPointerUpCalls); }
  void onPointerClick(const PointerEvent& e) override { invokeUiCalls(onPointerClickCalls); }
};

}  // namespace engine
