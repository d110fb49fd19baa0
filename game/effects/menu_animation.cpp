#include "game/effects/menu_animation.h"

#include "engine/core/type_registry.h"

template <>
std::span<const char* const> engine::enumNames<MenuAnimation::EnumAnimType>() {
  static constexpr const char* kNames[] = {"POSITION", "SCALE"};
  return kNames;
}

REDOUBT_COMPONENT(MenuAnimation) { t.field("m_AnimType", &MenuAnimation::m_AnimType); }
