// The link's object: its construction, the progress window, the connection
// state and its getters, channel messages and single changes.

#include "midilink/RemoteMIDIImpl.h"

#include "midilink/TransferClock.h"
#include "midilink/TransferResult.h"

using namespace Z52407;

namespace Z52407 {
// Creates the link object and keeps what the program knows of the instrument: mode, selected
// memories, identity and options. Channel messages go directly to the output under mOutLock, while
// single changes go as SysEx through a session, most of them without awaiting an answer. Progress
// calls are passed to the session's progress object. Mode and selections can be recorded while
// offline, so the getters reflect what was last chosen even without an instrument. Structured
// records are copied under mRecordLock before they are read.
IRemoteMIDI* RemoteMIDICreate() { return new CRemoteMIDIImpl(); }
}  // namespace Z52407

CRemoteMIDIImpl::CRemoteMIDIImpl()
    : mDispatch(AsyncDispatchCreate()),
      mOutKey(kDevTypeOther, nullptr, nullptr, 0),
      mInKey(kDevTypeOther, nullptr, nullptr, 0),
      mSession(&mParentWindow) {
  // The same manufacturer byte that SendIdentityRequest expects in the reply.
  mIdentity.manufacturer = 0x42;
  for (int32_t i = 0; i < 16; ++i) {
    mCC0[i] = 0;
    mCC32[i] = 0;
  }
  mWake.Create();
  mWake.Reset();
  mDone.Create();
  mDone.Reset();
  // An answer that reached our input while our receive thread was late came
  // in time. Asked only while a transfer waits, which a disconnect waits for.
  mSession.Progress().WatchInput([this] {
    // Read once into a local, so the null test and the call use the same pointer even if mIn is
    // cleared meanwhile.
    IMIDIIn* in = mIn.load();
    return in != nullptr && in->Pending();
  });
}

// Disconnect uses the session, the worker and the ports, so it runs while all members still exist.
// The dispatcher is released only after the worker has ended.
CRemoteMIDIImpl::~CRemoteMIDIImpl() {
  Disconnect();
  mWorker.Join();
  mDispatch.reset();
}

// --- Progress window ---------------------------------------------------------

bool CRemoteMIDIImpl::UIActivate() {
  if (!mSession.Progress().UIActivate(mParentWindow)) {
    return false;
  }
  // Nothing sounds on while the window holds the user's attention.
  mOutLock.Lock();
  // During a connect mOut is null here, because PrepareConnect disconnects first; the silencing
  // matters when a window opens on a live link.
  if (mOut) {
    // Pending messages go first, or a queued note could still sound after the silence. Controller
    // 120 with value 0 is MIDI's All Sound Off; global channel 2 gives status byte 0xB2.
    mOut->ClearPendings();
    const uint8_t allSoundOff[3] = {static_cast<uint8_t>(0xB0 | mGlobalChannel), 120, 0};
    mOut->SendShort(LinkTimeStampNow(), allSoundOff, sizeof allSoundOff);
  }
  mOutLock.Unlock();
  return true;
}

void CRemoteMIDIImpl::UIDeactivate() { mSession.Progress().UIDeactivate(); }

bool CRemoteMIDIImpl::UIIsActive() const {
  // The cast is needed only because Progress() is not const; the call just reads a state.
  return const_cast<SXSessionCtx&>(mSession).Progress().IsActive();
}

bool CRemoteMIDIImpl::UIIsAborted() const {
  return const_cast<SXSessionCtx&>(mSession).Progress().IsCancelled();
}

void CRemoteMIDIImpl::UICancel() { mSession.Progress().OnAsyncCanceled(); }

bool CRemoteMIDIImpl::UIConfigure(const char* text, uint32_t total, uint32_t scale, uint32_t offset) {
  return mSession.Progress().UIConfigure(text, total, scale, offset);
}

