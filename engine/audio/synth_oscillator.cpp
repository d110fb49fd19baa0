/*
 * Twelve notes double the frequency: 69 gives 440 Hz, 81 gives 880.
 */
#include "engine/audio/synth_oscillator.h"

namespace engine {

float noteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

}  // namespace engine
