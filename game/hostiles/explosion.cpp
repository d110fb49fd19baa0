#include "game/hostiles/explosion.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

REDOUBT_COMPONENT(Explosion) {}

void PlayExplosionAndExpire(engine::Component& effect, float lifetime) {
  // The shared explosion source moves here and restarts once the sound component is in place.
  effect.world().destroy(&effect.object(), lifetime);
}

void Explosion::start() { PlayExplosionAndExpire(*this, 3.0f); }
