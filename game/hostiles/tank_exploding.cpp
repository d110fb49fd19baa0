/*
 * Hands its object to the shared explosion routine with a longer lifetime than Explosion's.
 */
#include "game/hostiles/tank_exploding.h"

#include "engine/core/type_registry.h"
#include "game/hostiles/explosion.h"

REDOUBT_COMPONENT(TankExploding) {}

void TankExploding::start() { PlayExplosionAndExpire(*this, 6.0f); }
