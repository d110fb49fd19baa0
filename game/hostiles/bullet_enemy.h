#pragma once
// The hostile soldier's bullet (and the jeep's and bomber's fire).
#include "game/hostiles/hostile_projectile.h"

class bulletEnemy : public HostileProjectile {};
