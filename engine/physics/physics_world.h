#pragma once
// The physics of one World, on Bullet: colliders, rigid bodies, ray and line casts, contacts.
//
// Ownership: whoever owns the World creates its PhysicsWorld right after it and destroys it
// first (declare it after the World). The constructor registers it as a system of the world
// and takes in the colliders and bodies that already exist; components find it through
// PhysicsWorld::of(world). Without a PhysicsWorld, colliders and bodies do nothing.
//
// Each fixed step (after the fixedUpdate callbacks) it applies queued changes, pushes poses
// of objects moved by code, steps Bullet once by exactly the fixed delta, writes dynamic
// bodies' poses back to their objects, then calls onContact for pairs of colliders that
// started touching in that step. Adding and removing Bullet objects is queued and done between
// steps (before the next step or query); removals of components are applied at once.
//
// Contacts: a pair is reported once when its colliders start to overlap, and again only after
// they have separated beyond Bullet's contact-breaking distance (2 cm), stayed apart for three
// steps, and touch anew. Both sides hear it: the active, enabled components of the collider's
// object and, when the collider belongs to a rigid body on another object, of the body's
// object. Each side's points lie on the other collider's surface, with normals pointing from
// the other collider toward the one whose side hears the contact.
//
// Queries see the world as it is at the call: objects moved by code since the last step are
// pushed first, and disabled, inactive or removed colliders are never hit. A ray that starts
// inside a collider does not hit that collider. Boxes, spheres and capsules are met exactly;
// meshes to Bullet's precision.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/types.h"
#include "engine/physics/contact.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

class btPersistentManifold;
struct btDbvtNode;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Longer rays are cut to this length (m).
  static constexpr float kMaxRayLength = 1.0e5f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics of a world, or null when it has none.
  static PhysicsWorld* of(const World& world);
  static PhysicsWorld* current() { return World::current() ? of(*World::current()) : nullptr; }

  World& world() const { return world_; }
  Vec3 gravity() const { return gravity_; }  // m/s², (0, -9.81, 0) to begin with
  void setGravity(const Vec3& g);

  // Whether colliders on two layers touch (all pairs do to begin with). Pairs already near
  // each other keep their state until they part; set the matrix up before the scene loads.
  // A rigid body's layer is its own object's, for all its colliders.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  // The nearest collider on a layer in `layerMask` along the ray within maxDistance (m).
  // `direction` need not be unit length; a zero direction hits nothing.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
               RaycastHit& hit, RayPassThrough passThrough = {});
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
               LayerMask layerMask = kDefaultRaycastLayers);
  // The nearest collider on the segment from `from` to `to`; `hit` may be null.
  bool linecast(const Vec3& from, const Vec3& to, LayerMask layerMask = kDefaultRaycastLayers,
                RaycastHit* hit = nullptr);

  // --- WorldSystem ----------------------------------------------------------------------
  void fixedStep(float dt) override;
  void componentRemoved(Component& c) override;

  // --- statistics -----------------------------------------------------------------------
  // Objects in the Bullet world: lone colliders and rigid bodies with colliders.
  int bulletObjectCount() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;

  // A collider with its own Bullet object (scenery or code-moved), watched for pose changes.
  struct Lone {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;
    uint32_t version = 0;  // object pose version Bullet agrees with
  };
  // Two touching colliders, the lower address first.
  struct PairKey {
    Collider* first = nullptr;
    Collider* second = nullptr;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& a, const PairKey& b) {
      const auto a1 = reinterpret_cast<uintptr_t>(a.first), b1 = reinterpret_cast<uintptr_t>(b.first);
      return a1 != b1 ? a1 < b1 : reinterpret_cast<uintptr_t>(a.second) < reinterpret_cast<uintptr_t>(b.second);
    }
  };
  struct Touch {
    PairKey key;
    btPersistentManifold* started = nullptr;  // the manifold of a pair new this step
  };
  struct Touching {
    PairKey key;
    uint8_t missed = 0;  // steps in a row Bullet had no manifold points for it
  };
  struct RaySearch;
  struct RayNode {
    const btDbvtNode* node = nullptr;
    float enter = 0.0f;  // where the ray enters its bounds (m)
  };

  // --- changes (physics_attach.cpp) ---
  void adopt(SceneObject& object);
  void enqueue(Collider& c);
  void enqueue(Rigidbody& b);
  void markRebuild(Rigidbody& b);
  void applyPending();
  void resolveBody(Rigidbody& b);
  void deactivateBody(Rigidbody& b);
  void resolveCollider(Collider& c);
  Rigidbody* nearestBody(const Collider& c) const;
  void detachCollider(Collider& c);
  bool ensureShape(Collider& c, bool fieldsChanged);
  void addLone(Collider& c);
  void reinsertLone(Collider& c);
  void removeBodyFromWorld(Rigidbody& b);
  void rebuildBody(Rigidbody& b);
  void applySettings(Rigidbody& b);
  void forgetPairs(const Collider& c);
  void removeCollider(Collider& c);
  void removeBody(Rigidbody& b);

  // --- poses and stepping (physics_step.cpp) ---
  void prepare();
  void pushMovedPoses();
  void pushLone(Collider& c);
  void pushBody(Rigidbody& b);
  void checkSettings();
  void writeBack();

  // --- queries (physics_queries.cpp) ---
  void search(RaySearch& s);

  // --- contacts (physics_contacts.cpp) ---
  void collectContacts();
  void addStartEvents(const btPersistentManifold& m);
  void dispatchContacts();

  World& world_;
  std::unique_ptr<Bullet> bullet_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<LayerMask, kLayerCount> layerCollisions_{};
  uint64_t seenPoseChanges_ = 0;
  bool flushing_ = false;
  bool stepping_ = false;

  std::vector<Lone> lones_;
  std::vector<Rigidbody*> bodies_;  // active bodies
  std::vector<Collider*> pendingColliders_;
  std::vector<Rigidbody*> pendingBodies_;
  std::vector<Rigidbody*> rebuilds_;  // during a flush
  std::vector<Collider*> scratch_;

  std::vector<Touching> touching_;  // sorted by key: pairs touching after the last step
  std::vector<Touching> nextTouching_;
  std::vector<Touch> touches_;
  std::vector<Contact> events_;
  std::vector<RayNode> rayStack_;
};

}  // namespace engine
