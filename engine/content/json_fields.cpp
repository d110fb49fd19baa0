// Field values read from JSON: the one place where the loaders of engine/core/field_traits.h
// look into the value, for every built-in field type.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/scene_object.h"

namespace engine::detail {
namespace {

// A JSON number as a finite float, or an error.
bool loadFloat(const Json& j, float& out, ContentContext& ctx) {
  if (!j.is_number()) {
    ctx.error("expected a number, found " + jsonKind(j));
    return false;
  }
  double d = j.get<double>();
  // Both tests run on the double, before narrowing: 1e39 is finite as a double but beyond FLT_MAX
  // (about 3.4e38). NaN needs the first test, since comparing it with FLT_MAX gives false.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    ctx.error("the number " + j.dump() + " is not a finite float");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// A JSON integer inside int's range, or nothing.
bool fitsInt(const Json& j) {
  // Unsigned numbers are compared as unsigned: read as int64_t, 18446744073709551615 would turn
  // into -1 and pass the signed test below. 2147483647 fits, 2147483648 does not.
  if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  return j.is_number_integer() && j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
}

}  // namespace

// Worded to follow "found " in an error message, article included; texts and numbers are quoted
// with their value.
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

bool loadFloats(const Json& j, float* out, int count, ContentContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    ctx.error("expected a list of " + std::to_string(count) + " numbers, found " + jsonKind(j));
    return false;
  }
  for (int i = 0; i < count; ++i) {
    // Stops at the first bad element with the earlier ones already stored: [1, 2, "x"] leaves
    // out[0] and out[1] overwritten.
    if (!loadFloat(j[static_cast<size_t>(i)], out[i], ctx)) return false;
  }
  return true;
}

bool loadEnum(const Json& j, int& v, std::span<const char* const> names, ContentContext& ctx) {
  // True for signed and unsigned integers alike, while 1.0 falls through to the last error. With
  // three names 0 to 2 pass; with none, whatever fits an int.
  if (j.is_number_integer()) {
    // With names known a number must be one of their indexes.
    bool known = names.empty() ? fitsInt(j)
                               : fitsInt(j) && j.get<std::int64_t>() >= 0 &&
                                     j.get<std::int64_t>() < static_cast<std::int64_t>(names.size());
    if (known) {
      v = static_cast<int>(j.get<std::int64_t>());
      return true;
    }
    ctx.error("the value " + j.dump() + " is not one of the names (0-" + std::to_string(names.size() - 1) + ")");
    return false;
  }
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
      // The position becomes the enum's value, so the names must stand in value order from 0: the
      // third name gives 2. Case matters.
      if (name == names[i]) {
        v = static_cast<int>(i);
        return true;
      }
    }
    ctx.error("unknown value \"" + name + "\"");
    return false;
  }
  ctx.error("expected a value name or an integer, found " + jsonKind(j));
  return false;
}

bool loadList(const Json& j, long exact, void* list, void (*resize)(void* list, size_t n),
              bool (*element)(void* list, size_t i, const Json& e, ContentContext& ctx), ContentContext& ctx) {
  if (exact < 0 && !j.is_array()) {
    ctx.error("expected a list, found " + jsonKind(j));
    return false;
  }
  // The length is checked before an element is touched: a fixed array's resize callback does
  // nothing, so a longer list would index past its end.
  if (exact >= 0 && (!j.is_array() || j.size() != static_cast<size_t>(exact))) {
    ctx.error("expected a list of " + std::to_string(exact) + ", found " + jsonKind(j));
    return false;
  }
  // Must precede the loop, as the element callbacks store into slot i. The vector version clears
  // first, so old elements are gone even if an element then fails.
  resize(list, j.size());
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    ctx.pushField(indexPart(i));
    // The call stands left of && so that it runs even after a failure: with elements 0 and 2 bad,
    // both are reported in one pass.
    ok = element(list, i, j[i], ctx) && ok;
    ctx.popField();
  }
  return ok;
}

