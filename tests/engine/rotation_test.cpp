#include "engine/math/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtx/string_cast.hpp>

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

::testing::AssertionResult vecNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tol)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// q and -q are the same rotation.
::testing::AssertionResult sameRotation(const Quat& actual, const Quat& expected,
                                        float tol = kTol) {
  const Quat e = glm::dot(actual, expected) < 0.0f ? -expected : expected;
  const Vec4 d = glm::abs(Vec4(actual.x - e.x, actual.y - e.y, actual.z - e.z, actual.w - e.w));
  if (glm::all(glm::lessThanEqual(d, Vec4(tol)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << glm::to_string(actual) << " is not +-" << glm::to_string(expected);
}

::testing::AssertionResult isUnit(const Quat& q) {
  const float len = glm::length(q);
  if (std::isfinite(len) && std::abs(len - 1.0f) < kTol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(q) << " has length " << len;
}

// Distance between two angles around the circle, degrees.
double circularDistance(double a, double b) { return std::abs(std::remainder(a - b, 360.0)); }

::testing::AssertionResult inWrappedRange(const Vec3& e) {
  for (int i = 0; i < 3; ++i) {
    if (!(e[i] >= 0.0f && e[i] < 360.0f)) {
      return ::testing::AssertionFailure() << glm::to_string(e) << " component " << i
                                           << " is outside [0, 360)";
    }
  }
  return ::testing::AssertionSuccess();
}

// Independent of the code under test: 2 acos |w| of a unit quaternion, degrees.
float rotationAngle(const Quat& q) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
}

Quat yawQuat(float degrees) { return quatFromEuler(Vec3(0.0f, degrees, 0.0f)); }

// ---------------------------------------------------------------------------------------------

TEST(RotationConventions, SingleAxisTurnsMatchTheWorldAxes) {
  struct Case {
    Vec3 axis;
    float degrees;
    Vec3 in, out;
  };
  const Vec3 down30(0.0f, -0.5f, std::sqrt(3.0f) / 2.0f);  // forward pitched 30 down
  const Case cases[] = {
      {kUp, 90.0f, kForward, kRight},       // yaw right
      {kUp, -90.0f, kForward, -kRight},     // yaw left
      {kUp, 90.0f, kRight, -kForward},      // right swings to the back
      {kUp, 180.0f, kForward, -kForward},
      {kRight, 90.0f, kForward, -kUp},      // pitch down
      {kRight, -90.0f, kForward, kUp},      // pitch up
      {kRight, 30.0f, kForward, down30},
      {kForward, 90.0f, kRight, kUp},       // roll: right goes up
      {kForward, 90.0f, kUp, -kRight},
      {kUp, 450.0f, kForward, kRight},      // a full turn more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.axis) + " by " + std::to_string(c.degrees));
    // GLM's right-hand-rule formula, on these axes, gives exactly the intended turns ...
    EXPECT_TRUE(vecNear(glm::angleAxis(glm::radians(c.degrees), c.axis) * c.in, c.out));
    // ... and the Euler entry point (x pitch, y yaw, z roll) agrees with it.
    const Quat q = quatFromEuler(c.axis * c.degrees);
    EXPECT_TRUE(isUnit(q));
    EXPECT_TRUE(vecNear(q * c.in, c.out));
  }
}

TEST(RotationConventions, EulerAppliesRollThenPitchThenYaw) {
  const float c30 = std::cos(glm::radians(30.0f)), s30 = 0.5f;
  const float c45 = std::sqrt(0.5f);
  struct Case {
    Vec3 euler;
    Vec3 (*axis)(const Quat&);
    Vec3 expected;
  };
  const Case cases[] = {
      // Pitch before yaw: the look direction keeps its 30 degree dip while turned 45 right.
      // (Yaw first would leave it at y = -0.5 * cos 45 instead.)
      {{30.0f, 45.0f, 0.0f}, forwardOf, {c45 * c30, -s30, c45 * c30}},
      // Roll before yaw: right rolls up to +Y and yaw leaves it there.
      // (Yaw first would send right to -Z, where roll about Z keeps it.)
      {{0.0f, 90.0f, 90.0f}, rightOf, kUp},
      // Roll before pitch: up rolls to -X and pitch leaves it there.
      {{90.0f, 0.0f, 90.0f}, upOf, -kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.euler));
    EXPECT_TRUE(vecNear(c.axis(quatFromEuler(c.euler)), c.expected));
  }

  const Quat yaw45 = glm::angleAxis(glm::radians(45.0f), kUp);
  const Quat pitch30 = glm::angleAxis(glm::radians(30.0f), kRight);
  const Quat roll60 = glm::angleAxis(glm::radians(60.0f), kForward);
  EXPECT_TRUE(sameRotation(quatFromEuler({30.0f, 45.0f, 0.0f}), yaw45 * pitch30));
  EXPECT_TRUE(sameRotation(quatFromEuler({30.0f, 45.0f, 60.0f}), yaw45 * pitch30 * roll60));
}

// ---------------------------------------------------------------------------------------------

TEST(EulerAngles, ReadBackIsWrappedAndCanonical) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{-10.0f, 0.0f, 0.0f}, {350.0f, 0.0f, 0.0f}},
      {{370.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}},
      {{0.0f, 370.0f, 0.0f}, {0.0f, 10.0f, 0.0f}},
      {{0.0f, 0.0f, -90.0f}, {0.0f, 0.0f, 270.0f}},
      {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
      {{-30.0f, -45.0f, -60.0f}, {330.0f, 315.0f, 300.0f}},
      {{0.0f, -720.0f, 180.0f}, {0.0f, 0.0f, 180.0f}},
      // Pitch past vertical reads back as the equivalent upright-range pitch, turned round.
      {{100.0f, 0.0f, 0.0f}, {80.0f, 180.0f, 180.0f}},
      // Straight down / up: yaw and roll share an axis; the whole turn is read as yaw.
      {{90.0f, 30.0f, 20.0f}, {90.0f, 10.0f, 0.0f}},
      {{-90.0f, 30.0f, 20.0f}, {270.0f, 50.0f, 0.0f}},
      // Just below zero must not come back as 360 or negative.
      {{-0.00001f, -0.00001f, -0.00001f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.in));
    const Vec3 e = eulerFromQuat(quatFromEuler(c.in));
    EXPECT_TRUE(inWrappedRange(e));
    for (int i = 0; i < 3; ++i) EXPECT_LT(circularDistance(e[i], c.out[i]), 1e-3) << i;
  }
}

