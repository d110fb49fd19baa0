/*
 * Picks the audio source for a gun sound, and stays silent while there is no SoundsManager.
 */
#include "game/weapons/weapon_sounds.h"

#include "game/audio/sounds_manager.h"

void PlayGunSound(EnumSounds kind, GunSoundSource source) {
  SoundsManager* s = SoundsManager::Instance();
  if (!s) return;
  s->PlaySound(kind, source == GunSoundSource::Weapon ? s->m_SoundSourceWeapon : s->m_SoundSourceWeaponHandling,
               s->m_WeaponSounds);
}
