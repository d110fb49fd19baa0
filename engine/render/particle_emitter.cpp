/*
 * Emits, moves and retires the particles of an effect. Enabling lists the emitter, sizes its
 * buffer and may call play, which fires the burst and opens the emission window; update then runs
 * simulate, which steps the live particles and turns rate into whole counts for emit. The buffer
 * needs its capacity before play, because emit stops at a full one.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

template <>
std::span<const char* const> enumNames<ParticleAlignment>() {
  static constexpr const char* kNames[] = {"Billboard", "Local"};
  return kNames;
}

REDOUBT_COMPONENT(ParticleEmitter) {
  t.field("playOnAwake", &ParticleEmitter::playOnAwake);
  t.field("loop", &ParticleEmitter::loop);
  t.field("duration", &ParticleEmitter::duration);
  t.field("burstCount", &ParticleEmitter::burstCount);
  t.field("rate", &ParticleEmitter::rate);
  t.field("maxParticles", &ParticleEmitter::maxParticles);
  t.field("lifetime", &ParticleEmitter::lifetime);
  t.field("lifetimeVariation", &ParticleEmitter::lifetimeVariation);
  t.field("speed", &ParticleEmitter::speed);
  t.field("speedVariation", &ParticleEmitter::speedVariation);
  t.field("spread", &ParticleEmitter::spread);
  t.field("radius", &ParticleEmitter::radius);
  t.field("startSize", &ParticleEmitter::startSize);
  t.field("endSize", &ParticleEmitter::endSize);
  t.field("sizeVariation", &ParticleEmitter::sizeVariation);
  t.field("startColor", &ParticleEmitter::startColor);
  t.field("endColor", &ParticleEmitter::endColor);
  t.field("tint", &ParticleEmitter::tint);
  t.field("gravity", &ParticleEmitter::gravity);
  t.field("drag", &ParticleEmitter::drag);
  t.field("softness", &ParticleEmitter::softness);
  t.field("blend", &ParticleEmitter::blend);
  t.field("worldSpace", &ParticleEmitter::worldSpace);
  t.field("alignment", &ParticleEmitter::alignment);
  t.method("play", &ParticleEmitter::play);
  t.method("stop", &ParticleEmitter::stop);
  t.method("clear", &ParticleEmitter::clear);
  t.method("emit", &ParticleEmitter::emit);
  t.check([](const ParticleEmitter& e, const CheckReporter& report) {
    if (e.maxParticles < 1 || e.maxParticles > 4096) report("maxParticles", "must be 1 to 4096");
    if (e.lifetime <= 0.0f) report("lifetime", "must be above 0 seconds");
  });
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Each emitter draws from its own sequence, so effects never shift the game's random numbers;
// seeds follow creation order, so a run repeats exactly.
uint32_t nextSeed() {
  static uint32_t seed = 0x9E3779B9u;
  seed += 0x6D2B79F5u;
  // A xorshift never leaves a zero state, and random01 takes zero as not yet seeded, so the low
  // bit is forced on.
  return seed | 1u;
}

}  // namespace

float ParticleEmitter::random01() {
  if (rng_ == 0) rng_ = nextSeed();
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 to just below 1 and cannot
  // round up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// Spreads evenly around value: 10 with variation 0.2 gives 8 up to just under 12.
float ParticleEmitter::vary(float value, float variation) {
  return value * (1.0f + variation * (2.0f * random01() - 1.0f));
}

void ParticleEmitter::onEnable() {
  EnabledList<ParticleEmitter>::add(this, listIndex_);
  const int capacity = std::clamp(maxParticles, 1, 4096);
  if (buffer_.capacity() != capacity) buffer_.setCapacity(capacity);
  if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
  EnabledList<ParticleEmitter>::remove(listIndex_, [](ParticleEmitter& e) -> ListIndex& { return e.listIndex_; });
  emitting_ = false;
  // Clearing keeps the storage, so enabling again with the same maxParticles allocates nothing.
  buffer_.clear();
}

void ParticleEmitter::update() { simulate(world().time().deltaTime); }

void ParticleEmitter::play() {
  // Without loop, a zero rate or duration leaves no emission window; the burst below goes out
  // either way.
  emitting_ = loop || (rate > 0.0f && duration > 0.0f);
  emitTimeLeft_ = duration;
  emitCarry_ = 0.0f;
  emit(burstCount);
}

void ParticleEmitter::stop() { emitting_ = false; }

void ParticleEmitter::emit(int count) {
  if (count <= 0) return;
  const SceneObject& o = object();
  const Vec3 origin = worldSpace ? o.position() : Vec3(0.0f);
  const Quat rotation = worldSpace ? o.rotation() : identityQuat();
  // Directions uniform over the cap within `spread` of +Z.
  const float minCos = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  for (int i = 0; i < count && !buffer_.full(); ++i) {
    // Even steps in cosTheta cover equal areas of the sphere. With spread 90, minCos is 0 and a
    // draw of 0.25 gives 0.75; spread 0 gives +Z for any draw.
    const float cosTheta = 1.0f - random01() * (1.0f - minCos);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * kPi * random01();
    const Vec3 dir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    Vec3 offset(0.0f);
    if (radius > 0.0f) {
      // Rejection sampling of the unit ball: a few tries on average, bounded.
      for (int tries = 0; tries < 8; ++tries) {
        offset = Vec3(random01(), random01(), random01()) * 2.0f - 1.0f;
        if (glm::dot(offset, offset) <= 1.0f) break;
      }
      offset *= radius;
    }
    Particle p;
    p.position = origin + rotation * offset;
    p.velocity = rotation * dir * vary(speed, speedVariation);
    // A variation of 1 or more could draw a lifetime of zero or below; the floor keeps it
    // positive.
    p.lifetime = std::max(vary(lifetime, lifetimeVariation), 1e-3f);
    p.sizeScale = vary(1.0f, sizeVariation);
    buffer_.add(p);
  }
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0.0f) return;
  Vec3 acceleration(0.0f, -gravity, 0.0f);
  // Local particles move in the object's axes, so world-down gravity is turned into them.
  if (!worldSpace) acceleration = object().inverseTransformDirection(acceleration);
  // Stepping before emitting leaves new particles at age 0, where they were born, until the next
  // update.
  buffer_.step(dt, acceleration, drag);
  if (!emitting_) return;
  float emitFor = dt;
  if (!loop) {
    // The last frame emits only for the time left, say 0.01 s of a 0.016 s frame.
    emitFor = std::min(dt, emitTimeLeft_);
    emitTimeLeft_ -= dt;
    if (emitTimeLeft_ <= 0.0f) emitting_ = false;
  }
  // The fraction carries over: rate 50 at 0.016 s adds 0.8, so the first frame emits none and the
  // second emits one, keeping 0.6. Particles a full buffer refuses are not carried.
  emitCarry_ += rate * emitFor;
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  emit(n);
}

}  // namespace engine
