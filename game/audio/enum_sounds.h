#pragma once
// The sound and music kinds that game code asks SoundsManager for. Content names them by
// their spelled names ("FIRE_PISTOL", "CoinsAdding", "MENU").
#include <span>

#include "engine/core/field_traits_fwd.h"

enum class EnumSounds {
  FIRE_PISTOL,
  FIRE_MACHINE_GUN,
  FIRE_BOW,
  FIRE_SHOTGUN,
  FIRE_HMG,
  FIRE_MP5,
  FIRE_ROCKET,
  FIRE_SNIPER,
  SWITCH_WEAPON,
  TANKMOVING,
  TANKFIRE,
  RELOAD_PISTOL,
  RELOAD_MACHINE_GUN,
  RELOAD_BOW,
  RELOAD_SHOTGUN,
  RELOAD_HMG,
  RELOAD_MP5,
  RELOAD_ROCKET,
  RELOAD_SNIPER,
  READY_PISTOL,
  READY_MACHINE_GUN,
  READY_BOW,
  READY_SHOTGUN,
  READY_HMG,
  READY_MP5,
  READY_ROCKET,
  READY_SNIPER,
  ENEMY_DEATH,
  PLAYER_HIT,
  BTN_CLICK,
  Achievement,
  CoinsAdding,
};

enum class EnumMusic {
  NONE,
  MENU,
  GAMEPLAY,
  FROM_PARAMETER,
};

namespace engine {
template <>
std::span<const char* const> enumNames<EnumSounds>();
template <>
std::span<const char* const> enumNames<EnumMusic>();
}  // namespace engine
