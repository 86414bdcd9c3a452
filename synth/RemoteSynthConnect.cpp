// Finding the instrument, the start-up sequence that brings it and the image
// into the same state, synchronising or recalling, and disconnecting.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/HfcMessageBox.h"
#include "midilink/RemoteMIDIImpl.h"
#include "platform/Clock.h"
#include "synth/RemoteSynthImpl.h"

namespace Z52407 {

using namespace layout;

namespace {

constexpr const char* kRescanText = "pocketVERSAL Hardware not found.\nRescan all the MIDI devices?";
constexpr const char* kSyncFailedText =
    "- If you're using a USB hub, try connecting the pocketVERSAL directly to a USB port on the "
    "computer.\n\n- Don't touch the keyboard or the mouse while data dump.\n\nWhen you lose "
    "synchronization, perform \"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?";
constexpr int32_t kLocalControlController = 122;
constexpr int32_t kConnectionTimerMs = 2000;
constexpr int32_t kOK = 1;

// Raised for as long as an attempt, or its search, runs, whichever way it
// ends; lowered earlier by End.
class CConnectingScope {
public:
  explicit CConnectingScope(std::atomic<bool>& connecting) : mConnecting(connecting) { mConnecting = true; }
  ~CConnectingScope() { End(); }
  void End() { mConnecting = false; }
  CConnectingScope(const CConnectingScope&) = delete;
  CConnectingScope& operator=(const CConnectingScope&) = delete;

private:
  std::atomic<bool>& mConnecting;
};

}  // namespace

bool CRemoteSynthImpl::Connect(bool standalone, bool sync) {
  if (Cancelled()) return false;
  if (mConnected) {
    Post(eNoticeConnection, (mSettled ? 256 : 0) | 1);
    return true;
  }
  const CConnectingScope connecting(mConnecting);
  CConnectingScope searching(mSearching);
  mConnected = false;
  SetParentWindow(mParentWindow);
  const bool activated = mLink->UIActivate();
  mSettled = true;
  mStandalone = standalone;
  mStandaloneHost = mStandaloneHost || standalone;
  // What a synchronisation that does not complete gives back. Kept whether a
  // recall is pending or not: a recall that a newer bank of the host's
  // replaces while the start-up runs gives way to a synchronisation.
  std::unique_ptr<CHUNK_REMOTESYNTH> held;
  if (sync) held = std::make_unique<CHUNK_REMOTESYNTH>(*mImage);
  // The image is not re-initialised: it holds what a host or the user put
  // there (a song saved while nothing was found must keep it), and a
  // synchronisation replaces what it receives.
  const bool found = FindInstrument(standalone);
  searching.End();
  if (!found) {
    mConnected = false;
    mLink->Fake_FullOption();
    Post(eNoticeConnection, 256);
    if (activated) mLink->UIDeactivate();
    return false;
  }
  mNowInitializing = true;
  mConnected = true;
  SetMIDIOUTtoDAW(mSetup.GetParamI(setup::kPlugInMIDIOut) != 0);
  SetPrgChgToGUI(mSetup.GetParamI(setup::kPrgChgToGUI) != 0);
  StorePortNames();
  RunStartUpSequence();
  if (Cancelled()) {
    Disconnect();
    if (activated) mLink->UIDeactivate();
    return false;
  }

  const bool localOn = (mImage->At(kGlobalOffset)[kLocalControlByte] & 1) != 0;
  if (standalone && !localOn) {
    SendLocalControl(127);
    mLocalControlMemory = 1;
  } else if (!standalone && localOn && mSetup.GetParamI(setup::kAutoLocalCtrl) != 0) {
    SendLocalControl(0);
    mLocalControlMemory = 2;
  }
  if (sync && !SynchroniseOrRecall()) {
    // A half-received image is not the instrument's: the object gives up
    // the connection and keeps what it held before.
    {
      std::lock_guard<std::recursive_mutex> lock(mModelLock);
      *mImage = *held;
    }
    Disconnect();
    OnApplyAll();
    if (activated) mLink->UIDeactivate();
    return false;
  }
  // The instrument went while the host's song was sent to it.
  if (!mConnected) {
    if (activated) mLink->UIDeactivate();
    return false;
  }

  mArpPattern.APATUpdateSel();
  mDisp->SetTimerPeriod(mTimerId, kConnectionTimerMs);
  Post(eNoticeConnection, 256 | 1);
  if (activated) mLink->UIDeactivate();
  return true;
}

bool CRemoteSynthImpl::FindInstrument(bool standalone) {
  const std::string input = mSetup.GetParamS(setup::kMIDIInName).c_str();
  const std::string output = mSetup.GetParamS(setup::kMIDIOutName).c_str();
  if (!input.empty()) {
    if (mLink->Connect(this, standalone, input, output)) return true;
    if (Ask(kRescanText, kHfcMBIconInformation) != kOK) return false;
  }
  return mLink->Connect(this, standalone);
}

void CRemoteSynthImpl::StorePortNames() {
  MIDIDevKey output(kDevTypeOther, nullptr, nullptr, 0);
  MIDIDevKey input(kDevTypeOther, nullptr, nullptr, 0);
  mLink->GetConnectionState(&output, &input, nullptr, nullptr);
  const std::pair<int32_t, const std::string*> ports[] = {{setup::kMIDIInName, &input.name},
                                                          {setup::kMIDIOutName, &output.name}};
  for (const auto& [id, name] : ports) {
    if (mSetup.GetParamS(id).c_str() != *name) {
      mSetup.PutParamS(id, name->c_str());
      mSetup.PersistSave(id);
    }
  }
}

void CRemoteSynthImpl::RunStartUpSequence() {
  SetDumpProgramChangeProtect(true);
  const uint8_t* p = ProgramSelection();
  const uint8_t* c = CombiSelection();
  const uint8_t song = SongSelection()[kSelectionProgram];
  const uint8_t program[2] = {p[0], p[1]};
  const uint8_t combi[2] = {c[0], c[1]};
  mLink->SendGlobalDumpReq();
  ApplyReceived();
  Pause(100);
  mLink->SendModeChange(eModeMulti);
  Pause(4000);
  mLink->SendProgramChange(eBankA, song);
  Pause(100);
  mLink->SendModeChange(eModeProgPlay);
  Pause(200);
  mLink->SendProgramChange(static_cast<eBankID>(program[0]), program[1]);
  Pause(500);
  mLink->SendModeChange(eModeCombiPlay);
  Pause(200);
  mLink->SendProgramChange(static_cast<eBankID>(combi[0]), combi[1]);
  Pause(100);
  mLink->SendModeChange(mImage->Mode());
  Pause(200);
  SetDumpProgramChangeProtect(false);
  mNowInitializing = false;
}

void CRemoteSynthImpl::SendLocalControl(uint8_t value) {
  const uint8_t message[3] = {static_cast<uint8_t>(0xB0 | (mLink->GetGlobalChannel() & 0x0F)),
                              kLocalControlController, value};
  mLink->SendShortMsg(static_cast<int64_t>(platform::MonotonicMicros() / 1000 * 1000), message, 3);
}

bool CRemoteSynthImpl::SynchroniseOrRecall() {
  // The instrument's data is learnt first, a song's waiting or not: the song
  // then sends only what the instrument lacks of it.
  int32_t result = 0;
  int32_t resume = 0;
  for (;;) {
    result = HandleReceiveAll("Synchronizing...", &resume, true);
    if (result >= 0 || mLink->UIIsAborted() || Cancelled()) break;
    if (Ask(kSyncFailedText, kHfcMBIconCaution) != kOK) break;
  }
  // What the instrument holds is the image's now: a recall that fails
  // after it leaves a connection that knows the instrument.
  if (result >= 0 && mRecallPending) SendRecall();
  if (result >= 0 && !mStandalone && (mImage->At(kGlobalOffset)[kLocalControlByte] & 1) != 0 &&
      mSetup.GetParamI(setup::kAutoLocalCtrl) != 0) {
    SendLocalControl(0);
    mLocalControlMemory = 2;
  }
  return result >= 0;
}

int32_t CRemoteSynthImpl::SendRecall() {
  // Over a copy of what the instrument holds: the image takes what was sent
  // only once it has been sent.
  const std::unique_ptr<CHUNK_REMOTESYNTH> song = std::move(mSong);
  std::unique_ptr<CHUNK_REMOTESYNTH> sent = std::move(mSongBase);
  const std::vector<CDirtyFlagSet::SSpan> stored = std::exchange(mSongStored, {});
  mRecallPending = false;
  int32_t result = 0;
  if (song) {
    if (!sent) sent = std::make_unique<CHUNK_REMOTESYNTH>(*mImage);
    result = SendSongDifferences(*song, stored, *sent);
    if (result >= 0) {
      const bool known = KnowsCurrentProgram(*sent);
      AdoptWholeImage(*sent);
      mCurrentProgramKnown = known;
      OnApplyAll();
    }
  }
  if (result >= 0 && mImage->Mode() != eModeMulti) mRtc.RestoreStat(&mRecallStat, 255);
  // Not retried, whoever sent it: whoever asked for it says so, and the
  // user reads it until a bank of the host's reaches the instrument whole.
  if (result < 0) mRecallFailed = true;
  mHostDataMissing = result < 0 ? kHostBankMissing : "";
  return result;
}

void CRemoteSynthImpl::KeepSong(const CDirtyFlagSet& dirty, std::unique_ptr<CHUNK_REMOTESYNTH> instrument) {
  mSong = std::make_unique<CHUNK_REMOTESYNTH>(*mImage);
  mSongBase = std::move(instrument);
  mSongStored = dirty.mStored;
  mRecallPending = true;
}

void CRemoteSynthImpl::SetRecallPending(bool pending) {
  // A recall asked for without a load sends the image as it stands.
  if (pending) {
    CDirtyFlagSet whole;
    whole.mStored.push_back({0, kImageSize});
    KeepSong(whole);
  } else {
    mSong.reset();
    mSongBase.reset();
    mSongStored.clear();
    mRecallPending = false;
  }
}

bool CRemoteSynthImpl::TransmitRecall() {
  if (!mRecallPending) return true;
  return mConnected && !Cancelled() && SendRecall() >= 0;
}

void CRemoteSynthImpl::Disconnect() {
  if (mLocalControlMemory == 1) SendLocalControl(0);
  if (mLocalControlMemory == 2) SendLocalControl(127);
  mConnected = false;
  mLink->Disconnect();
  ApplyReceived();
  mSettled = false;
  mStandalone = false;
  mVirtualMode = mSoundMode = static_cast<eMode>(mImage->Mode());
  mExtCtlState = {};
  mLocalControlMemory = 0;
  Post(eNoticeConnection, 0);
}

void CRemoteSynthImpl::OnAsyncTimer(int32_t id) {
  if (id != mTimerId || mSettled) return;
  mSettled = true;
  Post(eNoticeConnection, 256 | (mConnected ? 1 : 0));
}

}  // namespace Z52407
