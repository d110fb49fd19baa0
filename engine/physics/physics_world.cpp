// PhysicsWorld: creation, the registry of worlds, settings and removal of components. Changes
// are in physics_attach.cpp, stepping in physics_step.cpp, contacts in physics_contacts.cpp and
// queries in physics_queries.cpp.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <utility>

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// A static inside a function is built on first use, so the list exists whenever the first
// PhysicsWorld registers itself.
std::vector<std::pair<const World*, PhysicsWorld*>>& registry() {
  static std::vector<std::pair<const World*, PhysicsWorld*>> worlds;
  return worlds;
}

}  // namespace

// Existing objects are adopted last, once gravity, the pair filter and the registration are in
// place.
PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  layerCollisions_.fill(kAllLayers);
  bullet_ = std::make_unique<Bullet>(layerCollisions_);
  btDiscreteDynamicsWorld& w = bullet_->world;
  w.setGravity(toBullet(gravity_));
  // Scenery is never moved by Bullet; its bounds are updated when code moves it.
  w.setForceUpdateAllAabbs(false);
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
  rayStack_.resize(64);  // grows, rarely, for deep trees
  world_.addSystem(this);
  registry().emplace_back(&world_, this);
  for (SceneObject* root : world_.roots()) adopt(*root);
}

// Colliders and bodies outlive this object, so each is unhooked from Bullet and its link reset.
// Bullet objects leave the world before the links that own them can go.
PhysicsWorld::~PhysicsWorld() {
  btDiscreteDynamicsWorld& w = bullet_->world;
  // Queue entries can be null, so each loop over the queues checks.
  for (Collider* c : pendingColliders_) {
    if (c) c->link_.pending = -1;
  }
  for (Rigidbody* b : pendingBodies_) {
    if (b) b->link_.pending = -1;
  }
  for (const Lone& l : lones_) {
    Collider::Link& link = l.collider->link_;
    w.removeCollisionObject(link.object.get());
    link.inWorld = false;
    link.tracked = -1;
    link.physics = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    Rigidbody::Link& link = b->link_;
    if (link.inWorld) w.removeRigidBody(link.body.get());
    // Removed from the end, so no remaining child changes its index. The compound does not own its
    // children.
    while (link.compound->getNumChildShapes() > 0) {
      link.compound->removeChildShapeByIndex(link.compound->getNumChildShapes() - 1);
    }
    for (Collider* c : link.colliders) {
      c->link_.body = nullptr;
      c->link_.physics = nullptr;
    }
    link.colliders.clear();
    link.inWorld = link.active = link.rebuild = false;
    link.listed = -1;
    link.physics = nullptr;
  }
  // Queued components that were never attached let go too.
  for (Collider* c : pendingColliders_) {
    if (c) c->link_.physics = nullptr;
  }
  for (Rigidbody* b : pendingBodies_) {
    if (b) b->link_.physics = nullptr;
  }
  world_.removeSystem(this);
  auto& r = registry();
  r.erase(std::remove_if(r.begin(), r.end(), [this](const auto& e) { return e.second == this; }), r.end());
}

PhysicsWorld* PhysicsWorld::of(const World& world) {
  for (const auto& [w, p] : registry()) {
    if (w == &world) return p;
  }
  return nullptr;
}

void PhysicsWorld::setGravity(const Vec3& g) {
  gravity_ = g;
  bullet_->world.setGravity(toBullet(g));
  // Bullet keeps a gravity per body as well, so each active body's settings are applied again
  // after the world's value changes.
  for (Rigidbody* b : bodies_) applySettings(*b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // Both rows are written to keep the matrix symmetric: for layers 3 and 5, row 3 changes bit 5
  // and row 5 changes bit 3. When a equals b, the same bit is simply written twice.
  if (collide) {
    layerCollisions_[static_cast<size_t>(a)] |= layerBit(b);
    layerCollisions_[static_cast<size_t>(b)] |= layerBit(a);
  } else {
    layerCollisions_[static_cast<size_t>(a)] &= ~layerBit(b);
    layerCollisions_[static_cast<size_t>(b)] &= ~layerBit(a);
  }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount) return false;
  // One row is enough, since setLayersCollide keeps the two in step.
  return (layerCollisions_[static_cast<size_t>(a)] & layerBit(b)) != 0;
}

// Called for components of every kind. Those that are not physics components, or whose link does
// not point to this world, are left alone.
void PhysicsWorld::componentRemoved(Component& c) {
  if (auto* collider = dynamic_cast<Collider*>(&c)) {
    if (collider->link_.physics == this) removeCollider(*collider);
  } else if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
    if (body->link_.physics == this) removeBody(*body);
  }
}

int PhysicsWorld::bulletObjectCount() const { return bullet_->world.getNumCollisionObjects(); }

}  // namespace engine
