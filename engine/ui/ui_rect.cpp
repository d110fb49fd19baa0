/*
 * Registers UiRect's layout fields by name, offers a shortcut for stretched rects and withdraws
 * the pointer target's rectangle on removal.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/type_registry.h"
#include "engine/input/rect_widget.h"

namespace engine {

REDOUBT_COMPONENT(UiRect) {
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
  t.field("anchoredPosition", &UiRect::anchoredPosition);
  t.field("sizeDelta", &UiRect::sizeDelta);
  t.field("ignoreSafeArea", &UiRect::ignoreSafeArea);
}

void UiRect::stretch(float left, float right, float bottom, float top) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  pivot = Vec2(0.5f);
  // With the pivot central, unequal margins shift it by half their difference: left 10, right 30
  // gives x = -10 and a width delta of -40.
  anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
  sizeDelta = Vec2(-(left + right), -(bottom + top));
}

void UiRect::onRemove() {
  if (RectWidget* w = placed_.widget.get()) w->clearLayoutRect();
}

}  // namespace engine
