/*
 * Holds a rigid body's settings as plain fields and its motion in a Bullet body made on demand.
 * The fields reach Bullet through settings(), whose result the physics world compares with the
 * last applied copy before each step. Velocities, forces and torques go straight to the Bullet
 * body and wake it. Enabling and disabling only queue the component with its world, which does the
 * attaching later.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_world.h"

namespace engine {

REDOUBT_COMPONENT(Rigidbody) {
  t.field("mass", &Rigidbody::mass);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("freezeRotation", &Rigidbody::freezeRotation);
  t.field("freezeRotationX", &Rigidbody::freezeRotationX);
  t.field("freezeRotationY", &Rigidbody::freezeRotationY);
  t.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
  t.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
}

Rigidbody::Link::Link() = default;
// A copy starts with an empty link, so it never shares the Bullet body or the world's bookkeeping
// of the original.
Rigidbody::Link::Link(const Link&) : Link() {}
Rigidbody::Link::~Link() = default;

Rigidbody::~Rigidbody() = default;

// A snapshot to compare against the applied one. maxAngularVelocity is left out because the step
// reads it from the component directly.
Rigidbody::Settings Rigidbody::settings() const {
  Settings s;
  s.mass = mass;
  s.drag = drag;
  s.angularDrag = angularDrag;
  s.useGravity = useGravity;
  s.isKinematic = isKinematic;
  // One bit per axis, x = 1, y = 2, z = 4: freezing X and Z gives 5, and freezeRotation alone
  // gives 7.
  s.frozenAxes = static_cast<uint8_t>((freezeRotation || freezeRotationX ? 1 : 0) |
                                      (freezeRotation || freezeRotationY ? 2 : 0) |
                                      (freezeRotation || freezeRotationZ ? 4 : 0));
  return s;
}

// Made on first use, so velocities can be set before the body joins a world; its shape and
// mass are settled when its world rebuilds it.
btRigidBody& Rigidbody::bulletBody() {
  if (!link_.body) {
    // The compound comes first because the body keeps a plain pointer to it.
    link_.compound = std::make_unique<btCompoundShape>();
    // The provisional mass is 1 because Bullet treats 0 as static. There is no motion state; poses
    // are exchanged through the world transform.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, link_.compound.get(), btVector3(1, 1, 1));
    link_.body = std::make_unique<btRigidBody>(info);
    // Ray queries read this index to know that the shape is a compound with one child per
    // collider.
    link_.body->setUserIndex(kOwnerBody);
    link_.body->setUserPointer(userPointer(*this));
  }
  return *link_.body;
}

Vec3 Rigidbody::velocity() const {
  // Reading does not create the body; until something does, the velocity is zero.
  return link_.body ? fromBullet(link_.body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& v) {
  btRigidBody& b = bulletBody();
  b.setLinearVelocity(toBullet(v));
  // A sleeping body would otherwise not be moved by its new velocity.
  b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return link_.body ? fromBullet(link_.body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  btRigidBody& b = bulletBody();
  b.setAngularVelocity(toBullet(w));
  b.activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  btRigidBody& b = bulletBody();
  // Keeps the division for Impulse finite when the mass is zero or negative.
  const float m = std::max(mass, 1e-6f);
  switch (mode) {
    // Forces build up in Bullet until the step, while the last two modes change the velocity at
    // once. With mass 2, an acceleration of 3 becomes a force of 6, and an impulse of 10 adds 5
    // m/s.
    case ForceMode::Force: b.applyCentralForce(toBullet(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(toBullet(force * m)); break;
    // Through the velocity, not applyCentralImpulse: the Bullet mass is settled only once the
    // body joins its world.
    case ForceMode::Impulse: b.setLinearVelocity(b.getLinearVelocity() + toBullet(force / m)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + toBullet(force)); break;
  }
  b.activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  btRigidBody& b = bulletBody();
  switch (mode) {
    case ForceMode::Force: b.applyTorque(toBullet(torque)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(toBullet(torque)); break;
    case ForceMode::Acceleration:
      // Applied at once as one fixed step's worth, without regard to inertia: 10 rad/s² at a delta
      // of 0.02 s adds 0.2 rad/s.
      b.setAngularVelocity(b.getAngularVelocity() + toBullet(torque * world().time().fixedDeltaTime));
      break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + toBullet(torque)); break;
  }
  b.activate(true);
}

// A body that is merely about to fall asleep still counts as awake.
bool Rigidbody::isSleeping() const { return link_.body && link_.body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
  if (link_.body) link_.body->activate(true);
}

void Rigidbody::onEnable() {
  // Looked up by world because the link may not point to one yet. A world without physics leaves
  // the body idle.
  if (PhysicsWorld* p = PhysicsWorld::of(world())) p->enqueue(*this);
}

void Rigidbody::onDisable() {
  // The link is empty if the body was never taken in or its PhysicsWorld is already gone.
  if (link_.physics) link_.physics->enqueue(*this);
}

}  // namespace engine
