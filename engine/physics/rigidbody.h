#pragma once
// A rigid body: Bullet moves the object, whose colliders (on the object and its children)
// make up the body's shape. The body's origin is its object's origin.
//
// A dynamic body writes its pose back to the object after each step; setting the object's
// pose from code teleports it. A kinematic body is moved by code through its object and
// pushes dynamic bodies aside; switched back to dynamic it starts at rest. A body with no
// enabled collider is not simulated.
//
// The fields may be changed at any time; they take effect at the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // N: changes velocity by force × dt / mass over the next step only
  Impulse,         // N·s: changes velocity by impulse / mass at once
  Acceleration,    // m/s²: like Force, whatever the mass
  VelocityChange,  // m/s: changes velocity at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;  // kg
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;  // all three axes
  bool freezeRotationX = false;  // single world axes
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  float maxAngularVelocity = 7.0f;  // rad/s, enforced every step
  float drag = 0.0f;                // 1/s: with no force, velocity decays as e^(-drag t)
  float angularDrag = 0.05f;        // 1/s, the same for angular velocity

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  ~Rigidbody() override;

  Vec3 velocity() const;  // m/s
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s, world axes
  void setAngularVelocity(const Vec3& w);
  // Ignored on kinematic bodies.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Torque in N·m (Force), N·m·s (Impulse), rad/s² (Acceleration, applied at once for one
  // fixed step) or rad/s (VelocityChange), about world axes.
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;

  // Field values as last handed to Bullet.
  struct Settings {
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = false;
    bool isKinematic = false;
    uint8_t frozenAxes = 0;
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  Settings settings() const;
  btRigidBody& bulletBody();

  // The body's presence in a PhysicsWorld. A copy of the component starts without one.
  struct Link {
    PhysicsWorld* physics = nullptr;  // set while queued or active
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> colliders;  // the compound's children, in child order
    Settings applied;
    Vec3 shapeScale{0.0f};       // the object's scale when the compound was built
    Vec3 stepVelocity{0.0f};     // linear velocity as the last step began (m/s)
    uint32_t pushedVersion = 0;  // object pose version Bullet agrees with
    int32_t pending = -1;        // index in the world's queue of changes
    int32_t listed = -1;         // index in the world's list of active bodies
    bool active = false;         // owns the colliders below it
    bool inWorld = false;        // `body` is in the Bullet world
    bool awake = false;          // was moving at the last write-back
    bool rebuild = false;        // compound and mass to be rebuilt at the next flush

    Link();
    Link(const Link&);
    ~Link();
    Link& operator=(const Link&) = delete;
  };
  Link link_;
};

}  // namespace engine