TEST(EulerAngles, RoundTripGivesTheSameRotation) {
  std::vector<Quat> rotations;
  const float angles[] = {-360.0f, -270.0f, -180.0f, -90.0f, -89.999f, -45.0f, -0.00001f, 0.0f,
                          0.00001f, 10.0f, 89.99f,   90.0f,  90.001f, 135.0f, 180.0f,
                          270.0f,   359.99998f,      450.0f};
  for (float p : angles) {
    for (float y : angles) {
      for (float r : {0.0f, 20.0f, -90.0f, 180.0f, 359.99998f}) {
        rotations.push_back(quatFromEuler({p, y, r}));
      }
    }
  }
  // Arbitrary rotations, and some only a hair away from looking straight down or up.
  std::mt19937 rng(20240611u);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  for (int i = 0; i < 2000; ++i) {
    const Quat q(uniform(rng), uniform(rng), uniform(rng), uniform(rng));
    if (glm::length(q) > 0.1f) rotations.push_back(glm::normalize(q));
  }
  for (float tiny : {1e-3f, 1e-5f, 1e-7f, 3e-8f}) {
    for (float sign : {1.0f, -1.0f}) {
      rotations.push_back(glm::angleAxis(glm::radians(sign * (90.0f - tiny)), kRight) *
                          glm::angleAxis(0.4f, kForward));
      rotations.push_back(glm::angleAxis(1.3f, kUp) *
                          glm::angleAxis(glm::radians(sign * 90.0f) + tiny, kRight) *
                          glm::angleAxis(-2.1f, kForward));
    }
  }

  for (const Quat& q : rotations) {
    SCOPED_TRACE(glm::to_string(q));
    const Vec3 e = eulerFromQuat(q);
    ASSERT_TRUE(inWrappedRange(e));
    EXPECT_TRUE(sameRotation(quatFromEuler(e), q, 2e-5f)) << glm::to_string(e);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(AngleWrap, WrapAngle360) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{0.0f, 0.0f},    {-0.0f, 0.0f},     {360.0f, 0.0f},  {-360.0f, 0.0f},
                        {180.0f, 180.0f}, {-180.0f, 180.0f}, {540.0f, 180.0f}, {-90.0f, 270.0f},
                        {725.5f, 5.5f},  {359.5f, 359.5f},  {-1e6f, 80.0f}};
  for (const Case& c : cases) {
    const float w = wrapAngle360(c.in);
    EXPECT_FLOAT_EQ(w, c.out) << c.in;
    EXPECT_FALSE(std::signbit(w)) << c.in;
  }
  // A hair below zero rounds to 360 in float; it must come out as 0 (or just below 360).
  for (float tiny : {-0.00001f, -1e-20f, -1e-45f}) {
    const float w = wrapAngle360(tiny);
    EXPECT_TRUE(w >= 0.0f && w < 360.0f) << tiny << " -> " << w;
    EXPECT_LT(circularDistance(w, 0.0), 1e-4) << tiny;
  }
}

