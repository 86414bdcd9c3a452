// The current sound, the audition (a sound, kit, set or pattern tried on the
// instrument, then kept or reverted) and channel messages to the instrument.

#include <cstring>

#include "model/XEUtils.h"
#include "platform/Clock.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

namespace {
// Low byte of the parameter id that EndAudition uses to select a kit again. The saved sub-index
// goes in the byte above, so a sub-index of 2 gives 2 * 256 + 1 = 513.
constexpr int32_t kDrumKitSelectSub = 1;
constexpr int32_t kExtControlSelect = 0;

// The integer division drops the digits below a thousand and the multiplication restores the
// scale: 1234567 becomes 1234000. The result is still in microseconds, only on a whole
// millisecond.
int64_t NowWholeMilliseconds() {
  return static_cast<int64_t>(platform::MonotonicMicros() / 1000 * 1000);
}
}  // namespace

// Any mode other than combi and multi gets the program selection, so a caller that writes through
// the pointer has to check the mode first, as RestoreCurrentBuffer does.
uint8_t* CRemoteSynthImpl::Selection(eMode soundMode) {
  switch (soundMode) {
    case eModeCombiPlay: return CombiSelection();
    case eModeMulti: return SongSelection();
    default: return ProgramSelection();
  }
}

// A song has no bank, so multi mode reports 0 for it. Only program mode converts its bank and
// number, and only there does compress matter. A mode without a sound yields kSoundIndexNone
// twice.
SSoundIndex CRemoteSynthImpl::GetCurSound(bool compress) {
  switch (mSoundMode) {
    case eModeCombiPlay: return {CombiSelection()[0], CombiSelection()[1]};
    case eModeMulti: return {0, SongSelection()[kSelectionProgram]};
    case eModeProgPlay:
      return XEUtils::BankProg2SoundIndex(static_cast<eBankID>(ProgramSelection()[0]),
                                          ProgramSelection()[1], eModeProgPlay, compress);
    default: return {kSoundIndexNone, kSoundIndexNone};
  }
}

// Selects by one of three routes: in the image alone, by a bare program change during a preview,
// or by a full change in the sound's own mode. A sound that the mode does not accept changes
// nothing. The caller learns the outcome from the returned sound, which is read back after the
// attempt.
SSoundIndex CRemoteSynthImpl::PutCurSound(const SSoundIndex& sound) {
  eBankID bank = eBankNone;
  int32_t program = 0;
  XEUtils::SoundIndex2BankProg(sound, &bank, &program, mSoundMode);
  if (!IsEnableProgramChangeProgBank(mSoundMode, bank, program)) return GetCurSound(true);
  if (mConnecting || mLink->UIIsActive() || mHeldImage) {
    // The link is a transfer's (a connection's, in whatever mode its
    // start-up left it), or the image is held for a look at what it would
    // become: the image takes the choice, and whoever asked selects it on
    // the instrument once the transfer has ended (a held image goes back).
    ApplyProgramChange(bank, static_cast<uint32_t>(program));
    return GetCurSound(true);
  }
  // While previewing, only the selection bytes follow the choice; the image's current sound keeps
  // its old contents. EndAudition copies the stored record in when the choice is kept. The mode is
  // not checked here because BeginAudition has already put the link in the sound's mode.
  if (mAuditionContext == eAudPreview) {
    mLink->SendProgramChange(bank, static_cast<uint32_t>(program));
    uint8_t* selection = Selection(mSoundMode);
    // In multi mode the bank byte is left alone, since GetCurSound reports bank 0 there anyway.
    if (mSoundMode != eModeMulti) selection[kSelectionBank] = static_cast<uint8_t>(bank);
    selection[kSelectionProgram] = static_cast<uint8_t>(program);
    return GetCurSound(true);
  }
  // The message that selects a sound is chosen by the mode the link is in (a
  // song select in multi mode): the sound's own mode is entered for it
  // whatever mode the link was left in.
  const uint8_t mode = mLink->GetMode();
  const bool changeMode = mode != mSoundMode;
  if (changeMode) {
    mLink->SendModeChange(mSoundMode);
    // Unconnected, the link only takes the mode to choose the message.
    if (mConnected) Pause(100);
  }
  mLink->SendProgramChange(bank, static_cast<uint32_t>(program));
  // The pair holds the bank in its low byte and the number in its high byte: 0x0502 is bank 2,
  // number 5. The cast through int8_t keeps a negative bank negative, so 0xFF arrives as -1 and
  // not 255.
  const uint16_t pair = mLink->GetBnkPgmPair();
  OnRcvProgramChange(mLink.get(), static_cast<eBankID>(static_cast<int8_t>(pair & 0xFF)), pair >> 8);
  if (changeMode) mLink->SendModeChange(mode);
  return GetCurSound(true);
}

