// Ray and line casts. The search walks Bullet's own broadphase trees nearest child first and
// stops descending past the nearest hit so far; boxes, spheres and capsules are tested
// exactly here, other shapes (meshes) by Bullet.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.h"
#include "engine/physics/ray_shapes.h"

namespace engine {
namespace {

// The mask holds one bit per layer, and the layer tested is that of the collider's own object. A
// mask of 0 therefore matches nothing.
bool queryable(const Collider& c, LayerMask mask) {
  return c.isActiveAndEnabled() && (mask & layerBit(c.object().layer())) != 0;
}

// Where the ray enters a box of the broadphase, within [0, maxT]. Branch-free: `inverse` is
// finite (see inverseOf), so no 0 × infinity turns up.
inline bool rayBounds(const btVector3& origin, const btVector3& inverse, const btDbvtVolume& v, float maxT,
                      float& enter) {
  const btVector3& lo = v.Mins();
  const btVector3& hi = v.Maxs();
  // Distances to the two planes of each axis. With origin x 0, direction x 0.5 (inverse 2) and a
  // box from 1 to 3, they are 2 and 6. A negative direction swaps them, hence the min and max
  // below.
  const float ax = (lo.x() - origin.x()) * inverse.x(), bx = (hi.x() - origin.x()) * inverse.x();
  const float ay = (lo.y() - origin.y()) * inverse.y(), by = (hi.y() - origin.y()) * inverse.y();
  const float az = (lo.z() - origin.z()) * inverse.z(), bz = (hi.z() - origin.z()) * inverse.z();
  // The ray is inside the box from the last entry to the first exit. Clamping to 0 gives an origin
  // inside the box an entry of 0, so nodes around the origin are still visited.
  const float t0 = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
  const float t1 = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), maxT));
  enter = t0;
  return t0 <= t1;
}

// 1 / d per axis, a huge finite value of the same sign for a zero component.
btVector3 inverseOf(const btVector3& d) {
  // With d.x = 0 the huge value decides by position alone. For a box from -1 to 1, an origin at 0
  // gives -1e30 and 1e30, which limits nothing, while an origin at 5 gives two negative distances
  // and so a miss.
  auto inv = [](float x) { return std::abs(x) > 1e-20f ? 1.0f / x : std::copysign(1e30f, x); };
  return btVector3(inv(d.x()), inv(d.y()), inv(d.z()));
}

// Bullet's own ray test, for shapes without an exact one here.
class NearestOnObject final : public btCollisionWorld::RayResultCallback {
 public:
  // Recording the object is what makes hasHit() true, and the returned fraction lets Bullet drop
  // farther triangles of the same mesh. The normal is brought to world space here because the
  // caller never sees which frame it came in.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  btVector3 normal{0, 0, 0};
};

}  // namespace

// State of one ray as it crosses the trees. `best` only shrinks: it starts as the reach, limits
// each shape test and node visit, and ends as the hit distance if `collider` is set.
struct PhysicsWorld::RaySearch {
  ShapeRay ray;
  btVector3 inverse;
  LayerMask mask = 0;
  RayPassThrough passThrough;
  float best = 0.0f;  // nearest hit so far, or the ray's reach
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

  // Tests one collider's shape and keeps the hit if it lies within `best`, so the order in which
  // colliders arrive does not affect which distance wins.
  void testShape(Collider& c, const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& o) {
    ShapeHit hit;
    if (isRayPrimitive(shape)) {
      if (!rayPrimitive(shape, pose, ray, best, hit)) return;
    } else {
      btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
      from.setOrigin(ray.origin);
      // The segment ends at `best`, so Bullet's fraction is a share of that length: with `best`
      // 40, a fraction of 0.25 is a distance of 10.
      to.setOrigin(ray.origin + ray.direction * best);
      NearestOnObject nearest;
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&o), &shape, pose, nearest);
      if (!nearest.hasHit()) return;
      hit.distance = nearest.m_closestHitFraction * best;
      // A degenerate normal cannot be normalized, so the hit then faces straight back along the
      // ray.
      hit.normal = nearest.normal.fuzzyZero() ? -ray.direction : nearest.normal.normalized();
    }
    // Asked after the geometry test but before `best` changes. A collider that is passed through
    // must not shorten the ray, or it would hide those behind it.
    if (passThrough.passes && passThrough.passes(c, passThrough.context)) return;
    best = hit.distance;
    collider = &c;
    normal = hit.normal;
  }

  void testObject(const btCollisionObject& o) {
    switch (o.getUserIndex()) {
      case kOwnerCollider: {
        Collider& c = *colliderOf(&o, -1);
        if (queryable(c, mask)) testShape(c, *o.getCollisionShape(), o.getWorldTransform(), o);
        break;
      }
      // A body is one Bullet object with a child shape per collider. Each child is tested by
      // itself, so that the hit names the right collider and the mask applies to that collider's
      // layer rather than the body's.
      case kOwnerBody: {
        const auto& compound = static_cast<const btCompoundShape&>(*o.getCollisionShape());
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
          const btCollisionShape& part = *compound.getChildShape(i);
          Collider& c = *colliderAt(part.getUserPointer());
          if (queryable(c, mask)) testShape(c, part, o.getWorldTransform() * compound.getChildTransform(i), o);
        }
        break;
      }
      default:
        break;
    }
  }
};

