/*
 * Looks up clips by kind in the scene-set lists and starts them on audio sources, with volumes
 * built from the player's settings and fixed levels. PlaySound works out the sound family from the
 * list it is given, scales the volume and restarts the source with the clip GetSound finds. Music
 * takes a separate path through PlayMusic and GetMusic on one source, whose volume
 * MusicVolumeChanging can also update while a tune plays.
 */
#include "game/audio/sounds_manager.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/audio/sound_levels.h"
#include "game/core/script_global.h"
#include "game/core/singleton.h"

using engine::AudioClipRef;
using engine::AudioSource;

// Members are registered under string names, so renaming one in C++ leaves its registered name
// unchanged until the string is edited too.
REDOUBT_COMPONENT(SoundsManager) {
  t.field("m_Musics", &SoundsManager::m_Musics);
  t.field("m_WeaponSounds", &SoundsManager::m_WeaponSounds);
  t.field("m_TankSounds", &SoundsManager::m_TankSounds);
  t.field("m_EnemySounds", &SoundsManager::m_EnemySounds);
  t.field("m_PlayerSounds", &SoundsManager::m_PlayerSounds);
  t.field("m_MenuSounds", &SoundsManager::m_MenuSounds);
  t.field("m_MusicSource", &SoundsManager::m_MusicSource);
  t.field("m_SoundSourceWeapon", &SoundsManager::m_SoundSourceWeapon);
  t.field("m_SoundSourceTank", &SoundsManager::m_SoundSourceTank);
  t.field("m_SoundSourceEnemy", &SoundsManager::m_SoundSourceEnemy);
  t.field("m_SoundSourceWeaponHandling", &SoundsManager::m_SoundSourceWeaponHandling);
  t.field("m_SoundSourcePlayer", &SoundsManager::m_SoundSourcePlayer);
  t.field("m_SoundSourceMenu", &SoundsManager::m_SoundSourceMenu);
  t.field("m_SoundSourceExplosion", &SoundsManager::m_SoundSourceExplosion);
  t.method("MusicVolumeChanging", &SoundsManager::MusicVolumeChanging);
}

engine::Ref<SoundsManager> SoundsManager::instance;

SoundsManager* SoundsManager::Instance() { return CachedInstance(instance, /*includeInactive=*/false); }

void SoundsManager::PlaySound(EnumSounds enumSound, const engine::Ref<AudioSource>& source,
                              const std::vector<SoundsContainer>& list) {
  AudioSource* s = source.get();
  if (!s) return;
  // The family follows from the list's address, not its contents, so callers must pass the
  // manager's own member list. A copy of m_EnemySounds would get the Weapon level, as would any
  // list not matched below.
  SoundFamily family = SoundFamily::Weapon;
  if (&list == &m_TankSounds) family = SoundFamily::Tank;
  else if (&list == &m_EnemySounds) family = SoundFamily::Enemy;
  else if (&list == &m_PlayerSounds) family = SoundFamily::Player;
  else if (&list == &m_MenuSounds) family = SoundFamily::Menu;
  // Resets any pitch set on this source earlier, so it doesn't carry over into the new sound.
  s->setPitch(1.0f);
  // At a sound value of 0.5, a kind with level 0.6 starts at 0.3.
  s->setVolume(ScriptGlobal::g_SoundValue * SoundLevel(enumSound, family));
  s->stop();
  s->setClip(GetSound(enumSound, list));
  s->play();
}

AudioClipRef SoundsManager::GetSound(EnumSounds enumSound, const std::vector<SoundsContainer>& list) const {
  for (const SoundsContainer& entry : list) {
    if (entry.m_Type == enumSound) return entry.m_Sound;
  }
  // An empty clip still goes through PlaySound's stop and setClip, so the previous sound ends even
  // when the kind has no entry.
  return {};
}

// Only MENU sets the volume here; the other cases leave the source's volume as it was. The clip
// argument matters only for FROM_PARAMETER.
void SoundsManager::PlayMusic(EnumMusic enumMusic, AudioClipRef clip) {
  AudioSource* music = m_MusicSource.get();
  if (!music) return;
  switch (enumMusic) {
    case EnumMusic::NONE:
      music->setClip({});
      break;
    case EnumMusic::MENU: {
      AudioClipRef menu = GetMusic(EnumMusic::MENU);
      // Comparing clips lets the tune run on when the menu is requested again, instead of jumping
      // back to its start.
      if (menu != music->clip()) {
        music->setVolume(ScriptGlobal::g_MusicVolume * kMusicLevel);
        music->setClip(menu);
        music->setLoop(true);
        music->play();
      }
      // Runs even when the tune was already playing, so a changed music setting still takes
      // effect.
      music->setVolume(ScriptGlobal::g_MusicVolume * kMusicLevel);
      break;
    }
    case EnumMusic::GAMEPLAY:
      music->setClip(GetMusic(EnumMusic::GAMEPLAY));
      music->setLoop(true);
      music->play();
      break;
    case EnumMusic::FROM_PARAMETER:
      music->setClip(clip);
      music->setLoop(true);
      music->play();
      break;
  }
}

AudioClipRef SoundsManager::GetMusic(EnumMusic enumMusic) const {
  for (const MusicContainer& entry : m_Musics) {
    if (entry.m_Type == enumMusic) return entry.m_Music;
  }
  return {};
}

void SoundsManager::MusicVolumeChanging() {
  if (AudioSource* music = m_MusicSource.get()) music->setVolume(ScriptGlobal::g_MusicVolume * kMusicLevel);
}