TEST(AngleWrap, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float current, target, delta;
  };
  const Case cases[] = {
      {0.0f, 90.0f, 90.0f},     {90.0f, 0.0f, -90.0f},     {10.0f, 350.0f, -20.0f},
      {350.0f, 10.0f, 20.0f},   {0.0f, 180.0f, 180.0f},    {0.0f, -180.0f, 180.0f},
      {180.0f, 0.0f, 180.0f},   {0.0f, 540.0f, 180.0f},    {720.0f, 0.0f, 0.0f},
      {-170.0f, 170.0f, -20.0f}, {0.0f, 180.001f, -179.999f}, {0.0f, -0.00001f, -0.00001f},
      {0.0f, 0.00001f, 0.00001f}, {1e6f, 0.0f, 80.0f},
  };
  for (const Case& c : cases) {
    const float d = deltaAngle(c.current, c.target);
    EXPECT_NEAR(d, c.delta, 1e-4f) << c.current << " -> " << c.target;
    EXPECT_TRUE(d > -180.0f && d <= 180.0f) << d;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(LookRotation, ForwardAlongDirectionAndUpAsCloseAsPossible) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {kForward, kUp},           {kRight, kUp},
      {-kForward, kUp},          {{1.0f, -1.0f, 0.0f}, kUp},
      {{0.0f, 0.0f, 5.0f}, kUp}, {{3.0f, 2.0f, -1.0f}, {0.0f, 7.0f, 0.0f}},
      {kForward, {0.0f, 1.0f, 1.0f}},  // up leaning along forward
      {kRight, {0.0f, 1.0f, 1.0f}},    // up leaning sideways: a roll
      {kForward, -kUp},                // upside down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.forward) + " up " + glm::to_string(c.up));
    const Quat q = lookRotation(c.forward, c.up);
    EXPECT_TRUE(isUnit(q));
    const Vec3 f = glm::normalize(c.forward);
    EXPECT_TRUE(vecNear(forwardOf(q), f));
    EXPECT_TRUE(vecNear(upOf(q), glm::normalize(c.up - f * glm::dot(c.up, f))));
  }
  // The same frames as the Euler angles a player would name.
  EXPECT_TRUE(sameRotation(lookRotation(kForward), identityQuat()));
  EXPECT_TRUE(sameRotation(lookRotation(kRight), yawQuat(90.0f)));
  EXPECT_TRUE(sameRotation(lookRotation({1.0f, -1.0f, 0.0f}), quatFromEuler({45.0f, 90.0f, 0.0f})));
}

TEST(LookRotation, DegenerateInputsStayFinite) {
  EXPECT_TRUE(sameRotation(lookRotation(Vec3(0.0f)), identityQuat()));
  EXPECT_TRUE(sameRotation(lookRotation(Vec3(0.0f), kRight), identityQuat()));

  struct Case {
    Vec3 forward, up;
  };
  const Case parallel[] = {
      {kUp, kUp}, {-kUp, kUp}, {{0.0f, 5.0f, 0.0f}, kUp}, {kRight, kRight}, {-kForward, kForward},
      {kForward, Vec3(0.0f)}, {{1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}},
  };
  for (const Case& c : parallel) {
    SCOPED_TRACE(glm::to_string(c.forward) + " up " + glm::to_string(c.up));
    const Quat q = lookRotation(c.forward, c.up);
    EXPECT_TRUE(isUnit(q));
    EXPECT_TRUE(vecNear(forwardOf(q), glm::normalize(c.forward)));
  }
  // Looking straight up or down with world up keeps yaw and roll at zero.
  EXPECT_TRUE(sameRotation(lookRotation(kUp), quatFromEuler({-90.0f, 0.0f, 0.0f})));
  EXPECT_TRUE(sameRotation(lookRotation(-kUp), quatFromEuler({90.0f, 0.0f, 0.0f})));
}

// ---------------------------------------------------------------------------------------------

