// The command frame and the commands that move data between the image and the
// instrument: parts of one mode, the current buffer written into memory, new
// and deleted songs, GM initialise, global data, drum kits, arpeggio patterns
// and the software setup.

#include <cstring>
#include <string>

#include "model/XEUtils.h"
#include "sections/SoundTables.h"
#include "synth/RemoteSynthCommands.h"

namespace Z52407 {

using namespace layout;

namespace {

// Runs one numbered command at a time. ExecCommand builds a CRemoteSynthCommands for it; Exec
// calls Run, which picks the handler by number and turns its result into a success flag and an
// error code. The transfer handlers check their arguments, send or request over the link, and keep
// the image in step with the instrument. One int32_t carries back link results, the commands' own
// codes and kRefused, which makes Run fail without setting err. Edits of a current program whose
// values are unknown are turned away before any handler runs.
constexpr int32_t kIdProgramProtect = static_cast<int32_t>(0x80000205u);
constexpr int32_t kIdCombiProtect = static_cast<int32_t>(0x80000206u);
// The id does not fit a positive int32_t; after the cast it is -65536.
constexpr int32_t kIdProgramName = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kIdProgramByte650 = 0x100;

// Bits of the transfer commands' flags.
constexpr int32_t kCurrentBuffer = 1;
// The flags combine. In TransmitPart, 3 sends the stored data and then the current buffer, while 5
// sends the current buffer and writes it into memory.
constexpr int32_t kStoredData = 2;
constexpr int32_t kWriteMemory = 4;

// Lets an unsigned result code travel through the handlers' int32_t; Run casts it back to the same
// bits for err.
int32_t Code(uint32_t code) { return static_cast<int32_t>(code); }

// A bank and position of stored data: -1 for every bank or the whole bank.
bool ValidPart(int32_t bank, int32_t index, int32_t lastBank) {
  // A bank of -1 passes together with any valid index. The part handlers test the bank first and
  // then ignore the index.
  return InRange(bank, -1, lastBank) && InRange(index, -1, kProgramsPerBank - 1);
}

// Keeps the link's progress window open for one command.
class CProgressScope {
public:
  // Remembers whether UIActivate returned true, so the destructor closes only a window this scope
  // opened. The link is borrowed and must outlive the scope.
  explicit CProgressScope(IRemoteMIDI& link) : mLink(link), mActivated(link.UIActivate()) {}
  ~CProgressScope() {
    if (mActivated) mLink.UIDeactivate();
  }
  // A copy would call UIDeactivate a second time for one activation.
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;

private:
  IRemoteMIDI& mLink;
  const bool mActivated;
};

}  // namespace

// Each command gets a new CRemoteSynthCommands, so a refusal noted in mFactoryRecordRefused does
// not carry over to the next one.
bool CRemoteSynthImpl::ExecCommand(int32_t command, int32_t a, int32_t b, int32_t c,
                                   int32_t flags, uint32_t* err) {
  // On the main thread, which alone writes the image; no lock is held across
  // the transfers, so the receive thread is never kept waiting.
  return CRemoteSynthCommands(*this).Exec(command, a, b, c, flags, err);
}

// Both members are references into the synth, so its mLink must be set before a command runs and
// must stay in place until it ends.
CRemoteSynthCommands::CRemoteSynthCommands(CRemoteSynthImpl& synth)
    : s(synth), link(*synth.mLink) {}

// Play and edit modes share a family because they work on the same banks and current buffer. Any
// other number gives kNoFamily, which the part commands answer with kCmdResultBadMode.
CRemoteSynthCommands::eFamily CRemoteSynthCommands::FamilyOf(int32_t mode) {
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit: return kCombi;
    case eModeProgPlay:
    case eModeProgEdit: return kProgram;
    case eModeMulti: return kSong;
    default: return kNoFamily;
  }
}

bool CRemoteSynthCommands::Exec(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags,
                                uint32_t* err) {
  const bool done = Run(command, a, b, c, flags, err);
  // Overrides whatever Run left in err, so the caller learns that the program's unknown values
  // were the reason. A null err is allowed.
  if (!done && mFactoryRecordRefused && err) *err = kCmdResultFactoryDataUnknown;
  return done;
}

