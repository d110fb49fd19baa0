/*
 * Turns each frame's touch list into press, release and click calls on widgets, keeping one route
 * per finger in a packed array. route() first drops finished routes, then hands Began touches to
 * begin() and ended or cancelled ones to end(). An ended route stays in the array until the next
 * route() call, so the per-finger queries still answer during the frame in which the finger lifts.
 */
#include "engine/input/pointer_router.h"

namespace engine {
namespace {
PointerRouter* gCurrent = nullptr;
}

PointerRouter::PointerRouter() {
  if (!gCurrent) gCurrent = this;
}

PointerRouter::~PointerRouter() {
  if (gCurrent == this) gCurrent = nullptr;
}

PointerRouter* PointerRouter::current() { return gCurrent; }
void PointerRouter::setCurrent(PointerRouter* router) { gCurrent = router; }

const PointerRouter::FingerRoute* PointerRouter::find(int fingerId) const {
  for (int i = 0; i < routeCount_; ++i) {
    if (routes_[static_cast<size_t>(i)].fingerId == fingerId) return &routes_[static_cast<size_t>(i)];
  }
  return nullptr;
}

bool PointerRouter::isPointerOverWidget(int fingerId) const {
  const FingerRoute* r = find(fingerId);
  return r && r->overWidget;
}

RectWidget* PointerRouter::pressedWidget(int fingerId) const {
  const FingerRoute* r = find(fingerId);
  return r ? r->pressed.get() : nullptr;
}

bool PointerRouter::isPointerOver(int fingerId, const RectWidget& w) const {
  const FingerRoute* r = find(fingerId);
  return r && w.isActiveAndEnabled() && w.containsScreenPoint(r->position);
}

void PointerRouter::route(const Input& input) {
  // Routes of fingers that ended last frame are done; a finger that vanished from the list
  // without ending (the input was reset) releases its widget without a click.
  int kept = 0;
  for (int i = 0; i < routeCount_; ++i) {
    FingerRoute& r = routes_[static_cast<size_t>(i)];
    if (!r.ended && input.touchIndex(r.fingerId) < 0) end(r, nullptr);
    // Dropping ended routes before the touch loop frees their finger ids: a finger that ended last
    // frame and is Began now would otherwise be found by begin() and ignored.
    if (r.ended) continue;
    routes_[static_cast<size_t>(kept++)] = r;
  }
  routeCount_ = kept;

  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.touch(i);
    if (t.phase == TouchPhase::Began) {
      begin(t);
      continue;
    }
    for (int k = 0; k < routeCount_; ++k) {
      FingerRoute& r = routes_[static_cast<size_t>(k)];
      if (r.fingerId != t.fingerId) continue;
      r.position = t.position;
      if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) && !r.ended) end(r, &t);
    }
  }
}

void PointerRouter::begin(const Touch& t) {
  if (find(t.fingerId) || routeCount_ == Input::kMaxTouches) return;
  FingerRoute& r = routes_[static_cast<size_t>(routeCount_++)];
  // Assigning the whole struct clears what an earlier finger left in this slot. The route is kept
  // even when no widget is hit, so isPointerOver() works for that finger too.
  r = FingerRoute{t.fingerId, Ref<RectWidget>(), t.position, t.position, false, false};
  RectWidget* w = RectWidget::topmostAt(t.position);
  if (!w) return;
  r.overWidget = true;
  if (!w->acceptsPointer() || w->isPressed()) return;
  r.pressed = Ref<RectWidget>(w);
  w->press(PointerEvent{t.fingerId, t.position, t.position});
}

void PointerRouter::end(FingerRoute& r, const Touch* t) {
  r.ended = true;
  RectWidget* w = r.pressed.get();
  // A widget disabled meanwhile dropped the press itself; it hears nothing more of this finger.
  if (!w || w->pressingFinger() != r.fingerId) return;
  const Vec2 at = t ? t->position : r.pressPosition;
  const PointerEvent e{r.fingerId, at, r.pressPosition};
  w->release(e);
  // Tested after release(), whose hook may have disabled the widget. A finger that pressed inside
  // the widget and lifts outside it gets the release but no click.
  if (t && t->phase == TouchPhase::Ended && w->acceptsPointer() && RectWidget::topmostAt(at) == w) w->click(e);
}

}  // namespace engine
