#pragma once
// The game's sounds and music by clip name: synthesised on first use through the shared
// AudioClipLibrary (content names them, e.g. "m_Sound": "shot_pistol"). Every recipe is
// registered when the program starts.
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"

struct GameClip {
  const char* name;
  engine::AudioClip (*build)(std::string_view name);
};

// Every clip the game ships, in no particular order.
std::span<const GameClip> gameClips();

// Recipes by group (gun_sounds.cpp, effect_sounds.cpp, music_tunes.cpp).
std::span<const GameClip> gunClips();
std::span<const GameClip> effectClips();
std::span<const GameClip> musicClips();
