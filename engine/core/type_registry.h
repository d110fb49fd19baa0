#pragma once
// The registry of component types: name, factory, fields and methods callable by name.
// It serves the content loader (fields from data), the scheduler (calls by method name), UI
// bindings (a button's handler named in data) and scenario scripts (read, write and call).
//
// Registration sits next to the component's definition, in its .cpp file:
//
//   REDOUBT_COMPONENT(GameManager) {
//     t.field("growthRate", &GameManager::growthRate);
//     t.method("DelayInLevelCompletePannel", &GameManager::DelayInLevelCompletePannel);
//   }
//
// Methods take no argument or one int, float, bool, string or enum argument.
#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/string_hash.h"
#include "engine/core/value.h"

namespace engine {

enum class ArgKind { None, Int, Float, Bool, String };

struct FieldInfo {
  std::string name;
  bool hasRefs = false;
  std::function<bool(Component&, const Json&, ContentContext&)> load;
  std::function<Value(const Component&)> get;
  std::function<bool(Component&, const Value&)> set;
  std::function<void(Component&, const RefRemap&)> remap;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Calls the method; the value is converted to the argument's type (ignored for none).
  // Returns false when the value cannot be converted.
  std::function<bool(Component&, const Value&)> call;
  // Whether call would take the value (a number that names no enum value does not).
  std::function<bool(const Value&)> accepts;
};

// Reports a problem found by a type's content check: the field concerned and what is wrong.
using CheckReporter = std::function<void(std::string_view field, std::string_view message)>;

// Where a type's per-frame and fixed-step callbacks run among the others': lower first, types
// of one order in creation order. Types that declare nothing run at kDefault.
namespace UpdateOrder {
constexpr int kEarliest = -100;
constexpr int kDefault = 0;
constexpr int kLatest = 100;
}  // namespace UpdateOrder

struct TypeInfo {
  std::string name;
  int id = -1;  // dense index, 0..TypeRegistry::count()-1
  int updateOrder = UpdateOrder::kDefault;
  std::string source;  // the file that registered it (start-up errors name it)
  bool hasUpdate = false;
  bool hasFixedUpdate = false;
  std::function<Component*()> create;
  std::function<Component*(const Component&)> clone;
  // Copy-constructs into a block of `size` bytes that held a component of this type (template
  // copies returned to their pool are rebuilt in place).
  std::function<Component*(void*, const Component&)> cloneInto;
  std::size_t size = 0;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool anyRefs = false;
  // Checks authored data beyond field types (least list sizes, say); run by the content loader
  // once every component of the file has its fields. Errors refuse the file; warnings do not.
  std::function<void(const Component&, const CheckReporter&)> check;
  std::function<void(const Component&, const CheckReporter&)> warn;