void CRemoteMIDIImpl::UIProgress(uint32_t total, uint32_t position, const char* text) {
  mSession.Progress().RecordActivity();
  mSession.Progress().NotifyPos(total, position, text);
}

// Pauses inside an otherwise empty session, so the wait takes its turn with real transfers. If
// Begin fails there is no session to close, and its negative code is returned without calling End.
int32_t CRemoteMIDIImpl::UIWait(uint32_t ms) {
  const uint32_t flags = UIIsActive() ? uint32_t{kSXShowRX} : 0u;
  const int32_t r = mSession.Begin(flags, 1, nullptr, 0, nullptr, 0, 1, SXSig(), SXSig());
  if (r < 0) {
    return r;
  }
  mSession.Progress().Pause(ms);
  mSession.End();
  return kResultOK;
}

// --- State ----------------------------------------------------------------------

void CRemoteMIDIImpl::OnModeChanged() {
  // Marks the bank selection of all 16 channels as unknown, so that values from before the change
  // are not taken as current.
  for (int32_t i = 0; i < 16; ++i) {
    mCC0[i] = kUnknownBank;
    mCC32[i] = kUnknownBank;
  }
}

void CRemoteMIDIImpl::OnReinitialized() { OnModeChanged(); }

eMode CRemoteMIDIImpl::GetMode() const { return static_cast<eMode>(mMode.load()); }

// The bank is in the low byte and the program in the high byte: bank 3, program 5 is 0x0503. The 0
// returned in other modes equals bank 0, program 0, so callers need GetMode to tell them apart.
uint16_t CRemoteMIDIImpl::GetBnkPgmPair() const {
  switch (mMode) {
    case eModeCombiPlay: return mCombiMemory;
    case eModeProgPlay: return mProgMemory;
    case eModeMulti: return mSongMemory;
    default: return 0;
  }
}

int32_t CRemoteMIDIImpl::GetGlobalChannel() const { return mGlobalChannel; }

// The pointer leads to one copy inside the object, which the next call overwrites. Code that needs
// a stable state should take ModeAndState() by value.
const MODEANDSTATE* CRemoteMIDIImpl::GetModeAndState() const {
  mModeAndStateCopy = ModeAndState();
  return &mModeAndStateCopy;
}

BankMap CRemoteMIDIImpl::GetBankMap() { return static_cast<BankMap>(mBankMap.load()); }
// Any value other than kBankMapCC0_63 falls back to kBankMapCC0Zero.
void CRemoteMIDIImpl::SetBankMap(BankMap map) { mBankMap = map == kBankMapCC0_63 ? kBankMapCC0_63 : kBankMapCC0Zero; }
// The channel goes into status bytes and SysEx headers: it stays 0..15.
void CRemoteMIDIImpl::SetGlobalChannel(int32_t channel) { mGlobalChannel = channel & 0x0F; }

// Reports the type of the open output, or kDevTypeOther when there is none.
eDevType CRemoteMIDIImpl::GetDevType() {
  mOutLock.Lock();
  const eDevType type = mOut ? mOut->GetDevType() : kDevTypeOther;
  mOutLock.Unlock();
  return type;
}

void CRemoteMIDIImpl::SetPrgChgToGUI(bool /*on*/) {}
bool CRemoteMIDIImpl::GetSongRunning() { return mSongRunning; }

int32_t CRemoteMIDIImpl::GetSystemVersion() const {
  mRecordLock.Lock();
  const DEVICEINQUIRYDATA identity = mIdentity;
  mRecordLock.Unlock();
  // Packs three version bytes into one comparable number: 1, 2, 3 becomes 0x010203.
  return identity.version[0] << 16 | identity.version[1] << 8 | identity.version[2];
}

// Returns 0 without the option, otherwise 1 or 2 depending on the lowest variant bit. The marker
// must match first, because a cleared record says nothing about options.
int32_t CRemoteMIDIImpl::HasEXBVortane() const {
  const MODEANDSTATE state = ModeAndState();
  if (state.marker != kModeAndStateMarker || !(state.options & 1)) {
    return 0;
  }
  return 1 + (state.variant & 1);
}

