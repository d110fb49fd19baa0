#pragma once
// The homing rocket. At its creation it picks a target by tag (a bomber, else a tank, else a
// jeep); on every physics step it turns to face the target, while it lives, and its motor pushes
// it along its forward axis. Its first contact explodes it and damages what it struck, by that
// object's tag. Its end, by contact or by time, gives the rocket button back while rockets remain.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"

namespace engine {
class Rigidbody;
}

class Rocket : public engine::Component {
 public:
  float _thrust = 1000.0f;  // motor force per second of physics time
  engine::ObjectRef _target;
  float _maxAngularVelocity = 20.0f;  // rad/s
  engine::Ref<engine::Rigidbody> _rb;
  engine::TemplateRef m_Explosion;

  void onCreate() override;
  void start() override;
  void fixedUpdate() override;
  void onContact(const engine::Contact& contact) override;

  // Run by name 25 s after the launch: the end of a rocket that hit nothing.
  void DestroyRocket();

 private:
  bool struck_ = false;
};