  const FieldInfo* field(std::string_view name) const;
  const MethodInfo* method(std::string_view name) const;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const char* name, M C::*member, FieldRange range = FieldRange::Any) {
    static_assert(FieldTraits<M>::kSupported, "field type has no FieldTraits");
    FieldInfo f;
    f.name = name;
    f.hasRefs = FieldTraits<M>::kHasRefs;
    f.load = [member, range](Component& c, const Json& j, ContentContext& ctx) {
      M& value = static_cast<C&>(c).*member;
      return FieldTraits<M>::load(j, value, ctx) && checkRange(value, range, ctx);
    };
    f.get = [member](const Component& c) { return FieldTraits<M>::get(static_cast<const C&>(c).*member); };
    f.set = [member](Component& c, const Value& v) { return FieldTraits<M>::set(static_cast<C&>(c).*member, v); };
    if constexpr (FieldTraits<M>::kHasRefs) {
      f.remap = [member](Component& c, const RefRemap& m) { FieldTraits<M>::remap(static_cast<C&>(c).*member, m); };
      info_.anyRefs = true;
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A check whose findings are warnings: printed by --check-content, never refusing the data.
  TypeBuilder& warn(void (*fn)(const C&, const CheckReporter&)) {
    info_.warn = [fn](const Component& c, const CheckReporter& report) { fn(static_cast<const C&>(c), report); };
    return *this;
  }

  // Where this type's update and fixedUpdate run among the other types' (see UpdateOrder).
  TypeBuilder& updateOrder(int order) {
    info_.updateOrder = std::clamp(order, UpdateOrder::kEarliest, UpdateOrder::kLatest);
    return *this;
  }

  // A check of authored values, run on every loaded component of this type.
  TypeBuilder& check(void (*fn)(const C&, const CheckReporter&)) {
    info_.check = [fn](const Component& c, const CheckReporter& report) { fn(static_cast<const C&>(c), report); };
    return *this;
  }

  TypeBuilder& method(const char* name, void (C::*fn)()) {
    info_.methods.push_back(MethodInfo{name, ArgKind::None,
                                       [fn](Component& c, const Value&) {
                                         (static_cast<C&>(c).*fn)();
                                         return true;
                                       },
                                       [](const Value&) { return true; }});
    return *this;
  }

  template <class A>
  TypeBuilder& method(const char* name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m{name, argKind<Arg>(), nullptr, [](const Value& v) {
                    Arg a{};
                    return FieldTraits<Arg>::set(a, v);
                  }};
    m.call = [fn](Component& c, const Value& v) {
      Arg a{};
      if (!FieldTraits<Arg>::set(a, v)) return false;
      (static_cast<C&>(c).*fn)(a);
      return true;
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class Arg>
  static constexpr ArgKind argKind() {
    if constexpr (std::is_same_v<Arg, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<Arg, int> || std::is_enum_v<Arg>) return ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>) return ArgKind::Float;
    else {
      static_assert(std::is_same_v<Arg, std::string>, "methods take int, float, bool, enum or string");
      return ArgKind::String;
    }
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // A name taken already is a conflict (see conflicts()): the type gets a description of its
  // own that no lookup by name finds, so the first type keeps its name and factory.
  template <class C>
  bool add(std::string_view name, void (*reflect)(TypeBuilder<C>&), std::string_view source = {}) {
    static_assert(std::is_base_of_v<Component, C>, "components derive from engine::Component");
    TypeInfo& info = addType(name, source);
    info.hasUpdate = !std::is_same_v<decltype(&C::update), void (Component::*)()>;
    info.hasFixedUpdate = !std::is_same_v<decltype(&C::fixedUpdate), void (Component::*)()>;
    info.create = [] { return static_cast<Component*>(new C()); };
    info.clone = [](const Component& c) { return static_cast<Component*>(new C(static_cast<const C&>(c))); };
    info.cloneInto = [](void* p, const Component& c) {
      return static_cast<Component*>(::new (p) C(static_cast<const C&>(c)));
    };
    info.size = sizeof(C);
    TypeBuilder<C> builder(info);
    if (reflect) reflect(builder);
    typeOf<C>() = &info;
    return true;
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo& at(int id) const { return *types_[id]; }
  // One line per name registered twice, naming where both came from; empty when all is well.
  // The application refuses to start when there is any.
  const std::vector<std::string>& conflicts() const { return conflicts_; }
  int count() const { return static_cast<int>(types_.size()); }

  // The registered description of C (null before registration).
  template <class C>
  static const TypeInfo*& typeOf() {
    static const TypeInfo* info = nullptr;
    return info;
  }

 private:
  TypeInfo& addType(std::string_view name, std::string_view source);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<TypeInfo>> refused_;  // second registrations of a taken name
  std::vector<std::string> conflicts_;
  StringMap<TypeInfo*> byName_;
};

#define REDOUBT_DETAIL_CAT2(a, b) a##b
#define REDOUBT_DETAIL_CAT(a, b) REDOUBT_DETAIL_CAT2(a, b)

// Registers a component type under its unqualified name; the block that follows lists its
// fields and methods through `t`.
#define REDOUBT_COMPONENT(Type) REDOUBT_COMPONENT_AS(Type, #Type)
#define REDOUBT_COMPONENT_AS(Type, name)                                                       \
  static void REDOUBT_DETAIL_CAT(redoubtReflect_, __LINE__)(::engine::TypeBuilder<Type> & t); \
  [[maybe_unused]] static const bool REDOUBT_DETAIL_CAT(redoubtRegistered_, __LINE__) =       \
      ::engine::TypeRegistry::instance().add<Type>(                                           \
          name, &REDOUBT_DETAIL_CAT(redoubtReflect_, __LINE__), __FILE__);                     \
  static void REDOUBT_DETAIL_CAT(redoubtReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

}  // namespace engine
