// What the instrument reports, turned into changes of the image and notices.
// The handlers run on the link's receive thread: they refuse what does not
// fit the image before anything is stored, and hand the change itself to the
// main thread (OnMainThread).

#include <algorithm>
#include <cstring>

#include "sections/ParamChangeSections.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

namespace {

// With the top bit set this is negative as an int32_t. The handlers return it for input they turn
// down, and 0 both for what they accept and for what they knowingly ignore.
constexpr int32_t kRefused = static_cast<int32_t>(0x80000001u);
constexpr int32_t kGlobalLoadProgramArp = static_cast<int32_t>(0x80000107u);
constexpr int32_t kGlobalLoadCombiArp = static_cast<int32_t>(0x80000108u);
constexpr int32_t kGlobalArpPattern = 0x5400;
constexpr int32_t kArpPatternDisplayParam = 22;
// A song's control record: its track in byte 1, its tempo in bytes 4 and 5.
constexpr uint32_t kSongControlSize = 6;

// The kinds of bank dump the image holds.
enum eDumpKind : int32_t { kDumpPrograms, kDumpCombis, kDumpSongs, kDumpKits, kDumpPatterns };

// Gives a queued change its own bytes, so it does not depend on the link's buffer once the handler
// has returned. The caller must have checked that length bytes are there; a length of 0 gives an
// empty vector.
std::vector<uint8_t> Copy(const void* bytes, uint32_t length) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  return std::vector<uint8_t>(b, b + length);
}

// Packs one byte each, mode on top: mode 1, bank 2, program 5 give 0x10205. The masks keep a
// negative or oversized value from spilling into its neighbours.
int32_t SoundNotice(int32_t mode, int32_t bank, int32_t program) {
  return (mode & 0xFF) << 16 | (bank & 0xFF) << 8 | (program & 0xFF);
}

}  // namespace

// --- Dumps into the banks ---

bool CRemoteSynthImpl::DumpRange(int32_t kind, int32_t bank, int32_t index, uint32_t* offset,
                                 uint32_t* size) {
  // Programs and combis are laid out alike, as banks of equal records, so one set of numbers
  // serves the arithmetic for both.
  struct SBanks {
    uint32_t offset, recordSize, perBank, banks;
  };
  // A negative bank or index widens the range from one record to a whole bank or the whole set. On
  // false, offset and size are left as they were, so the caller must not use them.
  switch (kind) {
    case kDumpPrograms:
    case kDumpCombis: {
      const SBanks b = kind == kDumpPrograms
                           ? SBanks{kProgramBankOffset, kProgramSize, kProgramsPerBank, kUserProgramBankCount}
                           : SBanks{kCombiBankOffset, kCombiSize, kCombisPerBank, kUserCombiBankCount};
      // All banks at once; index is not looked at here.
      if (bank < 0) {
        *offset = b.offset;
        *size = b.recordSize * b.perBank * b.banks;
      } else if (static_cast<uint32_t>(bank) >= b.banks || index >= static_cast<int32_t>(b.perBank)) {
        return false;
      } else {
        *offset = b.offset + static_cast<uint32_t>(bank) * b.recordSize * b.perBank +
                  (index < 0 ? 0 : static_cast<uint32_t>(index) * b.recordSize);
        *size = index < 0 ? b.recordSize * b.perBank : b.recordSize;
      }
      return true;
    }
    // The bank plays no part for songs. Single songs lie kSongSize apart, but a dump of one covers
    // just kSongTimbreSetSize bytes from the start of its record.
    case kDumpSongs:
      if (index >= static_cast<int32_t>(layout::kSongCount)) return false;
      *offset = kSongBankOffset + (index < 0 ? 0 : static_cast<uint32_t>(index) * kSongSize);
      *size = index < 0 ? kSongBankBytes : kSongTimbreSetSize;
      return true;
    case kDumpKits: {
      if (bank < 0) {
        *offset = kDrumKitOffset;
        *size = kDrumKitBytes;
        return true;
      }
      if (bank > 1) return false;
      // The kits lie in one run, split as 32 in bank 0 and 16 in bank 1. Kit 3 of bank 1 is
      // therefore record 32 + 3 = 35.
      const uint32_t first = bank == 0 ? 0 : 32;
      const uint32_t count = bank == 0 ? 32 : 16;
      if (index >= static_cast<int32_t>(kUserDrumKitCount - first)) return false;
      *offset = kDrumKitOffset + (first + (index < 0 ? 0 : static_cast<uint32_t>(index))) * kDrumKitSize;
      *size = (index < 0 ? count : 1) * kDrumKitSize;
      return true;
    }
    // Patterns have no banks either: the index alone picks the record, and a negative one takes
    // them all.
    case kDumpPatterns:
      if (index >= static_cast<int32_t>(kUserArpPatternCount)) return false;
      *offset = kArpPatternOffset + (index < 0 ? 0 : static_cast<uint32_t>(index) * kArpPatternSize);
      *size = index < 0 ? kArpPatternBytes : kArpPatternSize;
      return true;
    default:
      return false;
  }
}

