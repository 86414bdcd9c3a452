/*
 * Evaluates a text formula in the variable v, in float or double through shared templates.
 * Tokenize turns the text into a flat list of values and operators, evaluating each parenthesis
 * recursively into a single value. EvaluateTokens then folds the list strictly from left to right
 * without operator precedence, so 2+3*4 gives 20 and 2+(3*4) gives 14. Malformed text gives false
 * and leaves the result untouched.
 */
#include "foundation/mathexp.h"

#include "foundation/CLocale.h"

#include <cstdlib>
#include <string>
#include <type_traits>

namespace mathexp {
namespace {

// Deeper nesting than any format text needs is refused rather than recursed.
constexpr int kMaxNesting = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The operator code at p (two-character forms first), or 0 when none.
int OperatorAt(const char* p, size_t* length) {
  const char c = p[0];
  // Looking at p[1] stays inside the text, since p[0] is not the terminating zero here.
  if ((c == '<' || c == '>' || c == '!') && p[1] == '=') {
    *length = 2;
    // Packs both characters into one code, "<=" giving 0x3C3D, which no single-character operator
    // can equal. Combine's two-character constants must use the same packing.
    return (c << 8) | '=';
  }
  switch (c) {
    case '+': case '-': case '*': case '/': case '&': case '|':
    case '<': case '>': case '=': case '!':
      *length = 1;
      return c;
    default:
      return 0;
  }
}

// Declared ahead because Tokenize and Evaluate call each other for parentheses.
template <typename Real>
bool Evaluate(const char* expression, Real v, Real* result, int depth);

template <typename Real, typename Token>
bool Tokenize(const char* p, Real v, int depth, std::vector<Token>* tokens) {
  for (;;) {
    while (IsBlank(*p)) ++p;
    if (*p == '\0') return true;
    if (*p == '(') {
      const char* inside = p + 1;
      // Counts open parentheses to find the partner of the first one: in "(1+(2*3))" the count
      // goes 1, 2, 1, 0 and q stops at the last character.
      int open = 1;
      const char* q = inside;
      for (; *q != '\0'; ++q) {
        if (*q == '(') ++open;
        else if (*q == ')' && --open == 0) break;
      }
      if (*q == '\0') return false;  // no matching ')'
      Real value;
      // The inner text is copied to get its own terminating zero. Empty parentheses fail here, as
      // they hold no operand.
      if (!Evaluate(std::string(inside, q).c_str(), v, &value, depth + 1)) return false;
      tokens->push_back(Token{kTokenValue, value, 0});
      p = q + 1;
      continue;
    }
    if (*p == 'v') {
      tokens->push_back(Token{kTokenValue, v, 0});
      ++p;
      continue;
    }
    size_t length = 0;
    if (const int op = OperatorAt(p, &length)) {
      tokens->push_back(Token{kTokenOperator, Real(0), op});
      p += length;
      continue;
    }
    // Anything else must be a number. Signs were taken as operators above and
    // blanks skipped, so the conversion cannot start with either.
    char* end = nullptr;
    // Reads with an explicit locale, so the program's current one cannot change the decimal sign.
    // An exponent belongs to the number: "1e-3" is one value, not a subtraction.
    const double number = strtod_l(p, &end, HfcCLocale());
    if (end == p) return false;
    tokens->push_back(Token{kTokenValue, static_cast<Real>(number), 0});
    p = end;
  }
}

// Reads a value, or a single '-' or '!' followed by a value, moving pos by one or two tokens. On
// failure pos and value stay unchanged.
template <typename Real, typename Token>
bool ReadOperand(const std::vector<Token>& tokens, size_t* pos, Real* value) {
  size_t i = *pos;
  if (i >= tokens.size()) return false;
  if (tokens[i].type == kTokenValue) {
    *value = tokens[i].value;
    *pos = i + 1;
    return true;
  }
  const int op = tokens[i].op;
  // Only one prefix is taken: "3*-2" gives -6, but "--2" fails and has to be written "-(-2)".
  if ((op != '-' && op != '!') || i + 1 >= tokens.size() || tokens[i + 1].type != kTokenValue) return false;
  const Real operand = tokens[i + 1].value;
  *value = (op == '-') ? -operand : (operand == Real(0) ? Real(1) : Real(0));
  *pos = i + 2;
  return true;
}

template <typename Real>
bool Combine(int op, Real left, Real right, Real* out) {
  switch (op) {
    case '+': *out = left + right; return true;
    case '-': *out = left - right; return true;
    case '*': *out = left * right; return true;
    case '/': *out = left / right; return true;  // IEEE: infinity or NaN on zero
    // Comparisons and logical operators give 1 or 0 as numbers, so their results can be used in
    // further arithmetic.
    case '<': *out = left < right; return true;
    case '>': *out = left > right; return true;
    case '=': *out = left == right; return true;
    case kOpLessEqual: *out = left <= right; return true;
    case kOpGreaterEqual: *out = left >= right; return true;
    case kOpNotEqual: *out = left != right; return true;
    case '&': *out = (left != Real(0) && right != Real(0)); return true;
    case '|': *out = (left != Real(0) || right != Real(0)); return true;
    default: return false;  // '!' is unary only
  }
}

template <typename Real, typename Token>
bool EvaluateTokens(const std::vector<Token>& tokens, Real* result) {
  size_t pos = 0;
  Real accumulator;
  if (!ReadOperand(tokens, &pos, &accumulator)) return false;
  // Each round takes one operator and one operand: 10-4/2 goes from 10 to 6 to 3. An operator at
  // the end fails because no operand follows.
  while (pos < tokens.size()) {
    if (tokens[pos].type != kTokenOperator) return false;  // two operands in a row
    const int op = tokens[pos++].op;
    Real operand;
    if (!ReadOperand(tokens, &pos, &operand)) return false;
    if (!Combine(op, accumulator, operand, &accumulator)) return false;
  }
  *result = accumulator;
  return true;
}

template <typename Real>
bool Evaluate(const char* expression, Real v, Real* result, int depth) {
  using Token = std::conditional_t<std::is_same_v<Real, float>, token, token_d>;
  // The outermost text has depth 0, so 64 nested parentheses are accepted and a 65th is refused.
  if (!expression || depth > kMaxNesting) return false;
  std::vector<Token> tokens;
  if (!Tokenize(expression, v, depth, &tokens)) return false;
  return EvaluateTokens(tokens, result);
}

}  // namespace

bool eval(const char* expression, float v, float* result) {
  return result && Evaluate(expression, v, result, 0);
}

bool eval(const char* expression, double v, double* result) {
  return result && Evaluate(expression, v, result, 0);
}

bool getnextvalue(const std::vector<token>& tokens, size_t* pos, float* value) {
  // Lets callers walk a token list with the same prefix rules as eval; repeated calls continue
  // from the position left in pos.
  return pos && value && ReadOperand(tokens, pos, value);
}

bool getnextvalue(const std::vector<token_d>& tokens, size_t* pos, double* value) {
  return pos && value && ReadOperand(tokens, pos, value);
}

}  // namespace mathexp
