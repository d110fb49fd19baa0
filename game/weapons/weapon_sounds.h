#pragma once
// The guns' sounds: shots on the weapon source, reload, raising and switching on the
// weapon-handling source, all from the weapon sound list of the sound component.
#include "game/audio/enum_sounds.h"

enum class GunSoundSource { Weapon, WeaponHandling };

void PlayGunSound(EnumSounds kind, GunSoundSource source);
