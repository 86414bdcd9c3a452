/*
 * Fills an instrument image with template records and keeps one shared image filled that way.
 * InitAllChunk writes the banks first and the current buffers after them, because the current song
 * timbres are copied from song 0, which must already carry its name. FreshImage runs it on a
 * single static image the first time it is asked for.
 */
#include "synth/RemoteSynthImage.h"

#include "model/SectionTypes.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "sections/ArpPatternTable.h"
#include "sections/DrumKitTable.h"
#include "sections/GlobalTables.h"
#include "sections/ProgramTables.h"
#include "sections/SoundTables.h"

namespace Z52407 {

using namespace layout;

void PutName(uint8_t* field, const char* text) {
  // Text beyond 24 characters is cut and no terminator is stored: "NEW SONG" becomes 8 letters
  // followed by 16 blanks.
  const size_t n = std::min<size_t>(std::strlen(text), kNameLength);
  std::memset(field, ' ', kNameLength);
  std::memcpy(field, text, n);
}

void InitAllChunk(CHUNK_REMOTESYNTH* image) {
  std::memcpy(image->At(kGlobalOffset), INITCHUNK_GLOBAL(), kGlobalSize);
  for (uint32_t i = 0; i < kUserDrumKitCount; ++i) {
    uint8_t* kit = image->At(kDrumKitOffset + i * kDrumKitSize);
    std::memcpy(kit, INITCHUNK_DRUMKIT(), kDrumKitSize);
    kit[7] = static_cast<uint8_t>('0' + i / 100);
    kit[8] = static_cast<uint8_t>('0' + i / 10);
    kit[9] = static_cast<uint8_t>('0' + i % 10);
  }
  for (uint32_t i = 0; i < kUserArpPatternCount; ++i) {
    uint8_t* pattern = image->At(kArpPatternOffset + i * kArpPatternSize);
    std::memcpy(pattern, INITCHUNK_ARPPATTERN(), kArpPatternSize);
    pattern[11] = static_cast<uint8_t>('0' + i / 1000);
    pattern[12] = static_cast<uint8_t>('0' + i / 100);
    pattern[13] = static_cast<uint8_t>('0' + (i % 100) / 10);
    pattern[14] = static_cast<uint8_t>('0' + i % 10);
  }
  for (uint32_t i = 0; i < kUserProgramBankCount * kProgramsPerBank; ++i) {
    std::memcpy(image->At(kProgramBankOffset + i * kProgramSize), INITCHUNK_PROG().bytes,
                kProgramSize);
  }
  for (uint32_t i = 0; i < kUserCombiBankCount * kCombisPerBank; ++i) {
    std::memcpy(image->At(kCombiBankOffset + i * kCombiSize), INITCHUNK_COMBI(), kCombiSize);
  }
  for (uint32_t s = 0; s < layout::kSongCount; ++s) {
    uint8_t* song = image->Song(s);
    // Just the timbre set and the empty flag are written; the rest of the record keeps what the
    // image held, which is zero in a new one.
    std::memcpy(song, INITCHUNK_SEQTIMBRE(), kSongTimbreSetSize);
    song[kSongEmptyFlag] = s == 0 ? 0 : 1;
  }
  PutName(image->Song(0), "NEW SONG");
  std::memcpy(image->At(kCurrentProgramOffset), INITCHUNK_PROG().bytes, kProgramSize);
  std::memcpy(image->At(kCurrentCombiOffset), INITCHUNK_COMBI(), kCombiSize);
  std::memcpy(image->At(kCurrentSongTimbresOffset), image->Song(0), kSongTimbreSetSize);
  // One fill covers the program, combination and song selections, so their records must stay
  // adjacent, starting with the program's.
  std::memset(image->At(kProgramSelectionOffset), 0, 3 * kSelectionSize);
  image->Mode() = eModeProgPlay;
}

const CHUNK_REMOTESYNTH& FreshImage() {
  static std::once_flag made;
  static std::unique_ptr<CHUNK_REMOTESYNTH> fresh;
  // A second thread that asks during the first call waits here until the image is complete.
  std::call_once(made, [] {
    fresh.reset(new CHUNK_REMOTESYNTH);
    InitAllChunk(fresh.get());
  });
  return *fresh;
}

}  // namespace Z52407
