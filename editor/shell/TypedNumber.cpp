/*
 * Parses typed decimal text in 64 bits and narrows to 32 bits only after clamping or a range
 * check.
 */
#include "editor/shell/TypedNumber.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace {
constexpr int64_t kCeiling = int64_t{1} << 40;
}

std::optional<int64_t> LeadingNumber(const char* text) {
  if (!text) return std::nullopt;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
  int64_t value = 0;
  // Capping at every digit keeps value * 10 far below the 64-bit limit, however long the text is.
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) value = std::min(kCeiling, value * 10 + (*p - '0'));
  return negative ? -value : value;
}

int32_t TypedNumberOrZero(const char* text) {
  const int64_t value = LeadingNumber(text).value_or(0);
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::optional<int32_t> TypedNumberInRange(const char* text, int32_t min, int32_t max, bool plusOne) {
  if (!text) return std::nullopt;
  int64_t value = 0;
  if (std::strcmp(text, "0") != 0) {
    const std::optional<int64_t> typed = LeadingNumber(text);
    // Refuses "abc" but also "00" and "-0": only the exact text "0" may mean zero.
    if (!typed || *typed == 0) return std::nullopt;
    value = *typed;
  }
  // Added before the range check, so with a range of 1 to 5 a typed 5 becomes 6 and is refused.
  if (plusOne) ++value;
  if (value < min || value > max) return std::nullopt;
  return static_cast<int32_t>(value);
}
