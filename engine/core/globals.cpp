/*
 * Binds names to variables owned elsewhere. Each add overload stores two closures over the
 * caller's pointer, so get() reads and set() writes the variable itself and no copy is kept here.
 * A registered variable must therefore outlive every later lookup of its name, and adding a name
 * again replaces the earlier entry.
 */
#include "engine/core/globals.h"

#include "engine/core/field_traits.h"

namespace engine {

GlobalRegistry& GlobalRegistry::instance() {
  static GlobalRegistry registry;
  return registry;
}

void GlobalRegistry::add(std::string_view name, int* v) {
  entries_[std::string(name)] = {[v] { return Value(*v); }, [v](const Value& x) { return FieldTraits<int>::set(*v, x); }};
}

void GlobalRegistry::add(std::string_view name, float* v) {
  entries_[std::string(name)] = {[v] { return Value(*v); },
                                 [v](const Value& x) { return FieldTraits<float>::set(*v, x); }};
}

void GlobalRegistry::add(std::string_view name, bool* v) {
  entries_[std::string(name)] = {[v] { return Value(*v); }, [v](const Value& x) { return FieldTraits<bool>::set(*v, x); }};
}

void GlobalRegistry::add(std::string_view name, std::string* v) {
  entries_[std::string(name)] = {[v] { return Value(*v); },
                                 [v](const Value& x) { return FieldTraits<std::string>::set(*v, x); }};
}

void GlobalRegistry::addArray(std::string_view name, std::span<int> elements) {
  // Elements 0 and 1 of "g_A" become "g_A[0]" and "g_A[1]"; the pointers go to the caller's array,
  // so the span itself may be temporary.
  for (size_t i = 0; i < elements.size(); ++i) add(std::string(name) + "[" + std::to_string(i) + "]", &elements[i]);
}

Value GlobalRegistry::get(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? Value{} : it->second.get();
}

bool GlobalRegistry::set(std::string_view name, const Value& v) {
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.set(v);
}

bool GlobalRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

}  // namespace engine
