/*
 * Runs the expression evaluator through its double and float overloads with the same inputs, and
 * tests its operand reader directly on a token list. Valid text must give the expected value;
 * malformed text must return false and leave the result alone. Further tests cover nesting depth,
 * random text and a locale whose decimal sign is a comma.
 */
#include "foundation/mathexp.h"

#include "tests/support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One expression, the value given to its variable v, and the result. Some results depend on the
// order of evaluation: 1|0&0 gives 0 because & does not bind tighter than |, so it reads as
// (1|0)&0. Likewise v>=64&v<=127 with v = 200 gives 1: from left to right, 200>=64 is 1, 1&200 is
// 1 and 1<=127 is 1.
struct EvalCase {
  const char* expression;
  double v;
  double expected;
};

// Both evaluators follow the same grammar; every case runs through each.
const EvalCase kValid[] = {
    {"1+2*3", 0, 9},
    {"v*10-5", 2, 15},
    {"-(v+1)", 4, -5},
    {"(v-64)*100/64", 0, -100},
    {"1|0&0", 0, 0},
    {"v>=64&v<=127", 0, 1},
    {"v>=64&v<=127", 200, 1},
    {"-v", 3, -3},
    {"!v", 0, 1},
    {"!v", 5, 0},
    {"1/0", 0, kInf},
    {"v   ", 7, 7},
    {" \t\r\nv", 7, 7},
    {"0x10+1", 0, 17},
    {"1.5e2", 0, 150},
    {".5*4", 0, 2},
    {"3<4", 0, 1}, {"4<3", 0, 0}, {"3>4", 0, 0}, {"3=3", 0, 1}, {"3!=3", 0, 0},
    {"3<=3", 0, 1}, {"3>=4", 0, 0}, {"2&0", 0, 0}, {"0|2", 0, 1}, {"0|0", 0, 0},
    {"v-1", 0, -1},
    {"((v))", 9, 9},
    {"(1)+(2)", 0, 3},
    {"2*-3", 0, -6},
    {"1+!0", 0, 2},
    {"inf", 0, kInf},
    {"-inf<0", 0, 1},
};

TEST(MathExp, ValidExpressionsDouble) {
  for (const EvalCase& c : kValid) {
    // A value that no case expects, so a result that was never written shows up.
    double result = -12345;
    ASSERT_TRUE(mathexp::eval(c.expression, c.v, &result)) << c.expression;
    EXPECT_DOUBLE_EQ(result, c.expected) << c.expression;
  }
}

TEST(MathExp, ValidExpressionsFloat) {
  for (const EvalCase& c : kValid) {
    float result = -12345;
    ASSERT_TRUE(mathexp::eval(c.expression, static_cast<float>(c.v), &result)) << c.expression;
    EXPECT_FLOAT_EQ(result, static_cast<float>(c.expected)) << c.expression;
  }
}