// Common path of the bank dumps: find the target range, check the length against it, then copy on
// the main thread and run after, which tells the rest of the program.
int32_t CRemoteSynthImpl::StoreDump(int32_t kind, int32_t bank, int32_t index, const void* bytes,
                                    uint32_t length, std::function<void()> after) {
  uint32_t offset = 0;
  uint32_t size = 0;
  // The order matters, since size holds a meaningful value only once DumpRange has succeeded. A
  // dump longer than its range is accepted and the surplus dropped; a shorter one is refused
  // whole.
  if (!bytes || !DumpRange(kind, bank, index, &offset, &size) || length < size) return kRefused;
  return OnMainThread([this, offset, data = Copy(bytes, size), after = std::move(after)] {
    std::memcpy(mImage->At(offset), data.data(), data.size());
    // Runs after the copy, so whoever reacts to the notice or refresh reads the new bytes.
    after();
    return 0;
  });
}

int32_t CRemoteSynthImpl::OnRcvProgDump(IRemoteMIDI*, eBankID bank, int32_t index,
                                        const void* bytes, uint32_t length) {
  // A byte of 0xFF means "all": a whole bank carries it in the program byte, and a dump of all
  // banks has it in both the bank and the program byte.
  const int32_t notice = bank < 0 ? 0x2FFFF : SoundNotice(eModeProgPlay, bank, index < 0 ? 0xFF : index);
  return StoreDump(kDumpPrograms, bank, index, bytes, length,
                   [this, notice] { Post(eNoticeBankList, notice); });
}

int32_t CRemoteSynthImpl::OnRcvCombiDump(IRemoteMIDI*, eBankID bank, int32_t index,
                                         const void* bytes, uint32_t length) {
  // Same scheme as for programs, with 0xFF in the low bytes for a whole bank or all of them.
  const int32_t notice = bank < 0 ? 0xFFFF : SoundNotice(eModeCombiPlay, bank, index < 0 ? 0xFF : index);
  return StoreDump(kDumpCombis, bank, index, bytes, length,
                   [this, notice] { Post(eNoticeBankList, notice); });
}

int32_t CRemoteSynthImpl::OnRcvSongTimbreDump(IRemoteMIDI*, int32_t song, const void* bytes,
                                              uint32_t length) {
  return StoreDump(kDumpSongs, 0, song, bytes, length, [this, song] {
    // A negative song is a dump of the whole song bank; the per-song status is then left alone and
    // the notice has 0xFF for both bank and program.
    if (song >= 0) SetMultiEmptyStat(song);
    Post(eNoticeBankList, song < 0 ? 0x4FFFF : SoundNotice(eModeMulti, 0, song));
  });
}

int32_t CRemoteSynthImpl::OnRcvDrumkitDump(IRemoteMIDI*, eBankID bank, int32_t kit,
                                           const void* bytes, uint32_t length) {
  // No notice is posted from here; the drum kit section is made to start over from the new image
  // instead.
  return StoreDump(kDumpKits, bank, kit, bytes, length,
                   [this] { mDrumKit.OnReinitialized(nullptr); });
}

int32_t CRemoteSynthImpl::OnRcvArpPatternDump(IRemoteMIDI*, int32_t pattern, const void* bytes,
                                              uint32_t length) {
  return StoreDump(kDumpPatterns, 0, pattern, bytes, length, [this] { mArpPattern.APATUpdateSel(); });
}

