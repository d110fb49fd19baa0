#pragma once
// The base of the collider components: a shape on a scene object, placed by the object's pose
// and sized by its scale.
//
// Where it lives in Bullet, settled at the next physics step or query:
//   - under an enabled Rigidbody (on its object or an ancestor): a part of that body's shape;
//   - otherwise on its own: static scenery until code first moves its object, from then on
//     (also after being switched off and on) a code-moved (kinematic) collider whose pose is
//     pushed to Bullet whenever the object's pose version changes. Code-moved colliders meet
//     scenery, each other and bodies.
// A disabled collider, or one on an inactive object, is taken out of Bullet: queries pass
// through it and it makes no contacts.
//
// Shape fields (center, size, radius, ...) are read when the collider joins Bullet; after
// changing them at run time call refreshShape(). Moving a child collider relative to its rigid
// body, or reparenting it, is noticed when it is next enabled or refreshed.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Vec3 center{0.0f};  // shape center in the object's local space (scaled with the object)

  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  // The rigid body this collider moves with, or null for scenery and code-moved colliders.
  Rigidbody* attachedRigidbody() const { return link_.body; }
  // Rebuilds the shape from its fields at the next step or query.
  void refreshShape();

  void onEnable() override;
  void onDisable() override;

 protected:
  // The Bullet shape for the current fields at this object scale (signed; primitives use its
  // magnitude), centred on the collider's origin. Null when the fields describe no volume.
  virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) = 0;
  // Called before buildShape when the fields changed, once no Bullet object uses the old shape.
  virtual void shapeFieldsChanged() {}
  // Triangle meshes stay out of rigid bodies: Bullet moves no concave shape dynamically.
  virtual bool canJoinBody() const { return true; }

 private:
  friend class PhysicsWorld;

  // The collider's presence in a PhysicsWorld. A copy of the component starts without one.
  struct Link {
    PhysicsWorld* physics = nullptr;  // set while queued or attached
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // its own Bullet object when not in a body
    Rigidbody* body = nullptr;                  // the body whose compound holds the shape
    Vec3 shapeScale{0.0f};                      // the scale the shape was built for
    int32_t pending = -1;                       // index in the world's queue of changes
    int32_t tracked = -1;                       // index in the world's list of lone colliders
    bool inWorld = false;                       // `object` is in the Bullet world
    bool moved = false;                         // code-moved (kinematic) rather than scenery
    bool fieldsChanged = false;

    Link();
    Link(const Link&);
    ~Link();
    Link& operator=(const Link&) = delete;
  };
  Link link_;
};

}  // namespace engine