// Saves what EndAudition needs to undo the trial. Auditions do not nest: a second one is refused
// while one runs. Each refusal returns before mAuditionContext is set, so no audition is left half
// begun.
bool CRemoteSynthImpl::BeginAudition(AUDCTX context) {
  if (GetAuditionState()) return false;
  SAudition& a = mAudition;
  if (context == eAudPreview || context == eAudCurrentSound) {
    switch (mSoundMode) {
      case eModeCombiPlay:
        std::memcpy(a.selection, CombiSelection(), 2);
        std::memcpy(a.buffer, mImage->At(kCurrentCombiOffset), kCombiSize);
        break;
      case eModeMulti: {
        const uint8_t song = SongSelection()[kSelectionProgram];
        a.selection[0] = 0;
        a.selection[1] = song;
        std::memcpy(a.buffer, mImage->At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
        // The track comes from the stored song, not from the current timbres, and replaces that
        // byte in the saved copy. RestoreCurrentBuffer reads it there to set the current track;
        // the mask keeps it within 0 to 15.
        a.buffer[kSongTrack] = mImage->Song(song % layout::kSongCount)[kSongTrack] & 0x0F;
        break;
      }
      case eModeProgPlay:
        std::memcpy(a.selection, ProgramSelection(), 2);
        std::memcpy(a.buffer, mImage->At(kCurrentProgramOffset), kProgramSize);
        break;
      default:
        return false;
    }
    mRtc.SaveStat(&a.stat);
  } else if (context == eAudDrumKit || context == eAudExtControl || context == eAudArpPattern) {
    // Kits, control sets and patterns can be tried only while the image is in global mode.
    if (mImage->Mode() != eModeGlobal) return false;
    if (context == eAudDrumKit) {
      const auto selection = mDrumKit.GetSelection();
      a.selection[0] = static_cast<uint8_t>(selection.index);
      a.selection[1] = static_cast<uint8_t>(selection.sub);
      std::memcpy(a.buffer, mImage->At(kDrumKitOffset + a.selection[0] * kDrumKitSize), kDrumKitSize);
    } else if (context == eAudExtControl) {
      a.selection[0] = static_cast<uint8_t>(mGlobal.GetExtControls()->GetCurSel());
      a.selection[1] = 0;
      std::memcpy(a.buffer, mImage->At(kExtControlOffset + a.selection[0] * kExtControlSetSize),
                  kExtControlSetSize);
    } else {
      // For a pattern the buffer takes the current sound of mSoundMode, not the pattern itself;
      // reverting hands that sound to RestoreCurrentBuffer.
      a.selection[0] = static_cast<uint8_t>(mArpPattern.GetSelection().index);
      a.selection[1] = 0;
      if (mSoundMode == eModeCombiPlay) {
        std::memcpy(a.buffer, mImage->At(kCurrentCombiOffset), kCombiSize);
      } else if (mSoundMode == eModeMulti) {
        std::memcpy(a.buffer, mImage->At(kCurrentSongTimbresOffset), kSongTimbreSetSize);
      } else if (mSoundMode == eModeProgPlay) {
        std::memcpy(a.buffer, mImage->At(kCurrentProgramOffset), kProgramSize);
      }
    }
  }
  mAuditionContext = context;
  // Tells RestoreCurrentBuffer later whether the saved program bytes can be sent or the program
  // has to be selected again.
  a.programKnown = mCurrentProgramKnown;
  a.mode = mImage->Mode();
  a.virtualMode = mVirtualMode;
  a.soundMode = mSoundMode;
  // PutCurSound sends bare program changes during a preview, so the link must be in the sound's
  // mode before the first one.
  if (context == eAudPreview && mLink->GetMode() != mSoundMode) mLink->SendModeChange(mSoundMode);
  Post(eNoticeAudition, context != eAudNone ? 1 : 0);
  return true;
}

void CRemoteSynthImpl::ModeChangeIfDiffers(uint8_t mode) {
  if (mLink->GetMode() != mode) mLink->SendModeChange(mode);
}

// Returns false when no audition runs. Keeping a preview loads the chosen sound's stored record
// into the image; keeping any other kind leaves the data as it now stands. Without keep, the saved
// state goes back.
bool CRemoteSynthImpl::EndAudition(bool keep) {
  const int32_t context = mAuditionContext;
  if (context == eAudNone) return false;
  SAudition& a = mAudition;
  if (context == eAudPreview && keep) {
    // The order matters: the link must end in a.mode, so the virtual mode is entered first.
    ModeChangeIfDiffers(a.virtualMode);
    ModeChangeIfDiffers(a.mode);
    switch (a.soundMode) {
      case eModeCombiPlay: {
        const uint8_t* s = CombiSelection();
        // The remainder and the mask keep the record inside the three banks: bank 1, number 5 is
        // record kCombisPerBank + 5, and a bank of 4 would wrap to 1.
        std::memcpy(mImage->At(kCurrentCombiOffset),
                    mImage->At(kCombiBankOffset + ((s[0] % 3) * kCombisPerBank + (s[1] & 0x7F)) * kCombiSize),
                    kCombiSize);
        mCombi.UpdateFXType();
        break;
      }
      case eModeMulti: {
        const uint8_t* song = mImage->Song(SongSelection()[kSelectionProgram] % layout::kSongCount);
        std::memcpy(mImage->At(kCurrentSongTimbresOffset), song, kSongTimbreSetSize);
        mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, song[kSongTrack] & 0x0F, 0,
                           eChgSourceEditor);
        mMulti.UpdateFXType();
        break;
      }
      case eModeProgPlay: {
        const uint8_t* s = ProgramSelection();
        // With no stored record for the selection, the current program and its known flag stay as
        // they were.
        if (const CHUNK_PROG* stored = GetProgramFromStorage(static_cast<eBankID>(s[0]), s[1])) {
          std::memcpy(mImage->At(kCurrentProgramOffset), stored, kProgramSize);
          mCurrentProgramKnown = s[0] <= eBankD;  // a GM program brings its name only
        }
        mProgPlay.UpdateFXType();
        break;
      }
      default: break;
    }
    mRtc.ResetStat(1);
  } else if ((context == eAudPreview || context == eAudCurrentSound) && !keep) {
    RevertAuditionedSound();
  } else if (!keep && context == eAudDrumKit) {
    // The instrument gets the saved kit first, then the image, and the kit is selected again last,
    // once the image holds its old bytes.
    mLink->SendDrumkitDump(eBankNone, a.selection[0], a.buffer, kDrumKitSize, false);
    std::memcpy(mImage->At(kDrumKitOffset + a.selection[0] * kDrumKitSize), a.buffer, kDrumKitSize);
    mDrumKit.PutParamI(a.selection[1] * 256 + kDrumKitSelectSub, a.selection[0]);
  } else if (!keep && context == eAudExtControl) {
    std::memcpy(mImage->At(kExtControlOffset + a.selection[0] * kExtControlSetSize), a.buffer,
                kExtControlSetSize);
    mGlobal.GetExtControls()->PutParamI(kExtControlSelect, a.selection[0]);
  } else if (!keep && context == eAudArpPattern) {
    // The null selection restores the sound's contents only: the selection bytes, effect slots and
    // solos are left alone.
    RestoreCurrentBuffer(static_cast<eMode>(a.soundMode), a.buffer, nullptr);
    mArpPattern.Select(a.selection[0], 0);
  }
  if (context == eAudPreview || context == eAudCurrentSound) {
    mImage->Mode() = a.mode;
    mVirtualMode = static_cast<eMode>(a.virtualMode);
    mSoundMode = static_cast<eMode>(a.soundMode);
  }
  // Must come last, because a refers to mAudition and everything above still reads the saved
  // values through it.
  ResetAudition();
  Post(eNoticeAudition, 0);
  return true;
}