int32_t CRemoteSynthImpl::OnRcvGlobalDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  // The global block is a single record of fixed size, so it needs no DumpRange. The length rule
  // is the same: too short is refused, surplus bytes are dropped.
  if (!bytes || length < kGlobalSize) return kRefused;
  return OnMainThread([this, data = Copy(bytes, kGlobalSize)] {
    std::memcpy(mImage->At(kGlobalOffset), data.data(), kGlobalSize);
    mGlobal.OnReinitialized(nullptr);
    return 0;
  });
}

int32_t CRemoteSynthImpl::OnRcvSongCtrlDump(IRemoteMIDI*, int32_t song, const void* bytes,
                                            uint32_t length) {
  // Two bytes or fewer: the instrument has no such song. Anything longer
  // must hold the whole record, whose tempo lies in its last two bytes.
  const bool empty = length <= 2;
  // The song number is checked even for an empty record, because ApplySongControl uses it to
  // address the image unchecked.
  if (song < 0 || song >= static_cast<int32_t>(layout::kSongCount) ||
      (!empty && (!bytes || length < kSongControlSize))) {
    return kRefused;
  }
  // An empty vector carries the "no such song" case across to ApplySongControl. In that case bytes
  // is not read and may be null.
  return OnMainThread([this, song, data = Copy(bytes, empty ? 0 : kSongControlSize)]() {
    ApplySongControl(song, data);
    return 0;
  });
}

// Expects data to be either empty or at least kSongControlSize bytes long, as OnRcvSongCtrlDump
// ensures, and song to be in range.
void CRemoteSynthImpl::ApplySongControl(int32_t song, const Bytes& data) {
  uint8_t* record = mImage->Song(static_cast<uint32_t>(song));
  if (data.empty()) {
    // The instrument has no such song.
    if (record[kSongEmptyFlag] == 0) {
      // Just the name is blanked with spaces; the other bytes of the record stay.
      std::memset(record, ' ', kNameLength);
      ClearMultiEmptyStat(song);
    }
    return;
  }
  // Only the low four bits count, giving a track from 0 to 15.
  record[kSongTrack] = data[1] & 0x0F;
  record[kSongTempo] = data[4];
  record[kSongTempo + 1] = data[5];
  // The selected song also lives in the multi section, so its track and tempo must be set there
  // too. For other songs the record is enough: ApplyProgramChange reads both from it when the song
  // is selected. The tempo is low byte first, so 0x2C, 0x01 gives 300.
  if (song == SongSelection()[kSelectionProgram]) {
    mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, data[1] & 0x0F, 0, eChgSourceRemoteParam);
    mMulti.PutParamIEx(CMultiSectionImpl::kIdTempo, data[4] | data[5] << 8, 0, eChgSourceRemoteParam);
  }
}

// Event data is accepted and dropped; nothing of it goes into the image.
int32_t CRemoteSynthImpl::OnRcvSongEventDump(IRemoteMIDI*, int32_t, const void*, uint32_t) {
  return 0;
}

// --- The current buffers ---

int32_t CRemoteSynthImpl::OnRcvCurProgDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  // These tests come before the check of the bytes, so during an audition even a malformed dump
  // returns 0 and is ignored rather than refused.
  if (GetAuditionState() || Refuses()) return 0;
  if (!bytes || length < kProgramSize) return kRefused;
  return OnMainThread([this, data = Copy(bytes, kProgramSize)] {
    ApplyCurProgram(data.data());
    return 0;
  });
}

// The image is filled first because the sections are then told to start over from it. The caller
// must supply kProgramSize bytes.
void CRemoteSynthImpl::ApplyCurProgram(const uint8_t* bytes) {
  std::memcpy(mImage->At(kCurrentProgramOffset), bytes, kProgramSize);
  mCurrentProgramKnown = true;  // the instrument's own values
  // Old and new mode are the same, and the last field is 0 where ApplyModeChange passes 1: the
  // contents changed, not the mode.
  SModeChangeInfo info{eModeProgPlay, eModeProgPlay, 0};
  mProgPlay.OnReinitialized(&info);
  mProgEdit.OnReinitialized(&info);
  mArpPattern.APATUpdateSel();
}

