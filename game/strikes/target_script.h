#pragma once
// A target that homing weapons may look up. Every target created joins one list, in creation
// order, and stays in it; a removed target's entry is skipped by the lookup.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

class TargetScript : public engine::Component {
 public:
  // Every target created so far, removed ones included (they read as null).
  static std::vector<engine::Ref<TargetScript>>& targetList();

  void onCreate() override;

  engine::Vec3 GetPosition() const;
  // The first registered target within maxRange of position (the range counts), replaced only
  // by a later one that is strictly nearer; null when none is in range.
  static TargetScript* GetClosest(const engine::Vec3& position, float maxRange);
};
