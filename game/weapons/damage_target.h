#pragma once
// Damage to whatever hostile owns a hit object. The hostile kinds are reached by their
// registered type and method names ("Enemy"/"ApplyDamageMyEnemy", ...), so a gun builds and
// runs whether or not a kind exists yet; a kind that is not registered simply takes no damage.
#include "engine/core/scene_object.h"

enum class DamageKind { Enemy, Tank, Bomber, Jeep };

// Finds the component of the kind on the object or its nearest ancestor that has one and calls
// its damage operation once with `amount`. False when none was found.
bool ApplyDamageTo(engine::SceneObject* hitObject, DamageKind kind, float amount);