int32_t CRemoteSynthImpl::OnRcvCurCombiDump(IRemoteMIDI*, const void* bytes, uint32_t length) {
  // As for the current program, an audition or a refusing state drops the dump quietly with 0.
  if (GetAuditionState() || Refuses()) return 0;
  if (!bytes || length < kCombiSize) return kRefused;
  return OnMainThread([this, data = Copy(bytes, kCombiSize)] {
    ApplyCurCombi(data.data());
    return 0;
  });
}

// Needs kCombiSize bytes. The solo state is reset before the section starts over, so the new combi
// does not begin with the solo of the old one.
void CRemoteSynthImpl::ApplyCurCombi(const uint8_t* bytes) {
  std::memcpy(mImage->At(kCurrentCombiOffset), bytes, kCombiSize);
  mCombi.InitSolo();
  mCombi.OnReinitialized(nullptr);
  mArpPattern.APATUpdateSel();
}

int32_t CRemoteSynthImpl::OnRcvCurSongTimbreDump(IRemoteMIDI*, const void* bytes,
                                                 uint32_t length) {
  if (GetAuditionState() || Refuses()) return 0;
  if (!bytes || length < kSongTimbreSetSize) return kRefused;
  return OnMainThread([this, data = Copy(bytes, kSongTimbreSetSize)] {
    ApplyCurSongTimbres(data.data());
    return 0;
  });
}

void CRemoteSynthImpl::ApplyCurSongTimbres(const uint8_t* bytes) {
  std::memcpy(mImage->At(kCurrentSongTimbresOffset), bytes, kSongTimbreSetSize);
  mMulti.InitSolo();
  mMulti.OnReinitialized(nullptr);
  // Asked for only after the section has started over, so the notice names a sound from the new
  // set. Bank 1, program 5 is posted as 0x105.
  const SSoundIndex sound = GetCurSound(true);
  Post(eNoticeCurSound, sound.bank << 8 | sound.program);
  mArpPattern.APATUpdateSel();
}

// --- Program and mode changes ---

int32_t CRemoteSynthImpl::OnRcvProgramChange(IRemoteMIDI*, eBankID bank, uint32_t program) {
  // Tested before Refuses(), so an interrupted audition is reported even when the change itself
  // would be ignored.
  if (GetAuditionState()) {
    Post(eNoticeAuditionInterrupted, SoundNotice(1, bank, static_cast<int32_t>(program)));
    return 0;
  }
  if (Refuses()) return 0;
  // The limits on bank and program depend on the sound mode, so they are checked in
  // ApplyProgramChange on the main thread rather than here.
  return OnMainThread([this, bank, program] { return ApplyProgramChange(bank, program); });
}

