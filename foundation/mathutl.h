#pragma once
// Text functions of the value converters: the two-part long/short display text,
// enumeration lists, separated strings, bounded formatting, instrument name
// fields and the ranked matching of typed text against names. Stateless; safe
// on any thread. Null text arguments give empty results.

#include <cstdint>
#include <string>
#include <vector>

namespace mathutl {

// The two-part text: longText, a zero byte, shortText, a zero byte. A null or
// empty shortText repeats the long text.
std::string makemultisz(const char* longText, const char* shortText);

// Parses an enumeration list ("value<TAB>long|short" or "long|short" lines,
// separated by "\n"). Each output that is not null is cleared, then receives
// one element per line. A line without a value takes the previous value + 1.
void breakenumstring(const char* text, std::vector<int>* values,
                     std::vector<std::string>* longNames,
                     std::vector<std::string>* shortNames);

// Piece number `index` (from 0) of the text split at `separator`; empty when
// there are fewer pieces.
std::string extractsubstring(const char* text, unsigned int index, char separator);

// All pieces in order. An empty text gives none; a separator at the very end
// gives no empty last piece.
std::vector<std::string> breakstring(const char* text, char separator);

// printf-style formatting in the C locale, cut to 255 characters.
std::string formatstring(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A name field of instrument data: the bytes up to the first one below 0x20 or
// at or above 0x80, at most 24.
std::string extractchunkname(const void* bytes);

// Matching score: 5 equal, 4 equal ignoring case; otherwise over the length of
// the shorter string 3 when they agree exactly, 2 ignoring case, else 0.
int strcmprank(const char* a, const char* b);

}  // namespace mathutl
