/*
 * Saves and loads the editor's data files and the blocks of a host's chunk. For most kinds a list
 * of BodyItem entries describes the body, and SaveItems and LoadItems walk the same list, so the
 * two directions agree on order and sizes. A filtered set instead stores its selection first, then
 * length-prefixed compressed blocks, then a raw tail. Loading needs the header parsed first,
 * because its type and version decide how the body is read. Loaded blocks go to CImageStaging and
 * the other values to the PERSISTPARAMS, while the image itself is not written here.
 */
#include "persist/PersistNative.h"

#include "archive/CTavoArchiver.h"
#include "foundation/mathutl.h"
#include "persist/BigEndian.h"
#include "persist/CPackedBlocks.h"
#include "platform/GroupedDigits.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Z52407 {

namespace {

namespace L = layout;
using Part = CImageStaging::Part;

const char* const kSaveNativeFailed = "save native failed";
constexpr char kPlugInId[4] = {'T', 'Q', 'F', '8'};
constexpr uint32_t kTrailerSize = 4;  // every body ends with 4 zero bytes
// MinimumSize returns this for all data instead of adding up the items of the body.
constexpr uint32_t kAllDataMinimum = 2169992;
// In a bank mask this bit selects every bank at once, whatever the other bits say.
constexpr uint8_t kAllBanks = 0x80;

struct TagEntry {
  FTYPE type;
  // Four characters and a terminating zero. Comparisons with a stream read only the four, so the
  // trailing space of a short tag counts.
  char tag[5];
  const char* name;  // as the file dialogs name the kind
};

// A kind that is missing here has no tag, so its header cannot be written or recognised. A new raw
// kind needs an entry here and a case in RawItems.
constexpr TagEntry kTags[] = {
    {FTYPE_ALLDATA, "tra ", "All Data"},
    {FTYPE_FILTERED, "trx ", "bank"},
    {FTYPE_ALLPROG, "trpa", "All Prog"},
    {FTYPE_ALLCOMBI, "trca", "All Combi"},
    {FTYPE_ALLSONG, "trma", "All SEQ"},
    {FTYPE_BANKPROG, "trpb", "Bank Program"},
    {FTYPE_BANKCOMBI, "trcb", "Bank Combi"},
    {FTYPE_CURPROG, "trp ", "Program"},
    {FTYPE_CURCOMBI, "trc ", "Combi"},
    {FTYPE_CURSONG, "trm ", "SEQ"},
    {FTYPE_ALLDRUMKIT, "trda", "All DrumKit"},
    {FTYPE_ALLARPPAT, "trua", "All Arpeggio Pattern"},
    {FTYPE_DRUMKIT, "trd ", "DrumKit"},
    {FTYPE_ARPPAT, "tru ", "Arpeggio Pattern"},
};

// A bank's letter, as the instrument shows it.
std::string BankLetter(uint32_t bank) { return bank < 26 ? std::string(1, static_cast<char>('A' + bank)) : std::to_string(bank); }

// One piece of a body: a block of the image, bytes that are written as zero
// and passed over when read, the mode byte, or the realtime-control state of
// the arguments. A load passes over a block that is not wanted.
struct BodyItem {
  enum class What : uint8_t { Block, Skip, Mode, RtcState };
  What what;
  // The place in the image for Block and Mode. Skip and RtcState leave it 0, and nothing reads it
  // for them.
  uint32_t offset;
  // The bytes the item takes in the stream, whatever its kind, which lets MinimumSize add up a
  // body without looking at the kinds.
  uint32_t size;
  Part part;
  uint32_t bank;
  // Only loading looks at this. SaveItems writes every item of its list, since leaving one out
  // would shift all that follows.
  bool wanted;
};

BodyItem Block(uint32_t offset, uint32_t size, Part part, uint32_t bank = 0, bool wanted = true) {
  return {BodyItem::What::Block, offset, size, part, bank, wanted};
}
// The part and bank are fillers, because LoadItems passes over these bytes before it would stage
// anything.
BodyItem Skip(uint32_t size) { return {BodyItem::What::Skip, 0, size, Part::Current, 0, true}; }
BodyItem Mode() { return {BodyItem::What::Mode, L::kModeOffset, 1, Part::Current, 0, true}; }
// The structure is stored just as it lies in memory, so a change to the layout of RTCSTAT changes
// the file format.
BodyItem RtcState() { return {BodyItem::What::RtcState, 0, sizeof(RTCSTAT), Part::Current, 0, true}; }

// A smaller count shortens the block but not the distance between banks. Bank 2 with a count of 10
// starts two full bank sizes after the first bank and covers only its first 10 programs.
BodyItem ProgramBank(uint32_t bank, uint32_t count = L::kProgramsPerBank, bool wanted = true) {
  return Block(L::kProgramBankOffset + bank * L::kProgramBankSize, count * L::kProgramSize, Part::ProgBank, bank,
               wanted);
}
BodyItem CombiBank(uint32_t bank, uint32_t count = L::kCombisPerBank, bool wanted = true) {
  return Block(L::kCombiBankOffset + bank * L::kCombiBankSize, count * L::kCombiSize, Part::CombiBank, bank, wanted);
}
BodyItem Songs(uint32_t count = L::kSongCount, bool wanted = true) {
  return Block(L::kSongBankOffset, count * L::kSongSize, Part::SongBank, 0, wanted);
}
BodyItem DrumKits(bool wanted = true) { return Block(L::kDrumKitOffset, L::kDrumKitBytes, Part::DrumKits, 0, wanted); }
BodyItem ArpPatterns(bool wanted = true) {
  return Block(L::kArpPatternOffset, L::kArpPatternBytes, Part::ArpPatterns, 0, wanted);
}
BodyItem Current(uint32_t offset, uint32_t size, bool wanted = true) {
  return Block(offset, size, Part::Current, 0, wanted);
}
BodyItem CurrentCombi(bool wanted = true) { return Current(L::kCurrentCombiOffset, L::kCombiSize, wanted); }
BodyItem CurrentSong(bool wanted = true) { return Current(L::kCurrentSongTimbresOffset, L::kSongTimbreSetSize, wanted); }
BodyItem CurrentProgram(bool wanted = true) { return Current(L::kCurrentProgramOffset, L::kProgramSize, wanted); }
BodyItem Selection(uint32_t offset, bool wanted = true) { return Current(offset, L::kSelectionSize, wanted); }

// The body of a kind stored raw. unit: the bank, drum kit or pattern slot of
// a single-item kind.
std::vector<BodyItem> RawItems(FTYPE type, uint32_t unit) {
  std::vector<BodyItem> items;
  switch (type) {
    // The order of these pushes is the order of the bytes in the file: combination banks, songs,
    // program banks, then the rest. Moving one makes existing files load into the wrong places.
    case FTYPE_ALLDATA:
      for (uint32_t b = 0; b < L::kUserCombiBankCount; ++b) items.push_back(CombiBank(b));
      items.push_back(Songs());
      for (uint32_t b = 0; b < L::kUserProgramBankCount; ++b) items.push_back(ProgramBank(b));
      items.insert(items.end(), {DrumKits(), ArpPatterns(), CurrentCombi(), CurrentSong(), CurrentProgram(),
                                 Selection(L::kCombiSelectionOffset), Selection(L::kSongSelectionOffset),
                                 Selection(L::kProgramSelectionOffset),
                                 Block(L::kGlobalOffset, L::kGlobalSize, Part::Global), Skip(2), Mode(), Skip(3),
                                 RtcState()});
      break;
    case FTYPE_ALLPROG:
      for (uint32_t b = 0; b < L::kUserProgramBankCount; ++b) items.push_back(ProgramBank(b));
      break;
    case FTYPE_ALLCOMBI:
      for (uint32_t b = 0; b < L::kUserCombiBankCount; ++b) items.push_back(CombiBank(b));
      break;
    case FTYPE_ALLSONG: items.push_back(Songs()); break;
    // The unit must already be within range, as ItemUnit ensures, because it is multiplied into an
    // image offset without another check.
    case FTYPE_BANKPROG: items.push_back(ProgramBank(unit)); break;
    case FTYPE_BANKCOMBI: items.push_back(CombiBank(unit)); break;
    case FTYPE_CURPROG: items = {CurrentProgram(), Selection(L::kProgramSelectionOffset)}; break;
    case FTYPE_CURCOMBI: items = {CurrentCombi(), Selection(L::kCombiSelectionOffset)}; break;
    case FTYPE_CURSONG: items = {CurrentSong(), Selection(L::kSongSelectionOffset)}; break;
    case FTYPE_ALLDRUMKIT: items.push_back(DrumKits()); break;
    case FTYPE_ALLARPPAT: items.push_back(ArpPatterns()); break;
    case FTYPE_DRUMKIT:
      items.push_back(Block(L::kDrumKitOffset + unit * L::kDrumKitSize, L::kDrumKitSize, Part::DrumKits));
      break;
    case FTYPE_ARPPAT:
      items.push_back(Block(L::kArpPatternOffset + unit * L::kArpPatternSize, L::kArpPatternSize, Part::ArpPatterns));
      break;
    // The list is empty, without even the trailer, so that LoadStreamNativeBody can tell a kind
    // that has no raw body.
    default: return {};
  }
  items.push_back(Skip(kTrailerSize));
  return items;
}

// What a packed block holds, in the user's words.
std::string BlockName(const BodyItem& block) {
  switch (block.part) {
    case Part::ProgBank: return "program bank " + BankLetter(block.bank);
    case Part::CombiBank: return "combination bank " + BankLetter(block.bank);
    case Part::SongBank: return "the songs";
    case Part::DrumKits: return "the drum kits";
    case Part::ArpPatterns: return "the arpeggio patterns";
    default: return "a block";
  }
}

// The least value the header's size field may hold. That field counts from byte 8, so the rest of
// the header is included and its first 8 bytes are not. A filtered set gives 0, which accepts any
// size, because its length depends on its selection and on how well it packs. Unit 0 serves for
// the single-item kinds, as the unit moves a block but does not change its size.
uint32_t MinimumSize(FTYPE type) {
  if (type == FTYPE_FILTERED) return 0;
  if (type == FTYPE_ALLDATA) return kAllDataMinimum;
  uint32_t size = kNativeHeaderSize - 8;
  for (const BodyItem& item : RawItems(type, 0)) size += item.size;
  return size;
}

// The bank, kit or slot a single-item kind names; throws `failure` when there
// is none. A save of a bank takes the bank of the current selection.
uint32_t ItemUnit(const PERSISTPARAMS& params, bool saving, const char* failure) {
  // Only a save reads through this pointer. A load takes its target from params.index.
  const uint8_t* image = reinterpret_cast<const uint8_t*>(params.image);
  uint32_t unit = 0;
  uint32_t limit = 1;
  switch (params.type) {
    case FTYPE_BANKPROG:
      // The first byte of the stored selection is the bank number, so a saved bank is the one
      // selected in the image and params.index is ignored.
      unit = saving ? image[L::kProgramSelectionOffset] : params.index;
      limit = L::kUserProgramBankCount;
      break;
    case FTYPE_BANKCOMBI:
      unit = saving ? image[L::kCombiSelectionOffset] : params.index;
      limit = L::kUserCombiBankCount;
      break;
    case FTYPE_DRUMKIT:
      unit = params.index;
      limit = L::kUserDrumKitCount;
      break;
    case FTYPE_ARPPAT:  // pattern numbers 0-4 are the presets
      if (params.index < 5) {
        throw fileioerror(failure, "the selected arpeggio pattern is one of the five presets, which no file "
                                   "replaces; select a user pattern (U000 or later)");
      }
      // User patterns follow the five presets: index 5 becomes slot 0 (U000) and index 12 becomes
      // slot 7. The check above keeps this unsigned subtraction from wrapping.
      unit = params.index - 5;
      limit = L::kUserArpPatternCount;
      break;
    default: return 0;
  }
  // The limit is a count, so a unit equal to it is already one too far.
  if (unit < limit) return unit;
  std::string what;
  switch (params.type) {
    case FTYPE_BANKPROG:
    case FTYPE_BANKCOMBI:
      what = std::string(params.type == FTYPE_BANKPROG ? "program" : "combination") + " bank " + BankLetter(unit) +
             " to load it into (they are A to " + BankLetter(limit - 1) + ")";
      break;
    case FTYPE_DRUMKIT:
      what = mathutl::formatstring("drum kit %03u to load it into (they are 000 to %03u)", unit, limit - 1);
      break;
    default:
      what = mathutl::formatstring("arpeggio pattern U%03u to load it into (they are U000 to U%03u)", unit, limit - 1);
      break;
  }
  throw fileioerror(failure, "there is no user " + what);
}

// The filtered set's selection: counts within their banks, and songs only
// from the one song bank (0, or any value with bit 7).
bool FilterValid(const FXBFILTERINFO& f) {
  // A value of 0x80 passes and 0x01 does not, but this matters only when the selection holds
  // songs.
  const bool songBankExists = f.reserved == 0 || (f.reserved & kAllBanks) != 0;
  // These limits also bound the blocks. A count is multiplied by the record size, so a larger one
  // would make a block run past the end of its bank in the image.
  return f.combisPerBank <= L::kCombisPerBank && f.songs <= L::kSongCount &&
         f.programsPerBank <= L::kProgramsPerBank && f.drumKits <= L::kUserDrumKitCount &&
         (f.songs == 0 || songBankExists);
}

// A mask of 0x05 selects banks 0 and 2, and 0x80 selects all of them. Since bit 7 has that
// meaning, a mask can name only banks 0 to 6 one by one.
bool BankSelected(uint8_t mask, uint32_t bank) { return (mask & (kAllBanks | (1u << bank))) != 0; }

// The compressed blocks that the stored selection f holds, each wanted when
// the loading selection c selects it too.
std::vector<BodyItem> FilteredBlocks(const FXBFILTERINFO& f, const FXBFILTERINFO& c) {
  std::vector<BodyItem> blocks;
  for (uint32_t b = 0; b < L::kUserCombiBankCount; ++b) {
    // f alone decides whether a block is in the list, because the list must match the stream. With
    // f.combiBanks 0x03 and c.combiBanks 0x02, banks 0 and 1 are both listed but only bank 1 is
    // wanted, and bank 0 is passed over.
    if (f.combisPerBank > 0 && BankSelected(f.combiBanks, b))
      blocks.push_back(CombiBank(b, f.combisPerBank, BankSelected(c.combiBanks, b)));
  }
  if (f.songs > 0) blocks.push_back(Songs(f.songs, c.songs > 0));
  for (uint32_t b = 0; b < L::kUserProgramBankCount; ++b) {
    if (f.programsPerBank > 0 && BankSelected(f.programBanks, b))
      blocks.push_back(ProgramBank(b, f.programsPerBank, BankSelected(c.programBanks, b)));
  }
  // The count acts only as yes or no here, as it does for the patterns below: any number above 0
  // stores the whole area.
  if (f.drumKits > 0) blocks.push_back(DrumKits(c.drumKits > 0));
  if (f.arpPatterns > 0) blocks.push_back(ArpPatterns(c.arpPatterns > 0));
  return blocks;
}

// What follows the compressed blocks, stored raw.
std::vector<BodyItem> FilteredTail(const FXBFILTERINFO& f, const FXBFILTERINFO& c) {
  // The current combination and its selection are taken only when the stored set and the loading
  // selection both include combinations. Songs and programs follow the same rule. An item that is
  // not taken stays in the list, so its bytes are still passed over.
  const bool combis = f.combisPerBank > 0 && c.combisPerBank > 0;
  const bool songs = f.songs > 0 && c.songs > 0;
  const bool programs = f.programsPerBank > 0 && c.programsPerBank > 0;
  std::vector<BodyItem> items = {CurrentCombi(combis),
                                 CurrentSong(songs),
                                 CurrentProgram(programs),
                                 Selection(L::kCombiSelectionOffset, combis),
                                 Selection(L::kSongSelectionOffset, songs),
                                 Selection(L::kProgramSelectionOffset, programs)};
  // This byte of the stored selection tells whether the global block and its 2 bytes of padding
  // are in the stream. It must come from f, since reading it from c would misplace everything
  // after it.
  if (f.zero[0] != 0) items.insert(items.end(), {Block(L::kGlobalOffset, L::kGlobalSize, Part::Global), Skip(2)});
  items.insert(items.end(), {Mode(), Skip(3), RtcState(), Skip(kTrailerSize)});
  return items;
}

// Throws as soon as the stream has failed, so a save stops at the first write that does not
// succeed.
void Write(std::ostream& out, const void* data, size_t size) {
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (out.fail()) throw std::runtime_error(kSaveNativeFailed);
}

void SaveItems(std::ostream& out, const PERSISTPARAMS& params, const std::vector<BodyItem>& items) {
  // A Skip item is written from this array, so none may be larger than 8 bytes. Those in the lists
  // are 2, 3 or 4.
  static constexpr uint8_t kZeros[8] = {};
  const uint8_t* image = reinterpret_cast<const uint8_t*>(params.image);
  for (const BodyItem& item : items) {
    switch (item.what) {
      case BodyItem::What::Block: {
        // The caller may supply other bytes for the current program than those in the image. The
        // block is recognised by its offset, so the replacement must hold a whole program.
        const bool program = item.offset == L::kCurrentProgramOffset && params.saveCurrentProgram;
        Write(out, program ? params.saveCurrentProgram : image + item.offset, item.size);
        break;
      }
      case BodyItem::What::Skip: Write(out, kZeros, item.size); break;
      case BodyItem::What::Mode: {
        // A mode given by the caller takes the place of the image's own, which is left unchanged.
        const uint8_t mode = params.hasSaveMode ? params.saveMode : image[L::kModeOffset];
        Write(out, &mode, 1);
        break;
      }
      case BodyItem::What::RtcState: Write(out, &params.rtcState, sizeof params.rtcState); break;
    }
  }
}

void LoadItems(CBoundedReader& in, int32_t version, const std::vector<BodyItem>& items, PERSISTPARAMS& loaded,
               CImageStaging& staging) {
  for (const BodyItem& item : items) {
    // Passing over the exact size keeps the reader aligned with the items that follow.
    if (item.what == BodyItem::What::Skip || !item.wanted) {
      in.skip(item.size);
    } else if (item.what == BodyItem::What::RtcState) {
      // Streams before version 1 hold no valid state there.
      if (version >= 1) in.read(&loaded.rtcState, sizeof loaded.rtcState);
      else in.skip(item.size);
    } else {
      // The mode byte also comes this way, as a one-byte block at its image offset.
      staging.add(item.offset, in.read(item.size), item.part, item.bank);
    }
  }
}

void SaveFilteredSet(std::ostream& out, const PERSISTPARAMS& params) {
  // The selection is written first because a load needs it to know which blocks follow. Passing it
  // as both arguments below marks as wanted every block it holds.
  const FXBFILTERINFO& f = params.filter;
  if (!FilterValid(f)) throw fileioerror(kInvalidArgument);
  Write(out, &f, sizeof f);
  const uint8_t* image = reinterpret_cast<const uint8_t*>(params.image);
  for (const BodyItem& block : FilteredBlocks(f, f)) {
    SaveVSTParameterBlock(out, image + block.offset, block.size, block.offset, params.packedBlocks);
  }
  SaveItems(out, params, FilteredTail(f, f));
}

std::string DamagedBlock(const std::string& what, uint64_t at) {
  return "the packed data of " + what + " (from byte " + platform::GroupedDigits(at) + ") is damaged";
}

// A compressed block that the loading selection does not want: passed over by
// its stored length, which must still be one the block can have.
void SkipVSTParameterBlock(CBoundedReader& in, uint32_t size, const std::string& what) {
  // Taken before the length is read, so that the message names the block's first byte, prefix
  // included.
  const uint64_t at = in.position();
  const uint32_t length = in.read32();
  if (length > uint64_t{CTavoArchiver::getHeaderSize()} + size) in.fail(DamagedBlock(what, at));
  in.skip(length);
}

void LoadFilteredSet(CBoundedReader& in, int32_t version, PERSISTPARAMS& loaded, CImageStaging& staging) {
  FXBFILTERINFO f;
  const uint64_t listAt = in.position();
  in.read(&f, sizeof f);
  if (!FilterValid(f)) {
    in.fail("its list of what it holds (from byte " + platform::GroupedDigits(listAt) + ") is damaged");
  }
  // What the caller wants to load, copied before the last line replaces it with what the stream
  // holds.
  const FXBFILTERINFO c = loaded.filter;
  const std::vector<BodyItem> blocks = FilteredBlocks(f, c);
  // The wanted blocks, expanded and as they came, each kind in one region:
  // no block holds more than its bytes stored after the archive's header,
  // and the packed ones no more than the stream holds.
  size_t bytes = 0;
  size_t packed = 0;
  for (const BodyItem& block : blocks) {
    // Unwanted blocks are never expanded, so they get no room. For two wanted blocks of 100 and
    // 200 bytes, the sums are 300 expanded, and 300 plus two archive headers packed.
    if (!block.wanted) continue;
    bytes += block.size;
    packed += CTavoArchiver::getHeaderSize() + block.size;
  }
  const auto regions =
      std::make_shared<SBlockRegions>(bytes, static_cast<size_t>(std::min<uint64_t>(packed, in.left())));
  for (const BodyItem& block : blocks) {
    if (!block.wanted) {
      SkipVSTParameterBlock(in, block.size, BlockName(block));
      continue;
    }
    const std::span<const uint8_t> expanded =
        LoadVSTParameterBlock(in, block.size, BlockName(block), block.offset, loaded.packedBlocks, regions);
    // The expanded bytes lie in the shared regions, not in a buffer of their own, so the regions
    // are handed over with them.
    staging.add(block.offset, expanded, regions, block.part, block.bank);
  }
  LoadItems(in, version, FilteredTail(f, c), loaded, staging);
  // Set last, so a set that fails to load leaves the caller's selection as it was.
  loaded.filter = f;
}

}  // namespace

