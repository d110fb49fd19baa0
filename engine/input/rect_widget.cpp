/*
 * Keeps the list of enabled widgets and answers which one lies topmost at a point. Enabling adds a
 * widget to the list and disabling takes it out, with each widget remembering its own index;
 * topmostAt() scans that list and ranks the hits with isAbove().
 */
#include "engine/input/rect_widget.h"

#include "engine/core/type_registry.h"

namespace engine {
namespace {
uint64_t gNextCreationOrder = 1;
}

REDOUBT_COMPONENT(RectWidget) { RectWidget::reflectFields(t); }

std::vector<RectWidget*>& RectWidget::targets() {
  static std::vector<RectWidget*> list;
  return list;
}

void RectWidget::onCreate() { state_.creationOrder = gNextCreationOrder++; }

void RectWidget::onEnable() {
  if (state_.targetIndex >= 0) return;
  auto& list = targets();
  state_.targetIndex = static_cast<int>(list.size());
  list.push_back(this);
}

void RectWidget::onDisable() {
  state_.pressingFinger = kNoFinger;
  const int index = state_.targetIndex;
  if (index < 0) return;
  auto& list = targets();
  RectWidget* last = list.back();
  // Fills the gap with the last entry, so removal needs no shifting: taking B from [A, B, C]
  // leaves [A, C], with C's index now 1. When this widget is itself the last, the move changes
  // nothing, and its targetIndex must be reset after these writes.
  list[static_cast<size_t>(index)] = last;
  last->state_.targetIndex = index;
  list.pop_back();
  state_.targetIndex = -1;
}

void RectWidget::setLayoutRect(const Rect& pixels, uint32_t drawOrder, const ScreenTurn& turn) {
  state_.laidOut = true;
  state_.layoutRect = pixels;
  state_.turn = turn;
  state_.drawOrder = drawOrder;
}

bool RectWidget::isAbove(const RectWidget& a, const RectWidget& b) {
  if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
  if (a.state_.laidOut && b.state_.laidOut && a.state_.drawOrder != b.state_.drawOrder) {
    return a.state_.drawOrder > b.state_.drawOrder;
  }
  return a.state_.creationOrder > b.state_.creationOrder;
}

RectWidget* RectWidget::topmostAt(Vec2 pixels) {
  RectWidget* best = nullptr;
  for (RectWidget* w : targets()) {
    if (!w->isActiveAndEnabled() || !w->containsScreenPoint(pixels)) continue;
    if (!best || isAbove(*w, *best)) best = w;
  }
  return best;
}

void RectWidget::press(const PointerEvent& e) {
  // Recorded before the hook runs, so onPointerDown() already sees isPressed() as true.
  state_.pressingFinger = e.fingerId;
  onPointerDown(e);
}

void RectWidget::release(const PointerEvent& e) {
  state_.pressingFinger = kNoFinger;
  onPointerUp(e);
}

void RectWidget::click(const PointerEvent& e) { onPointerClick(e); }

}  // namespace engine
