#pragma once
// Lookups shared by the UI layout and drawing passes (internal to engine/ui). They run for every
// UI object every frame, so they compare registered types instead of casting.
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"

namespace engine::detail {

// The live component of exactly type T on the object (types derived from T are not found).
template <class T>
T* uiComponent(const SceneObject& o) {
  const TypeInfo* type = TypeRegistry::typeOf<T>();
  for (Component* c : o.components()) {
    if (&c->type() == type && c->alive()) return static_cast<T*>(c);
  }
  return nullptr;
}

// A canvas with no canvas above it.
inline bool isRootCanvas(const Canvas& c) {
  const SceneObject* parent = c.object().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

}  // namespace engine::detail
