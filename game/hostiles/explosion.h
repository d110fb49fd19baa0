#pragma once
// An explosion effect: plays the scene's explosion sound from its own position (cutting off the
// previous explosion's) and removes its object three seconds later.
#include "engine/core/component.h"

class Explosion : public engine::Component {
 public:
  void start() override;
};

// Moves the shared explosion source to `object`, restarts it, and removes `object` after
// `lifetime` seconds. Shared with the tank's explosion.
void PlayExplosionAndExpire(engine::Component& effect, float lifetime);
