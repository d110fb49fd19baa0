#pragma once
// A box collider: `size` is the full edge length along each local axis (m, before scale).
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
};

}  // namespace engine
