#pragma once
// The flight both aircraft share: straight along their own forward axis, turning toward the
// current waypoint at a limited rate.
#include <span>

#include "engine/core/field_traits.h"
#include "engine/math/types.h"

namespace engine {
class SceneObject;
}

namespace aircraft {

enum class enumAircraftStates { NONE, FLYING, SHIFTWAYPOINT, DESTROYED };

// Moves `speed` × dt forward and turns toward the target by at most `turnDegrees`; returns the
// distance to the target after the move.
float FlyToward(engine::SceneObject& plane, const engine::Vec3& target, float speed, float turnDegrees, float dt);
// Spins a part about one of its own axes.
void Spin(engine::SceneObject* part, const engine::Vec3& degrees);

}  // namespace aircraft

template <>
std::span<const char* const> engine::enumNames<aircraft::enumAircraftStates>();
