#pragma once
// What an expectation compares: a reading (a field, a global or a stored value) against a
// comparison written after it in the script:
//
//   VALUE                 equal (numbers within a relative 1e-5, vectors component by component)
//   OP VALUE              OP is == != < <= > >=; ordering compares numbers only
//   ~ VALUE TOLERANCE     within TOLERANCE; for vectors each component; angles the short way round
//
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace engine {

struct Reading {
  Value value;     // a scalar, or the text of a vector
  int size = 0;    // 2 to 4 for a vector, else 0
  std::array<float, 4> v{};
  bool angles = false;  // Euler degrees: differences are taken the short way round
};

std::string toString(const Reading& r);
Reading vectorReading(const float* v, int size, bool angles = false);
// A scalar reading; texts that hold 2 to 4 numbers are read as vectors.
Reading scalarReading(const Value& v);

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near };

struct Comparison {
  CompareOp op = CompareOp::Equal;
  std::string value;
  float tolerance = 0.0f;
};

// Parses the words after the reading; an empty text on success, else what is wrong.
std::string parseComparison(std::span<const std::string> words, Comparison& out);
// "< 5", "~ 3 0.1", "5": the comparison as written, for messages.
std::string describe(const Comparison& c);

enum class Verdict { Holds, Fails, Invalid };
// Invalid (with `message`) when the comparison cannot apply to the reading (ordering texts, a
// vector against a number, ...).
Verdict evaluate(const Reading& actual, const Comparison& c, std::string& message);

}  // namespace engine
