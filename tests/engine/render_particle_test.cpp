// Particle emitters: how many particles bursts and rates make, that the buffer never grows
// past its capacity, that particles expire at their lifetime and move under speed and gravity.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/particle_emitter.h"

namespace engine {
namespace {

// Drives real particle emitters in a small world and checks them by count, storage address and
// position. The helper builds each emitter on an inactive object, applies the test's settings,
// then activates it, and that activation fires the configured burst. Tests therefore start with
// the burst already in the buffer and step time by hand with simulate().
class ParticleTest : public ::testing::Test {
 protected:
  // Emitters are set up before they are enabled, as content does.
  template <class Setup>
  ParticleEmitter* emitter(Setup setup) {
    SceneObject* o = world_.createObject("fx");
    o->setActive(false);
    auto* e = o->addComponent<ParticleEmitter>();
    setup(*e);
    o->setActive(true);
    return e;
  }
  World world_;
};

TEST_F(ParticleTest, BurstsAndRatesEmitWithinTheCapacity) {
  struct Case {
    const char* name;
    int burst;
    float rate, duration;
    bool loop;
    int capacity;
    float seconds;  // simulated after play, in 1/60 s frames
    int expected;
  };
  // Expected counts are the burst plus rate times emitting time, cut to the capacity: 20/s for 0.5
  // s gives 10, looping through the full 1 s gives 20, and 3 + 100 stops at 16.
  const Case cases[] = {
      {"a burst", 5, 0, 1, false, 10, 0.0f, 5},
      {"a burst larger than the buffer", 50, 0, 1, false, 10, 0.0f, 10},
      {"a rate for its duration", 0, 20, 0.5f, false, 100, 1.0f, 10},
      {"a looping rate", 0, 20, 0.5f, true, 100, 1.0f, 20},
      {"a looping rate over a small buffer", 3, 100, 1, true, 16, 1.0f, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleEmitter* e = emitter([&c](ParticleEmitter& p) {
      p.burstCount = c.burst;
      p.rate = c.rate;
      p.duration = c.duration;
      p.loop = c.loop;
      p.maxParticles = c.capacity;
      // Longer than any case simulates, so nothing expires and the count equals what was emitted.
      p.lifetime = 5.0f;
    });
    // Taken after activation, so a later change of address means the buffer moved while emitting.
    const auto* storage = e->particles().data();
    for (int f = 0; f < static_cast<int>(c.seconds * 60.0f + 0.5f); ++f) e->simulate(1.0f / 60.0f);
    EXPECT_NEAR(e->particleCount(), c.expected, 1);
    EXPECT_LE(e->particleCount(), c.capacity);
    EXPECT_EQ(e->particles().data(), storage) << "the buffer was reallocated";
  }
}

TEST_F(ParticleTest, ParticlesExpireAtTheirLifetimeAndTheEmitterFallsQuiet) {
  ParticleEmitter* e = emitter([](ParticleEmitter& p) {
    p.burstCount = 8;
    p.lifetime = 0.5f;
    p.lifetimeVariation = 0.2f;  // 0.4 to 0.6 s
  });
  ASSERT_EQ(e->particleCount(), 8);
  // 23 frames end just before the shortest life of 0.4 s; the 14 after them reach 37/60 s, just
  // past the longest of 0.6 s.
  for (int f = 0; f < 23; ++f) e->simulate(1.0f / 60.0f);  // 0.38 s
  EXPECT_EQ(e->particleCount(), 8);
  for (int f = 0; f < 14; ++f) e->simulate(1.0f / 60.0f);  // 0.62 s
  EXPECT_EQ(e->particleCount(), 0);
  EXPECT_FALSE(e->isAlive());
  e->play();
  EXPECT_EQ(e->particleCount(), 8);
  e->object().setActive(false);
  EXPECT_EQ(e->particleCount(), 0) << "a disabled emitter keeps no particles";
}

TEST_F(ParticleTest, ParticlesLeaveAlongForwardAndFallUnderGravity) {
  ParticleEmitter* e = emitter([](ParticleEmitter& p) {
    p.burstCount = 4;
    p.spread = 0;
    p.speed = 10;
    p.gravity = 9.81f;
    p.lifetime = 2;
  });
  // Drops the burst fired on activation at the old position and heading, which would fail the
  // checks below.
  e->clear();
  e->object().setPositionAndRotation(Vec3(1, 2, 3), quatFromEuler(Vec3(0, 90, 0)));  // +Z turned to +X
  e->emit(4);
  for (int f = 0; f < 60; ++f) e->simulate(1.0f / 60.0f);
  for (const Particle& p : e->particles()) {
    EXPECT_NEAR(p.position.x, 1 + 10, 0.01f);
    // Summing the fall over 60 steps can differ from the exact 4.905 m by about 9.81/120 = 0.08 m,
    // hence the wider tolerance.
    EXPECT_NEAR(p.position.y, 2 - 0.5f * 9.81f, 0.1f);  // stepped: within 2% of the exact fall
    EXPECT_NEAR(p.position.z, 3, 0.01f);
  }
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheEmitter) {
  ParticleEmitter* e = emitter([](ParticleEmitter& p) {
    p.burstCount = 1;
    // With no speed of its own, a particle could only shift through the emitter's move.
    p.speed = 0;
    p.worldSpace = false;
  });
  ASSERT_EQ(e->particleCount(), 1);
  e->object().setPosition(Vec3(5, 0, 0));
  e->simulate(0.1f);
  EXPECT_EQ(e->particles()[0].position, Vec3(0.0f)) << "kept in the emitter's space";
}

}  // namespace
}  // namespace engine
