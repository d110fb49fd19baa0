#pragma once
// Private to engine/physics: the Bullet objects behind a PhysicsWorld, the pair filter, and
// conversions between engine and Bullet types.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>

#include "engine/core/scene_object.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

inline btVector3 toBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// What a Bullet collision object stands for: its user index; the user pointer is the component.
enum BulletOwner : int { kOwnerNone = -1, kOwnerCollider = 1, kOwnerBody = 2 };

// Broadphase groups. Scenery never pairs with scenery; everything else pairs with everything
// the layer matrix allows (see PairFilter). Rigid bodies, kinematic or not, share one group,
// so switching between the two needs no new broadphase entry.
inline constexpr int kSceneryGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kMovedGroup = btBroadphaseProxy::KinematicFilter;
inline constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;

// User pointers of Bullet objects and shapes hold the owning component as a Component*.
inline void* userPointer(Component& c) { return &c; }
inline Collider* colliderAt(void* userPointer) {
  return static_cast<Collider*>(static_cast<Component*>(userPointer));
}

// The component that owns a Bullet object.
inline Component* ownerOf(const btCollisionObject* o) {
  return o->getUserIndex() == kOwnerNone ? nullptr : static_cast<Component*>(o->getUserPointer());
}

// The collider a Bullet object (and, for a body's compound, its child `part`) stands for.
inline Collider* colliderOf(const btCollisionObject* o, int part) {
  switch (o->getUserIndex()) {
    case kOwnerCollider:
      return colliderAt(o->getUserPointer());
    case kOwnerBody: {
      const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
      const int n = compound->getNumChildShapes();
      if (n == 0) return nullptr;
      if (part < 0 || part >= n) part = 0;
      return colliderAt(compound->getChildShape(part)->getUserPointer());
    }
    default:
      return nullptr;
  }
}

inline int layerOf(const btCollisionObject* o) {
  const Component* c = ownerOf(o);
  return c ? std::clamp(c->object().layer(), 0, kLayerCount - 1) : 0;
}

class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const std::array<LayerMask, kLayerCount>& layers) : layers_(layers) {}

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & kSceneryGroup) && (b->m_collisionFilterGroup & kSceneryGroup)) {
      return false;
    }
    const int la = layerOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const int lb = layerOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    return (layers_[static_cast<size_t>(la)] & layerBit(lb)) != 0;
  }

 private:
  const std::array<LayerMask, kLayerCount>& layers_;
};

// The solver's work arrays sized for a heavy battle up front: they otherwise grow (by
// allocating) whenever a step has more contacts than any before, late into a battle.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
 public:
  ReservedSolver() {
    m_tmpSolverBodyPool.reserve(256);
    m_tmpSolverContactConstraintPool.reserve(512);
    m_tmpSolverContactFrictionConstraintPool.reserve(1024);
    m_orderTmpConstraintPool.reserve(512);
    m_orderFrictionConstraintPool.reserve(1024);
  }
};

// Bullet's default pools hold 4096 manifolds and 4096 pair algorithms (4.4 MiB); a played level
// keeps a few dozen manifolds, the heavy-battle benchmark up to about 470 (and more algorithms:
// a compound pair's children have their own). Past its pool Bullet allocates through the block
// recycler, which keeps the blocks for the next pairs.
inline btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

struct PhysicsWorld::Bullet {
  explicit Bullet(const std::array<LayerMask, kLayerCount>& layers) : filter(layers) {}

  btDefaultCollisionConfiguration configuration{collisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  ReservedSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
};

// The world pose of a collider's shape: its object's rotation, at its center as the object places it.
inline btTransform colliderTransform(const Collider& c) {
  const SceneObject& o = c.object();
  const Vec3 origin = c.center == Vec3(0.0f) ? o.position() : o.transformPoint(c.center);
  return btTransform(toBullet(o.rotation()), toBullet(origin));
}

// The world pose of a rigid body: its object's position and rotation, without scale.
inline btTransform bodyTransform(const SceneObject& o) {
  return btTransform(toBullet(o.rotation()), toBullet(o.position()));
}

}  // namespace engine
