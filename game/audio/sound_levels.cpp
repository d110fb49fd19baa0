#include "game/audio/sound_levels.h"

float SoundLevel(EnumSounds kind, SoundFamily family) {
  using S = EnumSounds;
  switch (family) {
    case SoundFamily::Weapon:
      if (kind >= S::FIRE_PISTOL && kind <= S::FIRE_SNIPER) return 0.5f;
      return 0.4f;  // switching, reloading, raising: close to the ear but not a shot
    case SoundFamily::Tank:
      return kind == S::TANKMOVING ? 0.25f : 0.45f;  // the engine drone sits under everything
    case SoundFamily::Enemy:
      return kind == S::ENEMY_DEATH ? 0.4f : 0.3f;  // several soldiers fire; one is heard at a time
    case SoundFamily::Player:
      return 0.55f;  // being hit must be heard over the fight
    case SoundFamily::Menu:
      if (kind == S::BTN_CLICK) return 0.55f;
      if (kind == S::CoinsAdding) return 0.35f;  // ticks many times a second
      return 0.5f;
  }
  return 0.5f;
}
