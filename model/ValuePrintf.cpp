/*
 * Compiles a printf text into literal and conversion pieces, then prints it any number of times
 * from a list of doubles. The constructor does all the checking and drops every piece on a fault,
 * so Print needs no error path and gives empty text then. Print walks the pieces in order, and
 * each conversion takes the next argument.
 */
#include "model/ValuePrintf.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstring>

namespace {

// Wide enough for any double in fixed notation at the largest precision allowed.
constexpr int kMaxWidth = 127;
constexpr int kMaxPrecision = 100;
// The longest number is a sign, 309 integer digits, a point and 100 decimals, 411 characters in
// all.
constexpr size_t kNumberBuffer = 512;

// No digits count as 0, so "%.f" means precision 0. Checking the limit after each digit keeps the
// value from overflowing, and on failure *pos stays on the digit that went too far.
bool ReadNumber(const std::string& text, size_t* pos, int limit, int* value) {
  *value = 0;
  while (*pos < text.size() && text[*pos] >= '0' && text[*pos] <= '9') {
    *value = *value * 10 + (text[*pos] - '0');
    if (*value > limit) return false;
    ++*pos;
  }
  return true;
}

}  // namespace

CValuePrintf::CValuePrintf(const std::string& text, size_t argumentCount) {
  SPiece literal;
  // Text gathers across "%%" and is stored only before a conversion or at the end, so "100%% %f"
  // makes one literal, "100% ", and one conversion.
  auto flushLiteral = [&] {
    if (!literal.literal.empty()) mPieces.push_back(literal);
    literal.literal.clear();
  };
  size_t pos = 0;
  while (pos < text.size() && mFault.empty()) {
    const char c = text[pos++];
    if (c != '%') {
      literal.literal += c;
      continue;
    }
    if (pos == text.size()) break;  // a lone final '%' prints nothing
    if (text[pos] == '%') {
      literal.literal += '%';
      ++pos;
      continue;
    }
    const size_t start = pos - 1;
    SPiece conversion;
    conversion.conversion = true;
    // The test for a NUL character is needed because strchr also finds the terminator of its
    // search string.
    for (; pos < text.size() && text[pos] && std::strchr("-+ #0", text[pos]); ++pos) {
      switch (text[pos]) {
        case '-': conversion.left = true; break;
        case '+': conversion.plus = true; break;
        case ' ': conversion.space = true; break;
        case '#': conversion.alternate = true; break;
        default: conversion.zero = true; break;
      }
    }
    bool bounded = ReadNumber(text, &pos, kMaxWidth, &conversion.width);
    if (bounded && pos < text.size() && text[pos] == '.') {
      ++pos;
      bounded = ReadNumber(text, &pos, kMaxPrecision, &conversion.precision);
    }
    if (!bounded) {
      mFault = "width or precision too large in \"" + text.substr(start, pos - start + 1) + "\"";
    } else if (pos < text.size() && (text[pos] == 'f' || text[pos] == 'F')) {
      conversion.upper = text[pos++] == 'F';
      flushLiteral();
      mPieces.push_back(conversion);
      ++mConversions;
    } else {
      // Includes the offending character in the message, unless the text ended inside the
      // conversion, as in "%5".
      const size_t end = pos < text.size() ? pos + 1 : pos;
      mFault = "unsupported conversion \"" + text.substr(start, end - start) + "\"";
    }
  }
  flushLiteral();
  // Spare expressions are allowed; only a shortage is a fault.
  if (mFault.empty() && mConversions > argumentCount) {
    mFault = "\"" + text + "\" has " + std::to_string(mConversions) + " conversions but " +
             std::to_string(argumentCount) + " expressions";
  }
  if (!mFault.empty()) {
    mPieces.clear();
    mConversions = 0;
  }
}

void CValuePrintf::AppendConversion(const SPiece& piece, double value, std::string* out) {
  char buffer[kNumberBuffer];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, piece.precision);
  if (result.ec != std::errc()) return;
  std::string digits(buffer, result.ptr);
  std::string sign;
  // The sign is split off so that zero padding can go between it and the digits: 2.5 under
  // "%+06.1f" becomes "+", "00", "2.5".
  if (!digits.empty() && digits[0] == '-') {
    sign = "-";
    digits.erase(0, 1);
  } else if (piece.plus) {
    sign = "+";
  } else if (piece.space) {
    sign = " ";
  }
  // Infinity and NaN get neither a trailing point nor zero padding.
  const bool finite = std::isfinite(value);
  if (piece.alternate && piece.precision == 0 && finite) digits += '.';
  if (piece.upper)
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t length = sign.size() + digits.size();
  // Comparing first avoids an unsigned wrap when the number is wider than the field.
  const size_t pad = static_cast<size_t>(piece.width) > length ? piece.width - length : 0;
  if (piece.left) {
    *out += sign + digits + std::string(pad, ' ');
  } else if (piece.zero && finite) {
    *out += sign + std::string(pad, '0') + digits;
  } else {
    *out += std::string(pad, ' ') + sign + digits;
  }
}

std::string CValuePrintf::Print(const std::vector<double>& arguments) const {
  std::string out;
  size_t next = 0;
  for (const SPiece& piece : mPieces) {
    if (out.size() >= kMaxOutput) break;
    if (piece.conversion) {
      AppendConversion(piece, next < arguments.size() ? arguments[next] : 0.0, &out);
      ++next;
    } else {
      out += piece.literal;
    }
  }
  // The loop stops only between pieces, so the last one may have run past the limit.
  if (out.size() > kMaxOutput) out.resize(kMaxOutput);
  return out;
}
