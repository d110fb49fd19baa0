/*
 * Turns strike()'s times into whole attack frames and a decay factor per sample.
 */
#include "engine/audio/synth_envelope.h"

#include "engine/audio/audio_clip.h"

namespace engine {

Strike::Strike(float attackSeconds, float tau)
    : attackFrames_(static_cast<int>(attackSeconds * kMixRate)), k_(std::exp(-1.0f / (tau * kMixRate))) {}

}  // namespace engine
