/*
 * Converts between script text and typed scalar values, casts one scalar type to another, and
 * compares two values across types. The functions keep no state, and a conversion with no sensible
 * result gives an empty optional. valueAsString and valuesEqual fall back on valueToString, so its
 * text form also decides how a number compares with a text.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

std::string valueToString(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      // Stream output drops trailing zeros: 0.5f gives "0.5", where std::to_string would give
      // "0.500000". A whole float prints without a point, so 3.0f becomes "3" and parses back as
      // an int.
      std::ostringstream out;
      out << f;
      return out.str();
    }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v);
}

Value parseValue(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  int i = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
  // The integer must use up the whole text. "3.5" stops at the point and "3000000000" overflows
  // int, so both go on to the float attempt below.
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return i;
  // strtof needs a terminated string, which a string_view does not promise.
  std::string s(text);
  char* stop = nullptr;
  float f = std::strtof(s.c_str(), &stop);
  if (!s.empty() && stop == s.c_str() + s.size()) return f;
  return s;
}

std::optional<int> valueAsInt(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) {
    // A float outside int's range (or NaN) has no int value; casting it would be undefined.
    if (!(*f >= -2147483648.0f && *f < 2147483648.0f)) return std::nullopt;
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(*f);
  }
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return std::nullopt;
}

std::optional<float> valueAsFloat(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  return std::nullopt;
}

std::optional<bool> valueAsBool(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  return std::nullopt;
}

std::optional<std::string> valueAsString(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  // Tested first, so that an empty value does not turn into the text "(none)".
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  return valueToString(v);
}

bool valuesEqual(const Value& expected, const Value& actual) {
  bool expectedNumber = std::holds_alternative<int>(expected) || std::holds_alternative<float>(expected);
  bool actualNumber = std::holds_alternative<int>(actual) || std::holds_alternative<float>(actual);
  if (expectedNumber && actualNumber) {
    // Two ints compare exactly; under the tolerance below, 1000000 and 1000001 would count as
    // equal.
    if (std::holds_alternative<int>(expected) && std::holds_alternative<int>(actual)) {
      return std::get<int>(expected) == std::get<int>(actual);
    }
    double a = *valueAsFloat(expected);
    double b = *valueAsFloat(actual);
    // The tolerance grows with the larger magnitude but not below 1e-5: near 1000 it is 0.01, near
    // 0.001 still 1e-5.
    return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
  }
  // With a bool on one side the other must be a bool or an int: true equals 5, but not 1.0 or the
  // text "true".
  if (std::holds_alternative<bool>(expected) || std::holds_alternative<bool>(actual)) {
    auto a = valueAsBool(expected);
    auto b = valueAsBool(actual);
    return a && b && *a == *b;
  }
  return valueToString(expected) == valueToString(actual);
}

}  // namespace engine
