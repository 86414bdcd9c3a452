#pragma once
// Turns a parameter's integer value into its display text and typed text back
// into a value.

#include <cstdint>
#include <string>
#include <utility>

class IStringConverter {
 public:
  virtual ~IStringConverter() = default;
  // The long text, a NUL, the short text and a NUL (the short text equals the
  // long text where there is no short form).
  virtual std::string Format(int32_t value) const = 0;
  // The value the text denotes; a null text counts as empty.
  virtual int32_t Parse(const char* text) const = 0;
  // (minimum, maximum) of the values the converter covers.
  virtual std::pair<int32_t, int32_t> Range() const = 0;
};
