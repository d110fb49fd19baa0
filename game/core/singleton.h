#pragma once
// The game's scene-wide managers, one per class, kept in the class's static `Ref<T>` slot.
// A manager that registers at creation becomes the instance unless a live one exists, in which
// case the newcomer removes itself (only the component, or its whole object where the class says
// so). Any manager can be looked up: the cached one, or the first found in the loaded scenes when
// none is cached or it is gone.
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

template <class T>
T* CachedInstance(engine::Ref<T>& instance, bool includeInactive = true) {
  if (!instance.alive()) {
    engine::World* w = engine::World::current();
    instance = engine::Ref<T>(w ? w->findFirst<T>(includeInactive) : nullptr);
  }
  return instance.get();
}
