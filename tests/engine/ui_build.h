#pragma once
// Short ways to build UI trees in tests.
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace engine::testing {

struct Anchor {
  Vec2 min, max, pivot;
};
inline constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}};
inline constexpr Anchor kTopLeft{{0, 1}, {0, 1}, {0, 1}};
inline constexpr Anchor kTopRight{{1, 1}, {1, 1}, {1, 1}};
inline constexpr Anchor kBottomLeft{{0, 0}, {0, 0}, {0, 0}};
inline constexpr Anchor kBottomRight{{1, 0}, {1, 0}, {1, 0}};
inline constexpr Anchor kTop{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
inline constexpr Anchor kLeft{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};

// A new object under parent with a UiRect placed by the anchor preset.
inline SceneObject* uiObject(World& world, const char* name, SceneObject* parent, const Anchor& a, Vec2 position,
                             Vec2 size) {
  SceneObject* o = world.createObject(name, parent);
  auto* r = o->addComponent<UiRect>();
  r->anchorMin = a.min;
  r->anchorMax = a.max;
  r->pivot = a.pivot;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return o;
}

}  // namespace engine::testing