bool loadMembers(const Json& j, void* record,
                 bool (*member)(void* record, std::string_view key, const Json& v, ContentContext& ctx, bool& known),
                 ContentContext& ctx) {
  if (!j.is_object()) {
    ctx.error("expected an object, found " + jsonKind(j));
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    ctx.pushField("." + it.key());
    bool known = false;
    // A known field's loader reports its own error, so only an unknown key is reported here. Later
    // members are still loaded after a failure, which can leave the record partly filled.
    bool loaded = member(record, it.key(), it.value(), ctx, known);
    if (!known) {
      ctx.error("unknown field");
      ok = false;
    } else {
      ok = loaded && ok;
    }
    ctx.popField();
  }
  return ok;
}

namespace {

// A null result has two meanings, told apart by ok: JSON null is a valid empty reference, while a
// wrong type or unresolved path is reported and sets ok to false.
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

}  // namespace

bool loadComponentPath(const Json& j, Component* (*cast)(Component*), Component*& out, ContentContext& ctx) {
  bool ok = true;
  SceneObject* o = loadObjectPath(j, ctx, ok);
  // Clearing out on failure too lets Ref<T>::load see the null and drop its old reference,
  // although the result is false.
  if (!ok || !o) {
    out = nullptr;
    return ok;
  }
  for (Component* c : o->components()) {
    if (Component* t = cast(c)) {
      out = t;
      return true;
    }
  }
  // Reading j as a string is sound here, since an object is found only through a string path.
  ctx.error("object " + j.get<std::string>() + " has no component of the field's type");
  return false;
}

}  // namespace engine::detail

namespace engine {

bool FieldTraits<int>::load(const Json& j, int& v, ContentContext& ctx) {
  if (detail::fitsInt(j)) {
    v = static_cast<int>(j.get<std::int64_t>());
    return true;
  }
  // An integer out of range gets its own message; 2.0 is held as floating point and is refused as
  // no integer.
  if (j.is_number_integer()) ctx.error("the integer " + j.dump() + " is outside -2147483648..2147483647");
  else ctx.error("expected an integer, found " + detail::jsonKind(j));
  return false;
}

bool FieldTraits<float>::load(const Json& j, float& v, ContentContext& ctx) { return detail::loadFloat(j, v, ctx); }

bool FieldTraits<bool>::load(const Json& j, bool& v, ContentContext& ctx) {
  if (j.is_boolean()) {
    v = j.get<bool>();
    return true;
  }
  ctx.error("expected true or false, found " + detail::jsonKind(j));
  return false;
}

bool FieldTraits<std::string>::load(const Json& j, std::string& v, ContentContext& ctx) {
  if (j.is_string()) {
    v = j.get<std::string>();
    return true;
  }
  ctx.error("expected a text, found " + detail::jsonKind(j));
  return false;
}

bool FieldTraits<Color>::load(const Json& j, Color& c, ContentContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int n = 0;
    // n counts the channels read, and six digits leave a at 255: "#FF8000" gives 255, 128, 0 and
    // so the colour 1, 0.502, 0, 1. Another length leaves n at 0 and fails below.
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
  // Three numbers keep the preset alpha of 1; other shapes are reported against a list of 4.
  // Loading into v leaves c unchanged on failure.
  if (j.is_array() && j.size() == 3) {
    if (!detail::loadFloats(j, v, 3, ctx)) return false;
  } else if (!detail::loadFloats(j, v, 4, ctx)) {
    return false;
  }
  c = Color{v[0], v[1], v[2], v[3]};
  return true;
}

bool FieldTraits<ObjectRef>::load(const Json& j, ObjectRef& v, ContentContext& ctx) {
  bool ok = true;
  // Assigned before ok is returned, so a failed load empties the reference instead of keeping its
  // old target.
  v = ObjectRef(detail::loadObjectPath(j, ctx, ok));
  return ok;
}

bool FieldTraits<TemplateRef>::load(const Json& j, TemplateRef& v, ContentContext& ctx) {
  // Null empties the reference, whereas a wrong type or failed resolve returns early and keeps the
  // old one, unlike ObjectRef.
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

}  // namespace engine
