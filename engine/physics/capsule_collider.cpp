/*
 * Registers the capsule's fields and builds its Bullet shape from them and the object's scale.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/type_registry.h"
#include "engine/physics/bullet_world.h"

namespace engine {

REDOUBT_COMPONENT(CapsuleCollider) {
  t.field<Vec3>("center", &CapsuleCollider::center);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  // Clamped because axis indexes s: a direction of 7 gives 2, the Z capsule.
  const int axis = std::clamp(static_cast<int>(direction), 0, 2);
  // With direction Y, radius 0.5, height 2 and scale (1, 3, 2), across is 2, r is 1 and between is
  // 6 - 2 = 4.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::abs(radius) * across;
  // Negated so that a NaN radius also yields no shape.
  if (!(r > 0.0f)) return nullptr;
  // Bullet's capsule height is the distance between the cap centres.
  const float between = std::max(std::abs(height) * s[axis] - 2.0f * r, 0.0f);
  switch (axis) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, between);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, between);
    default: return std::make_unique<btCapsuleShape>(r, between);
  }
}

}  // namespace engine
