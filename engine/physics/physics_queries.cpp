// Ray and line casts.
#include <cmath>

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

bool queryable(const Collider& c, LayerMask mask) {
  return c.isActiveAndEnabled() && (mask & layerBit(c.object().layer())) != 0;
}

// The nearest hit on a live collider in the mask. Bullet visits candidates in any order and
// only reports hits nearer than the nearest kept so far.
class NearestHit final : public btCollisionWorld::RayResultCallback {
 public:
  explicit NearestHit(LayerMask mask) : mask_(mask) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (o->getUserIndex()) {
      case kOwnerCollider: return queryable(*colliderOf(o, -1), mask_);
      case kOwnerBody: return true;  // its colliders are checked one by one as they are hit
      default: return false;
    }
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a body's compound Bullet passes the child's index as the triangle index.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(r.m_collisionObject, part);
    if (!c || !queryable(*c, mask_)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  LayerMask mask_;
};

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const Vec3 unit = direction / length;
  prepare();
  const btVector3 from = toBullet(origin);
  const btVector3 to = toBullet(origin + unit * reach);
  NearestHit nearest(layerMask);
  bullet_->world.rayTest(from, to, nearest);
  if (!nearest.collider) return false;
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  const Vec3 n = fromBullet(nearest.normal);
  hit.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : -unit;
  hit.collider = nearest.collider;
  hit.object = &nearest.collider->object();
  hit.rigidbody = nearest.collider->attachedRigidbody();
  hit.rigidbodyObject = hit.rigidbody ? &hit.rigidbody->object() : nullptr;
  return true;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask) {
  RaycastHit hit;
  return raycast(origin, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::linecast(const Vec3& from, const Vec3& to, LayerMask layerMask, RaycastHit* hit) {
  RaycastHit local;
  const Vec3 d = to - from;
  const float length = glm::length(d);
  if (!(length > 0.0f)) return false;
  return raycast(from, d, length, layerMask, hit ? *hit : local);
}

}  // namespace engine
