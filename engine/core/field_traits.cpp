#include "engine/core/field_traits.h"

#include "engine/core/scene_object.h"

// The reading from JSON is in engine/content/json_fields.cpp; here is what scripts see.

namespace engine::detail {

std::string indexPart(size_t i) {
  std::string part = "[";
  part += std::to_string(i);
  part += ']';
  return part;
}

}  // namespace engine::detail

namespace engine {

Value FieldTraits<Color>::get(const Color& c) {
  return valueToString(Value(c.r)) + " " + valueToString(Value(c.g)) + " " + valueToString(Value(c.b)) + " " +
         valueToString(Value(c.a));
}

Value FieldTraits<ObjectRef>::get(const ObjectRef& v) {
  SceneObject* o = v.get();
  return o ? Value(o->name()) : Value(std::string("null"));
}

Value FieldTraits<TemplateRef>::get(const TemplateRef& v) {
  SceneObject* o = v.get();
  return o ? Value(o->name()) : Value(std::string("null"));
}

}  // namespace engine
