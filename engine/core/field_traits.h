#pragma once
// How each kind of component field is read from content, read and written by scripts, and
// remapped when a template is copied. FieldTraits<T> is specialised for the scalar types, the
// vector types, colours, enums, references, template references, lists and records.
//
// A record is a plain struct with `static void reflect(RecordBuilder<T>&)` listing its fields;
// it loads from a JSON object (the authored level tables use this).
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/field_traits_fwd.h"
#include "engine/core/handle.h"
#include "engine/core/template_ref.h"
#include "engine/core/value.h"
#include "engine/math/types.h"

namespace engine {

// What a field loader may ask of the loader that runs it.
class ContentContext {
 public:
  virtual ~ContentContext() = default;
  // An object named by its path inside the file being loaded ("Root/Child/Grandchild").
  virtual SceneObject* resolveObject(std::string_view path) = 0;
  // The root of a template file (path relative to the content folder).
  virtual SceneObject* resolveTemplate(std::string_view file) = 0;
  // Reports a content error for the field being loaded; the loader adds file, object and field.
  virtual void error(std::string_view message) = 0;
  // Appended to the field name in error messages while loading list elements and record fields.
  virtual void pushField(std::string_view part) = 0;
  virtual void popField() = 0;
};

// Maps references that point inside a template to the matching part of its copy.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual ObjectRef mapObject(ObjectRef ref) const = 0;
  virtual Component* mapComponent(Component* component) const = 0;
};

namespace detail {
std::string jsonKind(const Json& j);
// "[i]", the part a list element adds to a field's name in error messages.
std::string indexPart(size_t i);
bool loadFloats(const Json& j, float* out, int count, ContentContext& ctx);
}  // namespace detail

// --- scalars ---------------------------------------------------------------------------------

template <>
struct FieldTraits<int> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, int& v, ContentContext& ctx) {
    if (j.is_number_integer() || j.is_number_unsigned()) { v = j.get<int>(); return true; }
    ctx.error("expected an integer, found " + detail::jsonKind(j));
    return false;
  }
  static Value get(const int& v) { return v; }
  static bool set(int& v, const Value& x) { auto i = valueAsInt(x); if (i) v = *i; return i.has_value(); }
  static void remap(int&, const RefRemap&) {}
};

template <>
struct FieldTraits<float> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, float& v, ContentContext& ctx) {
    if (j.is_number()) { v = j.get<float>(); return true; }
    ctx.error("expected a number, found " + detail::jsonKind(j));
    return false;
  }
  static Value get(const float& v) { return v; }
  static bool set(float& v, const Value& x) { auto f = valueAsFloat(x); if (f) v = *f; return f.has_value(); }
  static void remap(float&, const RefRemap&) {}
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, bool& v, ContentContext& ctx) {
    if (j.is_boolean()) { v = j.get<bool>(); return true; }
    ctx.error("expected true or false, found " + detail::jsonKind(j));
    return false;
  }
  static Value get(const bool& v) { return v; }
  static bool set(bool& v, const Value& x) { auto b = valueAsBool(x); if (b) v = *b; return b.has_value(); }
  static void remap(bool&, const RefRemap&) {}
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, std::string& v, ContentContext& ctx) {
    if (j.is_string()) { v = j.get<std::string>(); return true; }
    ctx.error("expected a text, found " + detail::jsonKind(j));
    return false;
  }
  static Value get(const std::string& v) { return v; }
  static bool set(std::string& v, const Value& x) { auto s = valueAsString(x); if (s) v = *s; return s.has_value(); }
  static void remap(std::string&, const RefRemap&) {}
};

// --- vectors and colours ---------------------------------------------------------------------

template <int N, class V>
struct FloatArrayTraits {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, V& v, ContentContext& ctx) { return detail::loadFloats(j, &v[0], N, ctx); }
  static Value get(const V& v) {
    std::string s;
    for (int i = 0; i < N; ++i) {
      if (i) s += ' ';
      s += valueToString(Value(v[i]));
    }
    return s;
  }
  static bool set(V&, const Value&) { return false; }
  static void remap(V&, const RefRemap&) {}
};

