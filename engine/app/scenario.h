#pragma once
// Scenario scripts: plain text, one command a line, run by the headless platform at the start
// of each frame (before the world steps). The command set is documented in docs/scenarios.md.
//
// Modules add their own commands (input, widgets, the bot) with ScenarioCommands::add; a
// handler returns Done to go on with the next line in the same frame, Wait to be called again
// next frame, or fails through ScenarioRunner::fail. A command may also give a check of its
// arguments, run on every line when the script is loaded, so that a malformed line is refused
// with its file and line before anything runs.
//
// `repeat N` ... `end` blocks are run by the runner itself; inside them `$i` in an argument is
// replaced by the iteration number of the innermost block (0 to N-1).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/string_hash.h"
#include "engine/core/value.h"

namespace engine {

class ScenarioRunner;
class SceneObject;
class Component;

struct ScenarioLine {
  int number = 0;
  std::string text;               // the line as written
  std::vector<std::string> args;  // words after the command; "quoted text" is one word
  std::string command;
  int match = -1;          // repeat: the index of its end; end: the index of its repeat
  bool usesIndex = false;  // some argument holds $i
};

enum class StepResult { Done, Wait, Failed, Stop };

// The most iterations one repeat block runs.
inline constexpr int64_t kMaxRepeat = 1000000;

class ScenarioCommands {
 public:
  using Handler = std::function<StepResult(ScenarioRunner&, const ScenarioLine&)>;
  // Returns what is wrong with the arguments, or an empty text when they fit. `$i` has been
  // replaced by 0 when the check runs.
  using Check = std::function<std::string(const std::vector<std::string>& args)>;
  static ScenarioCommands& instance();
  // `usage` is shown when the arguments do not fit ("touch FINGER PHASE X Y").
  void add(std::string_view name, std::string_view usage, Handler handler, Check check = {});
  struct Entry {
    std::string usage;
    Handler handler;
    Check check;
  };
  const Entry* find(std::string_view name) const;

 private:
  ScenarioCommands();
  StringMap<Entry> commands_;
};

class ScenarioRunner {
 public:
  // Parses the script; false (with a message naming file and line) for an unreadable file, an
  // unknown command, arguments that do not fit, an unclosed quote or an unmatched repeat/end.
  bool load(const std::filesystem::path& file);
  bool loadText(std::string_view text, std::string name);

  // Runs commands until one waits or the script ends. Call once at the start of each frame.
  void runFrame();
  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }

  // For handlers.
  StepResult fail(const ScenarioLine& line, std::string_view expected, std::string_view actual);
  StepResult error(const ScenarioLine& line, std::string_view message);
  // Per-command scratch state, reset when the runner moves to the next line.
  bool firstCall() const { return firstCall_; }
  double& scratchTime() { return scratchTime_; }
  int64_t& scratchCount() { return scratchCount_; }
  // Runs an expectation as a trial: a failure is not final but returned in `expected` and
  // `actual` (an error in `actual` alone). Used by commands that retry until it holds.
  StepResult attempt(const ScenarioLine& line, std::string& expected, std::string& actual);
  const LogCapture& log() const { return log_; }
  LogCapture& log() { return log_; }
  // Set by handlers that need the platform (a restart, a screenshot): the host acts on it.
  std::function<bool(const std::string& request, const std::vector<std::string>& args)> hostRequest;

  // Helpers shared by handlers.
  static SceneObject* findObject(std::string_view path);
  static Component* findComponent(SceneObject* o, std::string_view typeName);

 private:
  std::string name_;
  struct Loop {
    size_t repeat;  // index of the repeat line
    int64_t count;
    int64_t index;
  };
  bool enterLoop(const ScenarioLine& line);
  void leaveLoop(const ScenarioLine& line);
  const ScenarioLine& expand(const ScenarioLine& line);

  std::vector<ScenarioLine> lines_;
  std::vector<Loop> loops_;
  ScenarioLine expanded_;  // the current line with $i replaced
  bool trial_ = false;
  std::string trialExpected_;
  std::string trialActual_;
  size_t next_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  bool firstCall_ = true;
  double scratchTime_ = 0.0;
  int64_t scratchCount_ = 0;
  std::string failure_;
  LogCapture log_;
};

// Splits a script line into words; "quoted text" stays one word; # starts a comment. An
// unclosed quote sets `error` (when given).
std::vector<std::string> splitScriptLine(std::string_view line, std::string* error = nullptr);

}  // namespace engine
