#include "game/weapons/weapon_aim.h"

#include "engine/physics/physics_world.h"

bool CastAimRay(const engine::Ray& ray, float maxDistance, Weapon::RayHit& hit) {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::current();
  engine::RaycastHit h;
  if (!physics || !physics->raycast(ray.origin, ray.direction, maxDistance, engine::kDefaultRaycastLayers, h)) {
    return false;
  }
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  // A part of a vehicle counts as the vehicle: the object of its rigid body when it has one.
  hit.object = engine::ObjectRef(h.rigidbodyObject ? h.rigidbodyObject : h.object);
  return true;
}
