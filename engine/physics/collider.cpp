#include "engine/physics/collider.h"

#include "engine/physics/bullet_world.h"

namespace engine {

// The Bullet parts are freed with the component; by then the PhysicsWorld has taken them out
// of its Bullet world (componentRemoved) or let go of them (its destructor).
Collider::Link::Link() = default;
Collider::Link::Link(const Link&) : Link() {}
Collider::Link::~Link() = default;

Collider::~Collider() = default;

void Collider::refreshShape() {
  link_.fieldsChanged = true;
  if (link_.physics) link_.physics->enqueue(*this);
}

void Collider::onEnable() {
  if (PhysicsWorld* p = PhysicsWorld::of(world())) p->enqueue(*this);
}

void Collider::onDisable() {
  if (link_.physics) link_.physics->enqueue(*this);
}

}  // namespace engine