// The selection has to precede the saved buffer: a program change brings the stored sound, which
// would overwrite edits restored before it. The link returns to the earlier mode in between.
void CRemoteSynthImpl::RevertAuditionedSound() {
  SAudition& a = mAudition;
  if (mLink->GetMode() != a.soundMode) {
    Pause(200);
    mLink->SendModeChange(a.soundMode);
    Pause(100);
  }
  const uint16_t pair = mLink->GetBnkPgmPair();
  // Low byte bank, high byte number: a pair of 0x0A01 matches a saved selection of 1 and 10, and
  // no program change is sent.
  if ((pair & 0xFF) != a.selection[0] || (pair >> 8) != a.selection[1]) {
    mLink->SendProgramChange(static_cast<eBankID>(a.selection[0]), a.selection[1]);
    Pause(100);
  }
  ModeChangeIfDiffers(a.mode);
  RestoreCurrentBuffer(static_cast<eMode>(a.soundMode), a.buffer, a.selection);
  Pause(100);
  mRtc.RestoreStat(&a.stat, 255);
}

namespace {
// The section's effect slots follow the restored record, its solos start off.
template <class Section>
void Refresh(Section& section) {
  section.UpdateFXType();
  section.InitSolo();
}
}  // namespace

void CRemoteSynthImpl::RestoreCurrentBuffer(eMode soundMode, const uint8_t* buffer,
                                            const uint8_t* selection) {
  if (selection && (soundMode == eModeCombiPlay || soundMode == eModeMulti || soundMode == eModeProgPlay)) {
    // Written before the switch because the program case reads the selection back when it has to
    // choose the program again.
    std::memcpy(Selection(soundMode), selection, 2);
  }
  switch (soundMode) {
    case eModeCombiPlay:
      mLink->SendCurCombiDump(buffer, kCombiSize);
      std::memcpy(mImage->At(kCurrentCombiOffset), buffer, kCombiSize);
      if (selection) Refresh(mCombi);
      break;
    case eModeMulti:
      mLink->SendCurSongTimbreDump(buffer, kSongTimbreSetSize);
      mMulti.PutParamIEx(CMultiSectionImpl::kIdCurrentTrack, buffer[kSongTrack] & 0x0F, kPutSend,
                         eChgSourceEditor);
      std::memcpy(mImage->At(kCurrentSongTimbresOffset), buffer, kSongTimbreSetSize);
      if (selection) Refresh(mMulti);
      break;
    case eModeProgPlay: {
      // A GM program whose values we do not know is chosen again instead.
      const uint8_t* program = ProgramSelection();
      if (mAudition.programKnown) mLink->SendCurProgDump(buffer, kProgramSize);
      else SelectProgramOnInstrument(static_cast<eBankID>(program[kSelectionBank]), program[kSelectionProgram]);
      std::memcpy(mImage->At(kCurrentProgramOffset), buffer, kProgramSize);
      // The flag goes back together with the bytes it describes, whichever way the instrument got
      // its program.
      mCurrentProgramKnown = mAudition.programKnown;
      if (selection) Refresh(mProgPlay);
      break;
    }
    default:
      break;
  }
}

void CRemoteSynthImpl::ResetAudition() {
  mAudition = SAudition{};
  mAuditionContext = eAudNone;
}

bool CRemoteSynthImpl::MIDIOut(const void* bytes, uint32_t count) {
  return RTMIDIOut(NowWholeMilliseconds(), bytes, count, eChgSourceEditor);
}

// During a transfer the message is dropped, not queued, and mRtc does not hear of it either.
bool CRemoteSynthImpl::RTMIDIOut(int64_t time, const void* bytes, uint32_t count,
                                 eChgSource source) {
  if (mLink->UIIsActive()) return false;
  const auto* b = static_cast<const uint8_t*>(bytes);
  // The mask ignores the channel, so 0xB3 counts as a control change too. Only the first message
  // in the buffer is examined.
  if (b && count >= 3 && (b[0] & 0xF0) == 0xB0) {
    const uint8_t status = b[0], controller = b[1], value = b[2];
    // The three bytes are captured by value, so the task does not depend on the caller's buffer.
    OnMainThread([this, status, controller, value, source] {
      mRtc.OnRcvMIDICC(status, controller, value, source);
      return 0;
    });
  }
  return mLink->SendShortMsg(time, bytes, count) >= 0;
}

}  // namespace Z52407