bool CRemoteMIDIImpl::HasEXBQ512() const {
  const MODEANDSTATE state = ModeAndState();
  return state.marker == kModeAndStateMarker && (state.options & 4);
}

bool CRemoteMIDIImpl::HasEXBFireWire() const {
  const MODEANDSTATE state = ModeAndState();
  return state.marker == kModeAndStateMarker && (state.options & 2);
}

// Makes the option getters report everything: 7 sets the bits 1, 2 and 4 they test, variant 1
// makes HasEXBVortane return 2, and the marker makes the record count. ClearState wipes this on
// the next disconnect.
void CRemoteMIDIImpl::Fake_FullOption() {
  mRecordLock.Lock();
  mModeAndState.options = 7;
  mModeAndState.variant = 1;
  mModeAndState.marker = kModeAndStateMarker;
  mRecordLock.Unlock();
}

// These are the live lists, not copies. The next connect refills them, which invalidates pointers
// and iterators to their elements.
std::vector<MIDIDevKey>* CRemoteMIDIImpl::GetMIDIInKeyDevArray() { return &mInKeys; }
std::vector<MIDIDevKey>* CRemoteMIDIImpl::GetMIDIOutKeyDevArray() { return &mOutKeys; }

// --- Channel messages ----------------------------------------------------------

int32_t CRemoteMIDIImpl::SendShortMsg(int64_t time, const void* bytes, uint32_t length) {
  if (!mConnected) {
    return kResultFailed;
  }
  mOutLock.Lock();
  // mOut is tested again under the lock, since a disconnect may release it after the check of
  // mConnected above.
  const int32_t r = mOut ? mOut->SendShort(time, bytes, length) : kResultFailed;
  mOutLock.Unlock();
  return r;
}

// Selects a program, combi or song according to the current mode and records the choice. Offline,
// a valid choice is still recorded and returns kResultOK.
int32_t CRemoteMIDIImpl::SendProgramChange(eBankID bank, uint32_t program) {
  const int64_t now = LinkTimeStampNow();
  const uint8_t n = static_cast<uint8_t>(mGlobalChannel & 0x0F);
  const uint8_t userCC0 = mBankMap == kBankMapCC0_63 ? 63 : 0;
  const uint8_t pgm = static_cast<uint8_t>(program & 0x7F);
  uint8_t cc0 = 0;
  uint8_t cc32 = 0;
  // Read once, so that the switch and the tests inside it agree even if the mode changes
  // meanwhile.
  const uint8_t mode = mMode;
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit:
      if (bank < 0 || bank > 2) return kResultFailed;
      cc0 = userCC0;
      cc32 = static_cast<uint8_t>(bank);
      // Bank 2 with program 5 is stored as 0x0502. Edit modes send the change but leave the
      // recorded selection alone.
      if (mode == eModeCombiPlay) mCombiMemory = static_cast<uint16_t>(bank | pgm << 8);
      break;
    case eModeProgPlay:
    case eModeProgEdit:
      // Banks 0 to 3 use the controller 0 value of the bank map. Banks 6 to 15 use 121 with the
      // bank less 6, so bank 8 sends 121 and 2. Bank 16 uses 120 and 0, and banks 4 and 5 are
      // refused.
      if (bank >= 0 && bank <= 3) {
        cc0 = userCC0;
        cc32 = static_cast<uint8_t>(bank);
      } else if (bank >= 6 && bank <= 15) {
        cc0 = 121;
        cc32 = static_cast<uint8_t>(bank - 6);
      } else if (bank == 16) {
        cc0 = 120;
        cc32 = 0;
      } else {
        return kResultFailed;
      }
      if (mode == eModeProgPlay) mProgMemory = static_cast<uint16_t>(bank | pgm << 8);
      break;
    case eModeMulti: {
      // Songs have no bank, so the argument is ignored, and the choice goes out as a MIDI Song
      // Select message, 0xF3.
      mSongMemory = static_cast<uint16_t>(pgm << 8);
      if (!mConnected) return kResultOK;
      const uint8_t songSelect[2] = {0xF3, pgm};
      return SendShortMsg(now, songSelect, 2);
    }
    default:
      return kResultFailed;
  }
  if (!mConnected) {
    return kResultOK;
  }
  // Bank select goes first, controller 0 and then 32, because a MIDI receiver applies the bank
  // when the program change arrives. All three carry the same time, so their order rests on the
  // order of sending.
  const uint8_t messages[3][3] = {{static_cast<uint8_t>(0xB0 | n), 0, cc0},
                                  {static_cast<uint8_t>(0xB0 | n), 32, cc32},
                                  {static_cast<uint8_t>(0xC0 | n), pgm, 0}};
  for (int32_t i = 0; i < 3; ++i) {
    // A program change has only two bytes; the third in its row is filler and is not sent.
    const int32_t r = SendShortMsg(now, messages[i], i == 2 ? 2 : 3);
    if (r != kResultOK) return r;
  }
  return kResultOK;
}

