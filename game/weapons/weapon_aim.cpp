#include "game/weapons/weapon_aim.h"

// No physics scene yet: every ray misses.
bool CastAimRay(const engine::Ray&, float, Weapon::RayHit&) { return false; }
