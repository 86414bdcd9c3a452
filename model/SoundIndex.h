#pragma once
// Where a sound lives: its bank number and its place in the bank list of a mode.

#include <cstdint>

namespace Z52407 {

// Program banks A-D are 0-3, GM is 6, g(1)-g(9) are 7-15, g(d) is 16 (4 and 5
// do not occur); combination banks A-C are 0-2; the one song bank is 0.
enum eBankID : int32_t {
  eBankNone = -1,
  eBankA = 0,
  eBankB = 1,
  eBankC = 2,
  eBankD = 3,
  eBankGM = 6,
  eBankG1 = 7,
  eBankG9 = 15,
  eBankGd = 16,
};

// A sound's place in the bank list of its mode; 255 in either byte means none.
// In the program modes the GM banks (ids 6-16) are held as positions 4-14.
struct SSoundIndex {
  uint8_t bank;
  uint8_t program;
};

inline constexpr uint8_t kSoundIndexNone = 255;

}  // namespace Z52407
