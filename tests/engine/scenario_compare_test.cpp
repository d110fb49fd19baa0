// Comparisons of scenario expectations: operators, tolerances, vectors, angles, texts.
#include <gtest/gtest.h>

#include "engine/app/scenario_compare.h"

using namespace engine;

namespace {

// Checks the comparison half of scenario expectations without a world or a script. A table pairs a
// reading with the words of an expectation; judge parses the words, evaluates the reading against
// the result and hands back the verdict. Invalid is kept apart from Fails: it marks a comparison
// that makes no sense for the kind of value, such as < on a vector.
Verdict judge(const Reading& actual, std::vector<std::string> words) {
  Comparison c;
  std::string problem = parseComparison(words, c);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so needs a void
  // function.
  EXPECT_EQ(problem, "");
  std::string message;
  return evaluate(actual, c, message);
}

TEST(ScenarioCompare, OperatorsToleranceVectorsAnglesAndTexts) {
  const float xyz[3] = {1.0f, 2.0f, 3.0f};
  // Read as angles, 359.99 is 0.01 away from 0 and fits a tolerance of 0.05; read as plain numbers
  // it is 359.99 away.
  const float nearZero[3] = {359.99f, 0.0f, 0.01f};
  struct Case {
    Reading actual;
    std::vector<std::string> words;
    Verdict verdict;
  };
  const Verdict H = Verdict::Holds, F = Verdict::Fails, I = Verdict::Invalid;
  // Words without an operator test equality, which lets 2.5 match 2.500001. The pair 2147483647
  // and 2147483646 would be equal as floats, so that row needs a finer comparison.
  const Case cases[] = {
      {scalarReading(3), {"<", "5"}, H},
      {scalarReading(3), {">", "5"}, F},
      {scalarReading(3), {">=", "3"}, H},
      {scalarReading(3), {"<=", "2.5"}, F},
      {scalarReading(3), {"!=", "3"}, F},
      {scalarReading(3), {"==", "3.0"}, H},
      {scalarReading(3), {"~", "3.05", "0.1"}, H},
      {scalarReading(3), {"~", "3.5", "0.1"}, F},
      {scalarReading(2.5f), {"2.500001"}, H},
      {scalarReading(2.5f), {"~", "2.6", "0.05"}, F},
      {scalarReading(2147483647), {">", "2147483646"}, H},
      {vectorReading(xyz, 3), {"1 2 3"}, H},
      {vectorReading(xyz, 3), {"!=", "1 2 4"}, H},
      {vectorReading(xyz, 3), {"~", "1.05 2 2.95", "0.1"}, H},
      {vectorReading(xyz, 3), {"~", "1.5 2 3", "0.1"}, F},
      {vectorReading(xyz, 3), {"<", "3"}, I},
      {vectorReading(xyz, 3), {"1 2"}, I},
      {vectorReading(nearZero, 3, true), {"~", "0 0 0", "0.05"}, H},
      {vectorReading(nearZero, 3, false), {"~", "0 0 0", "0.05"}, F},
      {scalarReading(std::string("abc")), {"abc"}, H},
      {scalarReading(std::string("abc")), {"!=", "abd"}, H},
      {scalarReading(std::string("abc")), {"<", "3"}, I},
      {scalarReading(std::string("120")), {">", "100"}, H},
      {scalarReading(std::string("1 2 3")), {"1 2 3.0"}, H},
      {scalarReading(true), {"true"}, H},
      {scalarReading(true), {"!=", "false"}, H},
      {scalarReading(true), {">", "0"}, I},
  };
  for (const Case& c : cases) {
    std::string text = toString(c.actual);
    for (const std::string& w : c.words) text += " | " + w;
    EXPECT_EQ(judge(c.actual, c.words), c.verdict) << text;
  }
}

}  // namespace