// Returns its argument and notes a refusal on the way, so it can stand inside a condition. Callers
// put it last after &&, which keeps a refusal from being noted when the earlier tests already
// fail.
bool CRemoteSynthCommands::RefusesFactoryRecord(bool factory) {
  if (factory) mFactoryRecordRefused = true;
  return factory;
}

// Commands 6, 7 and 9-12 count as program edits in every mode. Commands 13-16 depend on the sound
// mode, so they count only while it is a program mode.
bool CRemoteSynthCommands::EditsCurrentProgram(int32_t command) const {
  switch (command) {
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12: return true;
    case 13:
    case 14:
    case 15:
    case 16: return FamilyOf(s.mSoundMode) == kProgram;
    default: return false;
  }
}

bool CRemoteSynthCommands::Run(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags,
                               uint32_t* err) {
  // Handlers that return a link result or code leave it in r for the shared ending below; the
  // others return from the switch directly and leave err alone.
  int32_t r = kRefused;
  bool reports = true;
  // An edit of a GM program whose values we do not know would send the
  // rest of its placeholder with it.
  if (EditsCurrentProgram(command) && RefusesFactoryRecord(!s.IsCurrentProgramKnown())) return false;
  switch (command) {
    case 1: r = s.HandleSendAll(*s.mImage, "Transmitting...", true); break;
    case 2: {
      // The resume number is local and starts at 0, so this command always receives from the
      // beginning and drops the failed stage.
      int32_t resume = 0;
      r = s.HandleReceiveAll("Receiving...", &resume, false);
      break;
    }
    case 3: r = TransmitPart(a, b, c, flags); break;
    case 4: r = ReceivePart(a, b, c, flags); break;
    case 5: r = WriteCurrent(a, b, c); break;
    case 20: r = NewSong(c, flags); break;
    case 22: r = DeleteSong(); break;
    case 24: r = GMInitialise(); break;
    case 25:
    case 44: r = link.SendGlobalDump(At(kGlobalOffset), kGlobalSize); break;
    case 26:
      r = link.SendGlobalDumpReq();
      TakeAnswers();
      break;
    case 29: r = TransmitAndStoreKits(a); break;
    // For this command b carries the flags: 4 stores the kits as well, 3 only sends them.
    case 30: r = TransmitKits(a, (b & kWriteMemory) != 0); break;
    case 31: r = ReceiveKits(a); break;
    case 35:
    case 36:
      r = TransmitPatterns(a);
      // Sending every pattern, only command 36 tells the result.
      reports = command == 36 || a != -1;
      break;
    case 37: r = ReceivePatterns(a); break;
    case 47: return s.mSetup.PersistSave();
    // Succeeds without doing anything here.
    case 48: return true;

    // From here on the handlers report plain success or failure; there is no link result to put
    // into err.
    case 6: return CopyOscillator(a, b, c, flags);
    case 7: return SwapOscillators();
    case 9: return CopyEG(a, b, c, flags);
    case 10: return CopyLFO(a, b, c, flags);
    case 11: return SwapLFOs(0);
    case 12: return SwapLFOs(1);
    case 13: return CopyArpeggiator(a, b, c, flags);
    case 14: return CopyEffects(a, b, c, flags, false);
    case 15: return SwapInsertEffects(a, b);
    case 16: return CopyEffects(a, b, c, flags, true);
    case 17: return CopyCombiToSong(a, b, c);
    case 18: return InitialiseCombi();
    case 19: return CopyProgramToTimbre(a, b, c, flags);
    case 23: return CopySong(a);
    case 27: return CopyScale(a, b, c);
    case 28: return ResetControlAssigns(a);
    case 32: return CopyDrumKit(a);
    case 33: return CopyKeys(a, b, c);
    case 34: return SwapKeys(a, b);
    case 38: return CopyPattern(a);
    case 39: return InitialiseSteps(a);
    case 40: return CopySteps(a, b, c);
    case 41: return DeleteStep(a);
    case 42: return InsertStep(a);
    case 43: return RotateSteps(a);
    default: return false;  // 8, 21, 45, 46 and numbers outside 1-48
  }
  // kRefused is not a link result, so it is sorted out before anything is written to err.
  if (r == kRefused) return false;
  if (err && reports) *err = static_cast<uint32_t>(r);
  return !LinkFailed(r);
}

