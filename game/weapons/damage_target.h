#pragma once
// Damage to whatever hostile owns a hit object: the nearest Damageable of the family on the
// object or its ancestors. A family with no hostile built yet simply takes no damage.
#include "engine/core/scene_object.h"
#include "game/core/hostile.h"

// Calls the hostile's damage operation once with `amount`; false when none was found.
bool ApplyDamageTo(engine::SceneObject* hitObject, HostileFamily family, float amount);
