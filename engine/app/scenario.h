#pragma once
// Scenario scripts: plain text, one command a line, run by the headless platform at the start
// of each frame (before the world steps). The command set is documented in docs/scenarios.md.
//
// Modules add their own commands (input, widgets, the bot) with ScenarioCommands::add; a
// handler returns Done to go on with the next line in the same frame, Wait to be called again
// next frame, or fails through ScenarioRunner::fail.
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
};

enum class StepResult { Done, Wait, Failed, Stop };

class ScenarioCommands {
 public:
  using Handler = std::function<StepResult(ScenarioRunner&, const ScenarioLine&)>;
  static ScenarioCommands& instance();
  // `usage` is shown when the arguments do not fit ("touch FINGER PHASE X Y").
  void add(std::string_view name, std::string_view usage, Handler handler);
  struct Entry {
    std::string usage;
    Handler handler;
  };
  const Entry* find(std::string_view name) const;

 private:
  ScenarioCommands();
  StringMap<Entry> commands_;
};

class ScenarioRunner {
 public:
  // Parses the script; false (with a message) for unreadable files or unknown commands.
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
  const LogCapture& log() const { return log_; }
  LogCapture& log() { return log_; }
  // Set by handlers that need the platform (a restart, a screenshot): the host acts on it.
  std::function<bool(const std::string& request, const std::vector<std::string>& args)> hostRequest;

  // Helpers shared by handlers.
  static SceneObject* findObject(std::string_view path);
  static Component* findComponent(SceneObject* o, std::string_view typeName);

 private:
  std::string name_;
  std::vector<ScenarioLine> lines_;
  size_t next_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  bool firstCall_ = true;
  double scratchTime_ = 0.0;
  int64_t scratchCount_ = 0;
  std::string failure_;
  LogCapture log_;
};

// Splits a script line into words; "quoted text" stays one word; # starts a comment.
std::vector<std::string> splitScriptLine(std::string_view line);

}  // namespace engine