// `best` carries over from one tree to the next, so a hit in the first prunes the second. The
// stack is a member and keeps its size between calls, which spares an allocation per ray.
void PhysicsWorld::search(RaySearch& s) {
  const btVector3& origin = s.ray.origin;
  for (const btDbvt& tree : bullet_->broadphase.m_sets) {
    float enter = 0.0f;
    if (!tree.m_root || !rayBounds(origin, s.inverse, tree.m_root->volume, s.best, enter)) continue;
    // A stack of nodes still to visit, the nearer child of each pair on top. Depth-first, so
    // it holds at most one node per level of the tree.
    size_t top = 0;
    rayStack_[top++] = RayNode{tree.m_root, enter};
    while (top > 0) {
      const RayNode n = rayStack_[--top];
      // `best` may have shrunk since this node was pushed: one entered at 12 is dropped once a hit
      // at 8 is known.
      if (n.enter > s.best) continue;
      if (n.node->isleaf()) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(n.node->data);
        s.testObject(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        continue;
      }
      const btDbvtNode* a = n.node->childs[0];
      const btDbvtNode* b = n.node->childs[1];
      float ta = 0.0f, tb = 0.0f;
      const bool hitA = rayBounds(origin, s.inverse, a->volume, s.best, ta);
      const bool hitB = rayBounds(origin, s.inverse, b->volume, s.best, tb);
      // At most two nodes are pushed below. Doubling is enough because the constructor starts the
      // stack at 64, never at 0.
      if (top + 2 > rayStack_.size()) rayStack_.resize(rayStack_.size() * 2);
      // The last node pushed is visited first, so the farther one goes in before the nearer. In
      // the other branch b ends on top, which is right when both are hit, since tb <= ta there.
      if (hitA && hitB && ta < tb) {
        rayStack_[top++] = RayNode{b, tb};
        rayStack_[top++] = RayNode{a, ta};
      } else {
        if (hitA) rayStack_[top++] = RayNode{a, ta};
        if (hitB) rayStack_[top++] = RayNode{b, tb};
      }
    }
  }
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, RayPassThrough passThrough) {
  const float length = glm::length(direction);
  // The comparisons are negated so that NaN is refused too. An infinite maxDistance passes and is
  // cut to kMaxRayLength below.
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
  // Must come before the search: it brings moved poses and queued changes into the trees that the
  // search reads.
  prepare();
  const Vec3 unit = direction / length;
  RaySearch s;
  s.ray = ShapeRay{toBullet(origin), toBullet(unit)};
  s.inverse = inverseOf(s.ray.direction);
  s.mask = layerMask;
  s.passThrough = passThrough;
  s.best = std::min(maxDistance, kMaxRayLength);
  search(s);
  // On a miss `hit` is left as the caller passed it.
  if (!s.collider) return false;
  hit.distance = s.best;
  hit.point = origin + unit * s.best;
  hit.normal = fromBullet(s.normal);
  hit.collider = s.collider;
  hit.object = &s.collider->object();
  hit.rigidbody = s.collider->attachedRigidbody();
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
  // `d` is not normalized here because raycast does that. From (0,0,0) to (0,3,4) it gets a length
  // of 5 as the reach, so nothing beyond `to` is hit.
  return raycast(from, d, length, layerMask, hit ? *hit : local);
}

}  // namespace engine
