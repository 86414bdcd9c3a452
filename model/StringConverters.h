#pragma once
// The three converters that read the value-format language of the parameter
// tables. They are made by CStringConverterPool and never change afterwards.

#include <string>
#include <vector>

#include "model/StringConverter.h"
#include "model/ValuePrintf.h"

// Enumeration form: one entry per line, "code<TAB>long|short" or "long|short".
// The value is the position in the list; the codes are the mapped accessor's.
class CStringConverterEnum : public IStringConverter {
 public:
  explicit CStringConverterEnum(const char* format);
  std::string Format(int32_t value) const override;
  // The first long name with the best score (equal, equal ignoring case,
  // prefix, prefix ignoring case); 0 when none matches.
  int32_t Parse(const char* text) const override;
  std::pair<int32_t, int32_t> Range() const override;

 private:
  std::vector<std::string> mLongNames;
  std::vector<std::string> mShortNames;
};

// Continuous form: lines "[raw[~raw]<TAB>[display[~display]<TAB>]]printf,expr,..."
// that map ranges of raw values onto display ranges; a line over a single raw
// value is a label "long|short" shown as it is.
class CStringConverterCont : public IStringConverter {
 public:
  struct entry {
    int32_t rawLow;
    int32_t rawHigh;
    float displayLow;
    float displayHigh;
    std::string printfText;  // or a label line's "long|short"
    std::vector<std::string> expressions;
    CValuePrintf printer;    // printfText compiled against the expressions
  };

  CStringConverterCont(int32_t min, int32_t max, const char* format);
  std::string Format(int32_t value) const override;
  int32_t Parse(const char* text) const override;
  std::pair<int32_t, int32_t> Range() const override;

  // Empty when every printed line is valid; else the first fault found. A line
  // with a fault formats its values as plain numbers.
  const std::string& Fault() const { return mFault; }
  const std::vector<entry>& Entries() const { return mEntries; }

 private:
  std::vector<entry> mEntries;
  int32_t mMin;
  int32_t mMax;
  std::string mFault;
};

// String parameters read and written as numbers.
class CStringConverterStr : public IStringConverter {
 public:
  std::string Format(int32_t value) const override;
  int32_t Parse(const char* text) const override;
  std::pair<int32_t, int32_t> Range() const override;
};