// Configures the window and sets its text but does not open it; callers hold a CProgressScope
// around it.
void CRemoteSynthCommands::Progress(const std::string& caption, const char* text) {
  link.UIConfigure(caption.c_str(), 1000, 1000, 0);
  link.UIProgress(200, 200, text);
}

// Bank and index must not be negative: the casts would turn -1 into a huge offset. Callers deal
// with -1, meaning all, beforehand. Bank 1, index 5 lies one bank and five combinations past
// kCombiBankOffset.
uint8_t* CRemoteSynthCommands::StoredCombi(int32_t bank, int32_t index) {
  return At(kCombiBankOffset + static_cast<uint32_t>(bank) * kCombiBankSize +
            static_cast<uint32_t>(index) * kCombiSize);
}

uint8_t* CRemoteSynthCommands::Kit(int32_t kit) {
  return At(kDrumKitOffset + static_cast<uint32_t>(kit) * kDrumKitSize);
}

// Takes the full pattern number, presets included, although the image holds only user patterns:
// kFirstUserPattern is the first record. A preset number would wrap to an offset far outside the
// block.
uint8_t* CRemoteSynthCommands::Pattern(int32_t pattern) {
  return At(kArpPatternOffset + (static_cast<uint32_t>(pattern) - kFirstUserPattern) * kArpPatternSize);
}

// The remainder keeps the result usable as an index for Song() whatever the selection byte holds.
uint8_t CRemoteSynthCommands::SelectedSong() {
  return At(kSongSelectionOffset)[kSelectionProgram] % kSongCount;
}

uint8_t CRemoteSynthCommands::CurrentTrack() {
  return static_cast<uint8_t>(s.mMulti.GetParamI(CMultiSectionImpl::kIdCurrentTrack) & 0x0F);
}

// One song record (its flags and tempo word with it) or, with song -1, the
// whole song bank, with the song-control block and the minimal event block.
int32_t CRemoteSynthCommands::SendSongSet(int32_t song, const void* records, uint32_t length,
                                          bool newSong) {
  return link.SendSongSetDump(song, records, length, s.mSongControl.data(),
                              static_cast<uint32_t>(s.mSongControl.size()), MINIMUM_SEQEVENT,
                              sizeof MINIMUM_SEQEVENT, newSong);
}

// --- 3: transmit part -------------------------------------------------------