// Returns null for a kind without a tag of its own, such as the host kinds. Callers use that as
// the test for whether a kind can be saved this way.
const char* NativeTag(FTYPE type) {
  for (const TagEntry& entry : kTags) {
    if (entry.type == type) return entry.tag;
  }
  return nullptr;
}

// Gives the data kind that a host kind wraps, for example the filtered set for a host bank. Other
// kinds come back unchanged.
FTYPE InnerType(FTYPE type) {
  switch (type) {
    case FTYPE_HOSTBANK: return FTYPE_FILTERED;
    case FTYPE_HOSTPROG: return FTYPE_CURPROG;
    case FTYPE_HOSTCOMBI: return FTYPE_CURCOMBI;
    case FTYPE_HOSTSONG: return FTYPE_CURSONG;
    default: return type;
  }
}

// Throws when a save cannot be done, before anything is written. ItemUnit is called only for its
// range check, and its result is dropped.
void CheckNativeSave(const PERSISTPARAMS& params) {
  if (!params.image || !NativeTag(params.type)) throw fileioerror(kInvalidArgument);
  ItemUnit(params, true, kInvalidArgument);
  if (params.type == FTYPE_FILTERED && !FilterValid(params.filter)) throw fileioerror(kInvalidArgument);
}

// The tag goes to bytes 0 to 3, the version to 8 to 11 and the model to 16 to 19. The size at
// bytes 4 to 7 stays zero here, as it is not known until the body is written. A ChunkWrite created
// where the header starts fills that field.
bool SaveStreamNativeHeader(std::ostream& out, uint8_t, const PERSISTPARAMS* params) {
  const char* tag = params ? NativeTag(params->type) : nullptr;
  if (!tag) return false;
  uint8_t header[kNativeHeaderSize] = {};
  std::memcpy(header, tag, 4);
  bigendian::Put32(header + 8, kNativeVersion);
  std::memcpy(header + 16, kPlugInId, sizeof kPlugInId);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  return !out.fail();
}

