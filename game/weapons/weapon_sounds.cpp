#include "game/weapons/weapon_sounds.h"

// Silent until the sound component exists; the guns already name their sound kinds.
void PlayGunSound(int, GunSoundSource) {}