// --- Single changes ---------------------------------------------------------------------

int32_t CRemoteMIDIImpl::SendMasterVolumeChange(uint32_t volume) {
  if (!mConnected) return kResultFailed;
  // The signatures are empty because no answer is expected, so a good result says nothing about
  // whether the instrument obeyed.
  return Session(kSXSend, 8, BuildMasterVolume(mGlobalChannel, volume), 1, SXSig(), SXSig(), 0);
}

int32_t CRemoteMIDIImpl::SendGMSystemOn() {
  if (!mConnected) return kResultFailed;
  return Session(kSXSend, 6, BuildGMSystemOn(), 1, SXSig(), SXSig(), 0);
}

// The mode is recorded before the connection check, so offline choices still steer
// SendProgramChange and GetMode although kResultFailed is returned. When connected, the instrument
// has up to 5000 ms to confirm.
int32_t CRemoteMIDIImpl::SendModeChange(uint8_t mode) {
  mMode = mode;
  if (!mConnected) return kResultFailed;
  return Session(kSXAsk, 9, BuildModeChange(mGlobalChannel, mode), 10, HeaderSig({kSXResult, 0x00}),
                 HeaderSig({kSXResult}), 5000);
}

int32_t CRemoteMIDIImpl::SendParamChange(uint8_t kind, int32_t id, int32_t value) {
  if (!mConnected) return kResultFailed;
  return Session(kSXSend, 18, BuildParamChange(mGlobalChannel, kind, id, value), 1, SXSig(), SXSig(), 1);
}

int32_t CRemoteMIDIImpl::SendDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter,
                                                int32_t value) {
  if (!mConnected) return kResultFailed;
  // Outside the global and drum kit modes the change is dropped and kResultOK returned, so callers
  // cannot tell from the result that nothing was sent.
  if (mMode != eModeGlobal && mMode != eModeDrumKit) return kResultOK;
  return Session(kSXSend, 18, BuildDrumkitParamChange(mGlobalChannel, kit, key, parameter, value), 1,
                 SXSig(), SXSig(), 1);
}

int32_t CRemoteMIDIImpl::SendArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                                   int32_t value, int32_t selector) {
  if (!mConnected) return kResultFailed;
  // The same rule as for drum kits: only the global and arpeggio pattern modes send the change,
  // other modes return kResultOK without a transfer.
  if (mMode != eModeGlobal && mMode != eModeArpPattern) return kResultOK;
  return Session(kSXSend, 20,
                 BuildArpPatternParamChange(mGlobalChannel, pattern, parameter, step, value, selector),
                 1, SXSig(), SXSig(), 1);
}
