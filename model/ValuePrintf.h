#pragma once
// The printf texts of the value-format language, compiled once and checked
// against the arguments their line supplies, so that no table text can read a
// missing argument or overrun a buffer. Only what the language uses is
// accepted: literal text, "%%", a lone "%" at the very end (prints nothing) and
// %f conversions with flags (- + space # 0), width and precision, each taking
// one double. Numbers are printed in the C locale.

#include <cstddef>
#include <string>
#include <vector>

class CValuePrintf {
 public:
  // Longest output; longer results are cut.
  static constexpr size_t kMaxOutput = 127;

  CValuePrintf() = default;
  CValuePrintf(const std::string& text, size_t argumentCount);

  // Empty when the text is valid for its arguments, else what is wrong with it.
  const std::string& Fault() const { return mFault; }
  // Number of conversions, each consuming one argument in order.
  size_t Conversions() const { return mConversions; }
  // The printed text; missing arguments print as 0, and an invalid text prints
  // nothing at all.
  std::string Print(const std::vector<double>& arguments) const;

 private:
  struct SPiece {
    std::string literal;  // printed as it is, when conversion is false
    bool conversion = false;
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    bool upper = false;
    int width = 0;
    int precision = 6;
  };
  static void AppendConversion(const SPiece& piece, double value, std::string* out);

  std::vector<SPiece> mPieces;
  size_t mConversions = 0;
  std::string mFault;
};