// Null params return false, while an invalid request throws, so a caller must expect both.
bool SaveStreamNativeBody(std::ostream& out, uint8_t, const PERSISTPARAMS* params) {
  if (!params) return false;
  CheckNativeSave(*params);
  if (params->type == FTYPE_FILTERED) SaveFilteredSet(out, *params);
  else SaveItems(out, *params, RawItems(params->type, ItemUnit(*params, true, kInvalidArgument)));
  return !out.fail();
}

bool SaveStreamVSTHeader(std::ostream& out, uint8_t, const PERSISTPARAMS* params) {
  // The range test needs the host kinds to stay next to each other in the enumeration, from
  // FTYPE_HOSTBANK to FTYPE_HOSTSONG.
  if (!params || params->type < FTYPE_HOSTBANK || params->type > FTYPE_HOSTSONG) return false;
  const bool bank = params->type == FTYPE_HOSTBANK;
  // One buffer serves both forms, so the program header must not be longer than the bank header.
  // The bytes not set below, the size among them, go out as zero.
  uint8_t header[kHostBankHeaderSize] = {};
  std::memcpy(header, "Ccnk", 4);
  std::memcpy(header + 8, bank ? "FBCh" : "FPCh", 4);
  std::memcpy(header + 16, kPlugInId, sizeof kPlugInId);
  out.write(reinterpret_cast<const char*>(header), bank ? kHostBankHeaderSize : kHostProgramHeaderSize);
  return !out.fail();
}

