#pragma once
// The instrument's whole memory image as one packed record in the
// instrument's own byte layout, its initial state, and the small record
// fields the remote-instrument object reads and writes itself.

#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/HfcMemory.h"
#include "model/RemoteSynthLayout.h"

namespace Z52407 {

struct CHUNK_REMOTESYNTH {
  uint8_t bytes[layout::kImageSize];

  // An image comes on pages the system hands out zeroed: a new one made
  // without an initialiser is zero without a pass over its 2 MB. The image is
  // written whole when it is made, so it asks for huge pages: one page fault
  // for its first 2 MB instead of 512.
  static void* operator new(size_t bytes) {
    if (void* p = HfcLargeAllocClear(bytes)) return p;
    throw std::bad_alloc();
  }
  static void operator delete(void* p, size_t bytes) noexcept { HfcLargeFree(p, bytes); }

  uint8_t* At(uint32_t offset) { return bytes + offset; }
  const uint8_t* At(uint32_t offset) const { return bytes + offset; }
  uint8_t* Song(uint32_t song) { return At(layout::kSongBankOffset + song * layout::kSongSize); }
  const uint8_t* Song(uint32_t song) const {
    return At(layout::kSongBankOffset + song * layout::kSongSize);
  }
  uint8_t& Mode() { return bytes[layout::kModeOffset]; }
  uint8_t Mode() const { return bytes[layout::kModeOffset]; }
};
static_assert(sizeof(CHUNK_REMOTESYNTH) == layout::kImageSize);

namespace layout {
inline constexpr uint32_t kNameLength = 24;
// Fields of a song record after its timbre set.
inline constexpr uint32_t kSongEmptyFlag = 1368;
inline constexpr uint32_t kSongTrack = 1369;
inline constexpr uint32_t kSongTempo = 1370;  // 16 bits, low byte first
// Fields of a selection record.
inline constexpr uint32_t kSelectionBank = 0;
inline constexpr uint32_t kSelectionProgram = 1;
inline constexpr uint32_t kSelectionTrack = 2;
inline constexpr uint32_t kSelectionUIState = 4;
// The global block's byte that carries the instrument's state on transmission,
// and the one whose bit 0 is Local Control.
inline constexpr uint32_t kGlobalStateByte = 8389;
inline constexpr uint32_t kLocalControlByte = 8386;
inline constexpr uint32_t kExtControlSetSize = 40;
inline constexpr uint32_t kExtControlSetCount = 128;
// The arpeggiator part of the current sound, kept across sound changes unless
// the global setting asks to load it.
inline constexpr uint32_t kArpPartOffset = 620;
inline constexpr uint32_t kProgramArpPartSize = 20;
inline constexpr uint32_t kCombiArpPartSize = 32;
// The oscillator mode: low 3 bits of this program byte.
inline constexpr uint32_t kProgramOscModeByte = 640;
}  // namespace layout

// The song-event block sent with every song set.
inline constexpr uint8_t MINIMUM_SEQEVENT[24] = {0x01, 0x00, 0x00, 0x13, 0x02, 0x00, 0x00, 0x00,
                                                 0x0B, 0x6B, 0x00, 0x80, 0xE0, 0x2E, 0x00, 0x00,
                                                 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Writes the initial values into every block of an image: the factory global
// block, numbered kits and patterns, the initial programs and combinations,
// song 0 "NEW SONG" with songs 1-127 empty, zero selections and program mode.
void InitAllChunk(CHUNK_REMOTESYNTH* image);

// An image as InitAllChunk leaves it, made once for the process: a part of a
// song that still holds it is nobody's data.
const CHUNK_REMOTESYNTH& FreshImage();

// A text as a blank-padded 24-character name field.
void PutName(uint8_t* field, const char* text);

}  // namespace Z52407
