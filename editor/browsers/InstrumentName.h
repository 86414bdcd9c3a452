#pragma once
// A name as the instrument keeps it: at most 24 bytes of printable ASCII.

#include <string>

namespace browsers {

inline constexpr size_t kNameLength = 24;

// The first 24 bytes of the text (none for null), each byte the instrument
// cannot show (outside 0x20-0x7E) given as '?', so that the name reads back
// whole instead of ending there.
std::string InstrumentName(const char* text);

}  // namespace browsers