// On success the stream stands at the first byte of the body. On failure the header is left reset
// and the stream is not moved back, so a caller that wants to try another format must seek itself.
bool ParseStreamNativeHeader(std::istream& in, NativeHeader& header) {
  header = NativeHeader{};
  uint8_t bytes[kNativeHeaderSize];
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (in.gcount() != static_cast<std::streamsize>(sizeof bytes)) return false;
  if (std::memcmp(bytes + 16, kPlugInId, sizeof kPlugInId) != 0) return false;
  for (const TagEntry& entry : kTags) {
    if (std::memcmp(bytes, entry.tag, 4) != 0) continue;
    const uint32_t size = bigendian::Get32(bytes + 4);
    // A size too small for its kind is refused here, before any of the body is read.
    if (size < MinimumSize(entry.type)) return false;
    header.type = entry.type;
    header.size = size;
    header.version = static_cast<int32_t>(bigendian::Get32(bytes + 8));
    return true;
  }
  return false;
}

// Reads only as far as it needs to tell the two forms apart, then seeks to the end of the header
// that was found. The position is therefore counted from where the header began, not from the 28
// bytes read.
bool ParseStreamVSTHeader(std::istream& in, uint32_t& headerSize, uint32_t& size) {
  const std::streampos start = in.tellg();
  uint8_t bytes[28];
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (start < 0 || in.gcount() != static_cast<std::streamsize>(sizeof bytes)) return false;
  if (std::memcmp(bytes, "Ccnk", 4) != 0 || std::memcmp(bytes + 16, kPlugInId, sizeof kPlugInId) != 0) return false;
  if (std::memcmp(bytes + 8, "FPCh", 4) == 0) headerSize = kHostProgramHeaderSize;
  else if (std::memcmp(bytes + 8, "FBCh", 4) == 0) headerSize = kHostBankHeaderSize;
  else return false;
  size = bigendian::Get32(bytes + 4);
  in.seekg(start + std::streamoff{headerSize});
  return !in.fail();
}

