#pragma once
// The synthesised instruments of the game's music. Each adds one note into a (usually loop)
// buffer starting at a frame; notes that ring past the end of a loop buffer wrap to its start.
// `held` is seconds until release; pan runs from -1 (left) to 1 (right).
#include <cstdint>

#include "engine/audio/synth_buffer.h"

namespace music {

// Soft, slowly swelling chord tone: three detuned saws under a low-pass.
void pad(engine::SynthBuffer& b, int frame, float hz, float held, float level, float pan);
// A plucked, slightly bell-like tone for arpeggios and calm melodies.
void pluck(engine::SynthBuffer& b, int frame, float hz, float level, float pan);
// A round bass: sine with a little filtered saw for edge.
void bass(engine::SynthBuffer& b, int frame, float hz, float held, float level, float pan);
// A buzzy square lead with vibrato.
void lead(engine::SynthBuffer& b, int frame, float hz, float held, float level, float pan);
// Drums.
void kick(engine::SynthBuffer& b, int frame, float level);
void snare(engine::SynthBuffer& b, int frame, float level, uint32_t seed);
void hat(engine::SynthBuffer& b, int frame, float level, bool open, uint32_t seed);

}  // namespace music
