/*
 * Registers targets as they are created and finds the nearest by a linear pass over the list.
 */
#include "game/strikes/target_script.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

REDOUBT_COMPONENT(TargetScript) {}

std::vector<engine::Ref<TargetScript>>& TargetScript::targetList() {
  // Built on first use, so it exists before any target joins.
  static std::vector<engine::Ref<TargetScript>> list;
  return list;
}

void TargetScript::onCreate() { targetList().emplace_back(this); }

engine::Vec3 TargetScript::GetPosition() const { return object().position(); }

TargetScript* TargetScript::GetClosest(const engine::Vec3& position, float maxRange) {
  TargetScript* best = nullptr;
  float bestDistance = 0.0f;
  for (const engine::Ref<TargetScript>& entry : targetList()) {
    TargetScript* t = entry.get();
    if (!t) continue;  // its object was removed
    float d = glm::distance(position, t->GetPosition());
    if (d > maxRange) continue;
    // Ties keep the earlier entry: distances 8, 5 and 5 return the second target.
    if (!best || d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}
