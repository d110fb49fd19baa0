#pragma once
// The live particles of one emitter in a buffer of fixed capacity: adding to a full buffer
// drops the particle, and stepping never allocates. Expired particles are removed by moving
// the last one into their place, so the order is arbitrary.
#include <span>
#include <vector>

#include "engine/math/types.h"

namespace engine {

struct Particle {
  Vec3 position{0.0f};  // metres, in world or emitter space (see ParticleEmitter::worldSpace)
  Vec3 velocity{0.0f};  // metres per second
  float age = 0.0f;     // seconds since emission
  float lifetime = 1.0f;
  float sizeScale = 1.0f;  // this particle's share of the emitter's size

  // 0 at emission to 1 at expiry.
  float lifeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleBuffer {
 public:
  ParticleBuffer() = default;
  ParticleBuffer(const ParticleBuffer&) = default;
  ParticleBuffer& operator=(const ParticleBuffer&) = default;
  // The storage is kept for the next buffer of its capacity: emitters on template copies come
  // and go with every shot, and their buffers allocate nothing once warmed up.
  ~ParticleBuffer();

  // Allocates room for `capacity` particles, keeping the live ones that fit.
  void setCapacity(int capacity);
  int capacity() const { return static_cast<int>(storage_.size()); }
  int size() const { return count_; }
  bool full() const { return count_ >= capacity(); }

  // False (and nothing added) when full.
  bool add(const Particle& p);
  // Ages every particle by dt seconds, removes the ones past their lifetime, and moves the
  // rest under `acceleration` (m/s²) with velocity damped by `drag` (fraction per second).
  void step(float dt, const Vec3& acceleration, float drag);
  void clear() { count_ = 0; }

  std::span<const Particle> particles() const { return {storage_.data(), static_cast<size_t>(count_)}; }

 private:
  std::vector<Particle> storage_;
  int count_ = 0;
};

}  // namespace engine
