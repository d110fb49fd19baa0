#pragma once
// The level each sound kind plays at, set by ear and by meter for a busy battle: the player's
// gun on top, hostile fire and blasts a step below, handling and UI clicks clear but smaller,
// the music under all of it (and ducked further by the mixer while guns fire). Every clip peaks
// near full scale, so these levels are what leaves headroom for sounds to overlap. The player's
// volumes (ScriptGlobal::g_SoundValue, g_MusicVolume) scale them.
#include "game/audio/enum_sounds.h"

// Which list a sound came from: one kind can sound in two families (the player's machine gun
// and a soldier's rifle are both FIRE_MACHINE_GUN).
enum class SoundFamily { Weapon, Tank, Enemy, Player, Menu };

// 0..1, the source volume at full sound volume.
float SoundLevel(EnumSounds kind, SoundFamily family);

// The music source's volume at full music volume.
inline constexpr float kMusicLevel = 0.8f;

// The explosion source's volume at full sound volume.
inline constexpr float kExplosionLevel = 0.55f;
