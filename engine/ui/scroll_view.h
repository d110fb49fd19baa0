#pragma once
// A scroll view: a viewport (this object's rectangle) that clips its children, and a content
// rect under it that a finger drags along the enabled axes. The content is kept covering the
// viewport; content smaller than the viewport stays at its top (and left).
//
// A drag that starts on a widget inside the view (a button in a list) becomes a scroll once the
// finger has moved dragThreshold pixels along a scrolling axis: the widget is released without
// a click and the view follows the finger from there.
#include <array>

#include "engine/core/handle.h"
#include "engine/input/rect_widget.h"

namespace engine {

class UiRect;

class ScrollView : public RectWidget {
 public:
  ObjectRef content;  // a child with a UiRect
  bool horizontal = false;
  bool vertical = true;
  float dragThreshold = 12.0f;  // pixels

  // Where the content is on each axis: 0 at its left or bottom end, 1 at its right or top end.
  // Writing one (by setNormalizedPosition, a field write or data) scrolls there at the view's
  // next update once it has been laid out; drags write them back. An axis where the content
  // fits the viewport stays at its start.
  float horizontalNormalizedPosition = 0.0f;
  float verticalNormalizedPosition = 1.0f;

  bool isDragging() const { return drag_.finger != kNoFinger; }
  // As of the last layout (0 on an axis where the content fits the viewport).
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 position);
  // Moves the content by this many pixels, kept covering the viewport.
  void scrollBy(Vec2 pixels);

  void update() override;
  void onDisable() override;

 protected:
  void onPointerDown(const PointerEvent& e) override;

 private:
  UiRect* contentRect() const;
  void watchChildPresses();
  void syncPosition();
  Vec2 appliedPosition_{-1.0f};  // what the fields held when last applied or read; -1 before

  // Run-time state; a copy starts afresh.
  struct Drag {
    int finger = kNoFinger;
    Vec2 last{0.0f};
    // Fingers holding a widget inside the view, with where they were first seen.
    struct Watch {
      int finger = kNoFinger;
      Vec2 start{0.0f};
    };
    std::array<Watch, 4> watched{};
    Drag() = default;
    Drag(const Drag&) {}
    Drag& operator=(const Drag&) { return *this; }
  };
  Drag drag_;
};

}  // namespace engine
