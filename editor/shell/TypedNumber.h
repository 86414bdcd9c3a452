#pragma once
// Numbers typed by the user: the decimal integer a text begins with, read
// without overflow.

#include <cstdint>
#include <optional>

// Leading white space, an optional sign, digits; nothing without a digit.
// Values beyond the 32-bit range come back as they are (up to +-2^40), so
// that a range check refuses them.
std::optional<int64_t> LeadingNumber(const char* text);
// The leading number limited to the 32-bit range; 0 without one.
int32_t TypedNumberOrZero(const char* text);
// A typed parameter value: exactly "0" is 0, any other text its leading
// number, where 0 or no number counts as none; plus one with plusOne. Nothing
// unless the result lies in [min, max].
std::optional<int32_t> TypedNumberInRange(const char* text, int32_t min, int32_t max, bool plusOne);
