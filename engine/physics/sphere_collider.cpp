/*
 * Describes the sphere's fields to the type registry and builds its Bullet shape.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/type_registry.h"
#include "engine/physics/bullet_world.h"

namespace engine {

REDOUBT_COMPONENT(SphereCollider) {
  t.field<Vec3>("center", &SphereCollider::center);
  t.field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
  // The negated test also refuses a NaN radius, which r <= 0 would let through.
  if (!(r > 0.0f)) return nullptr;
  return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
