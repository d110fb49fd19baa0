#pragma once
// A sphere collider; the radius scales with the largest axis of the object's scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // m, before scale

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
};

}  // namespace engine