void LoadStreamNativeBody(CBoundedReader& body, const NativeHeader& header, PERSISTPARAMS& loaded,
                          CImageStaging& staging) {
  // Set before ItemUnit is called, which reads the type from these params.
  loaded.type = header.type;
  if (header.type == FTYPE_FILTERED) {
    LoadFilteredSet(body, header.version, loaded, staging);
  } else {
    const std::vector<BodyItem> items = RawItems(header.type, ItemUnit(loaded, false, kLoadNativeFailed));
    if (items.empty()) body.fail();
    LoadItems(body, header.version, items, loaded, staging);
  }
  // The body fills its declared size exactly, its 4 closing bytes included.
  if (body.left() != 0) {
    body.fail("its records fill " + platform::GroupedDigits(body.position()) + " bytes of the " +
              platform::GroupedDigits(body.position() + body.left()) + " its header gives");
  }
}

// Writes a 4-byte big-endian length and then the packed block, archive header included. Without
// packedBlocks the data is compressed anew on each call.
void SaveVSTParameterBlock(std::ostream& out, const uint8_t* data, uint32_t size, uint32_t offset,
                           CPackedBlocks* packedBlocks) {
  // Holding this pointer keeps the packed bytes alive during the writes, even when another thread
  // replaces the entry for this offset.
  const std::shared_ptr<const CPackedBlocks::SPacked> kept =
      packedBlocks != nullptr ? packedBlocks->Pack(offset, data, size) : nullptr;
  uint32_t length = kept ? static_cast<uint32_t>(kept->packed.size()) : 0;
  const std::unique_ptr<uint8_t[]> made = kept ? nullptr : CTavoArchiver::compressData(data, size, length);
  uint8_t prefix[4];
  bigendian::Put32(prefix, length);
  Write(out, prefix, sizeof prefix);
  Write(out, kept ? kept->packed.data() : made.get(), length);
}

