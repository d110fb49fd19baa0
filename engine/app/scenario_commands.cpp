// The built-in scenario commands: scenes, fields, methods, globals, stored keys, log lines and
// object state. Waiting, input, widget and bot commands are added by their own files.
#include <climits>

#include "engine/app/scenario.h"
#include "engine/app/scenario_args.h"
#include "engine/app/scenario_members.h"
#include "engine/app/services.h"
#include "engine/core/globals.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/store/key_value_store.h"

namespace engine {
namespace {

using Line = ScenarioLine;
using Args = std::vector<std::string>;

// A view into `a`, valid only while the arguments live. `from` must not exceed the size, or the
// unsigned subtraction wraps; the count checks made at load keep to this.
std::span<const std::string> tail(const Args& a, size_t from) { return {a.data() + from, a.size() - from}; }

// Compares a reading with the comparison written from `from` on, failing the line when it
// does not hold.
StepResult expectReading(ScenarioRunner& r, const Line& l, const Reading& actual, size_t from) {
  Comparison c;
  // Parsed again although the load check did so, because that check saw 0 in place of `$i` and the
  // words may differ now.
  if (std::string p = parseComparison(tail(l.args, from), c); !p.empty()) return r.error(l, p);
  std::string problem;
  switch (evaluate(actual, c, problem)) {
    case Verdict::Holds: return StepResult::Done;
    // A comparison that does not hold is a failure with an expected and an actual side. One that
    // cannot apply to this kind of reading is reported below as an error with a single message.
    case Verdict::Fails: return r.fail(l, describe(c), toString(actual));
    case Verdict::Invalid: break;
  }
  return r.error(l, problem + "; it reads " + toString(actual));
}

// Only the form can be judged at load. Whether the comparison suits the reading, for example a
// vector against one number, is known when the line runs.
std::string checkComparison(const Args& a, size_t from) {
  Comparison c;
  return parseComparison(tail(a, from), c);
}

// The parsed path is thrown away; only the message matters here, and the handler parses the word
// again.
std::string checkMember(const std::string& word) {
  MemberPath m;
  return parseMemberPath(word, m);
}

// The count is checked first so that `a.back()` exists, which needs `least` to be 1 or more. The
// state is taken to be the last word.
std::string checkTrueFalse(const Args& a, size_t least, size_t most, std::string_view usage) {
  std::string p = checkCount(a, least, most, usage);
  return p.empty() ? checkOneOf(a.back(), "the state", {"true", "false"}) : p;
}

// --- scenes, methods, fields --------------------------------------------------------------

StepResult cmdLoad(ScenarioRunner& r, const Line& l) {
  World& w = *World::current();
  Value v = parseValue(l.args[0]);
  int index = -1;
  // A word that reads as an int is taken as an index and never looked up as a name, so a scene
  // named with digits is reached by its index.
  if (auto* i = std::get_if<int>(&v)) {
    index = *i;
  } else if (SceneSource* s = w.sceneSource()) {
    for (int k = 0; k < s->sceneCount(); ++k) {
      // The search does not stop at a match, so of several scenes with the same name the last one
      // is loaded.
      if (s->sceneName(k) == l.args[0]) index = k;
    }
  }
  // Covers three cases at once: no scene source, a name that was not found (index still -1), and
  // an index past the end. With 3 scenes, 0 to 2 pass.
  if (!w.sceneSource() || index < 0 || index >= w.sceneSource()->sceneCount()) {
    return r.error(l, "no scene " + l.args[0]);
  }
  w.loadScene(index);
  return StepResult::Done;
}

StepResult cmdExpectScene(ScenarioRunner& r, const Line& l) {
  const SceneInfo& s = World::current()->activeScene();
  // Both forms are compared as text, so scene 1 matches "1" but not "01".
  if (l.args[0] != s.name && l.args[0] != std::to_string(s.buildIndex)) {
    return r.fail(l, l.args[0], std::to_string(s.buildIndex) + " " + s.name);
  }
  return StepResult::Done;
}

StepResult cmdCall(ScenarioRunner& r, const Line& l) {
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  if (!o) return r.error(l, "no object at path \"" + l.args[0] + "\"");
  MemberPath m;
  // The load check ran the same parse, so the returned message is dropped here.
  parseMemberPath(l.args[1], m);
  Component* c = ScenarioRunner::findComponent(o, m.type);
  if (!c) return r.error(l, "object \"" + l.args[0] + "\" has no component " + m.type);
  const MethodInfo* method = c->type().method(m.member);
  if (!method) return r.error(l, c->type().name + " has no method " + m.member + " callable by name");
  // Without a third word the method receives an empty Value.
  Value arg = l.args.size() > 2 ? parseValue(l.args[2]) : Value{};
  // A method that takes a string gets the word exactly as written; otherwise "12" would reach it
  // as the number that parseValue makes of it.
  if (method->arg == ArgKind::String && l.args.size() > 2) arg = l.args[2];
  // The method itself has the last word on the argument: a false result means it was not accepted.
  if (!method->call(*c, arg)) return r.error(l, "the method cannot take " + valueToString(arg));
  return StepResult::Done;
}

StepResult cmdSet(ScenarioRunner& r, const Line& l) {
  MemberPath m;
  parseMemberPath(l.args[1], m);
  // The value goes on as raw text, and an empty result means the write was done.
  if (std::string p = writeMember(l.args[0], m, l.args[2]); !p.empty()) return r.error(l, p);
  return StepResult::Done;
}

StepResult cmdExpect(ScenarioRunner& r, const Line& l) {
  MemberPath m;
  parseMemberPath(l.args[1], m);
  Reading actual;
  if (std::string p = readMember(l.args[0], m, actual); !p.empty()) return r.error(l, p);
  // The comparison starts at word 2, after PATH and Type.field.
  return expectReading(r, l, actual, 2);
}

// --- globals and stored keys --------------------------------------------------------------

StepResult cmdSetGlobal(ScenarioRunner& r, const Line& l) {
  // Asked separately so that an unknown name and a refused value give different messages.
  if (!GlobalRegistry::instance().has(l.args[0])) return r.error(l, "no global " + l.args[0]);
  if (!GlobalRegistry::instance().set(l.args[0], parseValue(l.args[1]))) {
    return r.error(l, "the global cannot take " + l.args[1]);
  }
  return StepResult::Done;
}

StepResult cmdExpectGlobal(ScenarioRunner& r, const Line& l) {
  if (!GlobalRegistry::instance().has(l.args[0])) return r.error(l, "no global " + l.args[0]);
  // scalarReading turns a text global such as "1 2 3" into a vector reading, so it is compared
  // component by component. The comparison starts right after NAME.
  return expectReading(r, l, scalarReading(GlobalRegistry::instance().get(l.args[0])), 1);
}

StepResult cmdSetKey(ScenarioRunner& r, const Line& l) {
  KeyValueStore* store = services().store;
  if (!store) return r.error(l, "no store");
  // The load check admits only int and float as the type, so the other branch always means float.
  if (l.args[1] == "int") store->setInt(l.args[0], static_cast<int>(parseInteger(l.args[2], INT_MIN, INT_MAX).value_or(0)));
  else store->setFloat(l.args[0], parseNumber(l.args[2]).value_or(0.0f));
  return StepResult::Done;
}

// expect-key KEY [int|float] VALUE|absent, or a comparison in place of VALUE.
size_t keyComparisonStart(const Args& a) { return a.size() >= 3 && (a[1] == "int" || a[1] == "float") ? 2 : 1; }

StepResult cmdExpectKey(ScenarioRunner& r, const Line& l) {
  KeyValueStore* store = services().store;
  if (!store) return r.error(l, "no store");
  auto stored = store->find(l.args[0]);
  // `gold int 5` starts at 2 and `gold < 5` at 1. With just two words, `gold int` also starts at
  // 1, and "int" is then the value compared with.
  const size_t from = keyComparisonStart(l.args);
  // "absent" has its special meaning only as the single word left. After an operator, as in `gold
  // == absent`, it is an ordinary value.
  const bool wantAbsent = l.args.size() == from + 1 && l.args[from] == "absent";
  std::string type;
  Reading actual;
  if (stored) {
    // The type name is kept beside the value because a script may ask for the type as well.
    if (auto* i = std::get_if<int>(&*stored)) {
      actual.value = *i;
      type = "int";
    } else {
      actual.value = std::get<float>(*stored);
      type = "float";
    }
  }
  if (wantAbsent) {
    if (stored) return r.fail(l, "absent", type + " " + toString(actual));
    return StepResult::Done;
  }
  std::string want;
  // Rebuilds the comparison as one text for the failure messages below.
  for (size_t i = from; i < l.args.size(); ++i) want += (i > from ? " " : "") + l.args[i];
  // A missing key is a failed expectation, not an error. This must come before the comparison,
  // since `actual` was never filled in.
  if (!stored) return r.fail(l, want, "absent");
  // When a type is named it must match before the values are compared, so `gold int 5` fails on a
  // key stored as a float even if the number is equal.
  if (from == 2 && l.args[1] != type) return r.fail(l, l.args[1] + " " + want, type + " " + toString(actual));
  return expectReading(r, l, actual, from);
}

// --- log lines ----------------------------------------------------------------------------

std::string joinArgs(const Line& l) {
  std::string s;
  // Words are joined by one space each, so extra spaces between unquoted words are lost; text that
  // needs them has to be quoted.
  for (size_t i = 0; i < l.args.size(); ++i) s += (i ? " " : "") + l.args[i];
  return s;
}

StepResult cmdExpectLog(ScenarioRunner& r, const Line& l) {
  std::string text = joinArgs(l);
  if (!r.log().contains(text)) return r.fail(l, "a log line containing \"" + text + "\"", "none");
  return StepResult::Done;
}

StepResult cmdExpectNoLog(ScenarioRunner& r, const Line& l) {
  std::string text = joinArgs(l);
  // The lines are walked here, rather than asking contains(), so that the offending line can be
  // shown as the actual side.
  for (const std::string& line : r.log().lines()) {
    if (line.find(text) != std::string::npos) return r.fail(l, "no log line containing \"" + text + "\"", line);
  }
  return StepResult::Done;
}

StepResult cmdClearLog(ScenarioRunner& r, const Line&) {
  // Later expect-log and expect-no-log lines then see only what is logged from here on.
  r.log().clear();
  return StepResult::Done;
}

// --- objects ------------------------------------------------------------------------------

StepResult cmdExpectActive(ScenarioRunner& r, const Line& l) {
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  bool want = l.args[1] == "true";
  // A missing object fails the expectation even when `false` is wanted: not existing does not
  // count as inactive. It is a failure here, while set-active treats it as an error.
  if (!o) return r.fail(l, l.args[1], "no such object");
  if (o->activeInHierarchy() != want) return r.fail(l, l.args[1], o->activeInHierarchy() ? "true" : "false");
  return StepResult::Done;
}

StepResult cmdExpectExists(ScenarioRunner& r, const Line& l) {
  bool exists = ScenarioRunner::findObject(l.args[0]) != nullptr;
  if (exists != (l.args[1] == "true")) return r.fail(l, l.args[1], exists ? "true" : "false");
  return StepResult::Done;
}

StepResult cmdSetActive(ScenarioRunner& r, const Line& l) {
  SceneObject* o = ScenarioRunner::findObject(l.args[0]);
  if (!o) return r.error(l, "no object at path \"" + l.args[0] + "\"");
  o->setActive(l.args[1] == "true");
  return StepResult::Done;
}

// --- the rest -----------------------------------------------------------------------------

StepResult cmdEcho(ScenarioRunner&, const Line& l) {
  // The command has no argument check, so a bare `echo` is allowed and logs the prefix alone.
  logInfo("scenario: ", joinArgs(l));
  return StepResult::Done;
}

StepResult cmdStop(ScenarioRunner&, const Line&) { return StepResult::Stop; }

StepResult cmdHost(ScenarioRunner& r, const Line& l) {
  // Serves both restart and screenshot; the command name tells the host which one is meant. The
  // empty test comes first because calling an empty std::function throws.
  if (!r.hostRequest || !r.hostRequest(l.command, l.args)) return r.error(l, "this platform cannot do " + l.command);
  return StepResult::Done;
}

// A check for commands whose only rule is their number of arguments.
ScenarioCommands::Check counted(size_t least, size_t most, std::string usage) {
  // Captures by copy, since the check is stored and runs long after `usage` has gone out of scope.
  return [=](const Args& a) { return checkCount(a, least, most, usage); };
}

}  // namespace

// Registers each command with its handler and, except for echo, a load-time check. The handlers
// index `args` without testing its size, so a check must keep the count its handler needs. Inside
// a check the count comes first, because the later steps index the words too.
void registerBasicScenarioCommands(ScenarioCommands& c) {
  c.add("load", "load INDEX|NAME", cmdLoad, counted(1, 1, "load INDEX|NAME"));
  c.add("expect-scene", "expect-scene INDEX|NAME", cmdExpectScene, counted(1, 1, "expect-scene INDEX|NAME"));
  c.add("call", "call PATH Type.Method [ARG]", cmdCall, [](const Args& a) {
    std::string p = checkCount(a, 2, 3, "call PATH Type.Method [ARG]");
    MemberPath m;
    if (p.empty()) p = parseMemberPath(a[1], m);
    // A path that selects a vector component or a length parses well, but it names a reading and
    // not something to call.
    if (p.empty() && (m.component >= 0 || m.length)) p = "a method is named Type.Method";
    if (p.empty() && a.size() == 3) p = checkValue(a[2]);
    return p;
  });
  c.add("set", "set PATH Type.field VALUE", cmdSet, [](const Args& a) {
    std::string p = checkCount(a, 3, 3, "set PATH Type.field VALUE");
    MemberPath m;
    if (p.empty()) p = parseMemberPath(a[1], m);
    // Only the length form is refused here; a path to a single component gets through to
    // writeMember.
    if (p.empty() && m.length) p = "a length cannot be set";
    return p.empty() ? checkValue(a[2]) : p;
  });
  c.add("expect", "expect PATH Type.field [OP] VALUE", cmdExpect, [](const Args& a) {
    // Three words for a bare VALUE, four for OP VALUE, five for ~ VALUE TOLERANCE.
    std::string p = checkCount(a, 3, 5, "expect PATH Type.field [OP] VALUE");
    // firstProblem evaluates both checks before choosing, so the count has to be settled
    // beforehand.
    return p.empty() ? firstProblem({checkMember(a[1]), checkComparison(a, 2)}) : p;
  });
  c.add("set-global", "set-global NAME VALUE", cmdSetGlobal, [](const Args& a) {
    std::string p = checkCount(a, 2, 2, "set-global NAME VALUE");
    return p.empty() ? checkValue(a[1]) : p;
  });
  c.add("expect-global", "expect-global NAME [OP] VALUE", cmdExpectGlobal, [](const Args& a) {
    std::string p = checkCount(a, 2, 4, "expect-global NAME [OP] VALUE");
    return p.empty() ? checkComparison(a, 1) : p;
  });
  c.add("set-key", "set-key KEY int|float VALUE", cmdSetKey, [](const Args& a) {
    std::string p = checkCount(a, 3, 3, "set-key KEY int|float VALUE");
    if (p.empty()) p = checkOneOf(a[1], "the type", {"int", "float"});
    // The type was confirmed just above, so anything but int is checked as a float.
    if (p.empty()) p = a[1] == "int" ? checkInteger(a[2], "VALUE", INT_MIN, INT_MAX) : checkNumber(a[2], "VALUE");
    return p;
  });
  c.add("expect-key", "expect-key KEY [int|float] [OP] VALUE|absent", cmdExpectKey, [](const Args& a) {
    std::string p = checkCount(a, 2, 5, "expect-key KEY [int|float] [OP] VALUE|absent");
    // Uses the same start rule as the handler, so load and run agree on which words form the
    // comparison.
    return p.empty() ? checkComparison(a, keyComparisonStart(a)) : p;
  });
  c.add("expect-log", "expect-log TEXT", cmdExpectLog, counted(1, 64, "expect-log TEXT"));
  c.add("expect-no-log", "expect-no-log TEXT", cmdExpectNoLog, counted(1, 64, "expect-no-log TEXT"));
  c.add("clear-log", "clear-log", cmdClearLog, counted(0, 0, "clear-log"));
  c.add("expect-active", "expect-active PATH true|false", cmdExpectActive,
        [](const Args& a) { return checkTrueFalse(a, 2, 2, "expect-active PATH true|false"); });
  c.add("expect-exists", "expect-exists PATH true|false", cmdExpectExists,
        [](const Args& a) { return checkTrueFalse(a, 2, 2, "expect-exists PATH true|false"); });
  c.add("set-active", "set-active PATH true|false", cmdSetActive,
        [](const Args& a) { return checkTrueFalse(a, 2, 2, "set-active PATH true|false"); });
  c.add("echo", "echo TEXT", cmdEcho);
  c.add("stop", "stop", cmdStop, counted(0, 0, "stop"));
  c.add("restart", "restart", cmdHost, counted(0, 0, "restart"));
  c.add("screenshot", "screenshot FILE", cmdHost, counted(1, 1, "screenshot FILE"));
}

}  // namespace engine
