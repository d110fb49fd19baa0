#include "engine/core/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// A float reaching an int field from data or a script: in range it truncates, outside it has no
// int value at all (the cast would be undefined).
TEST(ValueAsInt, FloatsConvertOnlyWithinIntRange) {
  struct Case { float in; std::optional<int> out; };
  const Case cases[] = {
      {2.9f, 2},
      {-2.9f, -2},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {-2147483648.0f, std::numeric_limits<int>::min()},
      {2147483648.0f, std::nullopt},
      {1e20f, std::nullopt},
      {-1e20f, std::nullopt},
      {std::numeric_limits<float>::infinity(), std::nullopt},
      {std::nanf(""), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(valueAsInt(Value{c.in}), c.out) << c.in;
}

}  // namespace
}  // namespace engine
