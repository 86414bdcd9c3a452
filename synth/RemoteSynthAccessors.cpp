// The plain accessors, setters and forwarders of the remote-instrument object.

#include <algorithm>
#include <cstring>

#include "midilink/RemoteMIDIImpl.h"
#include "midilink/SysExMessages.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

// The settled flag comes from this object and the rest from the link. It is written even when the
// link returns false, and a caller that does not need it may pass null.
bool CRemoteSynthImpl::GetMIDIConnectionState(MIDIDevKey* output, MIDIDevKey* input,
                                              DEVICEINQUIRYDATA* identity,
                                              MODEANDSTATE* modeAndState, bool* settled) {
  if (settled) *settled = mSettled;
  return mLink->GetConnectionState(output, input, identity, modeAndState);
}

int32_t CRemoteSynthImpl::GetGlobalChannel() { return mLink->GetGlobalChannel(); }

SExtCtlState CRemoteSynthImpl::GetExtCtlState() { return mExtCtlState; }

namespace {
// The selection record whose word keeps a UI-state kind; -1 for another kind.
int32_t UIStateSelection(uint8_t kind) {
  // Kinds 0 and 1 share one slot, as do 2 and 3, so saving kind 1 replaces what was saved as kind
  // 0.
  switch (kind) {
    case 0:
    case 1: return static_cast<int32_t>(kCombiSelectionOffset);
    case 2:
    case 3: return static_cast<int32_t>(kProgramSelectionOffset);
    case 4: return static_cast<int32_t>(kSongSelectionOffset);
    default: return -1;
  }
}
}  // namespace

// Copies the state out of the image, so later changes to the caller's copy need SaveUIState to be
// kept. On false the caller's structure is untouched.
bool CRemoteSynthImpl::LoadUIState(uint8_t kind, UISTATEDATA* state) {
  const int32_t at = UIStateSelection(kind);
  if (at < 0 || !state) return false;
  std::memcpy(state, mImage->At(static_cast<uint32_t>(at) + kSelectionUIState), sizeof *state);
  return true;
}

bool CRemoteSynthImpl::SaveUIState(uint8_t kind, const UISTATEDATA& state) {
  const int32_t at = UIStateSelection(kind);
  if (at < 0) return false;
  std::memcpy(mImage->At(static_cast<uint32_t>(at) + kSelectionUIState), &state, sizeof state);
  return true;
}

uint32_t CRemoteSynthImpl::PutMasterVolume(uint32_t volume) {
  // 0x3FFF is 16383, the largest 14-bit MIDI value; a request of 20000 is sent as 16383.
  mLink->SendMasterVolumeChange(std::min<uint32_t>(volume, 0x3FFF));
  OnRcvMasterVolumeChange(mLink.get(), volume);
  return GetMasterVolume();
}

// Returns the mode in force afterwards, which can differ from the one requested, so callers should
// check the result.
eMode CRemoteSynthImpl::PutMode(eMode mode) {
  if (mode == eModeMulti) {
    // Multi is applied here before it is sent, and the result of sending is not consulted.
    OnRcvModeChange(mLink.get(), mode);
    mLink->SendModeChange(mode);
    return GetMode();
  }
  const int32_t r = mLink->SendModeChange(mode);
  // For the other modes the link goes first, and these two results leave the local mode as it was.
  // The casts are needed because r is signed.
  if (r != static_cast<int32_t>(0xC0000004u) && r != static_cast<int32_t>(0xC0000040u)) {
    // Takes the mode the link reports, not the one asked for.
    OnRcvModeChange(mLink.get(), mLink->GetMode());
  }
  return GetMode();
}

int32_t CRemoteSynthImpl::GetProgramMode(eBankID bank, int32_t program) {
  const uint8_t* selection = ProgramSelection();
  const uint8_t* record = nullptr;
  // The selected program is read from the current program record, not from storage, so its mode
  // follows that working copy.
  if (bank == selection[kSelectionBank] && program == selection[kSelectionProgram]) {
    record = mImage->At(kCurrentProgramOffset);
  } else if (const CHUNK_PROG* stored = GetProgramFromStorage(bank, program)) {
    record = stored->bytes;
  }
  // A bank without programs has no mode of its own: single, the first mode.
  return record ? record[kProgramOscModeByte] & 7 : 0;
}