int32_t CRemoteSynthImpl::ApplyProgramChange(eBankID bank, uint32_t program) {
  // Goes by mSoundMode, not the mode in the image. Global mode leaves mSoundMode alone, so a
  // program change received there still acts on the last combi, program or multi mode.
  switch (mSoundMode) {
    case eModeCombiPlay: {
      if (bank < eBankA || bank > eBankC || program > 127) return kRefused;
      uint8_t* current = mImage->At(kCurrentCombiOffset);
      uint8_t kept[kCombiArpPartSize];
      // Set aside now because the copy below overwrites the whole current combi, its arpeggiator
      // part included.
      std::memcpy(kept, current + kArpPartOffset, sizeof kept);
      CombiSelection()[kSelectionBank] = static_cast<uint8_t>(bank);
      CombiSelection()[kSelectionProgram] = static_cast<uint8_t>(program);
      // Banks follow one another without gaps: bank 1, program 5 is record kCombisPerBank + 5.
      std::memcpy(current, mImage->At(kCombiBankOffset + (bank * kCombisPerBank + program) * kCombiSize),
                  kCombiSize);
      // With the global setting at 0 the arpeggiator stays as it was before the change; otherwise
      // the combi's own part, just copied, takes effect.
      if (mGlobal.GetParamI(kGlobalLoadCombiArp) == 0) {
        std::memcpy(current + kArpPartOffset, kept, sizeof kept);
      }
      mCombi.InitSolo();
      mCombi.OnReinitialized(nullptr);
      break;
    }
    case eModeMulti: {
      if (program > 127 || !IsEnableProgramChangeProgram(eModeMulti, static_cast<int32_t>(program))) {
        return kRefused;
      }
      uint8_t* selection = SongSelection();
      // Songs have no banks, so the selection is held at bank 0.
      selection[kSelectionBank] = 0;
      // Selecting the song that is already current skips the exchange, so the timbres in the
      // current buffer are kept and not reloaded.
      if (program != selection[kSelectionProgram]) {
        // The old song must be written back before the selection and the current buffer change, as
        // both still describe it here. The remainder keeps a stored number beyond the last song
        // from addressing memory outside the song bank.
        uint8_t* old = mImage->Song(selection[kSelectionProgram] % layout::kSongCount);
        const int32_t tempo = mMulti.GetParamI(CMultiSectionImpl::kIdTempo);
        old[kSongTrack] = static_cast<uint8_t>(mMulti.GetParamI(CMultiSectionImpl::kIdCurrentTrack) & 0x0F);
        old[kSongTempo] = static_cast<uint8_t>(tempo);
        old[kSongTempo + 1] = static_cast<uint8_t>(tempo >> 8);
        std::memcpy(old, mImage->At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
        selection[kSelectionProgram] = static_cast<uint8_t>(program);
        std::memcpy(mImage->At(kCurrentSongTimbresOffset), mImage->Song(program), kSongTimbreSetSize);
      }
      const uint8_t* song = mImage->Song(program);
      // Done whether or not the song changed, from the record rather than from the message, which
      // carries neither track nor tempo.
      mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, song[kSongTrack] & 0x0F, 0, eChgSourceRemoteParam);
      mMulti.PutParamIEx(CMultiSectionImpl::kIdTempo, song[kSongTempo] | song[kSongTempo + 1] << 8, 0,
                         eChgSourceRemoteParam);
      mMulti.InitSolo();
      mMulti.OnReinitialized(nullptr);
      mLink->OnReinitialized();
      break;
    }
    case eModeProgPlay: {
      if (program > 127 || !IsEnableProgramChangeBank(eModeProgPlay, bank)) return kRefused;
      LoadCurrentProgram(bank, program);
      break;
    }
    // In any other sound mode nothing is loaded, yet the steps after the switch still run and the
    // notice is posted.
    default:
      break;
  }
  // Reached only when the change was not refused; a refusal returns from within the switch, before
  // any selection or buffer is touched.
  mRtc.ResetStat(1);
  mArpPattern.APATUpdateSel();
  // The shift binds before the mask, so the bank is cut to one byte and, unlike in SoundNotice, no
  // mode byte is added.
  Post(eNoticeCurSound, (bank << 8 & 0xFFFF) | static_cast<int32_t>(program));
  return 0;
}

// Makes a stored program the current one. Bank and program must have been checked, as
// ApplyProgramChange does; the image is complete before the sections are told.
void CRemoteSynthImpl::LoadCurrentProgram(eBankID bank, uint32_t program) {
  uint8_t* current = mImage->At(kCurrentProgramOffset);
  uint8_t kept[kProgramArpPartSize];
  // Saved before the copy, as it may have to be put back over the new program's part.
  std::memcpy(kept, current + kArpPartOffset, sizeof kept);
  ProgramSelection()[kSelectionBank] = static_cast<uint8_t>(bank);
  ProgramSelection()[kSelectionProgram] = static_cast<uint8_t>(program);
  std::memcpy(current, GetProgramFromStorage(bank, static_cast<int32_t>(program)), kProgramSize);
  // A factory GM record brings its name; its values are not the instrument's.
  mCurrentProgramKnown = bank <= eBankD;
  // At 0 the previous arpeggiator part goes back in, so only the rest of the program changes.
  if (mGlobal.GetParamI(kGlobalLoadProgramArp) == 0) {
    std::memcpy(current + kArpPartOffset, kept, sizeof kept);
  }
  mProgPlay.InitSolo();
  // The play and edit sections both show the current program, so both must start over.
  mProgPlay.OnReinitialized(nullptr);
  mProgEdit.OnReinitialized(nullptr);
}

int32_t CRemoteSynthImpl::OnRcvModeChange(IRemoteMIDI*, eMode mode) {
  return OnMainThread([this, mode] { return ApplyModeChange(mode); });
}

