/*
 * Reads and writes a renderer's colours by name. MaterialColors tries slot first, which maps the
 * drawn names to fields, and falls back to ColorProperties, a short list searched in order.
 */
#include "engine/render/material.h"

namespace engine {

template <>
std::span<const char* const> enumNames<BlendMode>() {
  static constexpr const char* kNames[] = {"Opaque", "Alpha", "Additive"};
  return kNames;
}

void ColorProperties::set(std::string_view name, const Color& c) {
  for (auto& [key, value] : entries_) {
    if (key == name) {
      value = c;
      return;
    }
  }
  entries_.emplace_back(std::string(name), c);
}

// The pointer goes straight into entries_, so setting a new name may invalidate it.
const Color* ColorProperties::find(std::string_view name) const {
  for (const auto& [key, value] : entries_) {
    if (key == name) return &value;
  }
  return nullptr;
}

Color* MaterialColors::slot(std::string_view name) const {
  if (name == "_Color") return color;
  if (name == "_TintColor") return tint;
  // Where emission is null, the name counts as undrawn and is kept in others, if there is one.
  if (name == "_EmissionColor") return emission;
  return nullptr;
}

void MaterialColors::set(std::string_view name, const Color& c) const {
  if (Color* s = slot(name)) *s = c;
  else if (others) others->set(name, c);
}

Color MaterialColors::get(std::string_view name, const Color& fallback) const {
  if (const Color* s = slot(name)) return *s;
  if (others) {
    if (const Color* c = others->find(name)) return *c;
  }
  return fallback;
}

bool MaterialColors::has(std::string_view name) const {
  return slot(name) != nullptr || (others && others->find(name) != nullptr);
}

}  // namespace engine