// The order matters: the sound mode is sent first and global last, so the instrument is left in
// global mode.
void CRemoteSynthImpl::ReloadSoundMode() {
  mLink->SendModeChange(mSoundMode);
  mLink->SendModeChange(eModeGlobal);
}

void CRemoteSynthImpl::SetCurrentArpStep(int32_t step) { mArpPattern.SetCurrentArpStep(step); }

void CRemoteSynthImpl::BeginUtility() { Post(eNoticeBeginUtility, 0); }

void CRemoteSynthImpl::EndUtility(bool flag) { Post(eNoticeEndUtility, flag ? 1 : 0); }

// The lists are members of this object, so the caller must not delete them. Modes without sounds,
// such as global, give null.
IBankList* CRemoteSynthImpl::GetAllSounds(int32_t mode) {
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit: return &mCombiBanks;
    case eModeProgPlay:
    case eModeProgEdit:
      PresetImage();  // the GM banks view it
      return &mProgramBanks;
    case eModeMulti: return &mMultiBanks;
    default: return nullptr;
  }
}

// Combination play and edit share one section, while program play and edit have one each.
ISoundSection* CRemoteSynthImpl::GetEditBuffer(int32_t mode) {
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit: return &mCombi;
    case eModeProgPlay: return &mProgPlay;
    case eModeProgEdit: return &mProgEdit;
    case eModeMulti: return &mMulti;
    default: return nullptr;
  }
}

// Differs from GetEditBuffer for program edit alone, which gets the program play section.
ISoundSection* CRemoteSynthImpl::GetFakeEditBuffer(int32_t mode) {
  return mode == eModeProgEdit ? &mProgPlay : GetEditBuffer(mode);
}

int32_t CRemoteSynthImpl::GetBankMap() { return mLink->GetBankMap(); }

int32_t CRemoteSynthImpl::GetSystemVersion() { return mLink->GetSystemVersion(); }

// Limits banks in the two program modes; in other modes any bank passes.
bool CRemoteSynthImpl::IsEnableProgramChangeBank(eMode mode, eBankID bank) {
  if (mode != eModeProgPlay && mode != eModeProgEdit) return true;
  return (bank >= eBankA && bank <= eBankD) || (bank >= eBankGM && bank <= eBankGd);
}

bool CRemoteSynthImpl::IsEnableProgramChangeProgram(eMode mode, int32_t program) {
  if (mode != eModeMulti) return true;
  // The range test comes first because the song number indexes the image. A song whose empty flag
  // is set is refused.
  return program >= 0 && program < static_cast<int32_t>(layout::kSongCount) &&
         mImage->Song(static_cast<uint32_t>(program))[kSongEmptyFlag] == 0;
}

// At most one half really tests anything: the bank in program modes, the song in multi mode. In
// combination modes the result is true.
bool CRemoteSynthImpl::IsEnableProgramChangeProgBank(eMode mode, eBankID bank, int32_t program) {
  return IsEnableProgramChangeBank(mode, bank) && IsEnableProgramChangeProgram(mode, program);
}

// Marks songs as empty by setting the flag to 1. A negative number does this for all songs and
// blanks their names; a single song keeps its name, and a number past the last song is ignored.
void CRemoteSynthImpl::ClearMultiEmptyStat(int32_t song) {
  if (song < 0) {
    for (uint32_t s = 0; s < layout::kSongCount; ++s) {
      mImage->Song(s)[kSongEmptyFlag] = 1;
      std::memset(mImage->Song(s), ' ', kNameLength);
    }
  } else if (song < static_cast<int32_t>(layout::kSongCount)) {
    mImage->Song(static_cast<uint32_t>(song))[kSongEmptyFlag] = 1;
  }
}

// Sets the flag to 0, after which IsEnableProgramChangeProgram accepts the song in multi mode.
void CRemoteSynthImpl::SetMultiEmptyStat(int32_t song) {
  if (song >= 0 && song < static_cast<int32_t>(layout::kSongCount)) {
    mImage->Song(static_cast<uint32_t>(song))[kSongEmptyFlag] = 0;
  }
}

void CRemoteSynthImpl::RenameMultiName(int32_t song, const char* name) {
  if (song >= 0 && song < static_cast<int32_t>(layout::kSongCount) && name) {
    PutName(mImage->Song(static_cast<uint32_t>(song)), name);
  }
}

