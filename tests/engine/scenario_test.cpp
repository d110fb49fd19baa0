// Scenario scripts: parsing, waiting and the report of a failed expectation.
#include <gtest/gtest.h>

#include "engine/app/frame_stats.h"
#include "engine/app/scenario.h"
#include "engine/core/globals.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

int gProbe = 5;

TEST(ScenarioScript, SplitsQuotedWordsAndDropsComments) {
  EXPECT_EQ(splitScriptLine(R"(call "Root/Main Menu" Type.Do "two words" # note)"),
            (std::vector<std::string>{"call", "Root/Main Menu", "Type.Do", "two words"}));
  EXPECT_TRUE(splitScriptLine("   # only a comment").empty());
}

TEST(ScenarioScript, FailedExpectationNamesTheLineTheExpectedAndTheActualValue) {
  World world;
  SceneObject* o = world.createObject("Stats");
  world.addComponent<FrameStats>(*o);
  GlobalRegistry::instance().add("probe", &gProbe);

  ScenarioRunner runner;
  ASSERT_TRUE(runner.loadText("wait-frames 3\nexpect-global probe 5\n\nexpect Stats FrameStats.frames 4\n", "t.txt"));
  int frames = 0;
  while (!runner.finished() && !runner.failed() && frames < 100) {
    runner.runFrame();
    world.step(0.02f);
    ++frames;
  }
  ASSERT_TRUE(runner.failed());
  EXPECT_EQ(frames, 4) << "the expectation ran on the frame after the wait";
  EXPECT_NE(runner.failure().find("t.txt:4: expect Stats FrameStats.frames 4"), std::string::npos) << runner.failure();
  EXPECT_NE(runner.failure().find("expected: 4"), std::string::npos);
  EXPECT_NE(runner.failure().find("actual:   3"), std::string::npos);
}

TEST(ScenarioScript, UnknownCommandsAreRefusedBeforeAnythingRuns) {
  ScenarioRunner runner;
  EXPECT_FALSE(runner.loadText("wait 1\nfly away\n", "t.txt"));
  EXPECT_TRUE(runner.failed());
}

}  // namespace
