/*
 * Turns raw parameter values into display text and typed text back into raw values, for
 * enumerations, piecewise ranges and plain numbers. The constructors break the format text up
 * once; Format and Parse only read the result. For ranges, Format takes the first line that holds
 * the value, maps it linearly to a display value, evaluates the line's expressions on that and
 * hands the results to the compiled printer. Parse walks the same lines in the same order with the
 * inverse mapping, so line order decides both directions.
 */
#include "model/StringConverters.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/CLocale.h"
#include "foundation/mathexp.h"
#include "foundation/mathutl.h"

namespace {

// Raw values beyond this are mapped in double precision; a float holds every
// integer up to it exactly.
constexpr int32_t kFloatExact = 8388607;

// Out-of-range input sticks to the nearest end instead of wrapping: 4294967295 becomes 2147483647,
// not -1.
int32_t ClampToInt32(long long value) {
  return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// An integer with automatic base (0x hex, leading-zero octal) at the start of
// the text, as strtol reads it; *end is where reading stopped.
int32_t ReadInteger(const char* text, const char** end) {
  char* stop = nullptr;
  const long long value = strtoll_l(text, &stop, 0, HfcCLocale());
  *end = stop;
  return ClampToInt32(value);
}

// Text without a leading number yields 0, as does null.
int32_t IntegerOf(const char* text) {
  const char* end = nullptr;
  return ReadInteger(text ? text : "", &end);
}

// The "%i~%i" and "%f~%f" fields of a line: one or two numbers; returns how
// many were read.
template <class T, class Read>
int ReadRange(const std::string& field, T* low, T* high, Read read) {
  // Nothing is written until a first number is read, so the caller's defaults survive an empty or
  // non-numeric field. "5" sets both ends to 5, "0~127" sets 0 and 127, and "5~" counts as the
  // single number 5.
  const char* p = field.c_str();
  const char* end = nullptr;
  const T first = read(p, &end);
  if (end == p) return 0;
  *low = *high = first;
  if (*end != '~') return 1;
  p = end + 1;
  const T second = read(p, &end);
  if (end == p) return 1;
  *high = second;
  return 2;
}

float ReadFloat(const char* text, const char** end) {
  char* stop = nullptr;
  const double value = strtod_l(text, &stop, HfcCLocale());
  *end = stop;
  return static_cast<float>(value);
}

std::string Plain(int32_t value) {
  const std::string text = std::to_string(value);
  return mathutl::makemultisz(text.c_str(), nullptr);
}

// Maps raw to display linearly: with raw 0~100 and display -10~10, value 75 gives 75 * 20 / 100 -
// 10 = 5. The raw ends must differ, because their distance is the divisor; Format deals with label
// lines before it gets here.
template <class Real>
std::string PrintLine(const CStringConverterCont::entry& line, int32_t value) {
  const Real displaySpan = static_cast<Real>(line.displayHigh) - static_cast<Real>(line.displayLow);
  // The differences are taken in 64 bits because a line may span the whole int32 range, whose
  // width does not fit in 32 bits.
  const Real x = static_cast<Real>(static_cast<int64_t>(value) - line.rawLow) * displaySpan /
                     static_cast<Real>(static_cast<int64_t>(line.rawHigh) - line.rawLow) +
                 static_cast<Real>(line.displayLow);
  std::vector<double> arguments;
  // Indexing by conversion count stays within the expressions: the printer rejects a text with
  // more conversions than expressions, and then reports zero conversions. Surplus expressions are
  // not evaluated.
  for (size_t i = 0; i < line.printer.Conversions(); ++i) {
    Real result = 0;
    if (!mathexp::eval(line.expressions[i].c_str(), x, &result)) result = 0;
    arguments.push_back(static_cast<double>(result));
  }
  const std::string text = line.printer.Print(arguments);
  return mathutl::makemultisz(text.c_str(), nullptr);
}

// The raw value a typed display value x maps to, rounded half away from zero;
// false when it falls outside the line.
template <class Real>
bool RawOf(const CStringConverterCont::entry& line, double typed, int32_t* raw) {
  // Inverse of PrintLine: with raw 0~100 and display -10~10, typed 5 gives 15 * 100 / 20 + 0 = 75.
  // The display ends must differ, which Parse ensures by skipping silent lines.
  const Real r = (static_cast<Real>(typed) - static_cast<Real>(line.displayLow)) *
                     static_cast<Real>(static_cast<int64_t>(line.rawHigh) - line.rawLow) /
                     (static_cast<Real>(line.displayHigh) - static_cast<Real>(line.displayLow)) +
                 static_cast<Real>(line.rawLow);
  const double rounded = std::trunc(r >= 0 ? static_cast<double>(r) + 0.5 : static_cast<double>(r) - 0.5);
  // Written as a negated test so that NaN, which strtod accepts as input, is refused too. It also
  // keeps the cast below within int32.
  if (!(rounded >= line.rawLow && rounded <= line.rawHigh)) return false;
  *raw = static_cast<int32_t>(rounded);
  return true;
}

// One end beyond the limit moves the whole line to double, for printing and parsing alike.
bool WideLine(const CStringConverterCont::entry& line) {
  return line.rawLow < -kFloatExact || line.rawHigh > kFloatExact;
}

bool LabelLine(const CStringConverterCont::entry& line) { return line.rawLow == line.rawHigh; }

// Test LabelLine first: a two-field label copies its raw value to both display ends and would
// otherwise count as silent.
bool SilentLine(const CStringConverterCont::entry& line) {
  return line.displayLow == line.displayHigh || line.expressions.empty();
}

}  // namespace

// ---- enumeration form ----

CStringConverterEnum::CStringConverterEnum(const char* format) {
  mathutl::breakenumstring(format, nullptr, &mLongNames, &mShortNames);
}

std::string CStringConverterEnum::Format(int32_t value) const {
  if (value < 0 || static_cast<size_t>(value) >= mLongNames.size())
    return mathutl::makemultisz("", nullptr);
  // Both lists are indexed by the same position, so they must have equal length.
  return mathutl::makemultisz(mLongNames[value].c_str(), mShortNames[value].c_str());
}

int32_t CStringConverterEnum::Parse(const char* text) const {
  int32_t best = 0;
  int bestScore = 0;
  for (size_t i = 0; i < mLongNames.size(); ++i) {
    const int score = mathutl::strcmprank(mLongNames[i].c_str(), text ? text : "");
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// An empty list gives (0, -1), a maximum below the minimum.
std::pair<int32_t, int32_t> CStringConverterEnum::Range() const {
  return {0, static_cast<int32_t>(mLongNames.size()) - 1};
}

// ---- continuous form ----

CStringConverterCont::CStringConverterCont(int32_t min, int32_t max, const char* format)
    : mMin(min), mMax(max) {
  for (const std::string& text : mathutl::breakstring(format, '\n')) {
    // A line without ranges covers the constructor's min to max and displays raw values unchanged.
    // Widening of mMin and mMax by earlier lines does not alter these defaults.
    entry line{min, max, static_cast<float>(min), static_cast<float>(max), {}, {}, {}};
    const std::vector<std::string> fields = mathutl::breakstring(text.c_str(), '\t');
    if (!fields.empty()) {
      if (fields.size() >= 2) {
        ReadRange(fields[0], &line.rawLow, &line.rawHigh, ReadInteger);
        if (fields.size() == 2) {
          line.displayLow = static_cast<float>(line.rawLow);
          line.displayHigh = static_cast<float>(line.rawHigh);
        } else {
          ReadRange(fields[1], &line.displayLow, &line.displayHigh, ReadFloat);
        }
      }
      // The print part is the last of up to three fields; fields after the third are ignored.
      const std::string& printPart = fields[std::min<size_t>(fields.size(), 3) - 1];
      std::vector<std::string> pieces = mathutl::breakstring(printPart.c_str(), ',');
      if (!pieces.empty()) {
        line.printfText = pieces[0];
        line.expressions.assign(pieces.begin() + 1, pieces.end());
      }
    }
    // Label text is not compiled, so a '%' in it is no fault.
    if (!LabelLine(line) && !SilentLine(line)) {
      line.printer = CValuePrintf(line.printfText, line.expressions.size());
      if (mFault.empty() && !line.printer.Fault().empty())
        mFault = "line \"" + text + "\": " + line.printer.Fault();
    }
    // Lines can widen the range given to the constructor but never narrow it.
    mMin = std::min(mMin, line.rawLow);
    mMax = std::max(mMax, line.rawHigh);
    mEntries.push_back(std::move(line));
  }
}

// The first line containing the value wins, so a label for one value must stand before a range
// that includes it. Values that no line covers print as plain numbers.
std::string CStringConverterCont::Format(int32_t value) const {
  for (const entry& line : mEntries) {
    if (value < line.rawLow || value > line.rawHigh) continue;
    if (LabelLine(line)) {
      const std::string longText = mathutl::extractsubstring(line.printfText.c_str(), 0, '|');
      const std::string shortText = mathutl::extractsubstring(line.printfText.c_str(), 1, '|');
      return mathutl::makemultisz(longText.c_str(), shortText.c_str());
    }
    if (SilentLine(line)) return mathutl::makemultisz("", nullptr);
    if (!line.printer.Fault().empty()) return Plain(value);
    return WideLine(line) ? PrintLine<double>(line, value) : PrintLine<float>(line, value);
  }
  return Plain(value);
}

// Labels are tried even when the text starts with a number. Text after the number is ignored, so
// "50 Hz" reads as 50. A line whose printer has a fault still takes part, since only its mapping
// is needed.
int32_t CStringConverterCont::Parse(const char* text) const {
  if (!text) text = "";
  char* end = nullptr;
  const double typed = strtod_l(text, &end, HfcCLocale());
  const bool number = end != text;
  for (const entry& line : mEntries) {
    if (LabelLine(line)) {
      const std::string label = mathutl::extractsubstring(line.printfText.c_str(), 0, '|');
      if (mathutl::strcmprank(text, label.c_str()) > 0) return line.rawLow;
      continue;
    }
    if (SilentLine(line) || !number) continue;
    int32_t raw = 0;
    if (WideLine(line) ? RawOf<double>(line, typed, &raw) : RawOf<float>(line, typed, &raw))
      return raw;
  }
  // No line took the text, so it is read as a raw integer and is not limited to Range().
  return IntegerOf(text);
}

std::pair<int32_t, int32_t> CStringConverterCont::Range() const { return {mMin, mMax}; }

// ---- string form ----

std::string CStringConverterStr::Format(int32_t value) const { return Plain(value); }

int32_t CStringConverterStr::Parse(const char* text) const { return IntegerOf(text); }

// The pair puts no limit on what Format and Parse accept.
std::pair<int32_t, int32_t> CStringConverterStr::Range() const { return {0, 0}; }
