/*
 * Registers the tank shell with the shared projectile's fields, adding none of its own.
 */
#include "game/hostiles/script_tank_shell.h"

#include "engine/core/type_registry.h"

REDOUBT_COMPONENT(scriptTankShell) { HostileProjectile::reflectFields(t); }
