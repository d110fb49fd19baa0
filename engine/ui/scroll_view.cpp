/*
 * Scrolls by changing the content's anchoredPosition, with each move clamped by scrollBy against
 * the last laid-out rectangles. An update first reconciles the normalized position fields with the
 * content, then either follows the finger in drag_ or looks for a finger that pressed a child and
 * has moved far enough to take over. A finger gets into drag_ by pressing the view itself or by
 * that takeover.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/input/pointer_router.h"
#include "engine/ui/ui_rect.h"

namespace engine {

REDOUBT_COMPONENT(ScrollView) {
  RectWidget::reflectFields(t);
  t.field("content", &ScrollView::content);
  t.field("horizontal", &ScrollView::horizontal);
  t.field("vertical", &ScrollView::vertical);
  t.field("dragThreshold", &ScrollView::dragThreshold);
  t.field("horizontalNormalizedPosition", &ScrollView::horizontalNormalizedPosition);
  t.field("verticalNormalizedPosition", &ScrollView::verticalNormalizedPosition);
}

namespace {

// The offset that keeps [lo, lo + size) covering [viewLo, viewLo + viewSize) after moving by d;
// a shorter content is pinned to `pinHigh` (top) or the low end (left).
float clampShift(float lo, float size, float viewLo, float viewSize, float d, bool pinHigh) {
  // The requested move d is ignored here: content 50 high in a view from 0 to 200, pinned high,
  // goes to 150 so that the tops meet.
  if (size <= viewSize) return (pinHigh ? viewLo + viewSize - size : viewLo) - lo;
  // With a view from 0 to 100 and size 300, lo may range from -200 to 0; lo = -50 and d = 80 would
  // reach 30, so the shift stops at 50.
  return std::clamp(lo + d, viewLo + viewSize - size, viewLo) - lo;
}

}  // namespace

UiRect* ScrollView::contentRect() const {
  SceneObject* c = content.get();
  return c ? c->getComponent<UiRect>() : nullptr;
}

Vec2 ScrollView::normalizedPosition() const {
  const UiRect* c = contentRect();
  if (!c) return Vec2(0.0f);
  const Rect v = screenRect(), r = c->screenRect();
  const float spanX = r.width - v.width, spanY = r.height - v.height;
  // A view 100 wide at x = 0 over content 300 wide at x = -50 gives 50 / 200 = 0.25.
  return Vec2(spanX > 0.0f ? std::clamp((v.x - r.x) / spanX, 0.0f, 1.0f) : 0.0f,
              spanY > 0.0f ? std::clamp((v.y - r.y) / spanY, 0.0f, 1.0f) : 0.0f);
}

void ScrollView::setNormalizedPosition(Vec2 position) {
  horizontalNormalizedPosition = position.x;
  verticalNormalizedPosition = position.y;
}

// Once a frame, from the last layout (scrollBy is relative to it): a new request moves the
// content; otherwise the fields take up where drags left it.
void ScrollView::syncPosition() {
  UiRect* c = contentRect();
  // Before layout nothing is recorded as applied, so a requested position waits for a later
  // update.
  if (!c || !c->isLaidOut() || !hasLayoutRect()) return;
  const Rect v = screenRect(), r = c->screenRect();
  const Vec2 span(r.width - v.width, r.height - v.height);
  const Vec2 wanted(std::clamp(horizontalNormalizedPosition, 0.0f, 1.0f), std::clamp(verticalNormalizedPosition, 0.0f, 1.0f));
  // The initial -1 equals no clamped value, so the first update after layout applies the fields'
  // starting values.
  if (wanted != appliedPosition_) {
    // Solves normalizedPosition for the content's low corner; a negative span counts as zero.
    const Vec2 target(v.x - wanted.x * std::max(span.x, 0.0f), v.y - wanted.y * std::max(span.y, 0.0f));
    scrollBy(Vec2(horizontal ? target.x - r.x : 0.0f, vertical ? target.y - r.y : 0.0f));
    appliedPosition_ = wanted;
    // Reading back now would replace the request with the place the content had before this move.
    return;
  }
  const Vec2 now = normalizedPosition();
  if (horizontal && span.x > 0.0f) horizontalNormalizedPosition = now.x;
  if (vertical && span.y > 0.0f) verticalNormalizedPosition = now.y;
  // Recording the values just read keeps the next update from taking a drag for a new request.
  appliedPosition_ = Vec2(std::clamp(horizontalNormalizedPosition, 0.0f, 1.0f), std::clamp(verticalNormalizedPosition, 0.0f, 1.0f));
}

void ScrollView::scrollBy(Vec2 pixels) {
  UiRect* c = contentRect();
  if (!c || !c->isLaidOut()) return;
  const Rect v = screenRect(), r = c->screenRect();
  Vec2 shift(0.0f);
  if (horizontal) shift.x = clampShift(r.x, r.width, v.x, v.width, pixels.x, false);
  if (vertical) shift.y = clampShift(r.y, r.height, v.y, v.height, pixels.y, true);
  if (shift == Vec2(0.0f)) return;
  // Pixels to the units of the content's parent: the content's own scale is not part of them.
  const Vec3 s = c->object().localScale();
  // A zero scale counts as 1 to avoid dividing by zero. With a pixel scale of 4 and an own scale
  // of 2, a unit is 2 pixels, so a 10 pixel shift adds 5.
  const Vec2 perUnit = c->pixelScale() / Vec2(s.x == 0.0f ? 1.0f : s.x, s.y == 0.0f ? 1.0f : s.y);
  c->anchoredPosition += shift / perUnit;
}

void ScrollView::onPointerDown(const PointerEvent& e) {
  if (e.fingerId < 0) return;  // a scripted press has no finger to follow
  drag_.finger = e.fingerId;
  drag_.last = e.position;
}

void ScrollView::onDisable() {
  RectWidget::onDisable();
  drag_.finger = kNoFinger;
  for (auto& w : drag_.watched) w.finger = kNoFinger;
}

void ScrollView::watchChildPresses() {
  const Input* input = Input::current();
  const PointerRouter* router = PointerRouter::current();
  if (!input || !router) return;
  for (auto& w : drag_.watched) {
    // Frees the slots of fingers that no longer press a widget, so that the four slots stay
    // available to new ones.
    if (w.finger != kNoFinger && !router->pressedWidget(w.finger)) w.finger = kNoFinger;
  }
  for (int i = 0; i < input->touchCount(); ++i) {
    const Touch& t = input->touch(i);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) continue;
    RectWidget* pressed = router->pressedWidget(t.fingerId);
    if (!pressed || pressed == this || !pressed->object().isChildOf(&object())) continue;
    auto it = std::find_if(drag_.watched.begin(), drag_.watched.end(), [&](const Drag::Watch& w) { return w.finger == t.fingerId; });
    if (it == drag_.watched.end()) {
      it = std::find_if(drag_.watched.begin(), drag_.watched.end(), [](const Drag::Watch& w) { return w.finger == kNoFinger; });
      // The first sighting only records the start point; with all four slots taken, the finger
      // goes unwatched until one frees up.
      if (it != drag_.watched.end()) *it = Drag::Watch{t.fingerId, t.position};
      continue;
    }
    const Vec2 moved = t.position - it->start;
    // Each enabled axis is tested alone: in a vertical list with a threshold of 12, a move of (30,
    // 5) stays with the child, while (0, -12) scrolls.
    if ((horizontal && std::abs(moved.x) >= dragThreshold) || (vertical && std::abs(moved.y) >= dragThreshold)) {
      // The child lets go without a click; the view takes the finger from here.
      pressed->release(PointerEvent{t.fingerId, t.position, it->start});
      it->finger = kNoFinger;
      drag_.finger = t.fingerId;
      // Following starts from here, so the travel spent reaching the threshold does not make the
      // content jump.
      drag_.last = t.position;
      return;
    }
  }
}

void ScrollView::update() {
  syncPosition();
  if (drag_.finger == kNoFinger) {
    watchChildPresses();
    return;
  }
  const Input* input = Input::current();
  const int i = input ? input->touchIndex(drag_.finger) : -1;
  if (i < 0) {
    drag_.finger = kNoFinger;
    return;
  }
  const Touch& t = input->touch(i);
  // An ended touch still applies its last movement; a cancelled one moves nothing.
  if (t.phase != TouchPhase::Cancelled) scrollBy(t.position - drag_.last);
  drag_.last = t.position;
  if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) drag_.finger = kNoFinger;
}

}  // namespace engine
