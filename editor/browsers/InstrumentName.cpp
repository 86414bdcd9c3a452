/*
 * Copies text byte by byte up to a null or the length limit, swapping unprintable bytes for '?'.
 */
#include "editor/browsers/InstrumentName.h"

namespace browsers {

std::string InstrumentName(const char* text) {
  std::string name;
  for (size_t i = 0; text && text[i] && i < kNameLength; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    name += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '?';
  }
  return name;
}

}  // namespace browsers
