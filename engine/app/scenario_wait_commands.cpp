// Scenario commands that hold the script: for a time, for frames, until a field meets a
// comparison, or until an expectation holds.
#include <climits>

#include "engine/app/scenario.h"
#include "engine/app/scenario_args.h"
#include "engine/app/scenario_members.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using Line = ScenarioLine;
using Args = std::vector<std::string>;

// Game seconds a wait-until gives its condition when the line names no timeout.
constexpr double kDefaultTimeout = 60.0;

// Time comes from the world's clock, so waits and timeouts move on only as that clock does.
double now() { return World::current()->time().time; }

// The first call stores the deadline in scratchTime, and later calls only compare with it. A wait
// of 0 is done at once.
StepResult cmdWait(ScenarioRunner& r, const Line& l) {
  if (r.firstCall()) r.scratchTime() = now() + parseNumber(l.args[0]).value_or(0.0f);
  // The small slack absorbs rounding in the summed frame times, which could otherwise leave the
  // clock just short of the deadline and cost an extra frame.
  return now() + 1e-9 >= r.scratchTime() ? StepResult::Done : StepResult::Wait;
}

// Counts down in scratchCount: for 2, the first two calls wait and the third is done, so the
// script is held for two frames. 0 does not wait.
StepResult cmdWaitFrames(ScenarioRunner& r, const Line& l) {
  if (r.firstCall()) r.scratchCount() = parseInteger(l.args[0], 0, INT_MAX).value_or(0);
  if (r.scratchCount() <= 0) return StepResult::Done;
  --r.scratchCount();
  return StepResult::Wait;
}

// wait-until PATH Type.field [OP] VALUE [timeout SECONDS]: the words before the timeout.
size_t conditionEnd(const Args& a) { return a.size() >= 2 && a[a.size() - 2] == "timeout" ? a.size() - 2 : a.size(); }

// Runs the same parsers as cmdWaitUntil and throws their results away, so bad paths and
// comparisons are refused at load.
std::string checkWaitUntil(const Args& a) {
  const char* usage = "wait-until PATH Type.field [OP] VALUE [timeout SECONDS]";
  const size_t end = conditionEnd(a);
  if (std::string p = checkCount(a, 3, 7, usage); !p.empty()) return p;
  // The count above includes the timeout words, so the condition needs its own limits: "PATH
  // Type.field timeout 5" has four words but only two before the timeout, and is refused.
  if (end < 3 || end > 5) return std::string("usage: ") + usage;
  if (end < a.size()) {
    if (std::string p = checkNumber(a.back(), "the timeout", 0.0); !p.empty()) return p;
  }
  MemberPath m;
  if (std::string p = parseMemberPath(a[1], m); !p.empty()) return p;
  Comparison c;
  // The comparison is what lies between the field and the timeout: with six words ending in
  // "timeout 5", end is 4 and the span holds words 2 and 3.
  return parseComparison(std::span<const std::string>(a.data() + 2, end - 2), c);
}

// Tests the condition once per call. Here scratchTime holds the start, not the deadline, so that
// the log can tell how long it took; scratchCount holds the frames waited.
StepResult cmdWaitUntil(ScenarioRunner& r, const Line& l) {
  const size_t end = conditionEnd(l.args);
  const double timeout = end < l.args.size() ? parseNumber(l.args.back()).value_or(0.0f) : kDefaultTimeout;
  if (r.firstCall()) {
    r.scratchTime() = now();
    r.scratchCount() = 0;
  }
  MemberPath m;
  parseMemberPath(l.args[1], m);
  Comparison c;
  parseComparison(std::span<const std::string>(l.args.data() + 2, end - 2), c);
  Reading reading;
  // A failed read is not an error here, as the object or component may still appear. The problem
  // text is kept and becomes the actual result if time runs out.
  std::string seen = readMember(l.args[0], m, reading);
  if (seen.empty()) {
    seen = toString(reading);
    std::string problem;
    switch (evaluate(reading, c, problem)) {
      case Verdict::Holds:
        logInfo("scenario: ", r.name(), ":", l.number, ": held after ", r.scratchCount(), " frames (",
                valueToString(Value(static_cast<float>(now() - r.scratchTime()))), " s)");
        return StepResult::Done;
      // Stops at once, without waiting for the timeout, when the comparison cannot be applied to
      // the reading.
      case Verdict::Invalid: return r.error(l, problem);
      case Verdict::Fails: break;
    }
  }
  // Tested after the condition, so a timeout of 0 still gets one try, and a condition that comes
  // true in the last frame passes.
  if (now() + 1e-9 >= r.scratchTime() + timeout) {
    return r.fail(l, l.args[1] + " " + describe(c) + " within " + valueToString(Value(static_cast<float>(timeout))) + " s",
                  seen);
  }
  ++r.scratchCount();
  return StepResult::Wait;
}

