#pragma once
// Which of the mixer's two buses a source plays on. Effects are summed as they are; the music
// bus is ducked while the effects bus carries loud sound (see MixDynamics).
#include <span>

#include "engine/core/field_traits.h"

namespace engine {

enum class AudioBus { Effects, Music };

template <>
std::span<const char* const> enumNames<AudioBus>();

}  // namespace engine