// Checks the stored length before taking room for it, then the archive's header against that
// length and the expected size, and only then expands. The returned span points into the regions,
// so it is valid only while they are.
std::span<const uint8_t> LoadVSTParameterBlock(CBoundedReader& in, uint32_t size, const std::string& what,
                                               uint32_t offset, CPackedBlocks* packedBlocks,
                                               const std::shared_ptr<SBlockRegions>& regions) {
  const uint32_t headerSize = CTavoArchiver::getHeaderSize();
  const uint64_t at = in.position();
  // The smallest length allowed is the archive header alone and the largest is that header plus
  // size. The sum is made in 64 bits so that it cannot wrap.
  const uint32_t length = in.read32();
  // A block never holds more than its bytes stored whole after its header.
  if (length < headerSize || length > uint64_t{headerSize} + size) in.fail(DamagedBlock(what, at));
  // Claimed from the stream before the region gives room for it.
  if (length > in.left()) in.fail();
  uint8_t* block = regions->packed.take(length);
  in.read(block, length);
  uint32_t packed = 0;
  uint32_t unpacked = 0;
  uint16_t crc = 0;
  // The archive must fill its stored length exactly, so that a wrong length
  // cannot shift what follows.
  if (!CTavoArchiver::getHeaderInfo(block, packed, unpacked, crc) || uint64_t{packed} + headerSize != length ||
      unpacked != size)
    in.fail(DamagedBlock(what, at));
  // Expanded into the load's own region: a block that fails leaves nothing
  // behind.
  uint8_t* bytes = regions->bytes.take(size);
  // A size of 0 is refused outright, because an extraction that gave nothing would otherwise match
  // it. FilteredBlocks lists no block for a count of 0.
  if (size == 0 || CTavoArchiver::extractData(block, length, bytes, size) != size) in.fail(DamagedBlock(what, at));
  // Only a block that has expanded correctly is kept. It may stay even if a later block fails,
  // because Pack compares the bytes before it uses a kept form. Keeping it also keeps the regions
  // of this load in memory.
  if (packedBlocks != nullptr) {
    packedBlocks->Keep(offset, std::make_shared<const CPackedBlocks::SPacked>(
                                   CPackedBlocks::SPacked{{bytes, size}, {block, length}, regions}));
  }
  return {bytes, size};
}

