/*
 * Parses the comparison written in a script line and judges a reading against it. parseComparison
 * checks the form and keeps the expected value as text. evaluate interprets that text according to
 * the reading: component by component for a vector, as a number, as exact text, or through
 * valuesEqual for other kinds. Verdict separates a comparison that does not hold from one that
 * makes no sense for the reading, and only the latter sets a message.
 */
#include "engine/app/scenario_compare.h"

#include <cmath>

#include "engine/app/scenario_args.h"
#include "engine/math/rotation.h"

namespace engine {

std::string toString(const Reading& r) {
  if (r.size == 0) return valueToString(r.value);
  std::string s;
  for (int i = 0; i < r.size; ++i) {
    if (i) s += ' ';
    s += valueToString(Value(r.v[i]));
  }
  return s;
}

Reading vectorReading(const float* v, int size, bool angles) {
  Reading r;
  r.size = size;
  for (int i = 0; i < size; ++i) r.v[i] = v[i];
  r.angles = angles;
  // Must come last: toString reads `size` and `v`. The text lets a vector also be handled as a
  // plain value.
  r.value = toString(r);
  return r;
}

Reading scalarReading(const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) {
    // "1 2 3" becomes a vector of 3, while "5" or "a b" stays a text.
    if (auto n = parseNumbers(*s)) return vectorReading(n->data(), static_cast<int>(n->size()));
  }
  Reading r;
  r.value = v;
  return r;
}

namespace {

struct OpName {
  std::string_view text;
  CompareOp op;
};
constexpr OpName kOps[] = {{"==", CompareOp::Equal},       {"!=", CompareOp::NotEqual},
                           {"<", CompareOp::Less},         {"<=", CompareOp::LessEqual},
                           {">", CompareOp::Greater},      {">=", CompareOp::GreaterEqual}};

// `op` is left untouched when the word is no operator.
bool findOp(std::string_view word, CompareOp& op) {
  for (const OpName& o : kOps) {
    if (o.text == word) {
      op = o.op;
      return true;
    }
  }
  return false;
}

// ~ is kept out of kOps because it takes two words after it, not one.
bool isOperatorLike(std::string_view word) {
  CompareOp op;
  return word == "~" || findOp(word, op);
}

bool isNumber(const Value& v) { return std::holds_alternative<int>(v) || std::holds_alternative<float>(v); }

// Equal for numbers as expectations mean it: within a relative 1e-5.
bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }
// The floor of 1.0 gives small numbers an absolute tolerance of 1e-5. For 1000000 and 1000005 the
// tolerance is about 10, so they count as equal.
double equalTolerance(double a, double b) { return 1e-5 * std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

// As angles, 359 and 1 are 2 degrees apart, not 358.
double difference(double actual, double expected, bool angles) {
  return angles ? deltaAngle(static_cast<float>(expected), static_cast<float>(actual)) : actual - expected;
}

const char* kUnknownOp = "unknown operator \"";
const char* kOpList = "\" (use == != < <= > >=, or ~ VALUE TOLERANCE)";

}  // namespace

std::string parseComparison(std::span<const std::string> words, Comparison& out) {
  // Clears whatever the caller's object held, so op and tolerance start from their defaults.
  out = Comparison{};
  if (words.empty()) return "the value to compare with is missing";
  if (words.size() == 1) {
    // To compare with a text that looks like an operator, write the operator before it: `== <`.
    if (isOperatorLike(words[0])) return "the operator " + words[0] + " has no value after it";
    out.value = words[0];
    return {};
  }
  if (words[0] == "~") {
    if (words.size() != 3) return "~ takes a value and a tolerance: ~ VALUE TOLERANCE";
    out.op = CompareOp::Near;
    out.value = words[1];
    if (!parseNumber(words[1]) && !parseNumbers(words[1])) return "~ compares numbers, not \"" + words[1] + "\"";
    auto t = parseNumber(words[2]);
    if (!t || *t < 0.0f) return "the tolerance is a number of 0 or more, not \"" + words[2] + "\"";
    out.tolerance = *t;
    return {};
  }
  // An unquoted value of several words ends up here: `hello world` is refused because "hello" is
  // no operator.
  if (!findOp(words[0], out.op)) return kUnknownOp + words[0] + kOpList;
  if (words.size() != 2) return "too many words after " + words[0] + " (quote a value that holds spaces)";
  out.value = words[1];
  bool ordering = out.op != CompareOp::Equal && out.op != CompareOp::NotEqual;
  // Only a single number has an order, so `< "1 2"` is refused already at this point.
  if (ordering && !parseNumber(words[1])) return words[0] + " compares numbers, not \"" + words[1] + "\"";
  return {};
}

