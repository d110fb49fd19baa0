// Queued changes: which colliders stand alone and which make up which rigid body, applied
// between steps (before the next step or query), and removals, applied at once.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/bullet_world.h"

namespace engine {

// Only queues work; Bullet is untouched until applyPending. An object that is not alive ends the
// walk for its whole subtree.
void PhysicsWorld::adopt(SceneObject& object) {
  if (!object.alive()) return;
  for (Component* c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* collider = dynamic_cast<Collider*>(c)) enqueue(*collider);
    else if (auto* body = dynamic_cast<Rigidbody*>(c)) enqueue(*body);
  }
  for (SceneObject* child : object.children()) adopt(*child);
}

void PhysicsWorld::enqueue(Collider& c) {
  c.link_.physics = this;
  // A collider holds at most one slot, so switching it off and on between steps is settled once,
  // by its final state.
  if (c.link_.pending >= 0) return;
  c.link_.pending = static_cast<int32_t>(pendingColliders_.size());
  pendingColliders_.push_back(&c);
}

void PhysicsWorld::enqueue(Rigidbody& b) {
  b.link_.physics = this;
  if (b.link_.pending >= 0) return;
  b.link_.pending = static_cast<int32_t>(pendingBodies_.size());
  pendingBodies_.push_back(&b);
}

// The flag keeps a body from being listed twice. During a flush the body goes straight to
// rebuilds_, since the pass over pendingBodies_ may already be beyond it.
void PhysicsWorld::markRebuild(Rigidbody& b) {
  if (b.link_.rebuild) return;
  b.link_.rebuild = true;
  if (flushing_) rebuilds_.push_back(&b);
  else enqueue(b);
}

void PhysicsWorld::applyPending() {
  flushing_ = true;
  // Bodies first, so colliders settle against the bodies as they are now. Resolving a body
  // may queue more colliders; the collider pass takes them too.
  for (size_t i = 0; i < pendingBodies_.size(); ++i) {
    // Null where removeBody emptied the slot.
    Rigidbody* b = pendingBodies_[i];
    if (!b) continue;
    b->link_.pending = -1;
    // Cleared before resolveBody, whose own markRebuild would otherwise return early and never
    // reach rebuilds_.
    b->link_.rebuild = false;
    resolveBody(*b);
  }
  pendingBodies_.clear();
  for (size_t i = 0; i < pendingColliders_.size(); ++i) {
    Collider* c = pendingColliders_[i];
    if (!c) continue;
    c->link_.pending = -1;
    resolveCollider(*c);
  }
  pendingColliders_.clear();
  // Runs last, when every queued collider has joined or left, so a body gaining ten colliders is
  // rebuilt once, not ten times.
  for (size_t i = 0; i < rebuilds_.size(); ++i) {
    rebuilds_[i]->link_.rebuild = false;
    rebuildBody(*rebuilds_[i]);
  }
  rebuilds_.clear();
  flushing_ = false;
}

void PhysicsWorld::resolveBody(Rigidbody& b) {
  Rigidbody::Link& l = b.link_;
  const bool wanted = b.isActiveAndEnabled();
  if (wanted && !l.active) {
    l.active = true;
    l.listed = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&b);
    b.bulletBody();
    // Colliders below it may be its own now.
    scratch_.clear();
    // These may now stand alone or belong to a body further up; resolveCollider moves those whose
    // nearest body has changed.
    b.object().getComponentsInChildren<Collider>(scratch_);
    for (Collider* c : scratch_) {
      if (c->isActiveAndEnabled()) enqueue(*c);
    }
  } else if (!wanted && l.active) {
    deactivateBody(b);
  }
  // A body that was already active is rebuilt too, which is how changed settings reach Bullet.
  if (l.active) markRebuild(b);
  else l.physics = nullptr;
}

void PhysicsWorld::deactivateBody(Rigidbody& b) {
  Rigidbody::Link& l = b.link_;
  removeBodyFromWorld(b);
  // The compound only borrows its children; each shape stays owned by its collider's link.
  while (l.compound->getNumChildShapes() > 0) {
    l.compound->removeChildShapeByIndex(l.compound->getNumChildShapes() - 1);
  }
  // Its colliders fall to an outer body, or stand alone.
  for (Collider* c : l.colliders) {
    // Unlinked by hand, because detachCollider would erase from the list this loop is walking.
    c->link_.body = nullptr;
    forgetPairs(*c);
    enqueue(*c);
  }
  l.colliders.clear();
  l.active = false;
  l.awake = false;
  // The last body fills the gap: removing index 1 of 5 moves body 4 to slot 1 and sets its listed
  // to 1. If b is itself the last, it is written over itself, so listed becomes -1 only
  // afterwards.
  const auto i = static_cast<size_t>(l.listed);
  bodies_[i] = bodies_.back();
  bodies_[i]->link_.listed = l.listed;
  bodies_.pop_back();
  l.listed = -1;
}

