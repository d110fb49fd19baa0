#pragma once
// Scene-set entries mapping a sound or music kind to its clip; SoundsManager keeps lists of
// them per family of sounds.
#include "engine/audio/audio_clip_ref.h"
#include "engine/core/field_traits.h"
#include "game/audio/enum_sounds.h"

struct SoundsContainer {
  EnumSounds m_Type = EnumSounds::FIRE_PISTOL;
  engine::AudioClipRef m_Sound;

  static void reflect(engine::RecordBuilder<SoundsContainer>& b) {
    b.field("m_Type", &SoundsContainer::m_Type).field("m_Sound", &SoundsContainer::m_Sound);
  }
};

struct MusicContainer {
  EnumMusic m_Type = EnumMusic::NONE;
  engine::AudioClipRef m_Music;

  static void reflect(engine::RecordBuilder<MusicContainer>& b) {
    b.field("m_Type", &MusicContainer::m_Type).field("m_Music", &MusicContainer::m_Music);
  }
};