TEST(MathExp, NegativeZeroAndNaN) {
  double result = 1;
  ASSERT_TRUE(mathexp::eval("-0", 0.0, &result));
  // Negative zero compares equal to zero, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(result));
  ASSERT_TRUE(mathexp::eval("0/0", 0.0, &result));
  EXPECT_TRUE(std::isnan(result));
  // Every comparison with NaN is false except !=; logically NaN is non-zero.
  const struct { const char* expression; double expected; } cases[] = {
      {"nan=nan", 0}, {"nan<1", 0}, {"nan>=1", 0}, {"nan!=nan", 1}, {"nan&1", 1}, {"0|nan", 1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(mathexp::eval(c.expression, 0.0, &result)) << c.expression;
    EXPECT_EQ(result, c.expected) << c.expression;
  }
}

// The list marks the edges of the grammar: there is no unary plus, a sign or ! may not follow
// another, equality is a single =, the variable is a lower-case v, and two operands need an
// operator between them.
TEST(MathExp, MalformedExpressionsFailWithoutWritingTheResult) {
  const char* const cases[] = {
      "", "   ", "\t\n", "2 v", "+1", "--1", "-!1", "!-1", "(1+2", "1)", ")", "(", "()", "1+",
      "*1", "1**2", "1 2", "V", "x", "1!2", "1==1", "=1", "v v", "(1)(2)", "1e", "#", "1+(2",
      "(1+)", "1,5", "!", "-", "1-", "(((1)", "abc", "v1",
  };
  for (const char* expression : cases) {
    double d = 42;
    EXPECT_FALSE(mathexp::eval(expression, 1.0, &d)) << '"' << expression << '"';
    EXPECT_EQ(d, 42) << expression;
    float f = 42;
    EXPECT_FALSE(mathexp::eval(expression, 1.0f, &f)) << '"' << expression << '"';
    EXPECT_EQ(f, 42) << expression;
  }
  double d = 42;
  EXPECT_FALSE(mathexp::eval(nullptr, 1.0, &d));
  EXPECT_FALSE(mathexp::eval("1", 1.0, static_cast<double*>(nullptr)));
}

TEST(MathExp, NestingIsBounded) {
  const auto nested = [](int depth) {
    return std::string(depth, '(') + "v" + std::string(depth, ')');
  };
  double result = 0;
  EXPECT_TRUE(mathexp::eval(nested(20).c_str(), 3.0, &result));
  EXPECT_EQ(result, 3);
  // The brackets balance, so depth alone can make this fail. The limit lies somewhere between 20
  // and 100000 levels; the exact figure is not pinned.
  EXPECT_FALSE(mathexp::eval(nested(100000).c_str(), 3.0, &result));
  EXPECT_FALSE(mathexp::eval(std::string(100000, '(').c_str(), 3.0, &result));
}

// Random text from the evaluator's own alphabet, deterministic seed: any input
// either evaluates or fails cleanly (the sanitizers catch any stray read).
TEST(MathExp, RandomMalformedInputNeverCrashes) {
  const std::string alphabet = "v0123456789.eExX+-*/&|<>=!() \t\nnaifV#";
  // The standard fixes the output of mt19937 for a seed, and taking remainders avoids
  // library-specific distributions, so each platform tries the same texts.
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    double d;
    float f;
    const bool okDouble = mathexp::eval(text.c_str(), 1.5, &d);
    const bool okFloat = mathexp::eval(text.c_str(), 1.5f, &f);
    // The results may be unwritten after a failure, so only the two verdicts are compared.
    EXPECT_EQ(okDouble, okFloat) << '"' << text << '"';
  }
}

// Each call reads one operand with its unary operators and moves pos past it: '-' and 2.5 give
// -2.5 with pos at 2, then '!' and 0 give 1 with pos at 4. There '+' is refused, and pos = 6 lies
// past the last token.
TEST(MathExp, OperandReader) {
  const std::vector<mathexp::token_d> tokens = {
      {mathexp::kTokenOperator, 0, '-'}, {mathexp::kTokenValue, 2.5, 0},
      {mathexp::kTokenOperator, 0, '!'}, {mathexp::kTokenValue, 0, 0},
      {mathexp::kTokenOperator, 0, '+'}, {mathexp::kTokenValue, 1, 0},
  };
  size_t pos = 0;
  double value = 0;
  ASSERT_TRUE(mathexp::getnextvalue(tokens, &pos, &value));
  EXPECT_EQ(value, -2.5);
  EXPECT_EQ(pos, 2u);
  ASSERT_TRUE(mathexp::getnextvalue(tokens, &pos, &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(mathexp::getnextvalue(tokens, &pos, &value));  // '+' is no unary operator
  pos = 6;
  EXPECT_FALSE(mathexp::getnextvalue(tokens, &pos, &value));
}

TEST(MathExp, ReadsNumbersWithAPointUnderADecimalCommaLocale) {
  testsupport::CDecimalCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma available";
  ASSERT_EQ(strtod("1,5", nullptr), 1.5);  // the locale really is active
  double d = 0;
  // Under this locale strtod would stop at the point and read just 1, so the evaluator must not
  // depend on the locale.
  ASSERT_TRUE(mathexp::eval("1.5*2", 0.0, &d));
  EXPECT_EQ(d, 3);
  EXPECT_FALSE(mathexp::eval("1,5", 0.0, &d));
}

}  // namespace
