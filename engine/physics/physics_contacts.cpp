// Contacts: pairs of colliders that started touching in the last step, found from Bullet's
// manifolds, and their delivery to onContact.
#include <algorithm>

#include "engine/physics/bullet_world.h"

namespace engine {
namespace {

// Bullet drops the manifold of a compound's part for a step whenever the part's bounds stop
// overlapping the other object's, as a body rolling on the ground does now and then; a pair
// ends only after this many steps without one.
constexpr uint8_t kStepsApartToEnd = 3;

// The components hear it in order; ones added meanwhile wait for the next contact.
void deliver(const SceneObject& o, const Contact& contact) {
  const auto& components = o.components();
  const size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    if (c->isActiveAndEnabled()) c->onContact(contact);
  }
}

}  // namespace

void PhysicsWorld::collectContacts() {
  touches_.clear();
  btCollisionDispatcher& d = bullet_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* a = colliderOf(m->getBody0(), first.m_index0);
    Collider* b = colliderOf(m->getBody1(), first.m_index1);
    if (!a || !b || a == b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    // A pair starts touching when its shapes overlap, and keeps touching while Bullet keeps
    // any of its points within the breaking distance: a body resting or sliding a hair above
    // a surface does not report again.
    bool overlapping = false;
    for (int k = 0; k < count && !overlapping; ++k) overlapping = m->getContactPoint(k).getDistance() <= 0.0f;
    const PairKey key = std::less<const Collider*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
    const auto at = std::lower_bound(touching_.begin(), touching_.end(), key,
                                     [](const Touching& t, const PairKey& k) { return t.key < k; });
    const bool was = at != touching_.end() && at->key == key;
    if (!overlapping && !was) continue;
    touches_.push_back(Touch{key, was ? nullptr : m});
  }
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

  // Merge this step's pairs with the last step's: new ones are reported, missing ones age.
  events_.clear();
  nextTouching_.clear();
  size_t old = 0;
  for (size_t i = 0; i < touches_.size(); ++i) {
    const Touch& t = touches_[i];
    if (i > 0 && touches_[i - 1].key == t.key) continue;  // one pair, several manifolds
    for (; old < touching_.size() && touching_[old].key < t.key; ++old) {
      if (touching_[old].missed + 1 < kStepsApartToEnd) {
        nextTouching_.push_back(Touching{touching_[old].key, static_cast<uint8_t>(touching_[old].missed + 1)});
      }
    }
    if (old < touching_.size() && touching_[old].key == t.key) ++old;
    nextTouching_.push_back(Touching{t.key, 0});
    if (t.started) addStartEvents(*t.started);
  }
  for (; old < touching_.size(); ++old) {
    if (touching_[old].missed + 1 < kStepsApartToEnd) {
      nextTouching_.push_back(Touching{touching_[old].key, static_cast<uint8_t>(touching_[old].missed + 1)});
    }
  }
  touching_.swap(nextTouching_);
}

void PhysicsWorld::addStartEvents(const btPersistentManifold& m) {
  const btManifoldPoint& first = m.getContactPoint(0);
  Collider* a = colliderOf(m.getBody0(), first.m_index0);
  Collider* b = colliderOf(m.getBody1(), first.m_index1);
  auto stepVelocityOf = [](const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? body->link_.stepVelocity : Vec3(0.0f);
  };
  // Bullet's normal points from body 1 toward body 0: as it is for body 0's side.
  auto fill = [&m, &stepVelocityOf](Collider* self, Collider* other, bool selfIsBody0) {
    Contact c;
    c.thisCollider = self;
    c.otherCollider = other;
    c.otherObject = &other->object();
    c.otherRigidbody = other->attachedRigidbody();
    c.otherRigidbodyObject = c.otherRigidbody ? &c.otherRigidbody->object() : nullptr;
    c.relativeVelocity = stepVelocityOf(*self) - stepVelocityOf(*other);
    c.pointCount = std::min(m.getNumContacts(), Contact::kMaxPoints);
    for (int k = 0; k < c.pointCount; ++k) {
      const btManifoldPoint& p = m.getContactPoint(k);
      ContactPoint& out = c.points[static_cast<size_t>(k)];
      out.point = fromBullet(selfIsBody0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
      out.normal = fromBullet(selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
      out.separation = p.getDistance();
    }
    return c;
  };
  events_.push_back(fill(a, b, true));
  events_.push_back(fill(b, a, false));
}

void PhysicsWorld::dispatchContacts() {
  // A handler may switch off or remove colliders; contacts involving them are dropped.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Contact& c = events_[i];
    auto live = [&c] { return c.thisCollider->isActiveAndEnabled() && c.otherCollider->isActiveAndEnabled(); };
    if (!live()) continue;
    const SceneObject& own = c.thisCollider->object();
    deliver(own, c);
    const Rigidbody* body = c.thisCollider->attachedRigidbody();
    if (body && &body->object() != &own && live()) deliver(body->object(), c);
  }
  events_.clear();
}

}  // namespace engine
