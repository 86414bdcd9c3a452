#pragma once
// The expression evaluator of the value-format language: a formula in one
// variable `v`, evaluated strictly from left to right without precedence.
// Operators: + - * / & | < > = <= >= != and the unary - and !. Numbers are read
// in the C locale. Stateless; safe on any thread.

#include <cstddef>
#include <vector>

namespace mathexp {

enum eTokenType { kTokenValue = 0, kTokenOperator = 1 };

// Two-character operators are coded as first character * 256 + second.
enum eOperator {
  kOpLessEqual = 0x3C3D,     // "<="
  kOpGreaterEqual = 0x3E3D,  // ">="
  kOpNotEqual = 0x213D,      // "!="
};

// One element of the token list of the float evaluator.
struct token {
  int type;     // eTokenType
  float value;  // when type is kTokenValue
  int op;       // when type is kTokenOperator: the operator's code
};

// One element of the token list of the double evaluator.
struct token_d {
  int type;
  double value;
  int op;
};

// Evaluates the expression with the variable set to v. True and *result set on
// success; false, *result untouched, on any error.
bool eval(const char* expression, float v, float* result);
bool eval(const char* expression, double v, double* result);

// Reads one operand (a value, -value or !value) at *pos and advances *pos past
// it; false when the tokens there do not form an operand.
bool getnextvalue(const std::vector<token>& tokens, size_t* pos, float* value);
bool getnextvalue(const std::vector<token_d>& tokens, size_t* pos, double* value);

}  // namespace mathexp
