#pragma once
// Delivers this frame's touches to widgets. Run once per frame, after Input::beginFrame() and
// before the world steps, so components see the notifications and the touch list together.
//
// - A touch that begins goes to the topmost widget under it (RectWidget::topmostAt). If that
//   widget accepts pointers and is not already held by another finger, it is pressed; if not,
//   the touch is caught there and goes nowhere (a panel shields what lies under it).
// - When that finger ends, the widget it pressed is released, and clicked as well if the finger
//   ended on that same widget (it is still the topmost there and still accepts pointers). A
//   cancelled finger releases without a click. Fingers that move in between change nothing: a
//   widget stays pressed while its finger wanders, and other fingers come and go freely.
// - isPointerOverWidget tells the game whether a finger began on a widget (pressed or caught),
//   so that looking around by dragging can leave those fingers alone; it stays true for the
//   finger's whole life, including the frame it ends.
// - isPointerOver tells whether a finger lies inside a given widget where it is this frame,
//   whether that widget is the topmost there or lies under others: a drag area with buttons on
//   top of it catches every finger, so "over some widget" cannot tell a drag from a press.
#include <array>

#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/input/rect_widget.h"

namespace engine {

class PointerRouter {
 public:
  // The first router made becomes current; the current one clears itself when destroyed.
  PointerRouter();
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  static PointerRouter* current();
  static void setCurrent(PointerRouter* router);

  void route(const Input& input);

  // The finger began on a widget (interactable or not) and is still listed.
  bool isPointerOverWidget(int fingerId) const;
  // The widget the finger pressed, or null (none, gone, or caught by a non-interactable one).
  RectWidget* pressedWidget(int fingerId) const;
  // The finger has been routed since it went down and, at its position in the frame last
  // routed, lies inside w (active and enabled), whether on top or under other widgets.
  bool isPointerOver(int fingerId, const RectWidget& w) const;

 private:
  struct FingerRoute {
    int fingerId = kNoFinger;
    Ref<RectWidget> pressed;
    Vec2 pressPosition{0.0f};
    Vec2 position{0.0f};  // this frame's
    bool overWidget = false;
    bool ended = false;
  };

  const FingerRoute* find(int fingerId) const;
  void begin(const Touch& t);
  void end(FingerRoute& r, const Touch* t);

  std::array<FingerRoute, Input::kMaxTouches> routes_{};
  int routeCount_ = 0;
};

}  // namespace engine