int32_t CRemoteSynthCommands::TransmitPart(int32_t mode, int32_t bank, int32_t index,
                                           int32_t flags) {
  // Every later choice goes by family. A mode without one yields a result code rather than
  // kRefused, so Run passes it on through err.
  const eFamily family = FamilyOf(mode);
  if (family == kNoFamily) return Code(kCmdResultBadMode);
  const bool stored = (flags & kStoredData) != 0;
  const bool write = (flags & kWriteMemory) != 0;
  if (family == kSong) {
    // Songs have no banks, so only the index is checked, with -1 for all songs. Without
    // kStoredData the index is not used and may be anything.
    if (stored && !InRange(index, -1, kSongCount - 1)) return kRefused;
  } else {
    const int32_t lastBank = family == kCombi ? kUserCombiBankCount - 1 : kUserProgramBankCount - 1;
    if (stored && !ValidPart(bank, index, lastBank)) return kRefused;
    // The current buffer written into memory needs a position the image holds.
    if (write && bank >= 0 && index >= 0 && (bank > lastBank || index >= static_cast<int32_t>(kProgramsPerBank))) {
      return kRefused;
    }
  }
  // A GM program's placeholder is neither sent nor written as the instrument's program.
  if (family == kProgram && (flags & kCurrentBuffer) && RefusesFactoryRecord(!s.IsCurrentProgramKnown())) {
    return Code(kCmdResultFactoryDataUnknown);
  }

  // Opened after the argument checks, so a refused command shows no window. The destructor closes
  // it on every return below.
  CProgressScope window(link);
  RTCSTAT state = {};
  bool restore = false;
  int32_t r = 0;

  if (family == kSong) {
    if (stored) {
      const uint8_t selected = SelectedSong();
      // The selected song's record is brought up to date with the current timbres and track, even
      // if another song is the one being sent.
      std::memcpy(s.mImage->Song(selected), At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
      s.mImage->Song(selected)[kSongTrack] = CurrentTrack();
      if (index == -1) {
        Progress("All SEQ Transmitting...", "SEQ");
        r = SendSongSet(-1, s.mImage->Song(0), kSongBankBytes, false);
      } else {
        Progress("Transmitting...", "SEQ");
        // The state is saved for a single song only; for the whole bank restore stays false and
        // RestoreStat is skipped.
        s.mRtc.SaveStat(&state);
        restore = true;
        r = SendSongSet(index, s.mImage->Song(static_cast<uint32_t>(index)), kSongSize, false);
      }
    }
    // Stored data, current buffer and store request go out in this order, each only if the step
    // before it did not fail.
    if (!LinkFailed(r) && (flags & kCurrentBuffer)) {
      r = link.SendCurSongTimbreDump(At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
    }
    if (!LinkFailed(r) && write) {
      s.Pause(100);
      r = link.SendCurSongTimbreStoreReq();
    }
    if (restore) s.mRtc.RestoreStat(&state, kPutDefault);
    return r;
  }

  const bool combi = family == kCombi;
  const eBankID b = static_cast<eBankID>(bank);
  uint8_t* current = At(combi ? kCurrentCombiOffset : kCurrentProgramOffset);
  const uint32_t size = combi ? kCombiSize : kProgramSize;
  if (stored) {
    // Three cases: bank -1 sends every bank in one dump, index -1 one whole bank, and otherwise a
    // single record goes out. The single record is sent with false even when kWriteMemory is set,
    // because the write request further down handles that position.
    if (bank == -1) {
      Progress(combi ? "All Combi Bank Transmitting..." : "All Program Transmitting...",
               combi ? "Combi Bank" : "Program Bank");
      r = combi ? link.SendCombiDump(eBankNone, -1, At(kCombiBankOffset), kCombiBankBytes, write)
                : link.SendProgDump(eBankNone, -1, At(kProgramBankOffset), kProgramBankBytes, write);
    } else if (index == -1) {
      if (combi) {
        Progress(std::string("COMBI ") + XEUtils::GetCombiBankString(b) + " Transmitting...", "COMBI BANK");
        r = link.SendCombiDump(b, -1, StoredCombi(bank, 0), kCombiBankSize, write);
      } else {
        Progress(std::string("PROGRAM ") + XEUtils::GetProgramBankString(b) + " Transmitting...",
                 "PROGRAM BANK");
        r = link.SendProgDump(b, -1, s.GetProgramFromStorage(b, 0), kProgramBankSize, write);
      }
    } else {
      r = combi ? link.SendCombiDump(b, index, StoredCombi(bank, index), kCombiSize, false)
                : link.SendProgDump(b, index, s.GetProgramFromStorage(b, index), kProgramSize, false);
    }
  }
  if (!LinkFailed(r) && (flags & kCurrentBuffer)) {
    s.mRtc.SaveStat(&state);
    // With the protect parameter on, the current buffer is not sent and the saved state is put
    // back at once. Stored data chosen by the same flags has already gone out by then.
    if (s.mGlobal.GetParamI(combi ? kIdCombiProtect : kIdProgramProtect) != 0) {
      s.mRtc.RestoreStat(&state, kPutDefault);
      return Code(kCmdResultProtected);
    }
    restore = true;
    r = combi ? link.SendCurCombiDump(current, size) : link.SendCurProgDump(current, size);
  }
  // Writes the current buffer to one position, so both numbers must be real. With flags 5, bank 0
  // and index 12, the current buffer is sent above, copied into record 12 of the first bank, and
  // the instrument is asked to write it there. With index -1 the step is skipped.
  if (!LinkFailed(r) && write && bank >= 0 && index >= 0) {
    if (combi) {
      std::memcpy(StoredCombi(bank, index), current, size);
      r = link.SendCombiWriteReq(b, index);
    } else {
      s.SetProgramToStorage(b, index, reinterpret_cast<CHUNK_PROG*>(current));
      r = link.SendProgWriteReq(b, index);
    }
  }
  // Also runs when the link failed, so the saved state does not stay changed after a broken
  // transfer.
  if (restore) s.mRtc.RestoreStat(&state, kPutDefault);
  return r;
}

// --- 4: receive part --------------------------------------------------------

int32_t CRemoteSynthCommands::ReceivePart(int32_t mode, int32_t bank, int32_t index,
                                          int32_t flags) {
  const eFamily family = FamilyOf(mode);
  if (family == kNoFamily) return Code(kCmdResultBadMode);
  const bool stored = (flags & kStoredData) != 0;
  if (stored) {
    const bool valid = family == kSong ? InRange(index, -1, kSongCount - 1)
                                       : ValidPart(bank, index,
                                                   family == kCombi ? kUserCombiBankCount - 1
                                                                    : kUserProgramBankCount - 1);
    // Checked before the window opens and before songs are marked empty, so a bad position changes
    // nothing.
    if (!valid) return kRefused;
  }

  CProgressScope window(link);
  const eBankID b = static_cast<eBankID>(bank);
  int32_t r = 0;
  if (stored) {
    if (family == kSong) {
      Progress(index == -1 ? "SEQ Receiving..." : "1 SEQ Receiving...", "SEQ");
      // Songs the instrument does not report stay empty.
      s.ClearMultiEmptyStat(index);
      r = link.SendSongTimbreCtrlDumpReq(index);
    } else if (family == kCombi) {
      if (bank == -1) {
        Progress("All Combi Bank Receiving...", "Combi Bank");
        r = link.SendCombiDumpReq(eBankNone, -1);
      } else {
        // A single record is requested without a progress text.
        if (index == -1) {
          Progress(std::string("COMBI ") + XEUtils::GetCombiBankString(b) + " Receiving...", "COMBI BANK");
        }
        r = link.SendCombiDumpReq(b, index);
      }
    } else {
      if (bank == -1) {
        Progress("All Program Receiving...", "Program Bank");
        r = link.SendProgDumpReq(eBankNone, -1);
      } else {
        if (index == -1) {
          Progress(std::string("PROGRAM ") + XEUtils::GetProgramBankString(b) + " Receiving...",
                   "PROGRAM BANK");
        }
        r = link.SendProgDumpReq(b, index);
      }
    }
    // Runs before the result is tested, so also after a failed request.
    TakeAnswers();
    if (!LinkFailed(r)) s.Pause(100);
  }
  // Skipped after a stored request that failed; with only kCurrentBuffer set, this is the sole
  // request.
  if (!LinkFailed(r) && (flags & kCurrentBuffer)) {
    r = family == kSong    ? link.SendCurSongTimbreDumpReq()
        : family == kCombi ? link.SendCurCombiDumpReq()
                           : link.SendCurProgDumpReq();
    TakeAnswers();
  }
  return r;
}

// --- 5: write the current buffer into memory --------------------------------

int32_t CRemoteSynthCommands::WriteCurrent(int32_t mode, int32_t bank, int32_t index) {
  const eFamily family = FamilyOf(mode);
  if (family == kNoFamily) return Code(kCmdResultBadMode);
  // Songs form a single bank, so for them bank must be 0. Unlike in the part commands, -1 is not
  // accepted here for either number.
  const int32_t lastBank = family == kCombi ? kUserCombiBankCount - 1
                           : family == kSong ? 0
                                             : kUserProgramBankCount - 1;
  if (!InRange(bank, 0, lastBank) || !InRange(index, 0, kProgramsPerBank - 1)) return kRefused;
  // A program of the GM banks carries made-up values: they stay out of user memory.
  if (family == kProgram && RefusesFactoryRecord(!s.IsCurrentProgramKnown())) return Code(kCmdResultFactoryDataUnknown);
  const eBankID b = static_cast<eBankID>(bank);
  int32_t r = 0;

  if (family == kCombi) {
    uint8_t* current = At(kCurrentCombiOffset);
    // The buffer must reach the instrument before the write request, which names only the
    // position. The result that counts is the one of that request.
    link.SendCurCombiDump(current, kCombiSize);
    r = link.SendCombiWriteReq(b, index);
    if (LinkFailed(r)) return r;
    link.SendCurCombiDumpReq();
    TakeAnswers();
    // Copied after the current combination has been requested back, so the stored record takes the
    // buffer as it stands after TakeAnswers. A failed write returns earlier and leaves the record
    // alone.
    std::memcpy(StoredCombi(bank, index), current, kCombiSize);
    s.mRtc.ResetStat(1);
    s.Post(eNoticeBankList, bank << 8 | index);
    return r;
  }

  if (family == kSong) {
    uint8_t* current = At(kCurrentSongTimbresOffset);
    r = link.SendCurSongTimbreDump(current, kSongTimbreSetSize);
    // The store request follows only a successful dump, and the image's song changes only once
    // both have succeeded.
    if (!LinkFailed(r)) r = link.SendCurSongTimbreStoreReq();
    if (LinkFailed(r)) return r;
    std::memcpy(s.mImage->Song(static_cast<uint32_t>(index)), current, kSongTimbreSetSize);
    s.mRtc.ResetStat(1);
    s.Post(eNoticeBankList, eModeMulti << 16 | index);
    s.mMulti.OnReinitialized(nullptr);
    return r;
  }

  // The instrument's write keeps its own name and category; the current
  // program's go back into it, and the program is written once more.
  const std::string name = s.mProgPlay.GetParamS(kIdProgramName);
  // Both values must be read before the first write, because the dump requested after it replaces
  // the current program. The name is held as a std::string for the same reason.
  const int32_t byte650 = s.mProgPlay.GetParamI(kIdProgramByte650);
  RTCSTAT state = {};
  s.mRtc.SaveStat(&state);
  r = link.SendProgWriteReq(b, index);
  if (LinkFailed(r)) return r;
  link.SendCurProgDumpReq();
  TakeAnswers();
  // Puts the kept name and byte into the program just read back, so that the next dump and the
  // second write carry them.
  s.mProgPlay.PutParamSEx(kIdProgramName, name.c_str(), 0, eChgSourceEditor);
  s.mProgPlay.PutParamIEx(kIdProgramByte650, byte650, 0, eChgSourceEditor);
  r = link.SendCurProgDump(At(kCurrentProgramOffset), kProgramSize);
  if (LinkFailed(r)) return r;
  s.mRtc.RestoreStat(&state, kPutSend);
  // The second write to the same position stores the program with its own name and category. The
  // request after it brings the final version back.
  r = link.SendProgWriteReq(b, index);
  if (LinkFailed(r)) return r;
  link.SendCurProgDumpReq();
  TakeAnswers();
  // Comes last, so the image's bank receives the program as read back after the second write; a
  // failed step returns before this and leaves the bank as it was.
  s.SetProgramToStorage(b, index, reinterpret_cast<CHUNK_PROG*>(At(kCurrentProgramOffset)));
  s.mRtc.ResetStat(1);
  // Mode from bit 16 up, then bank, then index: bank 1, index 5 gives 0x105 in the low 16 bits.
  s.Post(eNoticeBankList, eModeProgPlay << 16 | bank << 8 | index);
  return r;
}

// --- Songs ------------------------------------------------------------------

int32_t CRemoteSynthCommands::NewSong(int32_t song, int32_t flags) {
  if ((flags & kStoredData) && !InRange(song, 0, kSongCount - 1)) return kRefused;
  CProgressScope window(link);
  int32_t r = 0;
  if (flags & kStoredData) {
    // The current track is saved in the record of the song still selected.
    s.mImage->Song(SelectedSong())[kSongTrack] = CurrentTrack();
    Progress("Transmitting...", "SEQ");
    uint8_t* record = s.mImage->Song(static_cast<uint32_t>(song));
    std::memcpy(record, INITCHUNK_SEQTIMBRE(), kSongTimbreSetSize);
    // Writes exactly eight characters without a terminating zero; the rest of the name stays as
    // the initial record has it.
    std::memcpy(record, "NEW SONG", 8);
    // Sends only the timbre set, not the whole kSongSize record, and marks the song as new.
    r = SendSongSet(song, record, kSongTimbreSetSize, true);
    if (!LinkFailed(r)) {
      // The instrument now holds the song, at the new song's tempo.
      record[kSongEmptyFlag] = 0;
      // The tempo is stored low byte first: 10000 is 0x2710, so 0x10 and then 0x27.
      record[kSongTempo] = 10000 & 0xFF;
      record[kSongTempo + 1] = 10000 >> 8;
    }
  }
  // The flags act one after another, and a failure skips the rest: 7 creates the song, sends the
  // current timbres and asks the instrument to store them.
  if (!LinkFailed(r) && (flags & kCurrentBuffer)) {
    r = link.SendCurSongTimbreDump(At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
  }
  if (!LinkFailed(r) && (flags & kWriteMemory)) r = link.SendCurSongTimbreStoreReq();
  return r;
}

// The instrument deletes first. Only after that succeeds are the current name filled with spaces
// and the song marked empty, so a failure leaves the image as it was.
int32_t CRemoteSynthCommands::DeleteSong() {
  const uint8_t song = SelectedSong();
  const int32_t r = link.SendSongDeleteDump(song, s.mSongControl.data());
  if (LinkFailed(r)) return r;
  std::memset(At(kCurrentSongTimbresOffset), ' ', kNameLength);
  s.ClearMultiEmptyStat(song);
  return r;
}

// The reset changes the instrument behind the image's back, so the current song timbres are
// requested afterwards. The result is that of this request, unless the reset itself failed.
int32_t CRemoteSynthCommands::GMInitialise() {
  const int32_t r = link.SendGMSystemOn();
  if (LinkFailed(r)) return r;
  const int32_t answer = link.SendCurSongTimbreDumpReq();
  TakeAnswers();
  return answer;
}

// --- Drum kits and patterns ---------------------------------------------------

int32_t CRemoteSynthCommands::TransmitKits(int32_t kit, bool store) {
  if (!InRange(kit, -1, kLastUserKit)) return kRefused;
  // Kits are addressed here by their number through both banks, without a bank id; -1 sends the
  // whole block starting at kit 0.
  return kit == -1 ? link.SendDrumkitDump(eBankNone, -1, Kit(0), kDrumKitBytes, store)
                   : link.SendDrumkitDump(eBankNone, kit, Kit(kit), kDrumKitSize, store);
}

int32_t CRemoteSynthCommands::TransmitAndStoreKits(int32_t kit) {
  const int32_t r = TransmitKits(kit, false);
  // kRefused needs its own test, since LinkFailed is meant for link results. Either way no store
  // request follows kits that were not sent.
  if (r == kRefused || LinkFailed(r)) return r;
  return link.SendDrumKitStoreBankReq();
}

int32_t CRemoteSynthCommands::ReceiveKits(int32_t kit) {
  if (!InRange(kit, -1, kLastUserKit)) return kRefused;
  int32_t r;
  // Only the request for all kits opens a progress window, and it closes again before the answers
  // are taken.
  if (kit >= 0) {
    r = link.SendDrumkitDumpReq(eBankNone, kit);
  } else {
    CProgressScope window(link);
    Progress("All Drumkit Receiving...", "DRUMKIT");
    r = link.SendDrumkitDumpReq(eBankNone, -1);
  }
  TakeAnswers();
  return r;
}

// Preset patterns cannot be sent and have their own result code, while numbers past the last user
// pattern are refused. The link counts from the first user pattern, so kFirstUserPattern goes out
// as 0, whereas Pattern() takes the full number.
int32_t CRemoteSynthCommands::TransmitPatterns(int32_t pattern) {
  if (pattern == -1) return link.SendArpPatternDump(-1, At(kArpPatternOffset), kArpPatternBytes, true);
  if (InRange(pattern, 0, kFirstUserPattern - 1)) return Code(kCmdResultPresetPattern);
  if (!InRange(pattern, kFirstUserPattern, kLastUserPattern)) return kRefused;
  return link.SendArpPatternDump(pattern - kFirstUserPattern, Pattern(pattern), kArpPatternSize, true);
}

// Uses the same number ranges as TransmitPatterns. Preset and out-of-range numbers return before
// TakeAnswers, as nothing was requested.
int32_t CRemoteSynthCommands::ReceivePatterns(int32_t pattern) {
  int32_t r;
  if (pattern == -1) {
    CProgressScope window(link);
    Progress("All Arpeggio Pattern Receiving...", "ARP Pattern");
    r = link.SendArpPatternDumpReq(-1);
  } else if (InRange(pattern, 0, kFirstUserPattern - 1)) {
    return Code(kCmdResultPresetPattern);
  } else if (InRange(pattern, kFirstUserPattern, kLastUserPattern)) {
    r = link.SendArpPatternDumpReq(pattern - kFirstUserPattern);
  } else {
    return kRefused;
  }
  TakeAnswers();
  return r;
}

}  // namespace Z52407
