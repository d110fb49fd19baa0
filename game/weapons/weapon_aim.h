#pragma once
// The aiming ray against the physics scene: the nearest hit on the default ray-cast layers.
#include "engine/math/ray.h"
#include "game/weapons/weapon.h"

// True on a hit, with the hit written to `hit`; `hit` is left alone on a miss.
bool CastAimRay(const engine::Ray& ray, float maxDistance, Weapon::RayHit& hit);
