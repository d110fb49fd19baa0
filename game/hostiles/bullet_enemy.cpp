/*
 * Registers the bullet component with the fields it inherits from HostileProjectile.
 */
#include "game/hostiles/bullet_enemy.h"

#include "engine/core/type_registry.h"

REDOUBT_COMPONENT(bulletEnemy) { HostileProjectile::reflectFields(t); }