template <> struct FieldTraits<Vec2> : FloatArrayTraits<2, Vec2> {};
template <> struct FieldTraits<Vec3> : FloatArrayTraits<3, Vec3> {};
template <> struct FieldTraits<Vec4> : FloatArrayTraits<4, Vec4> {};

template <>
struct FieldTraits<Color> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  // [r, g, b] or [r, g, b, a] on the 0..1 scale, or "#RRGGBB" / "#RRGGBBAA".
  static bool load(const Json& j, Color& c, ContentContext& ctx);
  static Value get(const Color& c);
  static bool set(Color&, const Value&) { return false; }
  static void remap(Color&, const RefRemap&) {}
};

// --- enums -----------------------------------------------------------------------------------

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static int indexOf(std::string_view name) {
    auto names = enumNames<E>();
    for (size_t i = 0; i < names.size(); ++i) {
      if (name == names[i]) return static_cast<int>(i);
    }
    return -1;
  }
  static bool load(const Json& j, E& v, ContentContext& ctx) {
    if (j.is_number_integer()) { v = static_cast<E>(j.get<int>()); return true; }
    if (j.is_string()) {
      int i = indexOf(j.get<std::string>());
      if (i >= 0) { v = static_cast<E>(i); return true; }
      ctx.error("unknown value \"" + j.get<std::string>() + "\"");
      return false;
    }
    ctx.error("expected a value name or an integer, found " + detail::jsonKind(j));
    return false;
  }
  static Value get(const E& v) { return static_cast<int>(v); }
  static bool set(E& v, const Value& x) {
    if (auto* s = std::get_if<std::string>(&x)) {
      int i = indexOf(*s);
      if (i < 0) return false;
      v = static_cast<E>(i);
      return true;
    }
    auto i = valueAsInt(x);
    if (i) v = static_cast<E>(*i);
    return i.has_value();
  }
  static void remap(E&, const RefRemap&) {}
};

// --- references ------------------------------------------------------------------------------

template <>
struct FieldTraits<ObjectRef> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = true;
  // A path inside the same file, or null for none.
  static bool load(const Json& j, ObjectRef& v, ContentContext& ctx);
  static Value get(const ObjectRef& v);
  static bool set(ObjectRef&, const Value&) { return false; }
  static void remap(ObjectRef& v, const RefRemap& m) { v = m.mapObject(v); }
};

namespace detail {
SceneObject* loadObjectPath(const Json& j, ContentContext& ctx, bool& ok);
Component* firstComponentOf(SceneObject* o, Component* (*cast)(Component*));
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = true;
  // The path of an object holding a T, or null.
  static bool load(const Json& j, Ref<T>& v, ContentContext& ctx) {
    bool ok = true;
    SceneObject* o = detail::loadObjectPath(j, ctx, ok);
    if (!ok || !o) { v = Ref<T>(); return ok; }
    T* t = static_cast<T*>(detail::firstComponentOf(
        o, [](Component* c) -> Component* { return dynamic_cast<T*>(c); }));
    if (!t) { ctx.error("object " + j.get<std::string>() + " has no component of the field's type"); return false; }
    v = Ref<T>(t);
    return true;
  }
  static Value get(const Ref<T>& v) { return v.alive() ? Value(true) : Value(false); }
  static bool set(Ref<T>&, const Value&) { return false; }
  static void remap(Ref<T>& v, const RefRemap& m) {
    if (T* t = v.get()) v = Ref<T>(static_cast<T*>(m.mapComponent(t)));
  }
};

template <>
struct FieldTraits<TemplateRef> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  // A template file relative to the content folder, or null.
  static bool load(const Json& j, TemplateRef& v, ContentContext& ctx);
  static Value get(const TemplateRef& v);
  static bool set(TemplateRef&, const Value&) { return false; }
  static void remap(TemplateRef&, const RefRemap&) {}
};

// --- lists -----------------------------------------------------------------------------------