// Searches from the collider's own object upward and counts only bodies already active in this
// world, so bodies must be resolved before colliders.
Rigidbody* PhysicsWorld::nearestBody(const Collider& c) const {
  if (!c.canJoinBody()) return nullptr;
  for (const SceneObject* o = &c.object(); o; o = o->parent()) {
    for (Component* x : o->components()) {
      auto* b = dynamic_cast<Rigidbody*>(x);
      if (b && b->link_.active && b->link_.physics == this) return b;
    }
  }
  return nullptr;
}

void PhysicsWorld::resolveCollider(Collider& c) {
  Collider::Link& l = c.link_;
  const bool wanted = c.isActiveAndEnabled();
  Rigidbody* target = wanted ? nearestBody(c) : nullptr;
  // With no target, a collider still held by a body has inWorld false, so it counts as misplaced
  // and is detached below.
  const bool placed = target ? l.body == target : l.inWorld;
  if (wanted && placed && !l.fieldsChanged) return;
  detachCollider(c);
  if (!wanted) {
    l.physics = nullptr;
    return;
  }
  // Without a shape it waits, queued again by refreshShape.
  if (!ensureShape(c, std::exchange(l.fieldsChanged, false))) return;
  if (target) {
    // Only the membership is recorded here; rebuildBody adds the shape to the compound.
    l.body = target;
    target->link_.colliders.push_back(&c);
    markRebuild(*target);
  } else {
    addLone(c);
  }
}

void PhysicsWorld::detachCollider(Collider& c) {
  Collider::Link& l = c.link_;
  if (l.body) {
    Rigidbody& b = *l.body;
    // The body leaves the world before its compound changes; markRebuild below brings it back.
    removeBodyFromWorld(b);
    auto& list = b.link_.colliders;
    // The find must succeed: a collider is in a body's list exactly while link_.body names that
    // body.
    list.erase(std::find(list.begin(), list.end(), &c));
    b.link_.compound->removeChildShape(l.shape.get());
    l.body = nullptr;
    markRebuild(b);
    forgetPairs(c);
  }
  if (l.inWorld) {
    bullet_->world.removeCollisionObject(l.object.get());
    l.inWorld = false;
    forgetPairs(c);
  }
  // Tested apart from inWorld, since reinsertLone can leave a collider tracked but out of the
  // world when it gets no shape.
  if (l.tracked >= 0) {
    const auto i = static_cast<size_t>(l.tracked);
    lones_[i] = lones_.back();
    lones_[i].collider->link_.tracked = l.tracked;
    lones_.pop_back();
    l.tracked = -1;
  }
}

bool PhysicsWorld::ensureShape(Collider& c, bool fieldsChanged) {
  Collider::Link& l = c.link_;
  const Vec3 scale = c.object().lossyScale();
  // The shape depends on fields and scale alone, so a collider that only moved or turned keeps it.
  if (l.shape && !fieldsChanged && scale == l.shapeScale) return true;
  // Callers have taken the collider out of Bullet: nothing uses the old shape.
  l.shape.reset();
  // Comes after the old shape is freed, because a mesh collider drops the tree that shape points
  // to.
  if (fieldsChanged) c.shapeFieldsChanged();
  l.shape = c.buildShape(scale);
  l.shapeScale = scale;
  if (!l.shape) return false;
  l.shape->setUserPointer(userPointer(c));
  return true;
}

void PhysicsWorld::addLone(Collider& c) {
  Collider::Link& l = c.link_;
  // The Bullet object is made once and kept through detachCollider, so rejoining only refreshes
  // its shape, pose and flags.
  if (!l.object) {
    l.object = std::make_unique<btCollisionObject>();
    l.object->setUserIndex(kOwnerCollider);
    l.object->setUserPointer(userPointer(c));
  }
  btCollisionObject& o = *l.object;
  o.setCollisionShape(l.shape.get());
  const btTransform t = colliderTransform(c);
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  // Scenery until code first moves it; once code-moved it stays so (a pooled projectile
  // switched back on meets what it overlaps at once).
  if (l.moved) {
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet skips a pair when neither object is active, so a code-moved collider must stay awake
    // to meet sleeping scenery.
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                        btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
  }
  bullet_->world.addCollisionObject(&o, l.moved ? kMovedGroup : kSceneryGroup, btBroadphaseProxy::AllFilter);
  l.inWorld = true;
  l.tracked = static_cast<int32_t>(lones_.size());
  // Storing the current pose version makes only later moves count as changes.
  lones_.push_back(Lone{&c.object(), &c, c.object().poseVersion()});
}

void PhysicsWorld::reinsertLone(Collider& c) {
  Collider::Link& l = c.link_;
  btCollisionObject& o = *l.object;
  // Out of the world first, since ensureShape may free the shape the object still points to.
  // Adding it again also takes the group from the current value of moved.
  if (l.inWorld) bullet_->world.removeCollisionObject(&o);
  l.inWorld = false;
  if (!ensureShape(c, false)) return;
  o.setCollisionShape(l.shape.get());
  const btTransform t = colliderTransform(c);
  o.setWorldTransform(t);
  o.setInterpolationWorldTransform(t);
  bullet_->world.addCollisionObject(&o, l.moved ? kMovedGroup : kSceneryGroup, btBroadphaseProxy::AllFilter);
  l.inWorld = true;
}

