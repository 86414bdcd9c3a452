// The commands that edit the image: oscillators, envelopes and LFOs of the
// current program; arpeggiators, effects and timbres of the current sound;
// songs, user scales, control-change assignments, drum kits and arpeggio
// patterns. Each sends what it changed and re-initialises the sections that
// show it.

#include <algorithm>
#include <cstring>

#include "model/XEUtils.h"
#include "sections/ProgramLayouts.h"
#include "sections/SoundRecords.h"
#include "sections/SoundTables.h"
#include "synth/RemoteSynthCommands.h"

namespace Z52407 {

using namespace layout;

namespace {


// Program record.
constexpr uint32_t kCommonPart = 640;
// These offsets count from the start of the program record, not from the common part: the pitch EG
// at 668 lies 28 bytes into the part at 640, and its own 28 bytes end where the common LFO begins,
// at 696.
constexpr uint32_t kPitchEG = 668;
constexpr uint32_t kCommonLFO = 696;
// The two oscillator blocks adjoin: 736 + 380 = 1116, so a copy of kOscillatorSize bytes into the
// first ends just before the second.
constexpr uint32_t kOscillator[2] = {736, 1116};
constexpr uint32_t kOscillatorSize = 380;
constexpr uint32_t kPitchEGSize = 28;
constexpr uint32_t kOscEGSize = 36;
constexpr uint32_t kOscLFOSize = 28;
constexpr uint32_t kCommonLFOSize = 24;
// Compared with the low three bits of the first byte of the common part.
constexpr uint8_t kDoubleOscillator = 1;

// Arpeggiator area of every sound record.
constexpr uint32_t kArpField = 620;   // 16 bits
// The area runs from 620 to 651: the field, these shared bytes from 624, arpeggiator A at 628-639
// and B at 640-651. Bytes 622 and 623 move only when the whole area is copied.
constexpr uint32_t kArpShared = 624;  // 4 bytes
constexpr uint32_t kArpA = 628;
constexpr uint32_t kArpB = 640;
constexpr uint32_t kArpSize = 12;
constexpr uint32_t kArpAreaSize = 32;

// Timbres of a combination or song.
constexpr uint32_t kTimbreSize = 44;

// Drum kits and patterns.
constexpr uint32_t kKeys = 24;
constexpr uint32_t kKeySize = 68;
constexpr int32_t kLastKey = 127;
constexpr uint32_t kSteps = 40;
constexpr uint32_t kStepSize = 8;
constexpr int32_t kLastStep = CHUNK_ARPPATTERN::kSteps - 1;
// Kits are numbered with the user kits first and the GM kits straight after them, so the last GM
// kit is the last user kit plus their count.
constexpr int32_t kLastPresetKit = kLastUserKit + static_cast<int32_t>(kGMDrumKitCount);

// Global block.
constexpr uint32_t kUserOctaveScales = 5136;
// Directly follows the four octave scales: 5136 + 4 * 12 = 5184.
constexpr uint32_t kUserAllNotesScale = 5184;
constexpr uint32_t kScaleNotes = 12;
constexpr uint32_t kAllNotes = 128;
// The id has its top bit set, so it is negative as an int32_t. The five assignments have
// consecutive ids from here, in the order of kControlAssigns.
constexpr int32_t kIdControlAssign = static_cast<int32_t>(0x8000051Du);
constexpr int32_t kControlAssigns[5] = {14, 31, 22, 23, 24};

// Does not check the key; callers keep it within 0-127. Key 2, for example, starts at 24 + 2 * 68
// = 160.
uint8_t* Key(uint8_t* kit, int32_t key) { return kit + kKeys + static_cast<uint32_t>(key) * kKeySize; }
uint8_t* Step(uint8_t* pattern, int32_t step) {
  return pattern + kSteps + static_cast<uint32_t>(step) * kStepSize;
}

// The two ranges must not overlap, as std::swap_ranges requires.
void SwapBytes(uint8_t* a, uint8_t* b, uint32_t size) { std::swap_ranges(a, a + size, b); }

// Copies records first..last to the places starting at to within count
// records: upward (from first) when to lies below first, so that no record
// is overwritten before it is read, else downward (from last); places beyond
// the end are skipped.
template <typename At>
void MoveRecords(int32_t first, int32_t last, int32_t to, int32_t count, uint32_t size, At at) {
  // The distance from first is kept: moving 120-127 to 125 fills 125-127 from keys 120-122 and
  // drops the other five, because their targets reach 128 or more.
  auto copy = [&](int32_t i) {
    const int32_t target = to + (i - first);
    if (target < count) std::memmove(at(target), at(i), size);
  };
  if (to < first) {
    for (int32_t i = first; i <= last; ++i) copy(i);
  } else {
    // Moving 2-4 to 3 copies 4 to 5, then 3 to 4, then 2 to 3. Going upward would put record 2
    // into 3 first and then spread it over 4 and 5.
    for (int32_t i = last; i >= first; --i) copy(i);
  }
}

// Views the bytes in place without copying, so a setter called on the result changes the record
// itself. The caller must pass the address where such a part begins.
template <typename T>
T& As(uint8_t* p) {
  return *reinterpret_cast<T*>(p);
}
template <typename T>
const T& As(const uint8_t* p) {
  return *reinterpret_cast<const T*>(p);
}

// The effect set of a slot 0-7 of a sound record.
const CHUNK_FXSET* FxOf(const uint8_t* record, int32_t slot) {
  return reinterpret_cast<const CHUNK_FXSET*>(record + kFxSetPlaces[slot].offset);
}

}  // namespace

// --- Helpers --------------------------------------------------------------

uint8_t* CRemoteSynthCommands::SourceSound(int32_t kind, int32_t bank, int32_t index) {
  // Checked for each kind, so a song also needs a bank of zero or more although its bank is not
  // used further.
  if (bank < 0 || !InRange(index, 0, kProgramsPerBank - 1)) return nullptr;
  switch (kind) {
    case 0:
      // The call both answers and notes the refusal, so that Exec can report the factory record
      // instead of a plain bad argument.
      if (RefusesFactoryRecord(bank >= eBankGM && bank <= eBankGd)) return nullptr;
      return reinterpret_cast<uint8_t*>(s.GetProgramFromStorage(static_cast<eBankID>(bank), index));
    case 1: return bank < static_cast<int32_t>(kUserCombiBankCount) ? StoredCombi(bank, index) : nullptr;
    case 2: {
      uint8_t* song = s.mImage->Song(static_cast<uint32_t>(index));
      // A non-zero flag marks an empty song, which has nothing to copy.
      return song[kSongEmptyFlag] == 0 ? song : nullptr;
    }
    default: return nullptr;
  }
}

// The pointer leads into the image, so callers edit the current sound directly. The family is set
// even when null is returned.
uint8_t* CRemoteSynthCommands::CurrentSound(eFamily* family) {
  *family = FamilyOf(s.mSoundMode);
  switch (*family) {
    case kCombi: return At(kCurrentCombiOffset);
    case kProgram: return At(kCurrentProgramOffset);
    case kSong: return At(kCurrentSongTimbresOffset);
    default: return nullptr;
  }
}

// Callers change the image first and then call this, which sends the whole record rather than the
// changed part. The link's result is returned unchanged, so a caller can still tell a failed send
// after the sections were refreshed.
int32_t CRemoteSynthCommands::SendCurrent(eFamily family, bool fxChanged, bool offlineToo) {
  int32_t r;
  switch (family) {
    case kCombi: r = link.SendCurCombiDump(At(kCurrentCombiOffset), kCombiSize); break;
    case kProgram: r = link.SendCurProgDump(At(kCurrentProgramOffset), kProgramSize); break;
    case kSong: r = link.SendCurSongTimbreDump(At(kCurrentSongTimbresOffset), kSongTimbreSetSize); break;
    default: return kRefused;
  }
  // A failure while connected ends here in every case. Without a connection, offlineToo lets the
  // sections follow the edited image, but r still carries the failure and the command answers
  // false.
  if (LinkFailed(r) && !(offlineToo && !s.mConnected)) return r;
  SModeChangeInfo info{static_cast<uint8_t>(family), static_cast<uint8_t>(family), 0};
  switch (family) {
    case kCombi:
      if (fxChanged) s.mCombi.UpdateFXType();
      s.mCombi.OnReinitialized(&info);
      break;
    case kProgram:
      if (fxChanged) s.mProgPlay.UpdateFXType();
      // Two sections show the current program, the play and the edit one, and both must read the
      // new values.
      s.mProgPlay.OnReinitialized(&info);
      s.mProgEdit.OnReinitialized(&info);
      break;
    default:
      if (fxChanged) s.mMulti.UpdateFXType();
      s.mMulti.OnReinitialized(&info);
      break;
  }
  // The wait follows a dump that went out; after an offline refresh there is nothing to wait for.
  if (!LinkFailed(r)) s.Pause(100);
  return r;
}

// A song's timbre set is handled through the combination layout; the program record alone needs
// its own type. False means that the slot did not take the effect.
bool CRemoteSynthCommands::PutFX(uint8_t* record, eFamily family, int32_t slot, const CHUNK_FXSET* set) {
  return family == kProgram ? As<CHUNK_PROG>(record).SetFX(slot, set) != 0
                            : As<CHUNK_COMBI>(record).SetFX(slot, set) != 0;
}

// --- Program parts ----------------------------------------------------------

bool CRemoteSynthCommands::CopyOscillator(int32_t bank, int32_t program, int32_t from, int32_t to) {
  if (!InRange(from, 0, 1) || !InRange(to, 0, 1)) return false;
  const uint8_t* source = SourceSound(0, bank, program);
  if (!source) return false;
  // The other parts of the current program stay, so the copied oscillator plays under the present
  // common settings. The edit remains in the image if the send below fails.
  std::memmove(At(kCurrentProgramOffset + kOscillator[to]), source + kOscillator[from], kOscillatorSize);
  return !LinkFailed(SendCurrent(kProgram));
}

bool CRemoteSynthCommands::SwapOscillators() {
  uint8_t* program = At(kCurrentProgramOffset);
  // Any other oscillator mode is refused before a byte is changed, and nothing is sent.
  if ((program[kCommonPart] & 0x07) != kDoubleOscillator) return false;
  SwapBytes(program + kOscillator[0], program + kOscillator[1], kOscillatorSize);
  return !LinkFailed(SendCurrent(kProgram));
}

bool CRemoteSynthCommands::CopyEG(int32_t bank, int32_t program, int32_t from, int32_t to) {
  uint8_t* source = SourceSound(0, bank, program);
  if (!source || !InRange(from, 0, 4) || !InRange(to, 0, 4)) return false;
  // 0 pitch EG; 1, 2 filter and amp EG of oscillator 1; 3, 4 of oscillator 2.
  enum { kPitch, kFilter, kAmp };
  // Odd numbers are filter EGs and even ones, apart from 0, amp EGs. EG 3 is thus a filter EG, and
  // (3 - 1) / 2 = 1 selects the second oscillator.
  auto kind = [](int32_t eg) { return eg == 0 ? kPitch : (eg % 2 == 1 ? kFilter : kAmp); };
  auto oscillator = [](int32_t eg) { return kOscillator[(eg - 1) / 2]; };
  // Gives the place within a whole program record, so the same function serves the source and the
  // current program.
  auto offset = [&](int32_t eg) {
    return eg == 0 ? kPitchEG
                   : oscillator(eg) + (kind(eg) == kFilter ? CHUNK_SINGLEPCMOSC::kFilterEG : CHUNK_SINGLEPCMOSC::kAmpEG);
  };
  uint8_t* current = At(kCurrentProgramOffset);
  const uint8_t* src = source + offset(from);
  // Envelopes of one kind share a layout and can be copied as bytes. Filter and amp EGs are both
  // 36 bytes long but count as different kinds, so they go through the converting setters below.
  if (kind(from) == kind(to)) {
    std::memmove(current + offset(to), src, kind(to) == kPitch ? kPitchEGSize : kOscEGSize);
  } else if (kind(to) == kPitch) {
    // The setter belongs to the common part, so the view starts at 640 and not at the pitch EG.
    // The type given to As selects the conversion.
    auto& common = As<CHUNK_PROGCOMMON>(current + kCommonPart);
    if (kind(from) == kFilter) common.SetPitchEG(As<CHUNK_FILTEREG>(source + offset(from)));
    else common.SetPitchEG(As<CHUNK_AMPEG>(source + offset(from)));
  } else {
    // Here the target is not the pitch EG, so to is 1-4 and the oscillator index comes out as 0 or
    // 1.
    auto& osc = As<CHUNK_SINGLEPCMOSC>(current + oscillator(to));
    const bool fromPitch = kind(from) == kPitch;
    if (kind(to) == kFilter) {
      if (fromPitch) osc.SetFilterEG(As<CHUNK_PITCHEG>(source + offset(from)));
      else osc.SetFilterEG(As<CHUNK_AMPEG>(source + offset(from)));
    } else {
      if (fromPitch) osc.SetAmpEG(As<CHUNK_PITCHEG>(source + offset(from)));
      else osc.SetAmpEG(As<CHUNK_FILTEREG>(source + offset(from)));
    }
  }
  return !LinkFailed(SendCurrent(kProgram));
}

bool CRemoteSynthCommands::CopyLFO(int32_t bank, int32_t program, int32_t from, int32_t to) {
  uint8_t* source = SourceSound(0, bank, program);
  if (!source || !InRange(from, 0, 4) || !InRange(to, 0, 4)) return false;
  // 0, 1 LFO 1 and 2 of oscillator 1; 2, 3 of oscillator 2; 4 the common LFO.
  constexpr int32_t kCommon = 4;
  // LFO 3, for example, gives 3 / 2 = 1 and an odd remainder: LFO2 of the second oscillator.
  auto offset = [](int32_t lfo) {
    return lfo == kCommon ? kCommonLFO
                          : kOscillator[lfo / 2] + (lfo % 2 == 0 ? CHUNK_SINGLEPCMOSC::kLFO1 : CHUNK_SINGLEPCMOSC::kLFO2);
  };
  uint8_t* current = At(kCurrentProgramOffset);
  // True when both ends are the common LFO or neither is; the layouts then match and bytes
  // suffice. From 4 to 4 moves 24 bytes, from 0 to 3 moves 28. A mixed pair differs in length and
  // is converted.
  if ((from == kCommon) == (to == kCommon)) {
    std::memmove(current + offset(to), source + offset(from), to == kCommon ? kCommonLFOSize : kOscLFOSize);
  } else if (to == kCommon) {
    As<CHUNK_PROGCOMMON>(current + kCommonPart).SetCommonLFO(As<CHUNK_LFO>(source + offset(from)));
  } else {
    auto& osc = As<CHUNK_SINGLEPCMOSC>(current + kOscillator[to / 2]);
    // The source must be the common LFO here, since the target is not and the two sides differ.
    const auto& common = As<CHUNK_COMMONLFO>(source + kCommonLFO);
    if (to % 2 == 0) osc.SetLFO1(common);
    else osc.SetLFO2(common);
  }
  return !LinkFailed(SendCurrent(kProgram));
}

bool CRemoteSynthCommands::SwapLFOs(int32_t oscillator) {
  uint8_t* osc = At(kCurrentProgramOffset + kOscillator[oscillator]);
  // Both LFOs have the same 28-byte layout, so their bytes can change places without conversion.
  SwapBytes(osc + CHUNK_SINGLEPCMOSC::kLFO1, osc + CHUNK_SINGLEPCMOSC::kLFO2, kOscLFOSize);
  return !LinkFailed(SendCurrent(kProgram));
}

// --- Arpeggiator and effects of the current sound ---------------------------

bool CRemoteSynthCommands::CopyArpeggiator(int32_t kind, int32_t bank, int32_t index, int32_t flags) {
  // The second byte of flags names the source arpeggiator and the lowest the destination: 0x0100
  // copies B to A.
  const int32_t sourceArp = flags >> 8 & 0xFF;
  const int32_t destinationArp = flags & 0xFF;
  eFamily family;
  uint8_t* current = CurrentSound(&family);
  if (!current || destinationArp > 4) return false;
  const uint8_t* source = SourceSound(kind, bank, index);
  if (!source) return false;
  const bool fromProgram = kind == 0;
  const bool toProgram = family == kProgram;
  // Tests the 16-bit field byte by byte, so byte order does not matter. When it is zero, no single
  // arpeggiator is copied, whichever one was asked for.
  const bool timing = source[kArpField] != 0 || source[kArpField + 1] != 0;
  if (timing && (fromProgram || sourceArp <= 1)) {
    const uint8_t* arp = source + (fromProgram || sourceArp == 0 ? kArpA : kArpB);
    if (toProgram) {
      // A program has one arpeggiator, so destinationArp plays no part, and it takes the field and
      // the shared bytes along with the twelve of the arpeggiator.
      std::memcpy(current + kArpField, source + kArpField, 2);
      std::memcpy(current + kArpShared, source + kArpShared, 4);
      std::memcpy(current + kArpA, arp, kArpSize);
    } else {
      // The field and the shared bytes stay as they are, because the other arpeggiator of the
      // combination or song relies on the same area.
      std::memcpy(current + (destinationArp == 0 ? kArpA : kArpB), arp, kArpSize);
    }
  } else {
    // The whole 32-byte area holds two arpeggiators and is passed only between combinations and
    // songs.
    if (fromProgram || toProgram) return false;
    std::memcpy(current + kArpField, source + kArpField, kArpAreaSize);
  }
  return !LinkFailed(SendCurrent(family));
}

// Insert effects: source slot 1-5 (0 all five) into IFX1-IFX5. Master and
// total effects: source slot 1-8 (0 MFX1, MFX2 and TFX each into its own)
// into MFX1, MFX2 or TFX. Without an instrument the sections still show an
// insert-effect copy.
bool CRemoteSynthCommands::CopyEffects(int32_t kind, int32_t bank, int32_t index, int32_t flags,
                                       bool master) {
  // The source counts from 1, with 0 for the whole group, while the destination counts from 0
  // within the group. For insert effects, 0x0301 copies IFX3 into IFX2.
  const int32_t from = flags >> 8 & 0xFF;
  const int32_t to = flags & 0xFF;
  const int32_t first = master ? eFX_MFX1 : eFX_IFX1;
  const int32_t last = master ? eFX_TFX : eFX_IFX5;
  // A master slot may take its effect from any of the slots, an insert slot only from the five
  // insert ones; PutFX then decides whether the type fits.
  const int32_t lastSource = master ? kFxSlotCount : eFX_IFX5 + 1;
  const uint8_t* source = SourceSound(kind, bank, index);
  eFamily family;
  uint8_t* current = CurrentSound(&family);
  if (!source || !current || from > lastSource || to > last - first) return false;
  if (from == 0) {
    // A slot that does not take its set is passed over and the others are still copied, whereas a
    // single refused copy below ends the command.
    for (int32_t slot = first; slot <= last; ++slot) PutFX(current, family, slot, FxOf(source, slot));
  } else if (!PutFX(current, family, first + to, FxOf(source, from - 1))) {
    return false;
  }
  return !LinkFailed(SendCurrent(family, true, !master));
}

bool CRemoteSynthCommands::SwapInsertEffects(int32_t first, int32_t second) {
  eFamily family;
  uint8_t* current = CurrentSound(&family);
  if (!current || !InRange(first, eFX_IFX1, eFX_IFX5) || !InRange(second, eFX_IFX1, eFX_IFX5) ||
      first == second) {
    return false;
  }
  // A copy by value, because the first slot is overwritten before its effect is written to the
  // second.
  const CHUNK_FXSET kept = *FxOf(current, first);
  const CHUNK_FXSET* other = FxOf(current, second);
  // Both directions are tested before either write, so a refusal leaves both slots as they were.
  if (!other->ValidCopy(first) || !kept.ValidCopy(second)) return false;
  PutFX(current, family, first, other);
  PutFX(current, family, second, &kept);
  return !LinkFailed(SendCurrent(family, true, true));
}

// --- Combinations and songs -------------------------------------------------

bool CRemoteSynthCommands::CopyCombiToSong(int32_t bank, int32_t index, int32_t options) {
  if (!InRange(bank, 0, kUserCombiBankCount - 1) || !InRange(index, 0, kCombisPerBank - 1)) return false;
  uint8_t* current = At(kCurrentSongTimbresOffset);
  uint8_t song[kSongTimbreSetSize];
  std::memcpy(song, StoredCombi(bank, index), sizeof song);
  // The song keeps its name and, unless the effects go with it, its effects
  // and the start of its arpeggiator area (bytes 24-631).
  constexpr uint32_t kEffectsAndArpStart = 632;
  // With bit 0 of options set, just the name is taken back from the current song; otherwise its
  // first 632 bytes are.
  const uint32_t kept = (options & 1) ? kNameLength : kEffectsAndArpStart;
  std::memcpy(song, current, kept);
  // The result goes to the current timbres and to the stored record of the selected song, so that
  // the two agree.
  std::memcpy(current, song, sizeof song);
  const uint8_t selected = SelectedSong();
  std::memcpy(s.mImage->Song(selected), song, sizeof song);
  const int32_t r = SendSongSet(selected, s.mImage->Song(selected), kSongSize, false);
  // The timbre set is sent after the song itself, and not at all if the song failed.
  return !LinkFailed(r) && !LinkFailed(SendCurrent(kSong));
}

bool CRemoteSynthCommands::InitialiseCombi() {
  std::memcpy(At(kCurrentCombiOffset), INITCHUNK_COMBI(), kCombiSize);
  if (LinkFailed(SendCurrent(kCombi))) return false;
  const uint8_t* selection = At(kCombiSelectionOffset);
  // The bank goes in the upper byte and the position in the lower: bank 1, position 5 is posted as
  // 261. A failed send returns before this.
  s.Post(eNoticeBankList, selection[kSelectionBank] << 8 | selection[kSelectionProgram]);
  return true;
}

bool CRemoteSynthCommands::CopyProgramToTimbre(int32_t source, int32_t effects, int32_t timbre,
                                               int32_t flags) {
  if (!InRange(source, 0, 0xFFFF)) return false;
  // Bank and program arrive packed in one number: 0x0105 is program 5 of bank 1.
  const int32_t bank = source >> 8;
  const int32_t program = source & 0xFF;
  // A timbre may play any program; only what is copied out of the record
  // must be known.
  const bool copiesData = effects != 0 || (flags >> 8 & 0xFF) != 0;
  // SourceSound refuses the GM banks, so it is used when record data will be copied. A mere
  // assignment looks the program up directly and needs it just to exist.
  const uint8_t* record = copiesData ? SourceSound(0, bank, program)
                                     : InRange(program, 0, kProgramsPerBank - 1) && bank >= 0
                                           ? reinterpret_cast<uint8_t*>(
                                                 s.GetProgramFromStorage(static_cast<eBankID>(bank), program))
                                           : nullptr;
  const eFamily family = FamilyOf(s.GetMode());
  // Only combinations and songs have timbres to assign, so the other modes are refused before the
  // image is changed.
  if (!record || (family != kCombi && family != kSong)) return false;
  uint8_t* current = At(family == kSong ? kCurrentSongTimbresOffset : kCurrentCombiOffset);
  // The low four bits choose one of sixteen 44-byte records, which keeps the write inside the
  // timbre table: timbre 3 starts 132 bytes into it.
  uint8_t* t = current + SOUND_TIMBRES_OFFSET + static_cast<uint32_t>(timbre & 0x0F) * kTimbreSize;
  t[0] = static_cast<uint8_t>(program);
  t[1] = static_cast<uint8_t>(bank);
  if (effects != 0) {
    for (int32_t slot = 0; slot < kFxSlotCount; ++slot) PutFX(current, family, slot, FxOf(record, slot));
  }
  // The second byte of flags says whether the arpeggiator is copied, the lowest where to: 0 for A,
  // anything else for B. The source is A in each case, the one a program uses.
  if (flags >> 8 & 0xFF) {
    std::memcpy(current + kArpShared, record + kArpShared, 4);
    std::memcpy(current + ((flags & 0xFF) == 0 ? kArpA : kArpB), record + kArpA, kArpSize);
  }
  return !LinkFailed(SendCurrent(family, effects != 0));
}

bool CRemoteSynthCommands::CopySong(int32_t song) {
  const uint8_t selected = SelectedSong();
  // Copying a song onto itself is refused; the plain memcpy below relies on two separate records.
  if (!InRange(song, 0, kSongCount - 1) || song == selected) return false;
  const uint8_t* source = s.mImage->Song(static_cast<uint32_t>(song));
  if (source[kSongEmptyFlag] != 0) return false;
  std::memcpy(s.mImage->Song(selected), source, kSongSize);
  // A song record begins with its timbre set, so the same source fills the current timbres.
  std::memcpy(At(kCurrentSongTimbresOffset), source, kSongTimbreSetSize);
  const int32_t r = SendSongSet(selected, s.mImage->Song(selected), kSongSize, false);
  return !LinkFailed(r) && !LinkFailed(SendCurrent(kSong));
}

// --- Global data ------------------------------------------------------------

bool CRemoteSynthCommands::CopyScale(int32_t source, int32_t key, int32_t destination) {
  if (!InRange(source, 0, 13) || !InRange(key, 0, 11) || !InRange(destination, 0, 4)) return false;
  constexpr int32_t kAllNotesDestination = 4;
  constexpr int32_t kStretch = 9;
  int8_t* target = reinterpret_cast<int8_t*>(
      At(kGlobalOffset + (destination == kAllNotesDestination ? kUserAllNotesScale
                                                              : kUserOctaveScales + destination * kScaleNotes)));
  // Source 0 leaves these zeros standing, which clears every offset of the destination scale.
  int8_t octave[kScaleNotes] = {};
  const bool changes = source != kStretch || destination == kAllNotesDestination;
  if (source == 1 || source == 2) {
    const bool major = source == 1;
    const int32_t offset = major ? XEUtils::CopyScale_GetMajorOffset(key) : XEUtils::CopyScale_GetMinorOffset(key);
    for (int32_t i = 0; i < static_cast<int32_t>(kScaleNotes); ++i) {
      const int32_t note = major ? XEUtils::CopyScale_GetMajor(i) : XEUtils::CopyScale_GetMinor(i);
      // Multiplies before dividing to keep precision, and the division drops the fraction towards
      // zero: a difference of 33 gives 4224 / 330 = 12, and -33 gives -12.
      octave[i] = static_cast<int8_t>((note - offset) * 128 / 330);
    }
  } else if (source >= 3 && source <= 8) {
    std::memcpy(octave, XEUtils::CopyScale_GetRomScaleTable(source), kScaleNotes);
  } else if (source >= 10) {
    // Sources 10-13 are the four user octave scales: 12 reads from 5136 + 24. Going through the
    // local array keeps the copy valid when source and destination are the same scale.
    std::memcpy(octave, At(kGlobalOffset + kUserOctaveScales + (source - 10) * kScaleNotes), kScaleNotes);
  }
  if (source == kStretch) {
    // The stretch table has a value for each of the 128 notes and does not fit a twelve-note
    // scale. For such a destination nothing is written and the command still succeeds.
    if (destination == kAllNotesDestination) std::memcpy(target, XEUtils::CopyScale_GetStretchTable(), kAllNotes);
  } else if (changes) {
    std::memcpy(target, octave, kScaleNotes);
    if (destination == kAllNotesDestination) {
      // Each note repeats the one an octave below, so the loop must run upward: note 12 takes note
      // 0, then note 24 takes note 12. The last, note 127, ends up with the value of note 7.
      for (uint32_t i = kScaleNotes; i < kAllNotes; ++i) target[i] = target[i - kScaleNotes];
    }
  }
  s.mGlobal.OnReinitialized(nullptr);
  return true;
}

bool CRemoteSynthCommands::ResetControlAssigns(int32_t on) {
  // With on at zero, all five assignments are set to -1 instead of their controller numbers.
  for (int32_t i = 0; i < 5; ++i) s.mGlobal.PutParamI(kIdControlAssign + i, on != 0 ? kControlAssigns[i] : -1);
  s.mGlobal.OnReinitialized(nullptr);
  return true;
}

// --- Drum kits --------------------------------------------------------------

int32_t CRemoteSynthCommands::SendKit(int32_t kit) {
  const bool user = kit >= 32;
  // The instrument splits the user kits over two banks: kits 0-31 go to bank A, and kit 40 goes to
  // bank B as number 8.
  const int32_t r = link.SendDrumkitDump(user ? eBankB : eBankA, user ? kit - 32 : kit, Kit(kit), kDrumKitSize, false);
  if (!LinkFailed(r)) s.mDrumKit.OnReinitialized(nullptr);
  return r;
}

bool CRemoteSynthCommands::CopyDrumKit(int32_t kit) {
  const int32_t current = static_cast<int32_t>(s.mDrumKit.GetCurSel());
  // The source may be a GM kit at this point, so that the test below can report it with its own
  // reason. The destination is the kit selected in the section and must be a user kit.
  if (!InRange(kit, 0, kLastPresetKit) || !InRange(current, 0, kLastUserKit)) return false;
  // The GM kits (48-56) are known by name only: their key data is not the
  // instrument's.
  if (RefusesFactoryRecord(kit > kLastUserKit)) return false;
  // The selected kit may itself be the source, and memmove allows that.
  std::memmove(Kit(current), Kit(kit), kDrumKitSize);
  return !LinkFailed(SendKit(current));
}

bool CRemoteSynthCommands::CopyKeys(int32_t first, int32_t last, int32_t to) {
  const int32_t current = static_cast<int32_t>(s.mDrumKit.GetCurSel());
  if (!InRange(first, 0, kLastKey) || !InRange(last, 0, kLastKey) || !InRange(to, 0, kLastKey) ||
      !InRange(current, 0, kLastUserKit)) {
    return false;
  }
  // A copy with no effect counts as done: it answers true and sends nothing.
  if (first == to || first > last) return true;
  uint8_t* kit = Kit(current);
  MoveRecords(first, last, to, kLastKey + 1, kKeySize, [&](int32_t k) { return Key(kit, k); });
  return !LinkFailed(SendKit(current));
}

bool CRemoteSynthCommands::SwapKeys(int32_t first, int32_t second) {
  const int32_t current = static_cast<int32_t>(s.mDrumKit.GetCurSel());
  if (!InRange(first, 0, kLastKey) || !InRange(second, 0, kLastKey) || !InRange(current, 0, kLastUserKit)) {
    return false;
  }
  // Besides saving a dump, this keeps SwapBytes from being given the same range twice.
  if (first == second) return true;
  uint8_t* kit = Kit(current);
  SwapBytes(Key(kit, first), Key(kit, second), kKeySize);
  return !LinkFailed(SendKit(current));
}

// --- Arpeggio patterns ------------------------------------------------------

int32_t CRemoteSynthCommands::SendPattern(int32_t pattern) {
  // The link counts the user patterns from 0, so pattern 5 goes out as 0. The image is still
  // addressed with the full number.
  const int32_t r = link.SendArpPatternDump(pattern - kFirstUserPattern, Pattern(pattern), kArpPatternSize, false);
  if (!LinkFailed(r)) s.mArpPattern.APATUpdateSel();
  return r;
}

namespace {
// False for the presets 0-4 as well as for numbers beyond the last user pattern.
bool UserPattern(int32_t pattern) { return InRange(pattern, kFirstUserPattern, kLastUserPattern); }
}  // namespace

bool CRemoteSynthCommands::CopyPattern(int32_t pattern) {
  const int32_t current = static_cast<int32_t>(s.mArpPattern.GetCurSel());
  if (!UserPattern(pattern) || !UserPattern(current) || pattern == current) return false;
  std::memcpy(Pattern(current), Pattern(pattern), kArpPatternSize);
  return !LinkFailed(SendPattern(current));
}

bool CRemoteSynthCommands::InitialiseSteps(int32_t allTones) {
  const int32_t current = static_cast<int32_t>(s.mArpPattern.GetCurSel());
  if (!UserPattern(current)) return false;
  for (int32_t i = 0; i <= kLastStep; ++i) {
    uint8_t* step = Step(Pattern(current), i);
    // Bytes 0-3 are cleared and 4-5 set below; bytes 6 and 7 of the step keep their values.
    std::memset(step, 0, 4);
    step[4] = allTones ? 0xFF : 0;  // the twelve tone switches, low byte first
    // Eight switches fit in the byte before, so the remaining four are the low bits here.
    step[5] = allTones ? 0x0F : 0;
  }
  return !LinkFailed(SendPattern(current));
}

bool CRemoteSynthCommands::CopySteps(int32_t first, int32_t last, int32_t to) {
  const int32_t current = static_cast<int32_t>(s.mArpPattern.GetCurSel());
  // Unlike CopyKeys, a copy onto itself or a reversed range is refused with false.
  if (!UserPattern(current) || !InRange(first, 0, kLastStep) || !InRange(last, 0, kLastStep) ||
      !InRange(to, 0, kLastStep) || first == to || first > last) {
    return false;
  }
  uint8_t* pattern = Pattern(current);
  // The limit is the full step table, not the pattern's current length, so steps beyond that
  // length can be filled too.
  MoveRecords(first, last, to, kLastStep + 1, kStepSize, [&](int32_t i) { return Step(pattern, i); });
  return !LinkFailed(SendPattern(current));
}

bool CRemoteSynthCommands::DeleteStep(int32_t pattern) {
  // The step comes from the section's current position, although the pattern is given by the
  // caller.
  const int32_t step = s.mArpPattern.GetCurStep();
  if (!UserPattern(pattern) || !InRange(step, 0, kLastStep)) return false;
  uint8_t* data = Pattern(pattern);
  // The later steps close the gap, and the last one keeps its content: after deleting step 0, the
  // last two steps are equal. At the last step the length is zero and nothing moves.
  std::memmove(Step(data, step), Step(data, step + 1), (kLastStep - step) * kStepSize);
  return !LinkFailed(SendPattern(pattern));
}

bool CRemoteSynthCommands::InsertStep(int32_t pattern) {
  const int32_t step = s.mArpPattern.GetCurStep();
  if (!UserPattern(pattern) || !InRange(step, 0, kLastStep)) return false;
  uint8_t* data = Pattern(pattern);
  // Makes room by moving the later steps up one place, and the last step falls off the end. This
  // must come before the clearing below, or the current step would be lost.
  std::memmove(Step(data, step + 1), Step(data, step), (kLastStep - step) * kStepSize);
  // Clears the same six bytes that InitialiseSteps sets; the last two keep those of the step that
  // stood here.
  std::memset(Step(data, step), 0, 6);
  return !LinkFailed(SendPattern(pattern));
}

bool CRemoteSynthCommands::RotateSteps(int32_t down) {
  const int32_t current = static_cast<int32_t>(s.mArpPattern.GetCurSel());
  const int32_t length = s.mArpPattern.GetParamI(2);
  // The length must be at least 1, since end - kStepSize would otherwise point before the first
  // step.
  if (!UserPattern(current) || !InRange(length, 1, kLastStep + 1)) return false;
  uint8_t* first = Step(Pattern(current), 0);
  uint8_t* end = first + static_cast<uint32_t>(length) * kStepSize;
  // Zero moves each step one place later and brings the last one to the front; otherwise the first
  // goes to the end. With length 3, steps 0 1 2 become 2 0 1 or 1 2 0. Steps past the length stay
  // put.
  if (down == 0) std::rotate(first, end - kStepSize, end);
  else std::rotate(first, first + kStepSize, end);
  return !LinkFailed(SendPattern(current));
}

}  // namespace Z52407
