#pragma once
// The registration of scene-wide managers: at creation a component becomes the class's
// `instance` unless a live one exists, in which case the newcomer removes itself (only the
// component, or its whole object where the class says so).
#include "engine/core/handle.h"
#include "engine/core/world.h"

// Returns true when `self` is now the instance.
template <class T>
bool RegisterInstance(engine::Ref<T>& instance, T& self, bool removeWholeObject = false) {
  if (instance.alive() && instance.get() != &self) {
    if (removeWholeObject) self.world().destroy(&self.object());
    else self.world().destroy(&self);
    return false;
  }
  instance = engine::Ref<T>(&self);
  return true;
}
