#pragma once
// The editor's software setup (404 bytes, kept by the remote-instrument
// object) and the selection record built from its filter switches for a
// filtered data set.

#include <cstdint>

#include "model/SParamDesc.h"

namespace Z52407 {

struct CHUNK_SETUP {
  static constexpr uint32_t kSize = 404;
  uint8_t bytes[kSize];
};

// Which banks and how many records of each kind a filtered set holds.
struct FXBFILTERINFO {
  uint8_t combiBanks;     // bit n: combination bank n; bit 7 as well for all
  uint8_t combiAll;       // 0x80 for all
  uint8_t combisPerBank;  // 128 or 0
  uint8_t reserved;       // 0xFF
  uint8_t songs;          // 128 or 0
  uint8_t programBanks;   // bit n: program bank n; bit 7 as well for all
  uint8_t programAll;     // 0x80 for all
  uint8_t programsPerBank;
  uint8_t drumKits;       // 48 or 0
  uint8_t arpPatterns;    // 0xFF or 0
  uint8_t zero[2];
};
static_assert(sizeof(FXBFILTERINFO) == 12);

// The setup's parameter table (entry 0 a blank layout entry) and its ids.
extern const TABLEDESC TABLEDESC_SETUP;

namespace setup {
inline constexpr int32_t kAllSw = static_cast<int32_t>(0x80008100u);
inline constexpr int32_t kProgSw = static_cast<int32_t>(0x80008200u);
inline constexpr int32_t kProgASw = static_cast<int32_t>(0x80008300u);  // to D at 0x80008600
inline constexpr int32_t kProgESw = static_cast<int32_t>(0x80008700u);
inline constexpr int32_t kProgNum = static_cast<int32_t>(0x80009000u);
inline constexpr int32_t kCombiSw = static_cast<int32_t>(0x80009100u);
inline constexpr int32_t kCombiASw = static_cast<int32_t>(0x80009200u);  // to D at 0x80009500
inline constexpr int32_t kCombiNum = static_cast<int32_t>(0x8000A000u);
inline constexpr int32_t kMultiSw = static_cast<int32_t>(0x8000A100u);
inline constexpr int32_t kMultiNum = static_cast<int32_t>(0x8000A200u);
inline constexpr int32_t kDrumkitSw = static_cast<int32_t>(0x8000A300u);
inline constexpr int32_t kDrumkitNum = static_cast<int32_t>(0x8000A400u);
inline constexpr int32_t kArpPatSw = static_cast<int32_t>(0x8000A500u);
inline constexpr int32_t kArpPatNum = static_cast<int32_t>(0x8000A600u);
inline constexpr int32_t kGlobalSw = static_cast<int32_t>(0x8000A700u);
inline constexpr int32_t kAutoLocalCtrl = static_cast<int32_t>(0x8000A800u);
inline constexpr int32_t kAutoLoadData = static_cast<int32_t>(0x8000AA00u);
inline constexpr int32_t kAutoLoadFileName = static_cast<int32_t>(0x8000AB00u);
inline constexpr int32_t kMIDIInName = static_cast<int32_t>(0x8000AC00u);
inline constexpr int32_t kMIDIOutName = static_cast<int32_t>(0x8000AD00u);
inline constexpr int32_t kPlugInMIDIOut = static_cast<int32_t>(0x8000B000u);
inline constexpr int32_t kPrgChgToGUI = static_cast<int32_t>(0x8000B200u);
inline constexpr int32_t kBankStep = 0x100;  // from one bank switch to the next
}  // namespace setup

// The factory setup: what a fresh preferences domain loads.
const CHUNK_SETUP& INITCHUNK_SETUP();

}  // namespace Z52407