// Meant for data that ParseStreamNativeHeader has refused, with the stream back at the start of
// the header. It tests tag, model and size in turn, so once a known tag and the right model are
// found, the size is the reason that remains.
std::string UnrecognisedDataReason(std::istream& in, uint64_t available) {
  if (available == 0) return "the file is empty";
  if (available < kNativeHeaderSize) {
    return "the file holds " + platform::GroupedDigits(available) + " bytes, too few for the " +
           platform::GroupedDigits(kNativeHeaderSize) + "-byte header of a data file";
  }
  uint8_t bytes[kNativeHeaderSize];
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (in.gcount() != static_cast<std::streamsize>(sizeof bytes)) return "the file cannot be read";
  // Four bytes as the user can compare them: the text they spell, else their values.
  auto mark = [](const uint8_t* four) {
    // Codes 0x20 to 0x7E count as text, so the four bytes of RIFF are shown in quotes, while 00 01
    // 41 42 is shown as hexadecimal values.
    bool printable = true;
    for (int i = 0; i < 4; ++i) printable = printable && four[i] >= 0x20 && four[i] < 0x7F;
    if (!printable) return mathutl::formatstring("the bytes %02X %02X %02X %02X", four[0], four[1], four[2], four[3]);
    // Appended piece by piece: gcc 12 takes the sum of a literal and a string
    // for an overlapping copy (-Wrestrict).
    std::string text;
    text.assign(1, '"').append(reinterpret_cast<const char*>(four), 4).append(1, '"');
    return text;
  };
  for (const TagEntry& entry : kTags) {
    if (std::memcmp(bytes, entry.tag, 4) != 0) continue;
    // The article follows the first letter of the name: "an All Data file", but "a Program file".
    // A new name that begins with another vowel would need this test changed.
    const std::string kind = (entry.name[0] == 'A' ? "an " : "a ") + std::string(entry.name) + " file";
    if (std::memcmp(bytes + 16, kPlugInId, sizeof kPlugInId) != 0) {
      return "it is " + kind + " for the model " + mark(bytes + 16) + " (bytes 16 to 19 of its header), not for \"" +
             std::string(kPlugInId, sizeof kPlugInId) + "\", the model of this editor";
    }
    // The size field leaves out the first 8 bytes, so they are added to both figures: a field of
    // 12 means 20 bytes in all. The 64-bit sum keeps a very large field from wrapping to a small
    // number.
    const uint64_t gives = uint64_t{bigendian::Get32(bytes + 4)} + 8;
    return "its header gives " + kind + " of " + platform::GroupedDigits(gives) + " bytes, fewer than the " +
           platform::GroupedDigits(uint64_t{MinimumSize(entry.type)} + 8) + " one holds";
  }
  return "the file (" + platform::GroupedDigits(available) + " bytes) begins with " + mark(bytes) +
         ", which begins no data file of this editor";
}

}  // namespace Z52407
