#pragma once
// Strict readers of scenario arguments, for handlers and for the checks run when a script is
// loaded: a malformed or out-of-range word is refused with a message, never read as 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An integer written in full ("12", "-3"), within [least, most].
std::optional<int64_t> parseInteger(std::string_view word, int64_t least, int64_t most);
// A finite real number written in full ("2.5", "-1e3").
std::optional<float> parseNumber(std::string_view word);
// Two to four numbers separated by spaces ("1 2 3"), as vectors are written.
std::optional<std::vector<float>> parseNumbers(std::string_view word);

// Checks for ScenarioCommands: an empty text when the word fits, else what is wrong.
std::string checkCount(const std::vector<std::string>& args, size_t least, size_t most, std::string_view usage);
std::string checkInteger(std::string_view word, std::string_view what, int64_t least, int64_t most);
std::string checkNumber(std::string_view word, std::string_view what, double least = -1e30);
std::string checkOneOf(std::string_view word, std::string_view what, std::initializer_list<std::string_view> choices);

// A value for a field, a global or a method: refused when written as a whole number that does
// not fit an int (it would wrap where an int takes it).
std::string checkValue(std::string_view word);

// The first non-empty message of a list of checks.
std::string firstProblem(std::initializer_list<std::string> problems);

}  // namespace engine
