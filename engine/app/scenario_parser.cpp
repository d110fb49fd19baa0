// Reading a script: words, commands, argument checks and repeat blocks, all refused with file
// and line before anything runs.
#include <fstream>
#include <sstream>

#include "engine/app/scenario.h"

namespace engine {

// Splits at blanks and tabs, with quotes keeping blanks inside a word. error may be null; it is
// set only for an unclosed quote and is not cleared otherwise, so pass in an empty string.
std::vector<std::string> splitScriptLine(std::string_view line, std::string* error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A # starts a comment only where a word could begin: "a#b" stays one word, and a # inside
      // quotes is kept.
      break;
    } else if (c == '"') {
      std::string w;
      ++i;
      while (i < line.size() && line[i] != '"') {
        // A backslash takes the next character as it is, so \" puts a quote in the word and \n
        // gives a plain n.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      if (i >= line.size() && error) *error = "unclosed quote";
      ++i;
      // Pushed even when empty, so "" passes an empty argument.
      words.push_back(std::move(w));
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.emplace_back(line.substr(start, i - start));
    }
  }
  return words;
}

// An unreadable file leaves the runner failed with a message, just as a refused script does.
bool ScenarioRunner::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    name_ = file.filename().string();
    failed_ = true;
    failure_ = "scenario: cannot read " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return loadText(text.str(), file.filename().string());
}

namespace {

// Lets the argument checks run before any iteration exists: "$i" becomes "0" and passes as a
// number, and "Item$i" becomes "Item0".
std::string withIndexAsZero(const std::string& word) {
  std::string s;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word.compare(i, 2, "$i") == 0) {
      s += '0';
      ++i;
    } else {
      s += word[i];
    }
  }
  return s;
}

}  // namespace

// Clears the state of an earlier script, then goes through the whole text and gathers the problems
// in failure_ instead of stopping at the first, so one load reports them together.
bool ScenarioRunner::loadText(std::string_view text, std::string name) {
  name_ = std::move(name);
  lines_.clear();
  loops_.clear();
  next_ = 0;
  finished_ = failed_ = false;
  firstCall_ = true;
  failure_.clear();
  std::vector<size_t> open;  // indexes of repeat lines without their end yet
  auto refuse = [this](const ScenarioLine& line, std::string_view problem) {
    if (!failure_.empty()) failure_ += '\n';
    failure_ += concat(name_, ":", line.number, ": ", line.text, "\n  ", problem);
  };

  int number = 0;
  size_t pos = 0;
  // The <= lets the last line through without a newline. Once end is the text size, pos becomes
  // size + 1 and the loop ends; empty text makes one pass that is skipped as blank.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    std::string quoteError;
    auto words = splitScriptLine(raw, &quoteError);
    if (words.empty() && quoteError.empty()) continue;
    ScenarioLine line;
    line.number = number;
    line.text = std::string(raw);
    while (!line.text.empty() && (line.text.back() == '\r' || line.text.back() == ' ')) line.text.pop_back();
    if (!quoteError.empty()) {
      refuse(line, quoteError);
      continue;
    }
    line.command = words.front();
    line.args.assign(words.begin() + 1, words.end());
    for (const std::string& a : line.args) line.usesIndex = line.usesIndex || a.find("$i") != std::string::npos;

    const auto* entry = ScenarioCommands::instance().find(line.command);
    if (!entry) {
      refuse(line, "unknown command \"" + line.command + "\"");
      continue;
    }
    // No continue here: the line is still checked and stored, so more problems in it are reported
    // and the repeat matching stays right.
    if (line.usesIndex && open.empty()) refuse(line, "$i stands for the iteration of a repeat block, and there is none here");
    if (entry->check) {
      std::vector<std::string> args;
      for (const std::string& a : line.args) args.push_back(withIndexAsZero(a));
      if (std::string problem = entry->check(args); !problem.empty()) refuse(line, problem);
    }
    if (line.command == "repeat") {
      // This is the index the line is about to get, as it is pushed further down.
      open.push_back(lines_.size());
    } else if (line.command == "end") {
      if (open.empty()) {
        refuse(line, "end without a repeat");
      } else {
        // Links both ways, innermost block first: with repeat at index 2 and end at 5, the end
        // gets match 2 and the repeat gets match 5.
        line.match = static_cast<int>(open.back());
        lines_[open.back()].match = static_cast<int>(lines_.size());
        open.pop_back();
      }
    }
    lines_.push_back(std::move(line));
  }
  // Whatever is still open has no end. These problems come last, after those found line by line.
  for (size_t i : open) refuse(lines_[i], "repeat without end");
  failed_ = !failure_.empty();
  return !failed_;
}

}  // namespace engine
