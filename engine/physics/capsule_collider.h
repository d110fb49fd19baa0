#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis. `height` is the
// full length from end to end, caps included (never less than the diameter); the radius scales
// with the larger of the two other axes of the object's scale, the height with the capsule's own.
#include <span>

#include "engine/core/field_traits_fwd.h"
#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection { X, Y, Z };

template <>
inline std::span<const char* const> enumNames<CapsuleDirection>() {
  static constexpr const char* kNames[] = {"X", "Y", "Z"};
  return kNames;
}

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // m, before scale
  float height = 2.0f;  // m, before scale
  CapsuleDirection direction = CapsuleDirection::Y;

 protected:
  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
};

}  // namespace engine
