/*
 * Turns single script words into integers, floats or short vectors, and builds the message shown
 * when a word does not fit. The parse functions accept a word only when all of it was consumed,
 * and signal refusal with an empty optional. checkInteger and checkNumber wrap them with the
 * opposite convention, where an empty text means the word fits. No state is kept between calls.
 */
#include "engine/app/scenario_args.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

std::optional<int64_t> parseInteger(std::string_view word, int64_t least, int64_t most) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // Comparing `end` with the end of the word refuses trailing text such as "12x"; overflow comes
  // back through `ec`.
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (v < least || v > most) return std::nullopt;
  return v;
}

std::optional<float> parseNumber(std::string_view word) {
  std::string s(word);
  // strtod skips leading blanks by itself, so a leading space has to be refused here.
  if (s.empty() || s.front() == ' ') return std::nullopt;
  char* stop = nullptr;
  double d = std::strtod(s.c_str(), &stop);
  // The bound lies just under the largest float, which keeps the cast below in range.
  if (stop != s.c_str() + s.size() || !std::isfinite(d) || std::fabs(d) > 3.4e38) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<std::vector<float>> parseNumbers(std::string_view word) {
  std::vector<float> out;
  size_t i = 0;
  while (i < word.size()) {
    while (i < word.size() && word[i] == ' ') ++i;
    size_t start = i;
    while (i < word.size() && word[i] != ' ') ++i;
    if (start == i) break;
    auto f = parseNumber(word.substr(start, i - start));
    if (!f) return std::nullopt;
    out.push_back(*f);
  }
  // A lone number is not a vector; scalarReading relies on this to keep "5" a scalar.
  if (out.size() < 2 || out.size() > 4) return std::nullopt;
  return out;
}

std::string checkCount(const std::vector<std::string>& args, size_t least, size_t most, std::string_view usage) {
  if (args.size() < least || args.size() > most) return "usage: " + std::string(usage);
  return {};
}

std::string checkInteger(std::string_view word, std::string_view what, int64_t least, int64_t most) {
  if (parseInteger(word, least, most)) return {};
  return std::string(what) + " is a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
         ", not \"" + std::string(word) + "\"";
}

std::string checkNumber(std::string_view word, std::string_view what, double least) {
  auto f = parseNumber(word);
  if (f && *f >= least) return {};
  std::string s = std::string(what) + " is a number";
  if (least > -1e30) s += least == 0.0 ? " of 0 or more" : " of at least " + std::to_string(least);
  return s + ", not \"" + std::string(word) + "\"";
}

std::string checkOneOf(std::string_view word, std::string_view what, std::initializer_list<std::string_view> choices) {
  std::string list;
  for (std::string_view c : choices) {
    if (word == c) return {};
    if (!list.empty()) list += '|';
    list += c;
  }
  return std::string(what) + " is " + list + ", not \"" + std::string(word) + "\"";
}

std::string checkValue(std::string_view word) {
  std::string_view digits = word;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  // Words that are not plain digits after one optional sign, such as 2.5 or door, pass unchecked.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  // from_chars takes no plus sign, so it is dropped first: +5 passes, +3000000000 is refused.
  if (parseInteger(word.front() == '+' ? word.substr(1) : word, INT32_MIN, INT32_MAX)) return {};
  return "the whole number " + std::string(word) + " is out of range (" + std::to_string(INT32_MIN) + " to " +
         std::to_string(INT32_MAX) + ")";
}

// The list is built before the call, so all its checks have already run and none may depend on an
// earlier one passing.
std::string firstProblem(std::initializer_list<std::string> problems) {
  for (const std::string& p : problems) {
    if (!p.empty()) return p;
  }
  return {};
}

}  // namespace engine