std::string describe(const Comparison& c) {
  switch (c.op) {
    // The operator is dropped, so `== 5` and `5` are both shown as "5".
    case CompareOp::Equal: return c.value;
    case CompareOp::Near: return "~ " + c.value + " " + valueToString(Value(c.tolerance));
    default: break;
  }
  for (const OpName& o : kOps) {
    if (o.op == c.op) return std::string(o.text) + " " + c.value;
  }
  return c.value;
}

Verdict evaluate(const Reading& actual, const Comparison& c, std::string& message) {
  const bool negate = c.op == CompareOp::NotEqual;
  // Flips the result for !=, so the code below only has to decide equality. For the vector "1 2"
  // against != "1 3" equality is false and the verdict is Holds: one differing component is
  // enough.
  auto verdict = [negate](bool equal) { return equal != negate ? Verdict::Holds : Verdict::Fails; };
  const bool ordering = c.op != CompareOp::Equal && c.op != CompareOp::NotEqual && c.op != CompareOp::Near;

  if (actual.size > 0) {
    auto expected = parseNumbers(c.value);
    if (ordering || !expected || static_cast<int>(expected->size()) != actual.size) {
      message = "a vector of " + std::to_string(actual.size) + " compares with ==, != or ~ against " +
                std::to_string(actual.size) + " numbers; compare a component (.x) or the length (|Type.field|)";
      return Verdict::Invalid;
    }
    bool all = true;
    for (int i = 0; i < actual.size; ++i) {
      double a = actual.v[i], e = (*expected)[i];
      // Without ~ each component gets a tolerance from its own size, so a large x does not loosen
      // y.
      double tolerance = c.op == CompareOp::Near ? c.tolerance : equalTolerance(a, e);
      all = all && near(difference(a, e, actual.angles), 0.0, tolerance);
    }
    return verdict(all);
  }

  // A text that holds a number (a label) orders as that number.
  Value actualValue = actual.value;
  // With == and != the text is left alone and compared as written further down.
  if (auto* text = std::get_if<std::string>(&actual.value); text && (ordering || c.op == CompareOp::Near)) {
    if (auto n = parseNumber(*text)) actualValue = *n;
  }
  if (isNumber(actualValue)) {
    Value expected = parseValue(c.value);
    if (c.op == CompareOp::Equal || c.op == CompareOp::NotEqual) {
      // A single Euler component gets here with `angles` set, so 360 equals 0.
      if (actual.angles && isNumber(expected)) {
        double a = *valueAsFloat(actualValue), e = *valueAsFloat(expected);
        return verdict(near(difference(a, e, true), 0.0, equalTolerance(a, e)));
      }
      return verdict(valuesEqual(expected, actualValue));
    }
    if (!isNumber(expected)) {
      message = "a number compares with numbers, not \"" + c.value + "\"";
      return Verdict::Invalid;
    }
    double a = *valueAsFloat(actualValue), e = *valueAsFloat(expected);
    // Two ints are read again without passing through float, which cannot tell 16777217 from
    // 16777216; a double holds both exactly.
    if (std::holds_alternative<int>(actualValue) && std::holds_alternative<int>(expected)) {
      a = std::get<int>(actualValue);
      e = std::get<int>(expected);
    }
    switch (c.op) {
      case CompareOp::Near: return verdict(near(difference(a, e, actual.angles), 0.0, c.tolerance));
      case CompareOp::Less: return verdict(a < e);
      case CompareOp::LessEqual: return verdict(a <= e);
      case CompareOp::Greater: return verdict(a > e);
      case CompareOp::GreaterEqual: return verdict(a >= e);
      default: return Verdict::Invalid;
    }
  }

  // Reached by readings that are not numbers, including texts that parseNumber refused.
  if (c.op != CompareOp::Equal && c.op != CompareOp::NotEqual) {
    message = toString(actual);
    message += " is not a number: it compares with == or != only";
    return Verdict::Invalid;
  }
  if (std::holds_alternative<std::string>(actual.value)) {
    // Exact text, without parsing: a label "05" does not equal 5.
    return verdict(std::get<std::string>(actual.value) == c.value);
  }
  return verdict(valuesEqual(parseValue(c.value), actual.value));
}

}  // namespace engine
