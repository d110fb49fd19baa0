/*
 * Keeps the table of scenario commands and steps a script through it. Each runFrame() starts at
 * the line next_ points to, fills in the loop index, calls the command's handler and goes on until
 * one waits, stops or fails. Loops are handled by the runner itself with a stack, and next_ moves
 * only when a line is done. Handlers report through fail() and error(), which end the run, or only
 * note the texts when attempt() is trying a command.
 */
#include "engine/app/scenario.h"

#include "engine/app/scenario_args.h"
#include "engine/core/world.h"

namespace engine {

void registerBasicScenarioCommands(ScenarioCommands& c);
void registerWaitScenarioCommands(ScenarioCommands& c);
void registerInputScenarioCommands(ScenarioCommands& c);

// The registering functions get this object by reference; calling instance() from here would
// re-enter the static's own initialisation.
ScenarioCommands::ScenarioCommands() {
  registerBasicScenarioCommands(*this);
  registerWaitScenarioCommands(*this);
  registerInputScenarioCommands(*this);
  // Run by the runner itself; the handlers are never called.
  auto none = [](ScenarioRunner&, const ScenarioLine&) { return StepResult::Done; };
  add("repeat", "repeat N", none, [](const std::vector<std::string>& a) {
    // An empty string means no problem; the count is checked first because a[0] exists only if it
    // is right.
    std::string p = checkCount(a, 1, 1, "repeat N");
    return p.empty() ? checkInteger(a[0], "N", 0, kMaxRepeat) : p;
  });
  add("end", "end", none, [](const std::vector<std::string>& a) { return checkCount(a, 0, 0, "end"); });
}

ScenarioCommands& ScenarioCommands::instance() {
  static ScenarioCommands commands;
  return commands;
}

void ScenarioCommands::add(std::string_view name, std::string_view usage, Handler handler, Check check) {
  // Adding a name again replaces the earlier entry.
  commands_[std::string(name)] = Entry{std::string(usage), std::move(handler), std::move(check)};
}

const ScenarioCommands::Entry* ScenarioCommands::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

// The result may refer to expanded_, which the next expansion overwrites. Only the innermost
// loop's index is used, and only the arguments change: with index 12, "slot$i" becomes "slot12".
const ScenarioLine& ScenarioRunner::expand(const ScenarioLine& line) {
  if (!line.usesIndex || loops_.empty()) return line;
  expanded_ = line;
  const std::string index = std::to_string(loops_.back().index);
  for (std::string& a : expanded_.args) {
    // The search resumes after the inserted digits.
    for (size_t at = a.find("$i"); at != std::string::npos; at = a.find("$i", at + index.size())) {
      a.replace(at, 2, index);
    }
  }
  return expanded_;
}

bool ScenarioRunner::enterLoop(const ScenarioLine& line) {
  auto count = parseInteger(line.args[0], 0, kMaxRepeat);
  if (!count) {
    error(line, "N is a whole number from 0 to " + std::to_string(kMaxRepeat));
    return false;
  }
  if (*count == 0) {
    // Zero rounds: go straight past the matching end, without pushing a loop that leaveLoop()
    // would have to pop.
    next_ = static_cast<size_t>(lines_[next_].match) + 1;
  } else {
    loops_.push_back(Loop{next_, *count, 0});
    ++next_;
  }
  return true;
}

// With "repeat 3" the body runs with index 0, 1 and 2; the third end raises it to 3, which pops
// the loop. Jumping to the line after repeat keeps the count from being read again.
void ScenarioRunner::leaveLoop(const ScenarioLine&) {
  Loop& loop = loops_.back();
  if (++loop.index < loop.count) {
    next_ = loop.repeat + 1;
  } else {
    loops_.pop_back();
    ++next_;
  }
}

void ScenarioRunner::runFrame() {
  while (!finished_ && !failed_) {
    if (next_ >= lines_.size()) {
      finished_ = true;
      return;
    }
    const ScenarioLine& raw = lines_[next_];
    if (raw.command == "repeat" || raw.command == "end") {
      // The count is expanded before its own loop is pushed, so $i in a nested repeat is the
      // enclosing loop's index.
      if (raw.command == "end") leaveLoop(raw);
      else if (!enterLoop(expand(raw))) return;
      continue;
    }
    const ScenarioLine& line = expand(raw);
    const auto* entry = ScenarioCommands::instance().find(line.command);
    StepResult r = entry->handler(*this, line);
    firstCall_ = false;
    // next_ stays put and the scratch values are kept, so the same handler is called again next
    // frame, with firstCall_ now false.
    if (r == StepResult::Wait) return;
    if (r == StepResult::Failed) return;
    if (r == StepResult::Stop) {
      finished_ = true;
      return;
    }
    ++next_;
    // The next command starts with fresh scratch state, possibly still within this frame.
    firstCall_ = true;
    scratchTime_ = 0.0;
    scratchCount_ = 0;
  }
}

// Runs a command's handler without letting its failure end the scenario: while trial_ is set,
// fail() and error() store their texts for the caller instead of setting failed_.
StepResult ScenarioRunner::attempt(const ScenarioLine& line, std::string& expected, std::string& actual) {
  const auto* entry = ScenarioCommands::instance().find(line.command);
  if (!entry) {
    actual = "unknown command " + line.command;
    return StepResult::Failed;
  }
  // Saved and put back, so an attempt made inside another leaves the outer one in trial mode.
  const bool outer = trial_;
  trial_ = true;
  // Cleared first, so a handler that reports nothing does not return an earlier attempt's texts.
  trialExpected_.clear();
  trialActual_.clear();
  StepResult r = entry->handler(*this, line);
  trial_ = outer;
  expected = trialExpected_;
  actual = trialActual_;
  return r;
}

StepResult ScenarioRunner::fail(const ScenarioLine& line, std::string_view expected, std::string_view actual) {
  if (trial_) {
    trialExpected_ = expected;
    trialActual_ = actual;
    return StepResult::Failed;
  }
  failed_ = true;
  failure_ = concat(name_, ":", line.number, ": ", line.text, "\n  expected: ", expected, "\n  actual:   ", actual);
  return StepResult::Failed;
}

StepResult ScenarioRunner::error(const ScenarioLine& line, std::string_view message) {
  if (trial_) {
    // An error has no expected value, only a message, which is handed back as the actual one.
    trialExpected_.clear();
    trialActual_ = message;
    return StepResult::Failed;
  }
  failed_ = true;
  failure_ = concat(name_, ":", line.number, ": ", line.text, "\n  ", message);
  return StepResult::Failed;
}

SceneObject* ScenarioRunner::findObject(std::string_view path) {
  World* w = World::current();
  return w ? w->findObject(path, true) : nullptr;
}

Component* ScenarioRunner::findComponent(SceneObject* o, std::string_view typeName) {
  if (!o) return nullptr;
  for (Component* c : o->components()) {
    // The type name must match exactly; components no longer alive are passed over, and the first
    // match wins.
    if (c->alive() && c->type().name == typeName) return c;
  }
  return nullptr;
}

}  // namespace engine
