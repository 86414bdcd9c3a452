/*
 * Turns C strings and raw instrument bytes into owned strings, lists and match scores. Input
 * passes through std::string_view pieces that point into the caller's text, and copies are made
 * only when a result is stored or a number is parsed. The enumeration parser, the indexed lookup
 * and the list splitter share one splitting routine and differ in how they treat its empty pieces.
 * Nothing is kept between calls, so they can run in any order.
 */
#include "foundation/mathutl.h"

#include "foundation/CLocale.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace mathutl {
namespace {

constexpr size_t kChunkNameLength = 24;
constexpr size_t kFormatBufferSize = 256;

// Building a string_view from a null pointer is undefined, so null becomes an empty view here.
std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Splits at the separator, every piece kept (n separators give n + 1 pieces).
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
  // The pieces are views into the text and must not outlive it. There is always at least one,
  // since empty text gives one empty piece; breakenumstring relies on this when it reads names[0].
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// An integer with optional sign and base prefix; text that is not a number
// gives 0, a number outside the 32-bit range gives the nearest limit.
int ParseEnumValue(std::string_view text) {
  const std::string copy(text);  // the conversion must not read past the field
  // Base 0 lets the prefix choose the base: "0x10" gives 16, "010" gives 8 and "12" gives 12.
  // Values beyond long long saturate in the conversion, so the two tests below still bring them to
  // the 32-bit limits.
  const long long value = strtoll_l(copy.c_str(), nullptr, 0, HfcCLocale());
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

// Folds A to Z only, whatever the locale; bytes outside ASCII must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string makemultisz(const char* longText, const char* shortText) {
  const std::string_view longPart = View(longText);
  const std::string_view shortPart = (shortText && *shortText) ? std::string_view(shortText) : longPart;
  std::string result;
  // The 2 counts both zero bytes: "Cutoff" and "Cut" take 6 + 1 + 3 + 1 = 11. The result must be
  // read by its size, as c_str() alone shows just the long part.
  result.reserve(longPart.size() + shortPart.size() + 2);
  result.append(longPart);
  result.push_back('\0');
  result.append(shortPart);
  result.push_back('\0');
  return result;
}

// Traced example, with a real tab and newline: "5\tOn|1\nOff" gives values 5 and 6, long names
// "On" and "Off", short names "1" and "Off".
void breakenumstring(const char* text, std::vector<int>* values,
                     std::vector<std::string>* longNames,
                     std::vector<std::string>* shortNames) {
  if (values) values->clear();
  if (longNames) longNames->clear();
  if (shortNames) shortNames->clear();
  std::string_view rest = View(text);
  int value = 0;
  while (!rest.empty()) {
    const size_t lineEnd = rest.find('\n');
    std::string_view line = rest.substr(0, lineEnd);
    // A newline at the very end leaves the rest empty and adds no element, while an empty line in
    // the middle still adds one with empty names.
    rest = (lineEnd == std::string_view::npos) ? std::string_view() : rest.substr(lineEnd + 1);

    const size_t tab = line.find('\t');
    if (tab != std::string_view::npos) {
      // An empty or unreadable field before the tab sets the value to 0 and restarts the count
      // there; it does not continue from the line before.
      value = ParseEnumValue(line.substr(0, tab));
      line = line.substr(tab + 1);
    }
    if (values) values->push_back(value);
    if (longNames || shortNames) {
      const std::vector<std::string_view> names = SplitAll(line, '|');
      const std::string_view longName = names[0];
      // Pieces after the second are ignored, and a missing or empty short name falls back to the
      // long one.
      const std::string_view shortName = (names.size() > 1 && !names[1].empty()) ? names[1] : longName;
      if (longNames) longNames->emplace_back(longName);
      if (shortNames) shortNames->emplace_back(shortName);
    }
    // Wraps like the instrument's 32-bit counters instead of overflowing.
    value = static_cast<int>(static_cast<uint32_t>(value) + 1u);
  }
}

std::string extractsubstring(const char* text, unsigned int index, char separator) {
  if (!text) return std::string();
  const std::vector<std::string_view> pieces = SplitAll(text, separator);
  return index < pieces.size() ? std::string(pieces[index]) : std::string();
}

std::vector<std::string> breakstring(const char* text, char separator) {
  std::vector<std::string> result;
  const std::string_view view = View(text);
  // Must come before the split: back() is undefined on an empty view, and the split would yield
  // one empty piece.
  if (view.empty()) return result;
  std::vector<std::string_view> pieces = SplitAll(view, separator);
  // Only one piece is dropped: with ';' as separator, "a;b;" gives "a" and "b", but "a;;" gives
  // "a" and an empty string.
  if (view.back() == separator) pieces.pop_back();
  result.assign(pieces.begin(), pieces.end());
  return result;
}

std::string formatstring(const char* format, ...) {
  if (!format) return std::string();
  char buffer[kFormatBufferSize];
  va_list args;
  va_start(args, format);
  int written;
  {
    CHfcCLocaleScope cLocale;
    written = vsnprintf(buffer, sizeof buffer, format, args);
  }
  va_end(args);
  // The count is the length before cutting, so it serves only to detect failure and must not be
  // used as the size of the buffer's text.
  if (written < 0) return std::string();
  return std::string(buffer);  // vsnprintf cut it to 255 characters
}

std::string extractchunkname(const void* bytes) {
  if (!bytes) return std::string();
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  // The limit is tested before the byte is read, so a full field needs no terminator and nothing
  // past its end is touched.
  size_t length = 0;
  while (length < kChunkNameLength && p[length] >= 0x20 && p[length] < 0x80) ++length;
  return std::string(reinterpret_cast<const char*>(p), length);
}

// The tests run from strictest to loosest, because equal texts would pass the later ones too.
// Against "Saw", "saw" scores 4, "Sa" 3, "sa" 2 and "Sq" 0. An empty text against a non-empty one
// scores 3, as zero characters agree.
int strcmprank(const char* a, const char* b) {
  const std::string_view x = View(a);
  const std::string_view y = View(b);
  if (x == y) return 5;
  if (EqualIgnoringCase(x, y)) return 4;
  const size_t common = std::min(x.size(), y.size());
  if (x.substr(0, common) == y.substr(0, common)) return 3;
  if (EqualIgnoringCase(x.substr(0, common), y.substr(0, common))) return 2;
  return 0;
}

}  // namespace mathutl
