#pragma once
// A half-line: an origin and a unit direction, in world units.
#include "engine/math/types.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
