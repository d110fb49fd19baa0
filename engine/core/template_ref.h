#pragma once
// A reference to a template: a stored object tree that World::instantiate copies.
#include "engine/core/handle.h"

namespace engine {

struct TemplateRef {
  ObjectRef root;  // the template's root object (never active, never updated)

  SceneObject* get() const { return root.get(); }
  explicit operator bool() const { return root.alive(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

}  // namespace engine