void PhysicsWorld::removeBodyFromWorld(Rigidbody& b) {
  // Makes repeated calls harmless, as when several colliders leave one body in the same flush.
  if (!b.link_.inWorld) return;
  bullet_->world.removeRigidBody(b.link_.body.get());
  b.link_.inWorld = false;
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
  Rigidbody::Link& l = b.link_;
  if (!l.active) return;
  removeBodyFromWorld(b);
  btCompoundShape& compound = *l.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const SceneObject& o = b.object();
  const btTransform pose = bodyTransform(o);
  // Child poses are relative to the body: with no rotation, a body at x = 10 and a collider at x =
  // 12 give an offset of 2.
  const btTransform toBody = pose.inverse();
  for (size_t i = 0; i < l.colliders.size();) {
    Collider& c = *l.colliders[i];
    if (!ensureShape(c, false)) {
      // A collider without a shape leaves the body. The index stays put because the next collider
      // slides into its place.
      c.link_.body = nullptr;
      l.colliders.erase(l.colliders.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    compound.addChildShape(toBody * colliderTransform(c), c.link_.shape.get());
    ++i;
  }
  // Needed before applySettings, as Bullet derives a compound's inertia from its bounds.
  compound.recalculateLocalAabb();
  l.shapeScale = o.lossyScale();
  l.pushedVersion = o.poseVersion();
  if (compound.getNumChildShapes() == 0) return;  // nothing to simulate
  btRigidBody& r = *l.body;
  r.setWorldTransform(pose);
  r.setInterpolationWorldTransform(pose);
  // Must precede addRigidBody, which looks at the static and kinematic flags to decide how to
  // treat the body.
  applySettings(b);
  bullet_->world.addRigidBody(&r, kBodyGroup, btBroadphaseProxy::AllFilter);
  l.inWorld = true;
  r.activate(true);
}

void PhysicsWorld::applySettings(Rigidbody& b) {
  Rigidbody::Link& l = b.link_;
  btRigidBody& r = b.bulletBody();
  const Rigidbody::Settings s = b.settings();
  if (s.isKinematic) {
    r.setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static; a kinematic one must stay active to meet scenery.
    r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Bullet's kinematic velocity comes from the poses code set, teleports included.
    if (l.applied.isKinematic) {
      r.setLinearVelocity(btVector3(0, 0, 0));
      r.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Bullet takes zero mass to mean static, so a dynamic body keeps a tiny positive one.
    const float m = std::max(s.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (l.compound->getNumChildShapes() > 0) l.compound->calculateLocalInertia(m, inertia);
    r.setMassProps(m, inertia);
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
  }
  r.updateInertiaTensor();
  // Without this flag addRigidBody would overwrite the gravity set below with the world's.
  r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet stores gravity as a force computed from the mass, so this follows setMassProps.
  r.setGravity(s.useGravity && !s.isKinematic ? toBullet(gravity_) : btVector3(0, 0, 0));
  // Bullet scales velocity by (1 - damping)^dt; e^(-drag dt) needs damping = 1 - e^(-drag).
  r.setDamping(1.0f - std::exp(-std::max(s.drag, 0.0f)), 1.0f - std::exp(-std::max(s.angularDrag, 0.0f)));
  // Bits 1, 2 and 4 freeze x, y and z: a value of 5 gives the factor (0, 1, 0), leaving rotation
  // about y only.
  r.setAngularFactor(btVector3(s.frozenAxes & 1 ? 0.0f : 1.0f, s.frozenAxes & 2 ? 0.0f : 1.0f,
                               s.frozenAxes & 4 ? 0.0f : 1.0f));
  // Read by the next call to notice a switch from kinematic to dynamic.
  l.applied = s;
}

void PhysicsWorld::forgetPairs(const Collider& c) {
  // Erasing keeps touching_ sorted, as the binary search in collectContacts requires. If the pair
  // overlaps again it is reported as a new contact.
  std::erase_if(touching_, [&c](const Touching& t) { return t.key.first == &c || t.key.second == &c; });
}

void PhysicsWorld::removeCollider(Collider& c) {
  Collider::Link& l = c.link_;
  if (l.pending >= 0) {
    // The slot is emptied, not erased, because erasing would shift the indices other colliders
    // hold in pending.
    pendingColliders_[static_cast<size_t>(l.pending)] = nullptr;
    l.pending = -1;
  }
  detachCollider(c);
  l.physics = nullptr;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  Rigidbody::Link& l = b.link_;
  if (l.pending >= 0) {
    pendingBodies_[static_cast<size_t>(l.pending)] = nullptr;
    l.pending = -1;
  }
  // Its colliders are queued here and find their new place at the next flush.
  if (l.active) deactivateBody(b);
  // A flag left set would make markRebuild ignore this body if it were queued again.
  l.rebuild = false;
  l.physics = nullptr;
}

}  // namespace engine
