#pragma once
// What the hostile bullet and the tank shell share. Hostile fire costs the player 0.1 health
// the moment it is launched, whatever it later hits; the flying projectile is a streak that
// grows as it flies and is removed on its first contact or five seconds after launch. Contact
// is the head meeting a collider (outside the "Ignore Raycast" layer) along its flight, or a
// collider of its own touching something.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

class HostileProjectile : public engine::Component {
 public:
  float m_Speed = 10.0f;          // units per second along the projectile's own forward axis
  float m_LengthFactor = 100.0f;  // growth of the streak's length, scale units per second
  float SCalTmpFAc = 180.0f;      // divisor of the sideways growth; grows by 5 every frame

  void start() override;
  void update() override;
  void onContact(const engine::Contact& contact) override;

  template <class P>
  static void reflectFields(engine::TypeBuilder<P>& t) {
    t.field("m_Speed", static_cast<float P::*>(&HostileProjectile::m_Speed));
    t.field("m_LengthFactor", static_cast<float P::*>(&HostileProjectile::m_LengthFactor));
    t.field("SCalTmpFAc", static_cast<float P::*>(&HostileProjectile::SCalTmpFAc));
  }
};
