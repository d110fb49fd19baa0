/*
 * Checks that nested log captures each see lines written while they live, so the outer one counts
 * three.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesLinesWrittenWhileItLives) {
  engine::LogCapture outer;
  engine::logInfo("before ", 1);
  {
    engine::LogCapture inner;
    engine::logWarning("inner ", 2.5f);
    EXPECT_TRUE(inner.contains("inner 2.5"));
    EXPECT_FALSE(inner.contains("before"));
  }
  engine::logError("after");
  EXPECT_EQ(outer.lines().size(), 3u);
}