TEST(FromToRotation, TakesFromOntoToByTheShortestTurn) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {
      {kForward, kRight},
      {kRight, kUp},
      {{0.0f, 0.0f, 3.0f}, {0.0f, 2.0f, 0.0f}},
      {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 2.0f}},
      {kForward, kForward},
      {kForward, {0.0f, 0.001f, -1.0f}},  // nearly opposite
      // Opposite: any half turn about an axis perpendicular to `from`.
      {kForward, -kForward},
      {kUp, -kUp},
      {kRight, -kRight},
      {{1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.from) + " -> " + glm::to_string(c.to));
    const Quat q = fromToRotation(c.from, c.to);
    EXPECT_TRUE(isUnit(q));
    EXPECT_TRUE(vecNear(q * glm::normalize(c.from), glm::normalize(c.to)));
    // Shortest: the turn is no larger than the angle between the directions.
    const glm::dvec3 a = glm::normalize(glm::dvec3(c.from)), b = glm::normalize(glm::dvec3(c.to));
    const double between = glm::degrees(std::acos(glm::clamp(glm::dot(a, b), -1.0, 1.0)));
    EXPECT_NEAR(rotationAngle(q), between, 1e-2);
  }
  // Turning round a horizontal direction is a yaw, not a flip onto the head.
  EXPECT_TRUE(vecNear(upOf(fromToRotation(kForward, -kForward)), kUp));
  EXPECT_TRUE(sameRotation(fromToRotation(Vec3(0.0f), kRight), identityQuat()));
}

// ---------------------------------------------------------------------------------------------

TEST(AngleBetween, Rotations) {
  const float tiny = 0.01f;
  struct Case {
    Quat a, b;
    float degrees;
  };
  const Case cases[] = {
      {identityQuat(), identityQuat(), 0.0f},
      {identityQuat(), yawQuat(90.0f), 90.0f},
      {identityQuat(), yawQuat(270.0f), 90.0f},  // the shorter way round
      {yawQuat(0.0f), yawQuat(180.0f), 180.0f},
      {yawQuat(30.0f), -yawQuat(30.0f), 0.0f},  // same rotation, opposite sign
      {quatFromEuler({10.0f, 20.0f, 30.0f}), quatFromEuler({10.0f, 20.0f, 30.0f + tiny}), tiny},
      {identityQuat(), quatFromEuler({90.0f, 0.0f, 0.0f}), 90.0f},
  };
  for (const Case& c : cases) {
    const float d = angleBetween(c.a, c.b);
    EXPECT_NEAR(d, c.degrees, 1e-3f) << glm::to_string(c.a) << " " << glm::to_string(c.b);
    EXPECT_NEAR(angleBetween(c.b, c.a), d, 1e-4f);
  }
}

