#pragma once
// The nearest collider a ray or line met. Pointers stay valid until the end of the frame
// unless the collider is removed; keep an ObjectRef or Ref to hold on longer.
#include "engine/math/types.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

class Collider;

// Colliders a ray goes through as if they were not there: those for which
// `passes(collider, context)` is true. Tested only on colliders the ray really meets.
struct RayPassThrough {
  bool (*passes)(const Collider& collider, const void* context) = nullptr;
  const void* context = nullptr;
};

struct RaycastHit {
  Vec3 point{0.0f};        // world position of the hit
  Vec3 normal{0.0f};       // unit surface normal at the hit, facing the ray
  float distance = 0.0f;   // m from the ray's origin
  Collider* collider = nullptr;
  SceneObject* object = nullptr;           // the collider's object
  Rigidbody* rigidbody = nullptr;          // the rigid body the collider moves with, or null
  SceneObject* rigidbodyObject = nullptr;  // that rigid body's object, or null
};

}  // namespace engine
