#pragma once
// How each kind of component field is read from content, read and written by scripts, and
// remapped when a template is copied. FieldTraits<T> is specialised for the scalar types, the
// vector types, colours, enums, references, template references, lists and records.
//
// A record is a plain struct with `static void reflect(RecordBuilder<T>&)` listing its fields;
// it loads from a JSON object (the authored level tables use this).
//
// Nothing here reads JSON: the loaders only pass the value on, and the reading itself lives in
// engine/content/json_fields.cpp, so a file that registers fields does not compile the JSON
// library. A loader of its own that looks into the value includes <nlohmann/json.hpp> itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
// An enum value by its name or its number.
bool loadEnum(const Json& j, int& v, std::span<const char* const> names, ContentContext& ctx);
// A list of any length (`exact` < 0) or of exactly `exact` elements: `resize` is told the length,
// then `element` loads each one with "[i]" added to the field's name.
bool loadList(const Json& j, long exact, void* list, void (*resize)(void* list, size_t n),
              bool (*element)(void* list, size_t i, const Json& e, ContentContext& ctx), ContentContext& ctx);
// An object's members one by one with ".key" added to the field's name; `member` sets `known`
// when the record has that field.
bool loadMembers(const Json& j, void* record,
                 bool (*member)(void* record, std::string_view key, const Json& v, ContentContext& ctx, bool& known),
                 ContentContext& ctx);
// The first component `cast` accepts on the object at the path j names (null for null). On a
// missing object `out` is null; on an object without such a component `out` is left alone.
bool loadComponentPath(const Json& j, Component* (*cast)(Component*), Component*& out, ContentContext& ctx);
}  // namespace detail

// What a loaded integer field may hold beyond its type's range.
enum class FieldRange { Any, NonNegative };

// Checks a loaded value against its range; reports and returns false when outside it.
template <class M>
bool checkRange(const M& value, FieldRange range, ContentContext& ctx) {
  if constexpr (std::is_same_v<M, int>) {
    if (range == FieldRange::NonNegative && value < 0) {
      ctx.error("must not be negative, found " + std::to_string(value));
      return false;
    }
  }
  return true;
}

// --- scalars ---------------------------------------------------------------------------------

template <>
struct FieldTraits<int> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, int& v, ContentContext& ctx);
  static Value get(const int& v) { return v; }
  static bool set(int& v, const Value& x) { auto i = valueAsInt(x); if (i) v = *i; return i.has_value(); }
  static void remap(int&, const RefRemap&) {}
};

template <>
struct FieldTraits<float> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, float& v, ContentContext& ctx);
  static Value get(const float& v) { return v; }
  static bool set(float& v, const Value& x) { auto f = valueAsFloat(x); if (f) v = *f; return f.has_value(); }
  static void remap(float&, const RefRemap&) {}
};

template <>
struct FieldTraits<bool> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, bool& v, ContentContext& ctx);
  static Value get(const bool& v) { return v; }
  static bool set(bool& v, const Value& x) { auto b = valueAsBool(x); if (b) v = *b; return b.has_value(); }
  static void remap(bool&, const RefRemap&) {}
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = false;
  static bool load(const Json& j, std::string& v, ContentContext& ctx);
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
    int i = 0;
    if (!detail::loadEnum(j, i, enumNames<E>(), ctx)) return false;
    v = static_cast<E>(i);
    return true;
  }
  // A number stands for the value of that index; with names known it must be one of them.
  static bool validIndex(std::int64_t i) {
    auto names = enumNames<E>();
    if (names.empty()) return i >= INT32_MIN && i <= INT32_MAX;
    return i >= 0 && i < static_cast<std::int64_t>(names.size());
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
    if (!i || !validIndex(*i)) return false;
    v = static_cast<E>(*i);
    return true;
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

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = true;
  // The path of an object holding a T, or null.
  static bool load(const Json& j, Ref<T>& v, ContentContext& ctx) {
    Component* c = v.get();
    bool ok = detail::loadComponentPath(j, [](Component* x) -> Component* { return dynamic_cast<T*>(x); }, c, ctx);
    if (ok || !c) v = Ref<T>(static_cast<T*>(c));
    return ok;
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
    return detail::loadList(
        j, -1, &v,
        [](void* list, size_t n) {
          auto& l = *static_cast<std::vector<E>*>(list);
          l.clear();
          l.resize(n);
        },
        [](void* list, size_t i, const Json& e, ContentContext& c) {
          return FieldTraits<E>::load(e, (*static_cast<std::vector<E>*>(list))[i], c);
        },
        ctx);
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
    return detail::loadList(
        j, static_cast<long>(N), &v, [](void*, size_t) {},
        [](void* list, size_t i, const Json& e, ContentContext& c) {
          return FieldTraits<E>::load(e, (*static_cast<std::array<E, N>*>(list))[i], c);
        },
        ctx);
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
  RecordBuilder& field(const char* name, M R::*member, FieldRange range = FieldRange::Any) {
    static_assert(FieldTraits<M>::kSupported, "field type has no FieldTraits");
    fields_.push_back(RecordField<R>{
        name,
        [member, range](const Json& j, R& r, ContentContext& ctx) {
          return FieldTraits<M>::load(j, r.*member, ctx) && checkRange(r.*member, range, ctx);
        },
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

// A record may check itself once loaded: `static bool check(const R&, ContentContext&)`.
template <class R>
concept CheckedRecord = requires(const R& r, ContentContext& ctx) { { R::check(r, ctx) } -> std::same_as<bool>; };

template <class R>
struct FieldTraits<R, std::enable_if_t<Record<R>>> {
  static constexpr bool kSupported = true;
  static constexpr bool kHasRefs = true;  // decided per record at run time
  // A JSON object; absent fields keep their defaults, unknown fields are errors.
  static bool load(const Json& j, R& r, ContentContext& ctx) {
    return detail::loadMembers(
        j, &r,
        [](void* record, std::string_view key, const Json& v, ContentContext& c, bool& known) {
          for (const auto& f : recordDescription<R>().fields()) {
            if (f.name == key) {
              known = true;
              return f.load(v, *static_cast<R*>(record), c);
            }
          }
          known = false;
          return false;
        },
        ctx) && checkSelf(r, ctx);
  }
  static bool checkSelf(const R& r, ContentContext& ctx) {
    if constexpr (CheckedRecord<R>) return R::check(r, ctx);
    return true;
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
