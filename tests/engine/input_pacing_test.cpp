// The sleep before a frame's input follows the main thread's idle time in recent frames: it
// holds steady once taken (the sleep counts as idle with the shorter wait it leaves), drops at
// once when a frame leaves less idle, and stays off after a scene's first frame until the new
// scene's frames have shown theirs.
#include "engine/app/input_pacing.h"

#include <gtest/gtest.h>

namespace {

using engine::InputPacing;

// One frame as the desktop runs it: the wait for the frame before, then the sleep it is given,
// taken exactly. Returns that sleep.
double frame(InputPacing& pacing, double waitedMs) {
  pacing.frameWaited(waitedMs);
  const double sleep = pacing.sleepMs();
  pacing.slept(sleep);
  return sleep;
}

TEST(InputPacing, SleepFollowsTheIdleTimeOfRecentFrames) {
  InputPacing pacing;
  EXPECT_EQ(pacing.sleepMs(), 0.0) << "no sleep before frames have shown any idle time";
  // A rasteriser that leaves the main thread 8 ms idle a frame: once every recent frame showed
  // it, the sleep is that less the margin, and the wait the sleep leaves keeps it there.
  double sleep = 0.0;
  for (int i = 0; i < InputPacing::kFrames; ++i) sleep = frame(pacing, 8.0);
  EXPECT_DOUBLE_EQ(sleep, 8.0 - InputPacing::kMarginMs);
  for (int i = 0; i < 3 * InputPacing::kFrames; ++i) sleep = frame(pacing, InputPacing::kMarginMs);
  EXPECT_DOUBLE_EQ(sleep, 8.0 - InputPacing::kMarginMs) << "the sleep neither creeps up nor decays";

  // A step that ran 1 ms over its margin: that frame found 1 ms less idle, and the sleep
  // shrinks by as much at once.
  EXPECT_DOUBLE_EQ(frame(pacing, InputPacing::kMarginMs - 1.0), 8.0 - InputPacing::kMarginMs - 1.0);
}

TEST(InputPacing, ANewSceneStartsWithoutASleep) {
  InputPacing pacing;
  for (int i = 0; i < InputPacing::kFrames; ++i) frame(pacing, 8.0);
  // A scene's first frame: no sleep until each of the frames the sleep follows is the new
  // scene's, then their idle time decides.
  pacing.restart();
  EXPECT_EQ(pacing.sleepMs(), 0.0);
  for (int i = 1; i < InputPacing::kFrames; ++i) EXPECT_EQ(frame(pacing, 5.0), 0.0) << "frame " << i;
  EXPECT_DOUBLE_EQ(frame(pacing, 5.0), 5.0 - InputPacing::kMarginMs);
}

TEST(InputPacing, IdleTooShortForASleepGivesNone) {
  struct Case {
    double idleMs;
    double sleepMs;
  };
  const Case cases[] = {
      {0.0, 0.0},
      {InputPacing::kMarginMs, 0.0},
      {InputPacing::kMarginMs + InputPacing::kMinSleepMs * 0.9, 0.0},
      {InputPacing::kMarginMs + InputPacing::kMinSleepMs, InputPacing::kMinSleepMs},
  };
  for (const Case& c : cases) {
    InputPacing pacing;
    for (int i = 0; i < InputPacing::kFrames; ++i) pacing.frameWaited(c.idleMs);
    EXPECT_DOUBLE_EQ(pacing.sleepMs(), c.sleepMs) << "idle " << c.idleMs;
  }
}

}  // namespace