int32_t CRemoteSynthImpl::ApplyModeChange(eMode mode) {
  // Tested on the main thread here, when the change is applied, not when the message arrives. The
  // audition keeps its state and the notice carries the requested mode.
  if (GetAuditionState()) {
    Post(eNoticeAuditionInterrupted, mode);
    return 0;
  }
  // Read before the cases below overwrite it; the sections receive both the old and the new mode.
  const uint8_t old = mImage->Mode();
  SModeChangeInfo info{old, mode, 1};
  switch (mode) {
    // Play and edit share one sound mode, while the image and mVirtualMode keep them apart.
    case eModeCombiPlay:
    case eModeCombiEdit:
      mImage->Mode() = mode;
      mVirtualMode = mode;
      mSoundMode = eModeCombiPlay;
      mCombi.OnReinitialized(&info);
      break;
    case eModeProgPlay:
    case eModeProgEdit:
      mImage->Mode() = mode;
      mVirtualMode = mode;
      mSoundMode = eModeProgPlay;
      // Only the section of the mode being entered is told, unlike a program change, which
      // restarts both.
      if (mode == eModeProgPlay) {
        mProgPlay.OnReinitialized(&info);
      } else {
        mProgEdit.OnReinitialized(&info);
      }
      break;
    case eModeMulti:
      mImage->Mode() = mode;
      mVirtualMode = mSoundMode = eModeMulti;
      mMulti.OnReinitialized(&info);
      break;
    // mVirtualMode and mSoundMode stay as they are, so the instrument's last sounding mode is
    // still known while it is in global mode.
    case eModeGlobal:
      mImage->Mode() = mode;
      mGlobal.OnReinitialized(&info);
      mDrumKit.OnReinitialized(nullptr);
      break;
    // An unknown mode changes nothing: it leaves before the notice and before the link is told.
    default:
      return 0;
  }
  mArpPattern.APATUpdateSel();
  // Puts back the value just read: nothing changes in the parameter, but kPutNotify goes with it.
  mArpPattern.PutParamIEx(kArpPatternDisplayParam, mArpPattern.GetParamI(kArpPatternDisplayParam),
                          kPutNotify, eChgSourceRemoteParam);
  Post(eNoticeMode, mode);
  mLink->OnModeChanged();
  return 0;
}

// --- Single values ---

int32_t CRemoteSynthImpl::OnRcvShortMsg(IRemoteMIDI*, int64_t time, const void* bytes,
                                        uint32_t length, eChgSource source) {
  // Without a connection the message is refused; the cases in the next test are ignored with 0.
  if (!mConnected) return kRefused;
  if (Refuses() || !bytes || length == 0) return 0;
  const auto* b = static_cast<const uint8_t*>(bytes);
  // 0xB0 in the high four bits is a MIDI control change on any channel. It needs all three bytes,
  // which are copied one by one so that the queued call holds no pointer into the message.
  if ((b[0] & 0xF0) == 0xB0 && length >= 3) {
    const uint8_t status = b[0], controller = b[1], value = b[2];
    OnMainThread([this, status, controller, value, source] {
      mRtc.OnRcvMIDICC(status, controller, value, source);
      return 0;
    });
  }
  {
    // The lock is held through the call, so the sink cannot be exchanged by another holder of the
    // lock while it is in use. It is called on this thread, with the full message whatever its
    // kind.
    CHfcCriticalSectionLock lock(mRTMIDISinkLock);
    if (mRTMIDISink) mRTMIDISink->OnRTMIDIIn(time, bytes, length);
  }
  // One-byte messages reach the sink but raise no notice. Longer ones are packed with up to three
  // bytes and their count on top: on a little-endian machine 90 3C 64 becomes 0x03643C90.
  if (length >= 2) {
    const uint32_t count = std::min<uint32_t>(length, 3);
    uint32_t word = 0;
    std::memcpy(&word, b, count);
    word |= count << 24;
    Post(eNoticeMIDIIn, static_cast<int32_t>(word));
  }
  return 0;
}

// Accepted without effect; mode changes come in through OnRcvModeChange.
int32_t CRemoteSynthImpl::OnRcvModeAndState(IRemoteMIDI*, const MODEANDSTATE*) { return 0; }

int32_t CRemoteSynthImpl::OnRcvMasterVolumeChange(IRemoteMIDI*, uint32_t volume) {
  return OnMainThread([this, volume] {
    ApplyMasterVolume(volume);
    return 0;
  });
}

