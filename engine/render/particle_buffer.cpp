#include "engine/render/particle_buffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleBuffer::setCapacity(int capacity) {
  capacity = std::max(capacity, 0);
  storage_.resize(static_cast<size_t>(capacity));
  storage_.shrink_to_fit();
  count_ = std::min(count_, capacity);
}

bool ParticleBuffer::add(const Particle& p) {
  if (full()) return false;
  storage_[static_cast<size_t>(count_++)] = p;
  return true;
}

void ParticleBuffer::step(float dt, const Vec3& acceleration, float drag) {
  // Exact exponential damping keeps large frame times stable.
  const float damping = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
  for (int i = 0; i < count_;) {
    Particle& p = storage_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = storage_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity = (p.velocity + acceleration * dt) * damping;
    p.position += p.velocity * dt;
    ++i;
  }
}

}  // namespace engine
