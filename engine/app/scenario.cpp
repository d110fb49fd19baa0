#include "engine/app/scenario.h"

#include <fstream>
#include <sstream>

#include "engine/core/world.h"

namespace engine {

std::vector<std::string> splitScriptLine(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string w;
      ++i;
      while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      ++i;
      words.push_back(std::move(w));
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return words;
}

void registerBasicScenarioCommands(ScenarioCommands& c);
void registerInputScenarioCommands(ScenarioCommands& c);

ScenarioCommands::ScenarioCommands() {
  registerBasicScenarioCommands(*this);
  registerInputScenarioCommands(*this);
}

ScenarioCommands& ScenarioCommands::instance() {
  static ScenarioCommands commands;
  return commands;
}

void ScenarioCommands::add(std::string_view name, std::string_view usage, Handler handler) {
  commands_[std::string(name)] = Entry{std::string(usage), std::move(handler)};
}

const ScenarioCommands::Entry* ScenarioCommands::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

bool ScenarioRunner::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    logError("scenario: cannot read ", file.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return loadText(text.str(), file.filename().string());
}

bool ScenarioRunner::loadText(std::string_view text, std::string name) {
  name_ = std::move(name);
  lines_.clear();
  next_ = 0;
  finished_ = failed_ = false;
  bool ok = true;
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    auto words = splitScriptLine(raw);
    if (words.empty()) continue;
    ScenarioLine line;
    line.number = number;
    line.text = std::string(raw);
    while (!line.text.empty() && (line.text.back() == '\r' || line.text.back() == ' ')) line.text.pop_back();
    line.command = words.front();
    line.args.assign(words.begin() + 1, words.end());
    if (!ScenarioCommands::instance().find(line.command)) {
      logError(name_, ":", number, ": unknown command \"", line.command, "\"");
      ok = false;
    }
    lines_.push_back(std::move(line));
  }
  if (!ok) {
    failed_ = true;
    failure_ = "the script has unknown commands";
  }
  return ok;
}

void ScenarioRunner::runFrame() {
  while (!finished_ && !failed_) {
    if (next_ >= lines_.size()) {
      finished_ = true;
      return;
    }
    const ScenarioLine& line = lines_[next_];
    const auto* entry = ScenarioCommands::instance().find(line.command);
    StepResult r = entry->handler(*this, line);
    firstCall_ = false;
    if (r == StepResult::Wait) return;
    if (r == StepResult::Failed) return;
    if (r == StepResult::Stop) {
      finished_ = true;
      return;
    }
    ++next_;
    firstCall_ = true;
    scratchTime_ = 0.0;
    scratchCount_ = 0;
  }
}

StepResult ScenarioRunner::fail(const ScenarioLine& line, std::string_view expected, std::string_view actual) {
  failed_ = true;
  failure_ = concat(name_, ":", line.number, ": ", line.text, "\n  expected: ", expected, "\n  actual:   ", actual);
  return StepResult::Failed;
}

StepResult ScenarioRunner::error(const ScenarioLine& line, std::string_view message) {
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
    if (c->alive() && c->type().name == typeName) return c;
  }
  return nullptr;
}

}  // namespace engine