template <class E>
struct FieldTraits<std::vector<E>, std::enable_if_t<FieldTraits<E>::kSupported>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = FieldTraits<E>::kHasRefs;
  static bool load(const Json& j, std::vector<E>& v, ContentContext& ctx) {
    if (!j.is_array()) { ctx.error("expected a list, found " + detail::jsonKind(j)); return false; }
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.pushField(detail::indexPart(i));
      ok = FieldTraits<E>::load(j[i], v[i], ctx) && ok;
      ctx.popField();
    }
    return ok;
  }
  static Value get(const std::vector<E>& v) { return static_cast<int>(v.size()); }
  static bool set(std::vector<E>&, const Value&) { return false; }
  static void remap(std::vector<E>& v, const RefRemap& m) {
    if constexpr (kHasRefs) for (E& e : v) FieldTraits<E>::remap(e, m);
  }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>, std::enable_if_t<FieldTraits<E>::kSupported>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = FieldTraits<E>::kHasRefs;
  static bool load(const Json& j, std::array<E, N>& v, ContentContext& ctx) {
    if (!j.is_array() || j.size() != N) {
      ctx.error("expected a list of " + std::to_string(N) + ", found " + detail::jsonKind(j));
      return false;
    }
    bool ok = true;
    for (size_t i = 0; i < N; ++i) {
      ctx.pushField(detail::indexPart(i));
      ok = FieldTraits<E>::load(j[i], v[i], ctx) && ok;
      ctx.popField();
    }
    return ok;
  }
  static Value get(const std::array<E, N>&) { return static_cast<int>(N); }
  static bool set(std::array<E, N>&, const Value&) { return false; }
  static void remap(std::array<E, N>& v, const RefRemap& m) {
    if constexpr (kHasRefs) for (E& e : v) FieldTraits<E>::remap(e, m);
  }
};

// --- records ---------------------------------------------------------------------------------

template <class R>
struct RecordField {
  std::string name;
  std::function<bool(const Json&, R&, ContentContext&)> load;
  std::function<void(R&, const RefRemap&)> remap;
};

template <class R>
class RecordBuilder {
 public:
  template <class M>
  RecordBuilder& field(const char* name, M R::*member) {
    static_assert(FieldTraits<M>::kSupported, "field type has no FieldTraits");
    fields_.push_back(RecordField<R>{
        name,
        [member](const Json& j, R& r, ContentContext& ctx) { return FieldTraits<M>::load(j, r.*member, ctx); },
        [member](R& r, const RefRemap& map) { FieldTraits<M>::remap(r.*member, map); }});
    if constexpr (FieldTraits<M>::kHasRefs) hasRefs_ = true;
    return *this;
  }
  const std::vector<RecordField<R>>& fields() const { return fields_; }
  bool hasRefs() const { return hasRefs_; }

 private:
  std::vector<RecordField<R>> fields_;
  bool hasRefs_ = false;
};

template <class R>
const RecordBuilder<R>& recordDescription() {
  static const RecordBuilder<R> description = [] {
    RecordBuilder<R> b;
    R::reflect(b);
    return b;
  }();
  return description;
}

template <class R>
concept Record = requires(RecordBuilder<R>& b) { R::reflect(b); };

template <class R>
struct FieldTraits<R, std::enable_if_t<Record<R>>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = true;  // decided per record at run time
  // A JSON object; absent fields keep their defaults, unknown fields are errors.
  static bool load(const Json& j, R& r, ContentContext& ctx) {
    if (!j.is_object()) { ctx.error("expected an object, found " + detail::jsonKind(j)); return false; }
    const auto& d = recordDescription<R>();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const RecordField<R>* f = nullptr;
      for (const auto& candidate : d.fields()) {
        if (candidate.name == it.key()) { f = &candidate; break; }
      }
      ctx.pushField("." + it.key());
      if (!f) { ctx.error("unknown field"); ok = false; }
      else ok = f->load(it.value(), r, ctx) && ok;
      ctx.popField();
    }
    return ok;
  }
  static Value get(const R&) { return {}; }
  static bool set(R&, const Value&) { return false; }
  static void remap(R& r, const RefRemap& m) {
    const auto& d = recordDescription<R>();
    if (!d.hasRefs()) return;
    for (const auto& f : d.fields()) f.remap(r, m);
  }
};

}  // namespace engine
