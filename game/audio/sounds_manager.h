#pragma once
// The scene's sound component: one looping music source and seven one-voice sound sources,
// each reserved for a family of sounds, and the scene-set lists that map sound and music kinds
// to clips. Every other component plays sounds through it:
//
//   SoundsManager* s = SoundsManager::Instance();
//   if (s) s->PlaySound(EnumSounds::FIRE_PISTOL, s->m_SoundSourceWeapon, s->m_WeaponSounds);
//
// A new sound on a source cuts the one that source was playing; sources overlap freely.
// Sound volume is ScriptGlobal::g_SoundValue times the kind's level (sound_levels.h), taken
// when a sound starts; music volume is ScriptGlobal::g_MusicVolume times kMusicLevel, applied at
// once by MusicVolumeChanging. Missing sources or clips play nothing.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/audio/sounds_container.h"

class SoundsManager : public engine::Component {
 public:
  std::vector<MusicContainer> m_Musics;
  std::vector<SoundsContainer> m_WeaponSounds;
  std::vector<SoundsContainer> m_TankSounds;
  std::vector<SoundsContainer> m_EnemySounds;
  std::vector<SoundsContainer> m_PlayerSounds;
  std::vector<SoundsContainer> m_MenuSounds;
  engine::Ref<engine::AudioSource> m_MusicSource;
  engine::Ref<engine::AudioSource> m_SoundSourceWeapon;
  engine::Ref<engine::AudioSource> m_SoundSourceTank;
  engine::Ref<engine::AudioSource> m_SoundSourceEnemy;
  engine::Ref<engine::AudioSource> m_SoundSourceWeaponHandling;
  engine::Ref<engine::AudioSource> m_SoundSourcePlayer;
  engine::Ref<engine::AudioSource> m_SoundSourceMenu;
  engine::Ref<engine::AudioSource> m_SoundSourceExplosion;

  // The cached single SoundsManager (reads as null once it is removed).
  static engine::Ref<SoundsManager> instance;
  // The cached one, or else the first active one of the loaded scenes (then cached); null
  // when there is none.
  static SoundsManager* Instance();

  // Plays the first clip of `enumSound` in `list` on `source` from its start, at pitch 1 and
  // the current sound volume times the kind's level in the family of `list`, cutting what the
  // source played. No entry: the source goes quiet.
  void PlaySound(EnumSounds enumSound, const engine::Ref<engine::AudioSource>& source,
                 const std::vector<SoundsContainer>& list);
  // The clip of the first entry of that kind, or none.
  engine::AudioClipRef GetSound(EnumSounds enumSound, const std::vector<SoundsContainer>& list) const;
  // Switches the music on m_MusicSource: NONE removes the clip; MENU keeps the menu tune
  // running when it is already the clip; GAMEPLAY always restarts the battle tune;
  // FROM_PARAMETER plays `clip`, looping.
  void PlayMusic(EnumMusic enumMusic, engine::AudioClipRef clip = {});
  // The clip of the first m_Musics entry of that kind, or none.
  engine::AudioClipRef GetMusic(EnumMusic enumMusic) const;
  // Applies ScriptGlobal::g_MusicVolume (times kMusicLevel) to the music source (after the music
  // slider moved).
  void MusicVolumeChanging();
};
