#include "engine/physics/box_collider.h"

#include "engine/core/type_registry.h"
#include "engine/physics/bullet_world.h"

namespace engine {

REDOUBT_COMPONENT(BoxCollider) {
  t.field<Vec3>("center", &BoxCollider::center);
  t.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale) {
  // A box flat in one axis still stops rays; Bullet needs some thickness.
  const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f));
  return std::make_unique<btBoxShape>(toBullet(half));
}

}  // namespace engine
