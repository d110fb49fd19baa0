// The fixed step: settings, poses pushed from code-moved objects, one Bullet step, poses
// written back from dynamic bodies.
#include <cmath>

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Frozen axes and the angular-velocity limit, enforced before and after each step.
void limitSpin(btRigidBody& r, float maxAngularVelocity) {
  const btVector3 before = r.getAngularVelocity();
  btVector3 w = before * r.getAngularFactor();
  const float limit = std::max(maxAngularVelocity, 0.0f);
  const float l2 = w.length2();
  if (l2 > limit * limit) w *= limit / std::sqrt(l2);
  if (w != before) r.setAngularVelocity(w);
}

}  // namespace

void PhysicsWorld::prepare() {
  if (SceneObject::poseChangeCount() != seenPoseChanges_) {
    seenPoseChanges_ = SceneObject::poseChangeCount();
    pushMovedPoses();
  }
  if (!pendingBodies_.empty() || !pendingColliders_.empty()) applyPending();
}

void PhysicsWorld::pushMovedPoses() {
  for (size_t i = 0; i < lones_.size(); ++i) {
    Lone& lone = lones_[i];
    const uint32_t v = lone.object->poseVersion();
    if (v == lone.version) continue;
    lone.version = v;
    pushLone(*lone.collider);
  }
  for (Rigidbody* b : bodies_) {
    Rigidbody::Link& l = b->link_;
    const uint32_t v = b->object().poseVersion();
    if (v == l.pushedVersion) continue;
    l.pushedVersion = v;
    pushBody(*b);
  }
}

void PhysicsWorld::pushLone(Collider& c) {
  Collider::Link& l = c.link_;
  if (c.object().lossyScale() != l.shapeScale) reinsertLone(c);
  if (!l.inWorld) return;
  btCollisionObject& o = *l.object;
  const btTransform t = colliderTransform(c);
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  btDiscreteDynamicsWorld& w = bullet_->world;
  if (!l.moved) {
    // Moved by code for the first time: from scenery to kinematic, so that it meets scenery
    // and other code-moved colliders. The bounds update below (widened by the contact
    // threshold) makes the broadphase look for its pairs again under the new group.
    l.moved = true;
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
    o.getBroadphaseHandle()->m_collisionFilterGroup = kMovedGroup;
  }
  w.updateSingleAabb(&o);
}

void PhysicsWorld::pushBody(Rigidbody& b) {
  Rigidbody::Link& l = b.link_;
  if (!l.inWorld) return;  // takes its pose when it is rebuilt
  if (b.object().lossyScale() != l.shapeScale) {
    markRebuild(b);
    return;
  }
  btRigidBody& r = *l.body;
  r.setWorldTransform(bodyTransform(b.object()));
  // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives its
  // velocity from the two. A dynamic body is teleported.
  if (!l.applied.isKinematic) {
    r.setInterpolationWorldTransform(r.getWorldTransform());
    r.activate(true);
  }
  bullet_->world.updateSingleAabb(&r);
}

void PhysicsWorld::checkSettings() {
  for (Rigidbody* b : bodies_) {
    Rigidbody::Link& l = b->link_;
    if (b->settings() != l.applied) applySettings(*b);
  }
}

void PhysicsWorld::fixedStep(float dt) {
  if (stepping_) return;
  checkSettings();
  prepare();
  for (Rigidbody* b : bodies_) {
    Rigidbody::Link& l = b->link_;
    if (!l.inWorld || l.applied.isKinematic) continue;
    limitSpin(*l.body, b->maxAngularVelocity);
    l.stepVelocity = fromBullet(l.body->getLinearVelocity());
  }
  stepping_ = true;
  bullet_->world.stepSimulation(dt, 0);  // exactly one step of dt
  stepping_ = false;
  writeBack();
  collectContacts();
  dispatchContacts();
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* b : bodies_) {
    Rigidbody::Link& l = b->link_;
    if (!l.inWorld) continue;
    btRigidBody& r = *l.body;
    if (l.applied.isKinematic) {
      l.stepVelocity = fromBullet(r.getLinearVelocity());
      continue;
    }
    // A body that fell asleep this step moved in it: written once more.
    const bool active = r.isActive();
    if (!active && !l.awake) continue;
    l.awake = active;
    limitSpin(r, b->maxAngularVelocity);
    const btTransform& t = r.getWorldTransform();
    b->object().setPositionAndRotation(fromBullet(t.getOrigin()), fromBullet(t.getRotation()));
    l.pushedVersion = b->object().poseVersion();
  }
}

}  // namespace engine
