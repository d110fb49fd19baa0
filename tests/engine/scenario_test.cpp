// Scenario scripts: parsing, the checks made when a script is loaded, repeat blocks, waiting on a
// condition, and the report of a failed expectation.
#include <gtest/gtest.h>

#include "engine/app/frame_stats.h"
#include "engine/app/scenario.h"
#include "engine/core/globals.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Drives whole scenario scripts through ScenarioRunner and checks what they report. A script is
// loaded from text, which already refuses malformed lines; run then alternates a script frame with
// a world step until the script finishes or fails. Tests judge the outcome by the frame count, the
// failure text, the echoed log lines or the state of the world. FrameStats serves as a value that
// changes with the steps, and this variable, registered by address, as a global the script can
// read.
int gProbe = 5;

// Runs the script a frame at a time (0.02 s each) until it ends or fails; returns the frames run.
// The world does not step after the last frame, so it shows what the script last saw.
int run(ScenarioRunner& runner, World& world, int most = 1000) {
  int frames = 0;
  while (frames < most) {
    runner.runFrame();
    ++frames;
    // Leaving before the step keeps the world at the state the last script frame read. When the
    // limit of frames ends the loop instead, the script is neither finished nor failed, so callers
    // check one of the two.
    if (runner.finished() || runner.failed()) break;
    world.step(0.02f);
  }
  return frames;
}

std::vector<std::string> echoed(const ScenarioRunner& runner) {
  std::vector<std::string> out;
  for (const std::string& line : runner.log().lines()) {
    size_t at = line.find("scenario: ");
    // The marker "scenario: " is 10 characters long, so at + 10 is where the echoed text starts.
    // Lines about a wait that held carry the same marker and are left out, since no echo wrote
    // them.
    if (at != std::string::npos && line.find("held after") == std::string::npos) out.push_back(line.substr(at + 10));
  }
  return out;
}

TEST(ScenarioScript, SplitsQuotedWordsAndDropsComments) {
  // The quotes group words and are then removed, so an object path with a space in it stays one
  // word.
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
  int frames = run(runner, world, 100);
  ASSERT_TRUE(runner.failed());
  EXPECT_EQ(frames, 4) << "the expectation ran on the frame after the wait";
  EXPECT_NE(runner.failure().find("t.txt:4: expect Stats FrameStats.frames 4"), std::string::npos) << runner.failure();
  EXPECT_NE(runner.failure().find("expected: 4"), std::string::npos);
  EXPECT_NE(runner.failure().find("actual:   3"), std::string::npos);
}

// Every malformed line is refused when the script is loaded, with its file, line and what is
// wrong; nothing of the script runs.
TEST(ScenarioScript, MalformedLinesAreRefusedWithFileAndLineBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case cases[] = {
      {"fly away", "unknown command \"fly\""},
      {"wait abc", "SECONDS is a number"},
      {"wait -1", "SECONDS is a number of 0 or more"},
      {"wait nan", "SECONDS is a number"},
      {"wait-frames 99999999999", "N is a whole number"},
      {"touch 1 began x y", "X is a number"},
      {"touch 1 sideways 0 0", "unknown phase"},
      {"drag 1 0 0 10 10 2147483647", "FRAMES is a whole number from 1 to 100000"},
      {"drag 1 0 0 10 10 0", "FRAMES is a whole number"},
      {"set-key Cash int 2147483648", "VALUE is a whole number"},
      {"set-key Cash double 1", "the type is int|float"},
      {"call A T.Select 2147483648", "the whole number 2147483648 is out of range"},
      {"set A T.f -99999999999", "out of range"},
      {"set-global g 4294967296", "out of range"},
      {"echo \"never closed", "unclosed quote"},
      {"expect A T.f => 5", "unknown operator \"=>\""},
      {"expect A T.f < abc", "< compares numbers"},
      {"expect A T.f ~ 5", "~ takes a value and a tolerance"},
      {"expect A T.f ~ 5 -1", "the tolerance is a number of 0 or more"},
      {"expect A T.f <", "has no value after it"},
      {"expect A Tf 5", "expected Type.member"},
      {"expect A |T.f.x| 5", "a length takes the whole vector"},
      {"expect A T.f.q 5", "unknown component .q"},
      {"expect-global probe >> 5", "unknown operator"},
      {"expect-key Cash int ~ 5", "~ takes a value and a tolerance"},
      {"expect-active A maybe", "the state is true|false"},
      {"set A |T.f| 1", "a length cannot be set"},
      {"repeat", "usage: repeat N"},
      {"repeat -2\nend", "N is a whole number"},
      {"repeat 3\nwait 1", "repeat without end"},
      {"end", "end without a repeat"},
      {"echo $i", "$i stands for the iteration of a repeat block"},
      {"wait-until A T.f > 1 timeout -2", "the timeout is a number of 0 or more"},
      {"wait-until A T.f", "usage: wait-until"},
      {"wait-until A T.f => 1 timeout 2", "unknown operator"},
      {"expect-within 2 wait 1", "expect-within takes an expectation"},
      {"expect-within 2 expect A T.f =< 1", "unknown operator"},
      {"expect-within soon expect A T.f 1", "SECONDS is a number"},
  };
  for (const Case& c : cases) {
    ScenarioRunner runner;
    std::string script = std::string("wait 1\n# a comment\n") + c.line + "\n";
    EXPECT_FALSE(runner.loadText(script, "t.txt")) << c.line;
    // The runner counts as failed straight after loading, with no frame run.
    EXPECT_TRUE(runner.failed()) << c.line;
    EXPECT_NE(runner.failure().find("t.txt:3: "), std::string::npos) << c.line << "\n" << runner.failure();
    EXPECT_NE(runner.failure().find(c.problem), std::string::npos) << c.line << "\n" << runner.failure();
  }
}

