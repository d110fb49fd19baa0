#pragma once
// The base of every pointer target: a screen rectangle that can be pressed, released and
// clicked. The UI layer derives its buttons from it. On an object with a laid-out UiRect the
// rectangle is the one the layout placed (setLayoutRect); otherwise it is the four fields below.
//
// Notifications come from the PointerRouter (real fingers) or the scripted helpers of
// scripted_input.h, always through press/release/click, which keep the pressed state true to
// what was delivered. Derived types react in the onPointer* hooks.
//
// A widget is a target while it is active and enabled; which one is on top is decided by
// sortOrder, then by drawing order when the layout placed both (the one drawn later is on top),
// else by creation order (the later one is on top). A widget that is not interactable
// receives nothing but still catches the touches that land on it, like a panel, so that what
// lies under it is not reached.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/screen_turn.h"

namespace engine {

template <class C>
class TypeBuilder;

// The finger id of notifications delivered by scripts, not by a finger on the screen.
inline constexpr int kScriptedFinger = -2;
// pressingFinger() of a widget that is not pressed.
inline constexpr int kNoFinger = -1;

struct PointerEvent {
  int fingerId = kNoFinger;
  Vec2 position{0.0f};       // pixels, bottom-left origin, where the finger is now
  Vec2 pressPosition{0.0f};  // where it went down
};

class RectWidget : public Component {
 public:
  // Pixels, origin bottom-left.
  float x = 0.0f;
  float y = 0.0f;
  float width = 100.0f;
  float height = 100.0f;
  bool interactable = true;
  int sortOrder = 0;  // higher is on top

  virtual Rect screenRect() const { return state_.laidOut ? state_.layoutRect : Rect{x, y, width, height}; }
  // Tested in the rect's own frame: a turned widget takes touches where it is drawn.
  bool containsScreenPoint(Vec2 pixels) const { return screenRect().contains(state_.turn.undo(pixels)); }
  // Can be pressed now: active, enabled and interactable.
  bool acceptsPointer() const { return interactable && isActiveAndEnabled(); }

  bool isPressed() const { return state_.pressingFinger != kNoFinger; }
  // The finger holding it down (kScriptedFinger for a scripted press), or kNoFinger.
  int pressingFinger() const { return state_.pressingFinger; }

  // Deliver a notification: press marks the widget pressed by the event's finger, release
  // clears it. The router and the scripted helpers decide when; these only record and notify.
  void press(const PointerEvent& e);
  void release(const PointerEvent& e);
  void click(const PointerEvent& e);

  // The widget of the scene that a finger at this point reaches: the topmost active, enabled
  // widget containing it (interactable or not), or null.
  static RectWidget* topmostAt(Vec2 pixels);
  // True when a is drawn above b.
  static bool isAbove(const RectWidget& a, const RectWidget& b);

  // Called by the UI layout every pass for a widget on a laid-out object: the rectangle in
  // pixels, and the widget's place in drawing order (later is drawn on top), and the turn that
  // puts the rect in place on screen.
  void setLayoutRect(const Rect& pixels, uint32_t drawOrder, const ScreenTurn& turn = {});
  // Back to the x/y/width/height fields (the object's UiRect is gone).
  void clearLayoutRect() {
    state_.laidOut = false;
    state_.turn = ScreenTurn{};
  }
  bool hasLayoutRect() const { return state_.laidOut; }

  // Registers the rectangle fields for a derived widget type: call it first in its
  // REDOUBT_COMPONENT block, `RectWidget::reflectFields(t);`.
  template <class W>
  static void reflectFields(TypeBuilder<W>& t) {
    t.field("x", static_cast<float W::*>(&RectWidget::x));
    t.field("y", static_cast<float W::*>(&RectWidget::y));
    t.field("width", static_cast<float W::*>(&RectWidget::width));
    t.field("height", static_cast<float W::*>(&RectWidget::height));
    t.field("interactable", static_cast<bool W::*>(&RectWidget::interactable));
    t.field("sortOrder", static_cast<int W::*>(&RectWidget::sortOrder));
  }

  void onCreate() override;
  void onEnable() override;
  // A widget disabled while held drops the press silently: no release is delivered for it.
  void onDisable() override;

 protected:
  virtual void onPointerDown(const PointerEvent& e) {}
  virtual void onPointerUp(const PointerEvent& e) {}
  virtual void onPointerClick(const PointerEvent& e) {}

 private:
  // Every widget that is active and enabled, in no particular order.
  static std::vector<RectWidget*>& targets();

  // Run-time state; a copy of the widget (a template copy) starts afresh.
  struct State {
    uint64_t creationOrder = 0;
    int pressingFinger = kNoFinger;
    int targetIndex = -1;  // position in targets(), or -1
    bool laidOut = false;
    Rect layoutRect;
    ScreenTurn turn;
    uint32_t drawOrder = 0;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  };
  State state_;
};

}  // namespace engine
