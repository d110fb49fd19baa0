/*
 * Searches from the hit object up through its parents and damages the first living component of
 * the requested family, so one call damages at most one hostile.
 */
#include "game/weapons/damage_target.h"

#include "engine/core/component.h"

bool ApplyDamageTo(engine::SceneObject* hitObject, HostileFamily family, float amount) {
  for (engine::SceneObject* o = hitObject; o; o = o->parent()) {
    for (engine::Component* c : o->components()) {
      auto* hostile = c->alive() ? dynamic_cast<Damageable*>(c) : nullptr;
      if (hostile && hostile->DamageFamily() == family) {
        hostile->ApplyDamage(amount);
        return true;
      }
    }
  }
  return false;
}