TEST(ScenarioScript, RepeatBlocksNestAndNumberTheirIterationsFromZero) {
  World world;
  ScenarioRunner runner;
  // Inside the nested block $i is the inner iteration, and the outer one returns after its end:
  // the first pass gives a0 b0 b1 b2, the second a1 b0 b1 b2. A count of 0 skips the body, so
  // "never" is not echoed.
  ASSERT_TRUE(runner.loadText("repeat 2\n  echo a$i\n  repeat 3\n    echo b$i\n  end\n  repeat 0\n    echo never\n  end\n"
                              "end\necho done\n",
                              "t.txt"))
      << runner.failure();
  run(runner, world);
  ASSERT_TRUE(runner.finished()) << runner.failure();
  EXPECT_EQ(echoed(runner), (std::vector<std::string>{"a0", "b0", "b1", "b2", "a1", "b0", "b1", "b2", "done"}));
}

TEST(ScenarioScript, ARepeatThatWaitsSpansFrames) {
  World world;
  ScenarioRunner runner;
  ASSERT_TRUE(runner.loadText("repeat 4\n  wait-frames 1\nend\n", "t.txt"));
  // Each of the four passes waits one frame, so frames 1 to 4 end in a wait and frame 5 finds the
  // block done and finishes the script.
  EXPECT_EQ(run(runner, world), 5);
  EXPECT_TRUE(runner.finished());
}

TEST(ScenarioScript, WaitUntilHoldsOnTheFrameTheConditionDoesAndFailsWithTheLastValueSeen) {
  World world;
  SceneObject* o = world.createObject("Stats");
  world.addComponent<FrameStats>(*o);

  ScenarioRunner held;
  // The second line asks for exactly 5, so it passes only if it runs on the same frame the wait
  // ends; one more world step would make the count 6.
  ASSERT_TRUE(held.loadText("wait-until Stats FrameStats.frames >= 5 timeout 1\nexpect Stats FrameStats.frames 5\n", "t.txt"));
  run(held, world);
  EXPECT_TRUE(held.finished()) << held.failure();
  EXPECT_TRUE(held.log().contains("t.txt:1: held after 5 frames"));

  ScenarioRunner timedOut;
  ASSERT_TRUE(timedOut.loadText("wait-until Stats FrameStats.frames < 0 timeout 0.1\n", "t.txt"));
  run(timedOut, world);
  ASSERT_TRUE(timedOut.failed());
  EXPECT_NE(timedOut.failure().find("expected: FrameStats.frames < 0 within 0.1 s"), std::string::npos) << timedOut.failure();
  // The world is shared with the run above, so the count goes on from there and is read from the
  // component rather than written as a constant. It equals the last value the script saw because
  // run does not step after the failing frame. The unchecked cast relies on FrameStats being the
  // first component of the object.
  const std::string last = "actual:   " + std::to_string(static_cast<FrameStats*>(o->components()[0])->frames);
  EXPECT_NE(timedOut.failure().find(last), std::string::npos) << timedOut.failure();

  ScenarioRunner missing;
  // With no object to read, the reason takes the place of the actual value in the report.
  ASSERT_TRUE(missing.loadText("wait-until Nobody FrameStats.frames 1 timeout 0.05\n", "t.txt"));
  run(missing, world);
  EXPECT_NE(missing.failure().find("actual:   no object at path \"Nobody\""), std::string::npos) << missing.failure();
}