void CRemoteSynthImpl::ApplyMasterVolume(uint32_t volume) {
  // Held to 14 bits, the range of a MIDI master volume: 20000 is stored and passed on as 16383.
  mMasterVolume = std::min<uint32_t>(volume, 0x3FFF);
  Post(eNoticeMasterVolume, static_cast<int32_t>(mMasterVolume));
  mRtc.OnRcvMasterVolume(mMasterVolume);
}

int32_t CRemoteSynthImpl::OnRcvParamChange(IRemoteMIDI*, uint8_t kind, int32_t id, int32_t value) {
  return OnMainThread([this, kind, id, value] {
    ApplyParamChange(kind, id, value);
    return 0;
  });
}

void CRemoteSynthImpl::ApplyParamChange(uint8_t kind, int32_t id, int32_t value) {
  SParamChangeSections{mCombi, mProgPlay, mProgEdit, mMulti, mGlobal}.Take(kind, id, value);
  // The arpeggiator section does not take part in Take, so it has to be told separately when the
  // global pattern selection changes.
  if (kind == eModeGlobal && id == kGlobalArpPattern) mArpPattern.APATUpdateSel();
}

int32_t CRemoteSynthImpl::OnRcvDrumkitParamChange(IRemoteMIDI*, uint32_t kit, uint32_t key,
                                                  int32_t parameter, int32_t value) {
  // The kit and key are checked before an id is built from the key or the kit is used as an array
  // index.
  if (kit >= kUserDrumKitCount || key > 127) return kRefused;
  const int32_t id = CDrumKitSectionImpl::ReceivedParamId(key, parameter);
  return OnMainThread([this, id, kit, value] {
    mDrumKit.OnRcvMIDIGlobalArrayParam(id, kit, value, eChgSourceRemoteParam);
    return 0;
  });
}

int32_t CRemoteSynthImpl::OnRcvArpPatternParamChange(IRemoteMIDI*, uint32_t pattern,
                                                     int32_t parameter, uint32_t step,
                                                     int32_t value, int32_t) {
  if (pattern >= kUserArpPatternCount) return kRefused;
  const int32_t id = CArpPatSectionImpl::ReceivedParamId(parameter, step);
  return OnMainThread([this, id, pattern, value] {
    // The section counts the presets first, while the instrument numbers its user patterns from 0;
    // received pattern 0 is therefore ARPPATTERN_PRESETS here.
    mArpPattern.OnRcvMIDIGlobalArrayParam(id, pattern + ARPPATTERN_PRESETS, value,
                                          eChgSourceRemoteParam);
    return 0;
  });
}

int32_t CRemoteSynthImpl::OnRcvSysExFilter(IRemoteMIDI*, int32_t value) {
  mSysExFilterOn = value != 0;
  // Separates a reported "off" from a filter state that has not been reported yet.
  mSysExFilterReported = true;
  return 0;
}

void CRemoteSynthImpl::OnRcvTimbreSound(IRemoteMIDI*, int32_t mode, int32_t track, int32_t bank,
                                        int32_t program) {
  // Sounds per track matter only in multi mode; for other modes the report is dropped.
  if (mode != eModeMulti) return;
  OnMainThread([this, track, bank, program] {
    // A negative bank means that program alone identifies the sound, which goes to the other
    // overload of PutTrackSound. Otherwise both are cut to one byte each.
    if (bank < 0) {
      mMulti.PutTrackSound(track, program);
    } else {
      SSoundIndex sound{static_cast<uint8_t>(bank), static_cast<uint8_t>(program)};
      mMulti.PutTrackSound(track, sound);
    }
    return 0;
  });
}

int32_t CRemoteSynthImpl::GetCurTimbreMIDICh(IRemoteMIDI*, int32_t mode, int32_t track) {
  // The caller needs the answer at once, so this reads on the calling thread under the model lock
  // instead of going through OnMainThread.
  std::lock_guard<std::recursive_mutex> lock(mModelLock);
  return GetCurTimbreMIDICh(mode, track);
}

void CRemoteSynthImpl::OnRcvPlayStopContinue(IRemoteMIDI*, int32_t, bool running, bool wasRunning) {
  // Only a real transition is posted; a repeated start or stop raises no notice.
  if (running != wasRunning) Post(eNoticeSeqState, running ? 1 : 0);
}

}  // namespace Z52407
