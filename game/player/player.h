#pragma once
// The player's health. Hostile fire calls ApplyDamage; at zero the level is lost.
#include "engine/core/component.h"

class Player : public engine::Component {
 public:
  float PlayerHealth = 100.0f;
};
