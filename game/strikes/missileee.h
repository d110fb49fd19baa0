#pragma once
// An air-strike missile. It falls under its rigid body's gravity from where the support jet
// dropped it; once below the battlefield's detonation height it explodes there (once) and
// damages the soldiers, jeeps and tanks that were on the field when it was dropped. Touching
// anything removes it without an explosion. It is gone 10 s after it was dropped at the latest.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"

class Missileee : public engine::Component {
 public:
  engine::TemplateRef m_Explosion;  // without it the missile never explodes
  engine::ObjectRef m_explosionGenerated;
  std::vector<engine::ObjectRef> Enemies;  // tagged "Flesh" at the drop
  std::vector<engine::ObjectRef> Tanks;    // tagged "Tank" at the drop
  std::vector<engine::ObjectRef> Jeeps;    // tagged "Jeep" at the drop

  void start() override;
  void update() override;
  void onContact(const engine::Contact& contact) override;

  // The height below which a missile explodes in the selected battlefield (m).
  static float DetonationHeight();

 private:
  void Explode();
};
