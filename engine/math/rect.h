#pragma once
// An axis-aligned rectangle: the lower-left corner and the size. Screen rectangles are in pixels
// (origin bottom-left, y up); viewport rectangles are normalised to 0..1.
#include "engine/math/types.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  // Half-open on the upper edges, so two rectangles that share an edge never both hold a point.
  bool contains(const Vec2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  Vec2 center() const { return Vec2(x + 0.5f * width, y + 0.5f * height); }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
