/*
 * Stores component type descriptions and finds them by unqualified name. addType gives an accepted
 * type a dense id and a map entry; a repeated name is recorded as a conflict and stays out of
 * both.
 */
#include "engine/core/type_registry.h"

#include "engine/core/log.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const FieldInfo& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const MethodInfo& m : methods) {
    if (m.name == n) return &m;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
  // Built on first call, so static registrations in different .cpp files can run in any order.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::addType(std::string_view name, std::string_view source) {
  // Registered under the unqualified name: content and scripts say "BoxCollider".
  if (auto pos = name.rfind("::"); pos != std::string_view::npos) name = name.substr(pos + 2);
  auto info = std::make_unique<TypeInfo>();
  info->name = std::string(name);
  info->source = std::string(source.empty() ? "(unknown file)" : source);
  if (auto it = byName_.find(name); it != byName_.end()) {
    conflicts_.push_back(concat("component type name \"", name, "\" is registered twice: by ", it->second->source,
                                " and by ", info->source));
    // Kept alive because the caller goes on filling in the returned description; its id stays -1.
    refused_.push_back(std::move(info));
    return *refused_.back();
  }
  info->id = static_cast<int>(types_.size());
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  // The raw pointer survives growth of types_, which moves the unique_ptrs and not the
  // descriptions.
  byName_.emplace(raw->name, raw);
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace engine
