#pragma once
// Private to engine/physics: exact ray tests against Bullet's primitive shapes, for queries.
// A ray that starts inside a shape does not hit it.
#include <btBulletDynamicsCommon.h>

namespace engine {

struct ShapeRay {
  btVector3 origin;
  btVector3 direction;  // unit
};

struct ShapeHit {
  float distance = 0.0f;  // along the ray
  btVector3 normal{0, 0, 0};  // world, unit
};

// Whether `shape` is one these tests know (box, sphere, capsule).
bool isRayPrimitive(const btCollisionShape& shape);
// The first entry of the ray into the primitive `shape` placed at `pose`, nearer than
// maxDistance. For other shape types it returns false.
bool rayPrimitive(const btCollisionShape& shape, const btTransform& pose, const ShapeRay& ray, float maxDistance,
                  ShapeHit& hit);

}  // namespace engine
