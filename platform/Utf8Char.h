#pragma once
// One character of UTF-8 as the text conversions read it, for the conversion
// itself and for a reader that must know where a piece of text may be cut.

#include <cstddef>
#include <cstdint>

namespace platform {

struct SUtf8Char {
  uint32_t unicode = 0;  // when ok
  size_t length = 1;     // the bytes it takes; 1 for a byte that starts no character
  bool ok = false;
  // The bytes there are end inside it: more bytes may complete it.
  bool cut = false;
};

// The character that starts at text, of which `available` bytes are there.
inline SUtf8Char ReadUtf8Char(const char* text, size_t available) {
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead < 0x80            ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 0;
  SUtf8Char c;
  if (length == 0) return c;
  c.unicode = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
  bool continued = true;
  for (size_t k = 1; continued && k < length && k < available; ++k) {
    const auto next = static_cast<uint8_t>(text[k]);
    continued = (next & 0xC0) == 0x80;
    c.unicode = (c.unicode << 6) | (next & 0x3Fu);
  }
  c.cut = continued && length > available;
  c.ok = continued && !c.cut;
  if (c.ok) c.length = length;
  return c;
}

}  // namespace platform