// The track counts in multi mode only; in other modes the answer is the global channel.
int32_t CRemoteSynthImpl::GetCurTimbreMIDICh(int32_t mode, int32_t track) {
  if (mode == eModeMulti) return mMulti.GetTrackMIDICh(track);
  return GetGlobalChannel();
}

void CRemoteSynthImpl::PutCurTimbreSound(int32_t mode, int32_t track, int32_t program) {
  if (mode == eModeMulti) mMulti.PutTrackSound(track, program);
}

void CRemoteSynthImpl::PutCurTimbreSound(int32_t mode, int32_t track, SSoundIndex& sound) {
  if (mode == eModeMulti) mMulti.PutTrackSound(track, sound);
}

// Copies the section's current track into the song selection record. SetSeqCurTrack writes to the
// song's own record instead.
void CRemoteSynthImpl::CopySeqCurTrack2CURRENTSTAT() {
  SongSelection()[kSelectionTrack] =
      static_cast<uint8_t>(mMulti.GetParamI(CMultiSectionImpl::kIdCurrentTrack));
}

void CRemoteSynthImpl::SetSeqCurTrack(int32_t track) {
  const uint8_t song = SongSelection()[kSelectionProgram];
  // The selection byte can hold numbers beyond the last song, hence the test. The mask keeps the
  // track within 0-15, so 17 is stored as 1.
  if (song < layout::kSongCount) mImage->Song(song)[kSongTrack] = static_cast<uint8_t>(track & 0x0F);
}

std::vector<MIDIDevKey>* CRemoteSynthImpl::GetMIDIInKeyDevArray() {
  return mLink->GetMIDIInKeyDevArray();
}

std::vector<MIDIDevKey>* CRemoteSynthImpl::GetMIDIOutKeyDevArray() {
  return mLink->GetMIDIOutKeyDevArray();
}

void CRemoteSynthImpl::SetMIDIOUTtoDAW(bool on) {
  // Held across both the null test and the call, so code that takes the same lock cannot replace
  // the sink between them.
  CHfcCriticalSectionLock lock(mRTMIDISinkLock);
  if (mRTMIDISink) mRTMIDISink->SetMIDIOUTtoDAW(on);
}

void CRemoteSynthImpl::SetAudioOutCh(int32_t channel) {
  CHfcCriticalSectionLock lock(mRTMIDISinkLock);
  if (mRTMIDISink) mRTMIDISink->SetAudioOutCh(channel);
}

void CRemoteSynthImpl::SetPrgChgToGUI(bool on) { mLink->SetPrgChgToGUI(on); }

bool CRemoteSynthImpl::GetSongRunning() { return mLink->GetSongRunning(); }

void CRemoteSynthImpl::SetParentWindow(CHfcWindow* window) {
  mParentWindow = window;
  // The window member belongs to the concrete link class; with another kind of link the cast gives
  // null and just this object keeps the window.
  if (auto* link = dynamic_cast<CRemoteMIDIImpl*>(mLink.get())) link->mParentWindow = window;
}

int32_t CRemoteSynthImpl::GetRemoteTempo() const {
  // Follows the remembered sound mode. Program edit takes its tempo from the play section, and a
  // mode without a tempo gets the fixed 10000.
  switch (mSoundMode) {
    case eModeCombiPlay:
    case eModeCombiEdit: return mCombi.GetParamI(0x200);
    case eModeMulti: return mMulti.GetParamI(CMultiSectionImpl::kIdTempo);
    case eModeProgPlay:
    case eModeProgEdit: return mProgPlay.GetParamI(0x200);
    default: return 10000;
  }
}

void CRemoteSynthImpl::SetExtCtlState(MIDIClock clock) {
  // Replaces the whole state, so the first two values return to 0 whenever the clock is set.
  mExtCtlState = {{0, 0}, static_cast<uint8_t>(clock)};
}

void CRemoteSynthImpl::SetBankMap(BankMap map) { mLink->SetBankMap(map); }

void CRemoteSynthImpl::SetGlobalChannel(int32_t channel) {
  // Updates the converter that displays combination channels. The link is not told, and
  // GetGlobalChannel still asks the link.
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(channel);
}

}  // namespace Z52407
