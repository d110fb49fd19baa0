/*
 * Moves an aircraft forward before turning it, so a turn first shows in the next step's path, and
 * supplies the state names and part spinning.
 */
#include "game/hostiles/aircraft_flight.h"

#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"

template <>
std::span<const char* const> engine::enumNames<aircraft::enumAircraftStates>() {
  static constexpr const char* kNames[] = {"NONE", "FLYING", "SHIFTWAYPOINT", "DESTROYED"};
  return kNames;
}

namespace aircraft {

float FlyToward(engine::SceneObject& plane, const engine::Vec3& target, float speed, float turnDegrees, float dt) {
  plane.translate(engine::Vec3(0.0f, 0.0f, speed * dt));
  engine::Vec3 d = target - plane.position();
  // Normalizing a zero vector gives no valid direction, so within a millionth of a unit the
  // heading is kept.
  if (glm::dot(d, d) > 1e-12f) {
    plane.setRotation(engine::rotateToward(plane.rotation(), engine::lookRotation(glm::normalize(d)), turnDegrees));
  }
  return glm::distance(plane.position(), target);
}

void Spin(engine::SceneObject* part, const engine::Vec3& degrees) {
  if (part) part->rotate(degrees, true);
}

}  // namespace aircraft