// expect-within SECONDS EXPECTATION: the expectation (any expect command) is tried every frame
// until it holds; it fails with its last result once the time is up.
std::string checkExpectWithin(const Args& a) {
  if (std::string p = checkCount(a, 2, 64, "expect-within SECONDS expect... (an expectation)"); !p.empty()) return p;
  if (std::string p = checkNumber(a[0], "SECONDS", 0.0); !p.empty()) return p;
  const std::string& inner = a[1];
  // The rfind at position 0 is a prefix test. It would let expect-within itself through, so
  // nesting is refused by name.
  if (inner.rfind("expect", 0) != 0 || inner == "expect-within") {
    return "expect-within takes an expectation (expect, expect-global, expect-active, ...), not " + inner;
  }
  const auto* entry = ScenarioCommands::instance().find(inner);
  if (!entry) return "unknown command \"" + inner + "\"";
  // The inner command's own check sees just its own arguments, without the seconds and the command
  // name.
  return entry->check ? entry->check(Args(a.begin() + 2, a.end())) : std::string();
}

StepResult cmdExpectWithin(ScenarioRunner& r, const Line& l) {
  if (r.firstCall()) r.scratchTime() = now() + parseNumber(l.args[0]).value_or(0.0f);
  // The copy keeps the line number and text of the whole line; only the command and its arguments
  // are swapped for the inner ones.
  Line inner = l;
  inner.command = l.args[1];
  inner.args.assign(l.args.begin() + 2, l.args.end());
  std::string expected, actual;
  // Any result but Done counts as not yet, so an inner error is also retried until the deadline.
  // expected and actual start empty on each call, so the report shows the last try.
  if (r.attempt(inner, expected, actual) == StepResult::Done) return StepResult::Done;
  if (now() + 1e-9 >= r.scratchTime()) {
    std::string within = "within " + l.args[0] + " s";
    // An inner command that gave no expected text leaves just the time limit to report.
    return r.fail(l, expected.empty() ? within : expected + " " + within, actual);
  }
  return StepResult::Wait;
}

}  // namespace

// The checks given here run at load, which is why the handlers index their arguments without
// counting them again.
void registerWaitScenarioCommands(ScenarioCommands& c) {
  c.add("wait", "wait SECONDS", cmdWait, [](const Args& a) {
    std::string p = checkCount(a, 1, 1, "wait SECONDS");
    return p.empty() ? checkNumber(a[0], "SECONDS", 0.0) : p;
  });
  c.add("wait-frames", "wait-frames N", cmdWaitFrames, [](const Args& a) {
    std::string p = checkCount(a, 1, 1, "wait-frames N");
    return p.empty() ? checkInteger(a[0], "N", 0, INT_MAX) : p;
  });
  c.add("wait-until", "wait-until PATH Type.field [OP] VALUE [timeout SECONDS]", cmdWaitUntil, checkWaitUntil);
  c.add("expect-within", "expect-within SECONDS expect...", cmdExpectWithin, checkExpectWithin);
}

}  // namespace engine
