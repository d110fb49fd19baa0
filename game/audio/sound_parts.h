#pragma once
// Building blocks of the game's synthesised sound effects, each rendered (added) into a
// buffer at a start time in seconds. Levels are rough linear amplitudes; clips are normalised
// afterwards.
#include <cstdint>
#include <string_view>

#include "engine/audio/synth_buffer.h"

namespace sound_parts {

// A finished one-shot or loop as a clip: one-shots fade out over their last 20 ms (no click),
// then the loudest sample is brought to `peak`.
engine::AudioClip finish(engine::SynthBuffer b, std::string_view name, float peak = 0.9f);

// A gunshot: a bright crack, a noisy body, a falling low thump and a darker tail.
struct Shot {
  float crackHz;       // centre of the crack's band
  float crackTau;      // seconds
  float bodyLowPassHz;
  float bodyTau;
  float thumpHz;       // start pitch; it falls to half
  float thumpTau;
  float thumpLevel;
  float tailLowPassHz;
  float tailTau;       // 0: no tail
  uint32_t seed;
};
void shot(engine::SynthBuffer& b, float at, const Shot& s, float level = 1.0f);

// A metallic click: a short band of noise with a ringing partial; `heavy` adds a low knock.
void click(engine::SynthBuffer& b, float at, float hz, float level, bool heavy, uint32_t seed);
// Air or cloth moving: band-passed noise whose centre slides from fromHz to toHz.
void swish(engine::SynthBuffer& b, float at, float seconds, float fromHz, float toHz, float level, uint32_t seed);
// A bell-like ping: inharmonic sine partials with their own decays.
void bell(engine::SynthBuffer& b, float at, float hz, float tau, float level, float pan = 0.0f);
// A short voiced cry: a falling buzz through two vowel formants.
void grunt(engine::SynthBuffer& b, float at, float seconds, float fromHz, float toHz, float formant1,
           float formant2, float level, uint32_t seed);
// A dull low impact (a body or a heavy object landing).
void thud(engine::SynthBuffer& b, float at, float hz, float tau, float level, uint32_t seed);
// A plucked string (Karplus-Strong): `damping` near 1 rings longer.
void pluckString(engine::SynthBuffer& b, float at, float hz, float seconds, float damping, float level,
                 uint32_t seed, float pan = 0.0f);

}  // namespace sound_parts
