#pragma once
// A fingerprint of where everything in a world stands: two runs that went the same way give the
// same number, and a run that went another way almost surely gives another.
#include <cstdint>

namespace engine {

class World;

// FNV-1a over every live object's name, active flag and local position, rotation and scale,
// walked from the roots in hierarchy order. Bit-exact: -0 and 0 differ, as they would in a
// diverged run.
uint64_t transformHash(const World& world);

}  // namespace engine
