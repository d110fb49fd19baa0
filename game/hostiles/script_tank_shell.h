#pragma once
// The tank's shell: the same flight and cost as the hostile bullet.
#include "game/hostiles/hostile_projectile.h"

class scriptTankShell : public HostileProjectile {};
