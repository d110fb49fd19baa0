#include "engine/core/field_traits.h"

#include <cstdio>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine::detail {

std::string jsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "the text \"" + j.get<std::string>() + "\"";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + j.dump();
    default: return "an unreadable value";
  }
}

std::string indexPart(size_t i) {
  std::string part = "[";
  part += std::to_string(i);
  part += ']';
  return part;
}

bool loadFloats(const Json& j, float* out, int count, ContentContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    ctx.error("expected a list of " + std::to_string(count) + " numbers, found " + jsonKind(j));
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) {
      ctx.error("expected numbers, found " + jsonKind(j[static_cast<size_t>(i)]));
      return false;
    }
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

SceneObject* loadObjectPath(const Json& j, ContentContext& ctx, bool& ok) {
  ok = true;
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    ctx.error("expected an object path, found " + jsonKind(j));
    ok = false;
    return nullptr;
  }
  SceneObject* o = ctx.resolveObject(j.get<std::string>());
  if (!o) {
    ctx.error("no object at path \"" + j.get<std::string>() + "\"");
    ok = false;
  }
  return o;
}

Component* firstComponentOf(SceneObject* o, Component* (*cast)(Component*)) {
  for (Component* c : o->components()) {
    if (Component* t = cast(c)) return t;
  }
  return nullptr;
}

}  // namespace engine::detail

namespace engine {

bool FieldTraits<Color>::load(const Json& j, Color& c, ContentContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    if (s.size() == 7 && s[0] == '#') n = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b);
    else if (s.size() == 9 && s[0] == '#') n = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
    if (n < 3) {
      ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + detail::jsonKind(j));
      return false;
    }
    c = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (j.is_array() && j.size() == 3) {
    if (!detail::loadFloats(j, v, 3, ctx)) return false;
  } else if (!detail::loadFloats(j, v, 4, ctx)) {
    return false;
  }
  c = Color{v[0], v[1], v[2], v[3]};
  return true;
}

Value FieldTraits<Color>::get(const Color& c) {
  return valueToString(Value(c.r)) + " " + valueToString(Value(c.g)) + " " + valueToString(Value(c.b)) + " " +
         valueToString(Value(c.a));
}

bool FieldTraits<ObjectRef>::load(const Json& j, ObjectRef& v, ContentContext& ctx) {
  bool ok = true;
  v = ObjectRef(detail::loadObjectPath(j, ctx, ok));
  return ok;
}

Value FieldTraits<ObjectRef>::get(const ObjectRef& v) {
  SceneObject* o = v.get();
  return o ? Value(o->name()) : Value(std::string("null"));
}

bool FieldTraits<TemplateRef>::load(const Json& j, TemplateRef& v, ContentContext& ctx) {
  if (j.is_null()) {
    v = TemplateRef{};
    return true;
  }
  if (!j.is_string()) {
    ctx.error("expected a template file, found " + detail::jsonKind(j));
    return false;
  }
  SceneObject* root = ctx.resolveTemplate(j.get<std::string>());
  if (!root) return false;  // the resolver has reported why
  v = TemplateRef{ObjectRef(root)};
  return true;
}

Value FieldTraits<TemplateRef>::get(const TemplateRef& v) {
  SceneObject* o = v.get();
  return o ? Value(o->name()) : Value(std::string("null"));
}

}  // namespace engine
