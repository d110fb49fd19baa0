/*
 * Keeps the live particles packed at the front of storage_, with count_ marking their end: add
 * writes there and step closes the gaps. Storage passes between buffers of equal capacity through
 * the spares list, filled by the destructor and searched by setCapacity.
 */
#include "engine/render/particle_buffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Storage of removed buffers, by capacity; main thread only, like the world.
constexpr size_t kMaxSpare = 256;

std::vector<std::vector<Particle>>& spares() {
  static std::vector<std::vector<Particle>> list;
  return list;
}

}  // namespace

ParticleBuffer::~ParticleBuffer() {
  auto& list = spares();
  if (storage_.empty() || list.size() >= kMaxSpare) return;
  // Reserving the full list once means later destructors never reallocate it.
  if (list.capacity() == 0) list.reserve(kMaxSpare);
  list.push_back(std::move(storage_));
}

void ParticleBuffer::setCapacity(int capacity) {
  capacity = std::max(capacity, 0);
  if (storage_.empty() && capacity > 0) {
    auto& list = spares();
    for (size_t i = list.size(); i-- > 0;) {
      // Only an exact match serves, since the size of storage_ is the buffer's capacity.
      if (list[i].size() == static_cast<size_t>(capacity)) {
        storage_ = std::move(list[i]);
        if (i + 1 != list.size()) list[i] = std::move(list.back());
        list.pop_back();
        count_ = 0;
        return;
      }
    }
  }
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
      // i stays put, so the particle moved in is still aged in this same step.
      p = storage_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity = (p.velocity + acceleration * dt) * damping;
    p.position += p.velocity * dt;
    ++i;
  }
}

}  // namespace engine
