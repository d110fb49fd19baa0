/*
 * Supplies the spelled names of the sound and music kinds as tables indexed by enumerator value,
 * so each string must sit at its enumerator's position.
 */
#include "game/audio/enum_sounds.h"

namespace engine {

template <>
std::span<const char* const> enumNames<EnumSounds>() {
  static constexpr const char* kNames[] = {
      "FIRE_PISTOL",        "FIRE_MACHINE_GUN", "FIRE_BOW",          "FIRE_SHOTGUN",   "FIRE_HMG",
      "FIRE_MP5",           "FIRE_ROCKET",      "FIRE_SNIPER",       "SWITCH_WEAPON",  "TANKMOVING",
      "TANKFIRE",           "RELOAD_PISTOL",    "RELOAD_MACHINE_GUN", "RELOAD_BOW",    "RELOAD_SHOTGUN",
      "RELOAD_HMG",         "RELOAD_MP5",       "RELOAD_ROCKET",     "RELOAD_SNIPER",  "READY_PISTOL",
      "READY_MACHINE_GUN",  "READY_BOW",        "READY_SHOTGUN",     "READY_HMG",      "READY_MP5",
      "READY_ROCKET",       "READY_SNIPER",     "ENEMY_DEATH",       "PLAYER_HIT",     "BTN_CLICK",
      "Achievement",        "CoinsAdding",
  };
  // Ties the table's length to the last enumerator: CoinsAdding is 31, so 32 strings are required.
  // Order is not compared, so a new name goes in at its enumerator's place.
  static_assert(std::size(kNames) == static_cast<size_t>(EnumSounds::CoinsAdding) + 1);
  return kNames;
}

template <>
std::span<const char* const> enumNames<EnumMusic>() {
  static constexpr const char* kNames[] = {"NONE", "MENU", "GAMEPLAY", "FROM_PARAMETER"};
  return kNames;
}

}  // namespace engine