TEST(ScenarioScript, ExpectWithinRetriesAnExpectationUntilItHoldsOrTheTimeIsUp) {
  World world;
  SceneObject* o = world.createObject("Stats");
  world.addComponent<FrameStats>(*o);

  ScenarioRunner runner;
  ASSERT_TRUE(runner.loadText("expect-within 0.5 expect Stats FrameStats.frames > 3\n"
                              "expect-within 0.1 expect-exists Later true\n",
                              "t.txt"));
  run(runner, world);
  ASSERT_TRUE(runner.failed());
  EXPECT_NE(runner.failure().find("t.txt:2: "), std::string::npos) << runner.failure();
  EXPECT_NE(runner.failure().find("expected: true within 0.1 s"), std::string::npos) << runner.failure();
  EXPECT_NE(runner.failure().find("actual:   false"), std::string::npos) << runner.failure();
}

TEST(ScenarioScript, TransformPlacesAndReadsAnObjectInWorldAndLocalTerms) {
  World world;
  SceneObject* parent = world.createObject("A");
  SceneObject* child = world.createObject("B");
  child->setParent(parent, false);
  child->setLocalPosition(Vec3(0.0f, 0.0f, 1.0f));

  ScenarioRunner runner;
  // The parent stands at 1 2 3 and turns 90 degrees about y, which carries the child's local 0 0 1
  // to world 1 0 0, hence 2 2 3, while its local position stays as set. An angle set as -30 reads
  // back as 330, so a plain > 329 holds on that component. Setting one scale component leaves the
  // other two at 1, and the length is the square root of 1 + 4 + 9, about 3.741657.
  ASSERT_TRUE(runner.loadText(R"(set A Transform.position "1 2 3"
set A Transform.localEulerAngles "0 90 0"
expect A/B Transform.position ~ "2 2 3" 1e-4
expect A/B Transform.localPosition "0 0 1"
expect A/B Transform.eulerAngles.y ~ 90 1e-3
set A Transform.eulerAngles "0 -30 0"
expect A Transform.eulerAngles ~ "0 330 0" 1e-3
expect A Transform.localEulerAngles.y > 329
set A Transform.localScale.y 2
expect A Transform.localScale "1 2 1"
expect A |Transform.position| ~ 3.741657 1e-4
expect A Transform.position.z >= 3
expect A Transform.position != "1 2 4"
)",
                              "t.txt"));
  run(runner, world);
  EXPECT_TRUE(runner.finished()) << runner.failure();

  struct Case {
    const char* line;
    const char* problem;
  };
  // These lines are well formed, so they load; what is wrong shows only when they meet the
  // Transform of the object. That is why loading must succeed here and the failure comes from the
  // first frame.
  const Case refused[] = {
      {"expect A Transform.speed 1", "Transform has no member speed"},
      {"expect A Transform.position < 3", "compare a component (.x) or the length"},
      {"set A Transform.position \"1 2\"", "takes three numbers"},
      {"expect A Transform.position.w 1", "has 3 components"},
  };
  for (const Case& c : refused) {
    // A fresh runner for each line keeps one failure from hiding the next, while the world and its
    // object A are reused.
    ScenarioRunner r;
    ASSERT_TRUE(r.loadText(c.line, "t.txt")) << c.line;
    r.runFrame();
    EXPECT_TRUE(r.failed()) << c.line;
    EXPECT_NE(r.failure().find(c.problem), std::string::npos) << c.line << "\n" << r.failure();
  }
}

}  // namespace
