// The browser build writes floats with floatCharsByPrintf: it must give what std::to_chars gives
// natively for the numbers the game shows, and read back exactly for any float.
#include "engine/core/float_chars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

TEST(FloatChars, PrintfMatchesToCharsForShownNumbers) {
  for (float v : {0.0f, 1.0f, 12.0f, 30.0f, 250.0f, 999.0f, 0.5f, 0.1f, 2.75f, -3.0f, 16777215.0f, 1e-7f, 1e8f, 0.001f, 1.0f / 3.0f, 3.4028235e38f}) {
    char a[32], b[32];
    EXPECT_EQ(std::string(floatCharsByPrintf(a, a + sizeof a, v)), std::string(floatChars(b, b + sizeof b, v))) << v;
  }
}

TEST(FloatChars, PrintfReadsBackExactly) {
  for (float v : {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, -7.0000005f, 123456.79f}) {
    char buf[32];
    std::string text(floatCharsByPrintf(buf, buf + sizeof buf, v));
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

}  // namespace
}  // namespace engine
