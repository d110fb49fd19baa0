/*
 * Registers Light's fields and enum names with the type registry, and keeps each light in the
 * shared enabled list between onEnable and onDisable.
 */
#include "engine/render/light.h"

#include "engine/core/type_registry.h"

namespace engine {

template <>
std::span<const char* const> enumNames<LightType>() {
  static constexpr const char* kNames[] = {"Directional", "Point"};
  return kNames;
}

REDOUBT_COMPONENT(Light) {
  t.field("lightType", &Light::lightType);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("lightsGround", &Light::lightsGround);
}

void Light::onEnable() { EnabledList<Light>::add(this, listIndex_); }
void Light::onDisable() {
  // The accessor hands the list the private index of whichever light it asks about.
  EnabledList<Light>::remove(listIndex_, [](Light& l) -> ListIndex& { return l.listIndex_; });
}

}  // namespace engine
