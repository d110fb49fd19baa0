#pragma once
// The tracer of a player shot: flies along its forward axis, stretches into a streak, may leave
// one small effect where it meets the point the active gun's ray hits, and removes itself on
// its first contact or after its lifetime.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"

class Bullet : public engine::Component {
 public:
  float m_Speed = 10.0f;            // world units per second
  float m_DestroyDelayTime = 1.0f;  // seconds
  float m_LengthFactor = 100.0f;    // local z scale gained per second
  engine::TemplateRef m_Explosion;
  engine::ObjectRef m_explosionGenerated;
  float SCalTmpFAc = 180.0f;  // divisor of the thickness growth; +5 each frame

  void start() override;
  void update() override;
  void onContact(const engine::Contact& contact) override;
};
