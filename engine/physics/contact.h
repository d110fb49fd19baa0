#pragma once
// What a component hears in onContact when one of its object's colliders starts touching
// another. Every pointer is valid during the call (and until the end of the frame unless
// removed); keep an ObjectRef or Ref to hold on longer.
#include <array>

#include "engine/math/types.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
  Vec3 point{0.0f};   // world position on the other collider's surface
  Vec3 normal{0.0f};  // unit; the other collider's surface normal there, toward this one
  float separation = 0.0f;  // m; negative while the shapes overlap
};

struct Contact {
  static constexpr int kMaxPoints = 4;

  Collider* thisCollider = nullptr;       // the collider of this side that touched
  Collider* otherCollider = nullptr;
  SceneObject* otherObject = nullptr;     // the other collider's object
  Rigidbody* otherRigidbody = nullptr;    // the rigid body the other collider moves with, or null
  SceneObject* otherRigidbodyObject = nullptr;  // that rigid body's object, or null
  // This side's velocity minus the other side's, as they were before the step (m/s).
  // Colliders without a rigid body count as still.
  Vec3 relativeVelocity{0.0f};
  int pointCount = 0;
  std::array<ContactPoint, kMaxPoints> points{};
};

}  // namespace engine
