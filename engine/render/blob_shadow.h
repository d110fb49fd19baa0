#pragma once
// Soft blob shadows: a dark disc on the ground below each renderer with castShadow, sized by
// the renderer's footprint and fading as it rises above the ground. No shadow maps.
//
// By default the ground is the plane y = 0. A game with uneven ground or physics sets a query
// that finds the ground below a point (a ray cast down, say). It is asked only when a caster
// has moved.
#include <functional>

#include "engine/math/types.h"

namespace engine {

// Writes the height of the ground below `position` and returns true, or returns false when
// there is no ground below (no shadow is drawn).
using ShadowGroundQuery = std::function<bool(const Vec3& position, float& groundHeight)>;

// Null restores the flat ground at y = 0.
void setShadowGroundQuery(ShadowGroundQuery query);
bool shadowGroundBelow(const Vec3& position, float& groundHeight);

// One blob as drawn: centre on the ground, radius (metres) and darkness 0..1.
struct ShadowInstance {
  Vec3 center{0.0f};
  float radius = 0.0f;
  float opacity = 0.0f;
};

// The blob of a caster whose mesh bounds (local) sit under `model`; opacity 0 when no ground
// lies below it or it is too high above the ground to darken it.
ShadowInstance blobShadowFor(const Vec3& localMin, const Vec3& localMax, const Mat4& model);

}  // namespace engine