TEST(AngleBetween, Directions) {
  const float e = glm::radians(0.001f);
  struct Case {
    Vec3 a, b;
    float degrees;
  };
  const Case cases[] = {
      {kRight, kUp, 90.0f},
      {kRight, -kRight, 180.0f},
      {kRight, {2.0f, 0.0f, 0.0f}, 0.0f},
      {{1.0f, 1.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, 45.0f},
      {kRight, Vec3(0.0f), 0.0f},
      {Vec3(0.0f), Vec3(0.0f), 0.0f},
      {kRight, {std::cos(e), std::sin(e), 0.0f}, 0.001f},  // acos would read 0 here
      {kRight, {-std::cos(e), std::sin(e), 0.0f}, 179.999f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(angleBetween(c.a, c.b), c.degrees, 1e-4f)
        << glm::to_string(c.a) << " " << glm::to_string(c.b);
  }
}

// ---------------------------------------------------------------------------------------------

TEST(RotateToward, StepsByAtMostTheLimitAndLandsExactly) {
  struct Case {
    Quat from, to;
    float step;
    Quat expected;
  };
  const Quat yaw90 = yawQuat(90.0f);
  const Case cases[] = {
      {identityQuat(), yaw90, 30.0f, yawQuat(30.0f)},
      {identityQuat(), -yaw90, 30.0f, yawQuat(30.0f)},      // sign of `to` does not matter
      {yawQuat(10.0f), yawQuat(350.0f), 5.0f, yawQuat(5.0f)},  // the shorter way, through 0
      {identityQuat(), yaw90, 0.0f, identityQuat()},
      {yawQuat(30.0f), identityQuat(), -30.0f, yawQuat(60.0f)},  // negative turns away
      {yawQuat(30.0f), identityQuat(), -1000.0f, yawQuat(180.0f)},  // ... at most to opposite
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(glm::to_string(c.from) + " -> " + glm::to_string(c.to) + " by " +
                 std::to_string(c.step));
    EXPECT_TRUE(sameRotation(rotateToward(c.from, c.to, c.step), c.expected));
  }

  // A step at least as large as the remaining angle returns the target itself, bit for bit.
  const Quat to = quatFromEuler({-20.0f, 130.0f, 5.0f});
  const Quat from = quatFromEuler({40.0f, -75.0f, 0.0f});
  const float total = angleBetween(from, to);
  for (float step : {total, total + 1e-3f, 1000.0f}) {
    const Quat q = rotateToward(from, to, step);
    EXPECT_EQ(q.x, to.x);
    EXPECT_EQ(q.y, to.y);
    EXPECT_EQ(q.z, to.z);
    EXPECT_EQ(q.w, to.w);
  }
  EXPECT_EQ(rotateToward(to, to, 1.0f).w, to.w);
}

TEST(RotateToward, RepeatedStepsNeverOvershoot) {
  const Quat to = quatFromEuler({-20.0f, 130.0f, 5.0f});
  Quat q = quatFromEuler({40.0f, -75.0f, 0.0f});
  const float step = 7.0f;
  float remaining = angleBetween(q, to);
  const int expectedSteps = static_cast<int>(std::ceil(remaining / step));
  int steps = 0;
  while (q != to && steps < 100) {
    const Quat next = rotateToward(q, to, step);
    ++steps;
    EXPECT_TRUE(isUnit(next));
    EXPECT_NEAR(angleBetween(q, next), std::min(step, remaining), 1e-3f);
    const float left = angleBetween(next, to);
    EXPECT_NEAR(left, std::max(0.0f, remaining - step), 1e-3f);
    q = next;
    remaining = left;
  }
  EXPECT_EQ(steps, expectedSteps);
}

// ---------------------------------------------------------------------------------------------

TEST(MoveToward, VectorStopsAtTarget) {
  struct Case {
    Vec3 current, target;
    float step;
    Vec3 expected;
  };
  const Vec3 far(10.0f, 0.0f, 0.0f);
  const Case cases[] = {
      {Vec3(0.0f), far, 3.0f, {3.0f, 0.0f, 0.0f}},
      {Vec3(0.0f), far, 0.0f, Vec3(0.0f)},
      {Vec3(0.0f), far, 10.0f, far},
      {Vec3(0.0f), far, 100.0f, far},
      {{1.0f, 1.0f, 1.0f}, {4.0f, 5.0f, 1.0f}, 2.5f, {2.5f, 3.0f, 1.0f}},
      {far, far, 1.0f, far},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(vecNear(moveToward(c.current, c.target, c.step), c.expected))
        << glm::to_string(c.current) << " -> " << glm::to_string(c.target) << " by " << c.step;
  }

  // Steps that do not divide the distance: each coordinate approaches without passing the target,
  // and the last step lands exactly on it.
  const Vec3 start(-7.1f, 10.25f, 0.0f);
  const Vec3 target(0.3f, -12.567f, 1e-3f);
  Vec3 p = start;
  int steps = 0;
  while (p != target && steps < 1000) {
    const Vec3 next = moveToward(p, target, 0.37f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(std::abs(target[i] - next[i]), std::abs(target[i] - p[i])) << i;
      EXPECT_GE((target[i] - next[i]) * (target[i] - p[i]), 0.0f) << i;
    }
    p = next;
    ++steps;
  }
  EXPECT_EQ(p, target);
  EXPECT_EQ(steps, static_cast<int>(std::ceil(glm::distance(start, target) / 0.37f)));
}

TEST(MoveToward, ScalarStopsAtTarget) {
  struct Case {
    float current, target, step, expected;
  };
  const Case cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f},   {10.0f, 0.0f, 3.0f, 7.0f},   {0.0f, 10.0f, 10.0f, 10.0f},
      {0.0f, 10.0f, 20.0f, 10.0f}, {-5.0f, -8.0f, 4.0f, -8.0f}, {5.0f, 5.0f, 1.0f, 5.0f},
      {0.0f, 10.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const float r = moveToward(c.current, c.target, c.step);
    EXPECT_FLOAT_EQ(r, c.expected) << c.current << " -> " << c.target << " by " << c.step;
    EXPECT_LE(std::abs(c.target - r), std::abs(c.target - c.current));
  }
}

}  // namespace
}  // namespace engine
