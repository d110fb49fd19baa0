#pragma once
// A turn of the screen plane: rotate by `radians` (counter-clockwise, y up) about the origin,
// then shift. The UI layout places rects axis-aligned and gives each one of these for the
// rotations of its object and its parents; drawing and hit-testing apply it.
#include <cmath>

#include "engine/math/types.h"

namespace engine {

struct ScreenTurn {
  float radians = 0.0f;
  Vec2 shift{0.0f};

  bool isIdentity() const { return radians == 0.0f && shift == Vec2(0.0f); }
  Vec2 apply(Vec2 p) const { return rotate(p, radians) + shift; }
  Vec2 undo(Vec2 p) const { return rotate(p - shift, -radians); }
  // This turn after a turn by `radians` about `pivot` (a point before this turn).
  ScreenTurn thenAbout(Vec2 pivot, float turnRadians) const {
    if (turnRadians == 0.0f) return *this;
    return ScreenTurn{radians + turnRadians, rotate(pivot - rotate(pivot, turnRadians), radians) + shift};
  }
  static Vec2 rotate(Vec2 p, float a) {
    if (a == 0.0f) return p;
    const float c = std::cos(a), s = std::sin(a);
    return Vec2(p.x * c - p.y * s, p.x * s + p.y * c);
  }
  friend bool operator==(const ScreenTurn&, const ScreenTurn&) = default;
};

}  // namespace engine
