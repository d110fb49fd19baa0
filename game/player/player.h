#pragma once
// The player's health. Hostile fire calls ApplyDamage when it is launched; each hit shows the
// hit-direction indicator, updates the health bar and lets the health-kit button light up again
// ten seconds later. At zero the level is lost.
#include "engine/core/component.h"
#include "game/audio/enum_sounds.h"
#include "game/core/player_reset.h"

class Player : public engine::Component, public PlayerReset {
 public:
  float PlayerHealth = 100.0f;
  EnumSounds m_SoundTypePlayerHit = EnumSounds::PLAYER_HIT;

  void ApplyDamage(float m_DamageAmount);
  // Run by name, ten seconds after each hit.
  void ActivateHealthKitBtn();

  float ResetHealth() override;
};
