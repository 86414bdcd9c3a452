#include "midilink/RemoteMIDIImpl.h"

#include "midilink/IMIDIOut.h"
#include "midilink/TransferClock.h"
#include "midilink/TransferResult.h"
#include "midilink/TransferTotals.h"
#include "model/XEUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Z52407;

namespace {

constexpr uint32_t kPacketSize = 1024;
constexpr uint32_t kQueueCapacity = 1024;
constexpr uint32_t kUnaskedDumpMinimum = 16384;
constexpr int32_t kEventUnaskedDump = 1;
constexpr uint8_t kF7 = 0xF7;
constexpr uint8_t kUnknownBank = 0xFF;
// CC32 of the GM banks (6 to 15) after CC0 121; anything above names no bank.
constexpr uint8_t kLastGMBankSelect = 9;
constexpr uint16_t kNewSongWord = 10000;

// The total bytes of a drum-kit bank dump, for progress.
uint32_t DrumkitBankTotal(uint8_t bankByte) {
  return bankByte == 0 ? kDrumKitBank0DumpTotal : kDrumKitBank1DumpTotal;
}

// What a dump is expected to bring, for progress. The program dump is
// estimated as long as the current program's, as the instrument's figures have it.
uint32_t DumpEstimate(uint8_t type, uint8_t bankByte) {
  switch (type) {
    case kDumpProgram: return kCurProgramDumpLength;
    case kDumpProgramBank: return kProgramBankDumpLength;
    case kDumpCombi: return kCombiDumpLength;
    case kDumpCombiBank: return kCombiBankDumpLength;
    case kDumpSongTimbre: return kCombiDumpLength;
    case kDumpGlobal: return kGlobalDumpLength;
    case kDumpDrumkit: return kDrumKitDumpTotal;
    case kDumpDrumkitBank: return DrumkitBankTotal(bankByte);
    case kDumpSongControl: return kSongControlDumpTotal;
    case kDumpSongEvent: return kSongEventDumpTotal;
    case kDumpArpPattern: return kArpPatternDumpLength;
    case kDumpArpPatternAll: return kArpPatternAllDumpTotal;
    default: return 0;
  }
}

uint32_t CurDumpEstimate(uint8_t buffer) {
  return buffer == kCurProgram ? kCurProgramDumpLength : kCurCombiDumpLength;
}

// Loops go on while results are not negative and return the last.
bool Failed(int32_t r) { return r < 0; }

// A record of fixed size leaves whole: a buffer must hold all of it.
bool Holds(const void* bytes, uint32_t length, uint32_t size) { return bytes != nullptr && length >= size; }

}  // namespace

namespace Z52407 {
IRemoteMIDI* RemoteMIDICreate() { return new CRemoteMIDIImpl(); }
}  // namespace Z52407

CRemoteMIDIImpl::CRemoteMIDIImpl()
    : mDispatch(AsyncDispatchCreate()),
      mOutKey(kDevTypeOther, nullptr, nullptr, 0),
      mInKey(kDevTypeOther, nullptr, nullptr, 0),
      mSession(&mParentWindow) {
  mIdentity.manufacturer = 0x42;
  for (int32_t i = 0; i < 16; ++i) {
    mCC0[i] = 0;
    mCC32[i] = 0;
  }
  mWake.Create();
  mWake.Reset();
  mDone.Create();
  mDone.Reset();
}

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
  if (mOut) {
    mOut->ClearPendings();
    const uint8_t allSoundOff[3] = {static_cast<uint8_t>(0xB0 | mGlobalChannel), 120, 0};
    mOut->SendShort(LinkTimeStampNow(), allSoundOff, sizeof allSoundOff);
  }
  mOutLock.Unlock();
  return true;
}

void CRemoteMIDIImpl::UIDeactivate() { mSession.Progress().UIDeactivate(); }

bool CRemoteMIDIImpl::UIIsActive() const {
  return const_cast<SXSessionCtx&>(mSession).Progress().IsActive();
}

bool CRemoteMIDIImpl::UIIsAborted() const {
  return const_cast<SXSessionCtx&>(mSession).Progress().IsCancelled();
}

bool CRemoteMIDIImpl::UIConfigure(const char* text, uint32_t total, uint32_t scale, uint32_t offset) {
  return mSession.Progress().UIConfigure(text, total, scale, offset);
}

void CRemoteMIDIImpl::UIProgress(uint32_t total, uint32_t position, const char* text) {
  mSession.Progress().RecordActivity();
  mSession.Progress().NotifyPos(total, position, text);
}

int32_t CRemoteMIDIImpl::UIWait(uint32_t ms) {
  const uint32_t flags = UIIsActive() ? uint32_t{kSXShowRX} : 0u;
  const int32_t r = mSession.Begin(flags, 1, nullptr, 0, nullptr, 0, 1, SXSig(), SXSig());
  if (r < 0) {
    return r;
  }
  mSession.Progress().Wait(ms);
  mSession.End();
  return kResultOK;
}

// --- Sessions and the worker -------------------------------------------------

int32_t CRemoteMIDIImpl::DoSXSession_No_Connect_lookup(uint32_t flags, uint32_t txTotal,
                                                       const uint8_t* header, uint32_t headerLength,
                                                       const void* payload, uint32_t payloadLength,
                                                       uint32_t rxTotal, const SXSig& ok,
                                                       const SXSig& fail, uint32_t timeoutMs) {
  const int32_t r = mSession.Begin(flags, txTotal, header, headerLength,
                                   static_cast<const uint8_t*>(payload), payloadLength, rxTotal, ok,
                                   fail);
  if (r < 0) {
    return r;
  }
  return RunBegunSession(flags, timeoutMs);
}

int32_t CRemoteMIDIImpl::RunBegunSession(uint32_t flags, uint32_t timeoutMs) {
  int32_t r = kResultOK;
  // Without the worker nothing can be sent: the session fails instead of
  // pretending. The worker only stops under the session lock, so it cannot
  // stop while this session runs.
  if (!mRunning) {
    mSession.End();
    return kResultFailed;
  }
  uint32_t timeout = 0;
  if (flags & kSXWait) {
    timeout = timeoutMs != 0 ? timeoutMs : (flags & (kSXShowTX | kSXShowRX)) ? 10000 : 1000;
  }
  mDone.Reset();
  mWake.Set();
  if (timeout != 0) {
    r = mSession.Progress().Wait(timeout);
  }
  if (mSession.Progress().IsCancelled()) {
    mRcv.Cancel();
  }
  mDone.Wait(XEvent::kInfinite);
  // A message that awaits no answer succeeds only when its bytes went out.
  if (!(flags & kSXWait)) {
    r = mWorkerResult;
  }
  mSession.End();
  return r;
}

int32_t CRemoteMIDIImpl::Session(uint32_t flags, uint32_t txTotal, const SysExBytes& header,
                                 uint32_t rxTotal, const SXSig& ok, const SXSig& fail,
                                 uint32_t timeoutMs, const void* payload, uint32_t payloadLength) {
  return DoSXSession_No_Connect_lookup(flags, txTotal, header.data(),
                                       static_cast<uint32_t>(header.size()), payload, payloadLength,
                                       rxTotal, ok, fail, timeoutMs);
}

int CRemoteMIDIImpl::ThreadProc() {
  for (;;) {
    mWake.Wait(XEvent::kInfinite);
    if (!mRunning) {
      break;
    }
    const uint32_t flags = mSession.Flags();
    if (flags & kSXShowRX) {
      SleepCurrentThread(5);
    }
    int32_t r = kResultOK;
    CMIDIOut* out = mOut.get();
    if ((flags & kSXSend) && out == nullptr) {
      r = kResultFailed;  // no port to send to
    } else if (flags & kSXSend) {
      pthread_mutex_lock(&out->SendLock().mMutex);
      r = HandleSendSysex(mSession.Header(), mSession.HeaderLength(), mSession.Payload(),
                          mSession.PayloadLength());
      if (r != kResultOK) {
        // The instrument must see the message end.
        out->SendLong(&kF7, 1);
      }
      // An answer cannot come to a message that did not go out: a failed send
      // ends the wait at once.
      if (mSession.IsActive() && (!(flags & kSXWait) || r != kResultOK)) {
        mSession.Progress().NotifyEnd(r);
      }
      pthread_mutex_unlock(&out->SendLock().mMutex);
    }
    mWorkerResult = r;
    mDone.Set();
  }
  return 0;
}

int32_t CRemoteMIDIImpl::HandleSendSysex(const uint8_t* header, uint32_t headerLength,
                                         const void* payload, uint32_t payloadLength) {
  uint8_t packet[kPacketSize];
  uint32_t fill = 0;
  uint32_t sent = 0;
  ProgressWithUI& progress = mSession.Progress();
  auto flush = [&]() {
    if (mOut->SendLong(packet, fill) != kResultOK) {
      return kResultFailed;
    }
    sent += fill;
    fill = 0;
    mSession.NotifyPosTX(sent);
    return kResultOK;
  };
  for (uint32_t pos = 0; pos < headerLength;) {
    if (progress.IsCancelled()) {
      return kResultCancelled;
    }
    const uint32_t n = std::min(kPacketSize - fill, headerLength - pos);
    std::memcpy(packet + fill, header + pos, n);
    fill += n;
    pos += n;
    if (fill == kPacketSize && flush() != kResultOK) {
      return kResultFailed;
    }
  }
  if (payload != nullptr && payloadLength != 0) {
    ChunkEncode encode(payload, payloadLength);
    for (;;) {
      if (progress.IsCancelled()) {
        return kResultCancelled;
      }
      const uint32_t n = encode.Read(packet + fill, kPacketSize - fill);
      if (n == 0) {
        break;
      }
      fill += n;
      if (fill == kPacketSize && flush() != kResultOK) {
        return kResultFailed;
      }
    }
  }
  // A dump's header leaves its message open: F7 follows the data, even when
  // there is none.
  if (headerLength != 0 && header[headerLength - 1] != kF7) {
    packet[fill++] = kF7;
  }
  if (fill > 0) {
    if (progress.IsCancelled()) {
      return kResultCancelled;
    }
    return flush();
  }
  return kResultOK;
}

SXSig CRemoteMIDIImpl::HeaderSig(std::initializer_list<uint8_t> tail) const {
  std::vector<uint8_t> bytes = BuildHeader(mGlobalChannel, 0);
  bytes.pop_back();  // the function byte comes with the tail
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return SXSig(std::move(bytes));
}

uint32_t CRemoteMIDIImpl::PortFlags(uint32_t own, uint32_t other) {
  return GetDevType() == kDevTypeInstrument ? own : other;
}

// --- Connection ----------------------------------------------------------------

void CRemoteMIDIImpl::PrepareConnect(IRemoteMIDICallback* callback, bool standalone) {
  Disconnect();
  mCallback = callback;
  mRcv.Reserve();
  mSession.Progress().Initialize(standalone);
  mWake.Reset();
  mDone.Reset();
  mRunning = true;
  if (!mWorker.Run(this)) {
    mRunning = false;
  }
  mConnected = false;
}

void CRemoteMIDIImpl::buildMidiDeviceArray() {
  mInKeys.clear();
  mOutKeys.clear();
  std::unique_ptr<IMIDIIn> input(MIDIInCreate());
  input->AppendEnumDevices(&mInKeys);
  std::unique_ptr<IMIDIOut> output(MIDIOutCreate());
  output->AppendEnumDevices(&mOutKeys);
}

int32_t CRemoteMIDIImpl::SendIdentityRequest() {
  const SysExBytes request = BuildIdentityRequest();
  return Session(kSXAsk, static_cast<uint32_t>(request.size()), request, 15,
                 SXSig(6, 0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42), SXSig(), 1000);
}

bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone) {
  PrepareConnect(callback, standalone);
  const bool windowOpened = UIActivate();
  buildMidiDeviceArray();

  OpenInputs inputs;
  for (const MIDIDevKey& key : mInKeys) {
    if (key.type != kDevTypeInstrument) {
      continue;
    }
    std::unique_ptr<IMIDIIn> input(MIDIInCreate());
    if (input->Open(&key, this, 0, 0)) {
      inputs.emplace_back(std::move(input), key);
    }
  }
  ProgressWithUI& progress = mSession.Progress();
  const uint32_t total = static_cast<uint32_t>(inputs.size() * mOutKeys.size());
  UIConfigure("Searching...", total, total, 0);
  uint32_t attempts = 0;
  for (const MIDIDevKey& outKey : mOutKeys) {
    if (progress.IsCancelled() || mConnected) {
      break;
    }
    auto out = std::make_unique<CMIDIOut>();
    if (!out->Open(&outKey, 4, 1024, kQueueCapacity)) {
      continue;
    }
    mOutLock.Lock();
    mOut = std::move(out);
    mOutLock.Unlock();
    for (auto it = inputs.begin(); it != inputs.end() && !progress.IsCancelled(); ++it) {
      if (it->second.type != outKey.type) {
        continue;
      }
      char text[512];
      std::snprintf(text, sizeof text, "\"%s\" -> \"%s\"", outKey.name.c_str(), it->second.name.c_str());
      UIProgress(total, attempts++, text);
      UIWait(50);
      mIn = it->first.get();
      if (SendIdentityRequest() == kResultOK) {
        SetKeys(outKey, it->second);
        mInHolder = std::move(it->first);
        inputs.erase(it);
        mConnected = true;
        break;
      }
      mIn = nullptr;
    }
    if (!mConnected) {
      mOutLock.Lock();
      mOut.reset();
      mOutLock.Unlock();
    }
  }
  for (auto& [input, key] : inputs) {
    input->Close();
  }
  inputs.clear();
  return FinishConnect(windowOpened);
}

bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone, std::string portName) {
  if (portName.empty()) {
    return false;
  }
  PrepareConnect(callback, standalone);
  const bool windowOpened = UIActivate();
  buildMidiDeviceArray();

  std::unique_ptr<IMIDIIn> input;
  const MIDIDevKey* inputKey = nullptr;
  for (const MIDIDevKey& key : mInKeys) {
    if (key.type == kDevTypeInstrument && XEUtils::GetMIDIPortName(mInKeys, key) == portName) {
      inputKey = &key;
      break;
    }
  }
  if (inputKey != nullptr) {
    input.reset(MIDIInCreate());
    if (!input->Open(inputKey, this, 0, 0)) {
      input.reset();
    }
  }
  if (input) {
    for (const MIDIDevKey& outKey : mOutKeys) {
      if (outKey.type == inputKey->type && XEUtils::GetMIDIPortName(mOutKeys, outKey) == portName) {
        ConnectPair(std::move(input), *inputKey, outKey);
        break;
      }
    }
    if (input) {
      input->Close();
    }
  }
  return FinishConnect(windowOpened);
}

bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone, std::string inputName,
                              std::string outputName) {
  if (inputName.empty() || outputName.empty()) {
    return false;
  }
  PrepareConnect(callback, standalone);
  const bool windowOpened = UIActivate();
  buildMidiDeviceArray();

  std::unique_ptr<IMIDIIn> input;
  const MIDIDevKey* inputKey = nullptr;
  for (const MIDIDevKey& key : mInKeys) {
    if (key.name == inputName) {
      input.reset(MIDIInCreate());
      if (input->Open(&key, this, 0, 0)) {
        inputKey = &key;
      } else {
        input.reset();
      }
      break;
    }
  }
  for (const MIDIDevKey& outKey : mOutKeys) {
    if (outKey.name == outputName) {
      if (input) {
        ConnectPair(std::move(input), *inputKey, outKey);
      }
      break;
    }
  }
  if (input) {
    input->Close();
  }
  return FinishConnect(windowOpened);
}

bool CRemoteMIDIImpl::ConnectPair(std::unique_ptr<IMIDIIn> input, const MIDIDevKey& inputKey,
                                  const MIDIDevKey& outputKey) {
  auto out = std::make_unique<CMIDIOut>();
  if (!out->Open(&outputKey, 4, 1024, kQueueCapacity)) {
    input->Close();
    return false;
  }
  UIConfigure("Searching...", 1, 1, 0);
  char text[512];
  std::snprintf(text, sizeof text, "\"%s\" -> \"%s\"", outputKey.name.c_str(), inputKey.name.c_str());
  UIProgress(1, 0, text);
  UIWait(50);
  mOutLock.Lock();
  mOut = std::move(out);
  mOutLock.Unlock();
  mIn = input.get();
  mInHolder = std::move(input);
  if (SendIdentityRequest() != kResultOK) {
    return false;  // the disconnect that follows closes both
  }
  SetKeys(outputKey, inputKey);
  mConnected = true;
  return true;
}

bool CRemoteMIDIImpl::FinishConnect(bool windowOpened) {
  if (windowOpened) {
    UIDeactivate();
  }
  if (!mConnected) {
    Disconnect();
    return false;
  }
  SendSysEXFilter(eSysExStatQuery, false);
  SleepCurrentThread(50);
  if (SendSysEXFilter(eSysExStatSet, true) >= 0) {
    SleepCurrentThread(50);
  }
  if (SendModeAndStateReq() >= 0) {
    return true;
  }
  Disconnect();
  return false;
}

void CRemoteMIDIImpl::StopWorker() {
  // Wait for a running transfer: the worker must not stop under it.
  pthread_mutex_lock(&mSession.SessionLock().mMutex);
  mRunning = false;
  mWake.Set();
  mWorker.Join();
  pthread_mutex_unlock(&mSession.SessionLock().mMutex);
}

void CRemoteMIDIImpl::Disconnect() {
  const int32_t filter = mFilterValue;
  if (filter == 0 || filter == 1) {
    SendSysEXFilter(eSysExStatSet, filter == 1);
  }
  StopWorker();
  // Closing the input first ends its reports before anything they use goes.
  if (mInHolder) {
    mInHolder->Close();
  }
  mIn = nullptr;
  mInHolder.reset();
  mOutLock.Lock();
  mOut.reset();
  mOutLock.Unlock();
  ClearState();
  mRcv.End();
  mCallback = nullptr;
  const MIDIDevKey none(kDevTypeOther, nullptr, nullptr, 0);
  SetKeys(none, none);
}

void CRemoteMIDIImpl::SetKeys(const MIDIDevKey& output, const MIDIDevKey& input) {
  mRecordLock.Lock();
  mOutKey = output;
  mInKey = input;
  mRecordLock.Unlock();
}

void CRemoteMIDIImpl::ClearState() {
  mConnected = false;
  mGlobalChannel = 0;
  mMode = 0;
  mProgMemory = 0xFFFF;
  mCombiMemory = 0xFFFF;
  mSongMemory = 0xFFFF;
  mBankMap = kBankMapCC0Zero;
  mRecordLock.Lock();
  mIdentity = DEVICEINQUIRYDATA{};
  mModeAndState = MODEANDSTATE{};
  mRecordLock.Unlock();
  OnModeChanged();
}

bool CRemoteMIDIImpl::GetConnectionState(MIDIDevKey* output, MIDIDevKey* input,
                                         DEVICEINQUIRYDATA* identity,
                                         MODEANDSTATE* modeAndState) const {
  mRecordLock.Lock();
  if (output != nullptr) *output = mOutKey;
  if (input != nullptr) *input = mInKey;
  if (identity != nullptr) *identity = mIdentity;
  if (modeAndState != nullptr) *modeAndState = mModeAndState;
  mRecordLock.Unlock();
  return mConnected;
}

MODEANDSTATE CRemoteMIDIImpl::ModeAndState() const {
  mRecordLock.Lock();
  const MODEANDSTATE state = mModeAndState;
  mRecordLock.Unlock();
  return state;
}

// --- State ----------------------------------------------------------------------

void CRemoteMIDIImpl::OnModeChanged() {
  for (int32_t i = 0; i < 16; ++i) {
    mCC0[i] = kUnknownBank;
    mCC32[i] = kUnknownBank;
  }
}

void CRemoteMIDIImpl::OnReinitialized() { OnModeChanged(); }

eMode CRemoteMIDIImpl::GetMode() const { return static_cast<eMode>(mMode.load()); }

uint16_t CRemoteMIDIImpl::GetBnkPgmPair() const {
  switch (mMode) {
    case eModeCombiPlay: return mCombiMemory;
    case eModeProgPlay: return mProgMemory;
    case eModeMulti: return mSongMemory;
    default: return 0;
  }
}

int32_t CRemoteMIDIImpl::GetGlobalChannel() const { return mGlobalChannel; }

const MODEANDSTATE* CRemoteMIDIImpl::GetModeAndState() const {
  mModeAndStateCopy = ModeAndState();
  return &mModeAndStateCopy;
}

BankMap CRemoteMIDIImpl::GetBankMap() { return static_cast<BankMap>(mBankMap.load()); }
void CRemoteMIDIImpl::SetBankMap(BankMap map) { mBankMap = map == kBankMapCC0_63 ? kBankMapCC0_63 : kBankMapCC0Zero; }
// The channel goes into status bytes and SysEx headers: it stays 0..15.
void CRemoteMIDIImpl::SetGlobalChannel(int32_t channel) { mGlobalChannel = channel & 0x0F; }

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
  return identity.version[0] << 16 | identity.version[1] << 8 | identity.version[2];
}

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

void CRemoteMIDIImpl::Fake_FullOption() {
  mRecordLock.Lock();
  mModeAndState.options = 7;
  mModeAndState.variant = 1;
  mModeAndState.marker = kModeAndStateMarker;
  mRecordLock.Unlock();
}

std::vector<MIDIDevKey>* CRemoteMIDIImpl::GetMIDIInKeyDevArray() { return &mInKeys; }
std::vector<MIDIDevKey>* CRemoteMIDIImpl::GetMIDIOutKeyDevArray() { return &mOutKeys; }

// --- Channel messages ----------------------------------------------------------

int32_t CRemoteMIDIImpl::SendShortMsg(int64_t time, const void* bytes, uint32_t length) {
  if (!mConnected) {
    return kResultFailed;
  }
  mOutLock.Lock();
  const int32_t r = mOut ? mOut->SendShort(time, bytes, length) : kResultFailed;
  mOutLock.Unlock();
  return r;
}

int32_t CRemoteMIDIImpl::SendProgramChange(eBankID bank, uint32_t program) {
  const int64_t now = LinkTimeStampNow();
  const uint8_t n = static_cast<uint8_t>(mGlobalChannel & 0x0F);
  const uint8_t userCC0 = mBankMap == kBankMapCC0_63 ? 63 : 0;
  const uint8_t pgm = static_cast<uint8_t>(program & 0x7F);
  uint8_t cc0 = 0;
  uint8_t cc32 = 0;
  const uint8_t mode = mMode;
  switch (mode) {
    case eModeCombiPlay:
    case eModeCombiEdit:
      if (bank < 0 || bank > 2) return kResultFailed;
      cc0 = userCC0;
      cc32 = static_cast<uint8_t>(bank);
      if (mode == eModeCombiPlay) mCombiMemory = static_cast<uint16_t>(bank | pgm << 8);
      break;
    case eModeProgPlay:
    case eModeProgEdit:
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
  const uint8_t messages[3][3] = {{static_cast<uint8_t>(0xB0 | n), 0, cc0},
                                  {static_cast<uint8_t>(0xB0 | n), 32, cc32},
                                  {static_cast<uint8_t>(0xC0 | n), pgm, 0}};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t r = SendShortMsg(now, messages[i], i == 2 ? 2 : 3);
    if (r != kResultOK) return r;
  }
  return kResultOK;
}

// --- Requests ---------------------------------------------------------------------

int32_t CRemoteMIDIImpl::SendModeAndStateReq() {
  if (!mConnected) return kResultFailed;
  return Session(kSXAsk, 8, BuildModeAndStateRequest(mGlobalChannel), 13,
                 HeaderSig({kSXModeAndStateReply}), SXSig(), 0);
}

int32_t CRemoteMIDIImpl::SendCurProgDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(PortFlags(kSXAsk, kSXAskShowRX), 9, BuildCurDumpRequest(mGlobalChannel, kCurProgram),
                 kCurProgramDumpLength,
                 HeaderSig({kSXCurDump, 0xFF}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendCurCombiDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(PortFlags(kSXAsk, kSXAskShowRX), 9, BuildCurDumpRequest(mGlobalChannel, kCurCombi),
                 kCurCombiDumpLength,
                 HeaderSig({kSXCurDump, kCurCombi}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendCurSongTimbreDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(kSXAsk, 9, BuildCurDumpRequest(mGlobalChannel, kCurSongTimbre), kCurCombiDumpLength,
                 HeaderSig({kSXCurDump, kCurSongTimbre}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::ProgDumpReq(int32_t bank, int32_t index) {
  const uint8_t bankByte = static_cast<uint8_t>(bank);
  if (index >= 0) {
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpProgram, bankByte, index), kProgramDumpLength,
                   HeaderSig({kSXDump, 0xFF}), HeaderSig({kSXResult}), 0);
  }
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpProgramBank, bankByte, -1),
                 kProgramBankDumpLength,
                 HeaderSig({kSXDump, 0xFF}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendProgDumpReq(eBankID bank, int32_t index) {
  if (!mConnected) return kResultFailed;
  if (bank >= 0) return ProgDumpReq(bank, index);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < 4 && !Failed(r); ++b) r = ProgDumpReq(b, -1);
  return r;
}

int32_t CRemoteMIDIImpl::CombiDumpReq(int32_t bank, int32_t index) {
  const uint8_t bankByte = static_cast<uint8_t>(bank);
  if (index >= 0) {
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpCombi, bankByte, index), kCombiDumpLength,
                   HeaderSig({kSXDump, kDumpCombi}), HeaderSig({kSXResult}), 0);
  }
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpCombiBank, bankByte, -1),
                 kCombiBankDumpLength,
                 HeaderSig({kSXDump, kDumpCombiBank}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendCombiDumpReq(eBankID bank, int32_t index) {
  if (!mConnected) return kResultFailed;
  if (bank >= 0) return CombiDumpReq(bank, index);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < static_cast<int32_t>(kCombiBankCount) && !Failed(r); ++b) r = CombiDumpReq(b, -1);
  return r;
}

int32_t CRemoteMIDIImpl::SendSongTimbreDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  auto one = [this](int32_t s) {
    return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpSongTimbre, 0, s), kCombiDumpLength,
                   HeaderSig({kSXDump, kDumpSongTimbre}), HeaderSig({kSXResult}), 0);
  };
  if (song >= 0) return one(song);
  const int32_t cannotServe = kResultStatusBase | 3;
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = one(s);
    if (Failed(r) && r != cannotServe) return r;
  }
  return r == cannotServe ? kResultOK : r;
}

int32_t CRemoteMIDIImpl::SendSongTimbreCtrlDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  const int32_t cannotServe = kResultStatusBase | 3;
  if (song >= 0) {
    const int32_t r = SendSongTimbreDumpReq(song);
    if (Failed(r)) return r;
    SleepCurrentThread(50);
    return SendSongControlDumpReq(song);
  }
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = SendSongTimbreDumpReq(s);
    if (r == cannotServe) continue;  // an empty song: the next one
    if (Failed(r)) return r;         // no answer from this song means none from the rest
    r = SendSongControlDumpReq(s);
    if (Failed(r)) return r;
  }
  return r == cannotServe ? kResultOK : r;
}

int32_t CRemoteMIDIImpl::SendGlobalDumpReq() {
  if (!mConnected) return kResultFailed;
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpGlobal, 0, -1), kGlobalDumpLength,
                 HeaderSig({kSXDump, kDumpGlobal}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendDrumkitDumpReq(eBankID bank, int32_t kit) {
  if (!mConnected) return kResultFailed;
  if (kit >= 0) {
    uint8_t bankByte = DrumkitBankByte(bank);
    uint8_t index = static_cast<uint8_t>(kit);
    if (kit >= 32) DrumkitAddress(static_cast<uint32_t>(kit), &bankByte, &index);
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpDrumkit, bankByte, index), kDrumKitDumpTotal,
                   HeaderSig({kSXDump, kDumpDrumkit}), HeaderSig({kSXResult}), 0);
  }
  if (bank > 1) return 1;
  auto one = [this](uint8_t bankByte) {
    return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpDrumkitBank, bankByte, -1),
                   DrumkitBankTotal(bankByte), HeaderSig({kSXDump, kDumpDrumkitBank}),
                   HeaderSig({kSXResult}), 0);
  };
  if (bank >= 0) return one(DrumkitBankByte(bank));
  int32_t r = kResultOK;
  for (uint8_t bankByte : {uint8_t{0x00}, uint8_t{0x40}}) {
    r = one(bankByte);
    if (Failed(r)) return r;
    SleepCurrentThread(50);
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendArpPatternDumpReq(int32_t pattern) {
  if (!mConnected) return kResultFailed;
  if (pattern >= 0) {
    return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpArpPattern, 0, pattern), kArpPatternDumpLength,
                   HeaderSig({kSXDump, kDumpArpPattern}), HeaderSig({kSXResult}), 0);
  }
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpArpPatternAll, 0, -1),
                 kArpPatternAllDumpTotal,
                 HeaderSig({kSXDump, kDumpArpPatternAll}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendSongControlDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return Session(kSXAskShowRX, 12, BuildDumpRequest(mGlobalChannel, kDumpSongControl, 0, song),
                 kSongControlDumpTotal,
                 HeaderSig({kSXDump, kDumpSongControl}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendSongEventDumpReq(int32_t song) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return Session(kSXAsk, 12, BuildDumpRequest(mGlobalChannel, kDumpSongEvent, 0, song), kSongEventDumpTotal,
                 HeaderSig({kSXDump, kDumpSongEvent}), HeaderSig({kSXResult}), 0);
}

int32_t CRemoteMIDIImpl::SendSysEXFilter(eSysExStatCmd command, bool value) {
  if (command == eSysExStatQuery) {
    return Session(kSXAsk, 10, BuildSysExFilter(mGlobalChannel, kFilterQuery, 0), 10,
                   HeaderSig({kSXSysExFilter, kFilterAnswer}), HeaderSig({kSXResult}), 0);
  }
  if (command == eSysExStatSet) {
    return Session(kSXSend, 10, BuildSysExFilter(mGlobalChannel, kFilterSet, value ? 1 : 0), 1,
                   SXSig(), SXSig(), 0);
  }
  return kResultOK;
}

// --- Writes and stores ----------------------------------------------------------------

int32_t CRemoteMIDIImpl::WriteRequest(uint8_t type, int32_t bank, int32_t index) {
  if (!mConnected) return kResultFailed;
  return Session(kSXAsk, 12,
                 BuildWriteRequest(mGlobalChannel, type, static_cast<uint8_t>(bank),
                                   static_cast<uint8_t>(index)),
                 10, HeaderSig({kSXResult, 0x00}), HeaderSig({kSXResult}), 20000);
}

int32_t CRemoteMIDIImpl::StoreRequest(uint8_t type, uint8_t bankByte, uint32_t timeoutMs) {
  if (!mConnected) return kResultFailed;
  return Session(kSXAsk, 10, BuildStoreRequest(mGlobalChannel, type, bankByte), 10,
                 HeaderSig({kSXResult, 0x00}), HeaderSig({kSXResult}), timeoutMs);
}

int32_t CRemoteMIDIImpl::SendProgWriteReq(eBankID bank, int32_t index) {
  return WriteRequest(0, bank, index);
}

int32_t CRemoteMIDIImpl::SendCombiWriteReq(eBankID bank, int32_t index) {
  return WriteRequest(1, bank, index);
}

int32_t CRemoteMIDIImpl::SendProgBankStoreReq(eBankID bank) {
  if (bank >= 0) return StoreRequest(kStoreProgramBank, static_cast<uint8_t>(bank), 10000);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < 4 && !Failed(r); ++b) r = StoreRequest(kStoreProgramBank, static_cast<uint8_t>(b), 10000);
  return r;
}

int32_t CRemoteMIDIImpl::SendCombiBankStoreReq(eBankID bank) {
  if (bank >= 0) return StoreRequest(kStoreCombiBank, static_cast<uint8_t>(bank), 10000);
  int32_t r = kResultOK;
  for (int32_t b = 0; b < static_cast<int32_t>(kCombiBankCount) && !Failed(r); ++b) {
    r = StoreRequest(kStoreCombiBank, static_cast<uint8_t>(b), 10000);
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendCurSongTimbreStoreReq() { return StoreRequest(kStoreSongTimbre, 0, 0); }
int32_t CRemoteMIDIImpl::SendDrumKitStoreBankReq() { return StoreRequest(kStoreDrumkits, 0, 10000); }
int32_t CRemoteMIDIImpl::SendArpPatStoreBankReq() { return StoreRequest(kStoreArpPatterns, 0, 10000); }

// --- Dumps ----------------------------------------------------------------------------

int32_t CRemoteMIDIImpl::DumpSession(uint32_t flags, uint32_t txTotal, const SysExBytes& header,
                                     uint32_t rxTotal, uint32_t timeoutMs, const void* bytes,
                                     uint32_t size) {
  return Session(flags, txTotal, header, rxTotal, HeaderSig({kSXResult, 0x00}), HeaderSig({kSXResult}),
                 timeoutMs, bytes, size);
}

int32_t CRemoteMIDIImpl::SendCurProgDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kProgramSize)) return kResultFailed;
  return DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kCurProgramDumpLength,
                     BuildCurDumpHeader(mGlobalChannel, kCurProgram), 8, 0, bytes, layout::kProgramSize);
}

int32_t CRemoteMIDIImpl::SendCurCombiDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
  return DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kCurCombiDumpLength,
                     BuildCurDumpHeader(mGlobalChannel, kCurCombi), 10, 0, bytes, layout::kCombiSize);
}

int32_t CRemoteMIDIImpl::SendCurSongTimbreDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
  return DumpSession(kSXAsk, kCurCombiDumpLength, BuildCurDumpHeader(mGlobalChannel, kCurSongTimbre), 10, 0,
                     bytes, layout::kCombiSize);
}

int32_t CRemoteMIDIImpl::ProgDump(int32_t bank, int32_t index, const uint8_t* bytes,
                                  uint32_t length, bool write) {
  int32_t r;
  if (index >= 0) {
    if (!Holds(bytes, length, layout::kProgramSize)) return kResultFailed;
    r = DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kProgramDumpLength,
                    BuildDumpHeader(mGlobalChannel, kDumpProgram, ProgramDumpBankByte(bank), index), 10, 0,
                    bytes, layout::kProgramSize);
    if (write && !Failed(r)) {
      SleepCurrentThread(100);
      r = SendProgWriteReq(static_cast<eBankID>(bank), index);
    }
    return r;
  }
  if (!Holds(bytes, length, layout::kProgramBankSize)) return kResultFailed;
  r = DumpSession(kSXAskShowTX, kProgramBankDumpLength,
                  BuildDumpHeader(mGlobalChannel, kDumpProgramBank, ProgramDumpBankByte(bank), -1), 10, 20000,
                  bytes, layout::kProgramBankSize);
  if (write && !Failed(r)) {
    SleepCurrentThread(100);
    r = SendProgBankStoreReq(static_cast<eBankID>(bank));
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendProgDump(eBankID bank, int32_t index, const void* bytes,
                                      uint32_t length, bool write) {
  // The GM banks cannot be written; banks 4 and 5 do not exist.
  if (bank >= 6) return kResultCancelled;
  if (bank == 4 || bank == 5) return kResultFailed;
  if (!mConnected) return kResultFailed;
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (bank >= 0) return ProgDump(bank, index, data, length, write);
  // Every bank from the caller's buffer, which must hold them all.
  if (!Holds(bytes, length, layout::kUserProgramBankCount * layout::kProgramBankSize)) return kResultFailed;
  int32_t r = kResultOK;
  for (int32_t b = 0; b < 4 && !Failed(r); ++b) {
    r = ProgDump(b, -1, data + b * layout::kProgramBankSize, layout::kProgramBankSize, write);
  }
  return r;
}

int32_t CRemoteMIDIImpl::CombiDump(int32_t bank, int32_t index, const uint8_t* bytes,
                                   uint32_t length, bool write) {
  int32_t r;
  if (index >= 0) {
    if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
    r = DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kCombiDumpLength,
                    BuildDumpHeader(mGlobalChannel, kDumpCombi, static_cast<uint8_t>(bank), index), 10, 0,
                    bytes, layout::kCombiSize);
    if (write && !Failed(r)) {
      SleepCurrentThread(100);
      r = SendCombiWriteReq(static_cast<eBankID>(bank), index);
    }
    return r;
  }
  if (!Holds(bytes, length, kCombiBankSize)) return kResultFailed;
  r = DumpSession(kSXAskShowTX, kCombiBankDumpLength,
                  BuildDumpHeader(mGlobalChannel, kDumpCombiBank, CombiBankByte(bank), -1), 10, 20000, bytes,
                  kCombiBankSize);
  if (write && !Failed(r)) {
    SleepCurrentThread(100);
    r = SendCombiBankStoreReq(static_cast<eBankID>(bank));
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendCombiDump(eBankID bank, int32_t index, const void* bytes,
                                       uint32_t length, bool write) {
  if (!mConnected) return kResultFailed;
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (bank >= 0) return CombiDump(bank, index, data, length, write);
  if (!Holds(bytes, length, kCombiBankCount * kCombiBankSize)) return kResultFailed;
  int32_t r = kResultOK;
  for (int32_t b = 0; b < static_cast<int32_t>(kCombiBankCount) && !Failed(r); ++b) {
    r = CombiDump(b, -1, data + b * kCombiBankSize, kCombiBankSize, write);
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendSongTimbreDump(int32_t song, const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  auto one = [this](int32_t s, const void* data) {
    return DumpSession(kSXAskShowTX, kCombiDumpLength, BuildDumpHeader(mGlobalChannel, kDumpSongTimbre, 0, s), 10,
                       0, data, layout::kCombiSize);
  };
  if (song >= 0) {
    if (!Holds(bytes, length, layout::kCombiSize)) return kResultFailed;
    return one(song, bytes);
  }
  if (!Holds(bytes, length, kSongCount * layout::kCombiSize)) return kResultFailed;
  const auto* data = static_cast<const uint8_t*>(bytes);
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = one(s, data + s * layout::kCombiSize);
    if (Failed(r)) return r;
    SleepCurrentThread(50);
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendSongControlDump(int32_t song, const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return DumpSession(kSXAsk, kSongControlDumpTotal, BuildDumpHeader(mGlobalChannel, kDumpSongControl, 0, song), 10,
                     0, bytes, length);
}

int32_t CRemoteMIDIImpl::SendSongEventDump(int32_t song, const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (song < 0) return 1;
  return DumpSession(kSXAsk, kSongEventDumpTotal, BuildDumpHeader(mGlobalChannel, kDumpSongEvent, 0, song), 10, 0,
                     bytes, length);
}

int32_t CRemoteMIDIImpl::SendSongDeleteDump(int32_t song, const void* data) {
  const int32_t r = SendSongControlDump(song, data, 1);
  // What the instrument answers does not matter (a song that is empty already
  // may be refused); a transfer that failed, or never began, does.
  if (Failed(r) && (r & kResultStatusBase) != kResultStatusBase) return r;
  SleepCurrentThread(100);
  return kResultOK;
}

int32_t CRemoteMIDIImpl::SendSongSetDump(int32_t song, const void* timbres, uint32_t timbresLength,
                                         const void* control, uint32_t controlLength,
                                         const void* events, uint32_t eventsLength, bool newSong) {
  if (!mConnected) return kResultFailed;
  const int32_t cannotServe = kResultStatusBase | 3;
  const auto* records = static_cast<const uint8_t*>(timbres);
  // The control data is the caller's: the song's own track and tempo word go
  // into a copy. Bytes 1, 4 and 5 must exist for that.
  if (!Holds(control, controlLength, 6)) return kResultFailed;
  std::vector<uint8_t> ctrl(static_cast<const uint8_t*>(control),
                            static_cast<const uint8_t*>(control) + controlLength);
  // One song from its record: control, timbres, events.
  auto sendSong = [&](int32_t s, const uint8_t* record) {
    int32_t r;
    if (record[layout::kCombiSize] != 0) {  // marked empty
      r = SendSongControlDump(s, ctrl.data(), 1);
    } else {
      ctrl[1] = record[layout::kCombiSize + 1] & 0x0F;
      ctrl[4] = record[layout::kCombiSize + 2];
      ctrl[5] = record[layout::kCombiSize + 3];
      r = SendSongControlDump(s, ctrl.data(), controlLength);
    }
    if (r == cannotServe || Failed(r)) return r;
    SleepCurrentThread(100);
    r = SendSongTimbreDump(s, record, layout::kCombiSize);
    if (Failed(r)) return r;
    SleepCurrentThread(100);
    return SendSongEventDump(s, events, eventsLength);
  };
  if (newSong) {
    if (song < 0) return kResultOK;
    if (!Holds(timbres, timbresLength, layout::kCombiSize)) return kResultFailed;
    ctrl[1] = 0;
    ctrl[4] = kNewSongWord & 0xFF;
    ctrl[5] = kNewSongWord >> 8;
    int32_t r = SendSongControlDump(song, ctrl.data(), controlLength);
    if (Failed(r)) return r;
    SleepCurrentThread(100);
    r = SendSongTimbreDump(song, timbres, timbresLength);
    if (Failed(r)) return r;
    SleepCurrentThread(100);
    return SendSongEventDump(song, events, eventsLength);
  }
  if (song >= 0) {
    if (!Holds(timbres, timbresLength, kSongRecordSize)) return kResultFailed;
    return sendSong(song, records);
  }
  if (!Holds(timbres, timbresLength, kSongCount * kSongRecordSize)) return kResultFailed;
  int32_t r = kResultOK;
  for (int32_t s = 0; s < static_cast<int32_t>(kSongCount); ++s) {
    r = sendSong(s, records + s * kSongRecordSize);
    if (Failed(r) && r != cannotServe) return r;
    SleepCurrentThread(100);
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendGlobalDump(const void* bytes, uint32_t length) {
  if (!mConnected) return kResultFailed;
  if (!Holds(bytes, length, layout::kGlobalSize)) return kResultFailed;
  return DumpSession(kSXAskShowBoth, kGlobalDumpLength, BuildDumpHeader(mGlobalChannel, kDumpGlobal, 0, -1), 10, 0,
                     bytes, layout::kGlobalSize);
}

int32_t CRemoteMIDIImpl::SendDrumkitDump(eBankID bank, int32_t kit, const void* bytes,
                                         uint32_t length, bool store) {
  if (!mConnected) return kResultFailed;
  int32_t r;
  if (kit >= 0) {
    uint8_t bankByte = DrumkitBankByte(bank);
    uint8_t index = static_cast<uint8_t>(kit);
    if (kit >= 32) DrumkitAddress(static_cast<uint32_t>(kit), &bankByte, &index);
    if (!Holds(bytes, length, layout::kDrumKitSize)) return kResultFailed;
    r = DumpSession(PortFlags(kSXAsk, kSXAskShowTX), kDrumKitDumpTotal,
                    BuildDumpHeader(mGlobalChannel, kDumpDrumkit, bankByte, index), 10, 0, bytes,
                    layout::kDrumKitSize);
  } else if (bank > 1) {
    return 1;
  } else if (bank >= 0) {
    const uint8_t bankByte = DrumkitBankByte(bank);
    const uint32_t size = bankByte == 0 ? kDrumKitBank0Size : kDrumKitBank1Size;
    if (!Holds(bytes, length, size)) return kResultFailed;
    r = DumpSession(kSXAskShowTX, DrumkitBankTotal(bankByte),
                    BuildDumpHeader(mGlobalChannel, kDumpDrumkitBank, bankByte, -1), 10, 0, bytes, size);
  } else {
    if (!Holds(bytes, length, kDrumKitBank0Size + kDrumKitBank1Size)) return kResultFailed;
    const auto* data = static_cast<const uint8_t*>(bytes);
    r = DumpSession(kSXAskShowTX, DrumkitBankTotal(0x00), BuildDumpHeader(mGlobalChannel, kDumpDrumkitBank, 0x00, -1),
                    10, 10000, data, kDrumKitBank0Size);
    if (!Failed(r)) {
      r = DumpSession(kSXAskShowTX, DrumkitBankTotal(0x40),
                      BuildDumpHeader(mGlobalChannel, kDumpDrumkitBank, 0x40, -1), 10, 10000,
                      data + kDrumKitBank0Size, kDrumKitBank1Size);
    }
  }
  if (store && !Failed(r)) {
    SleepCurrentThread(100);
    r = SendDrumKitStoreBankReq();
  }
  return r;
}

int32_t CRemoteMIDIImpl::SendArpPatternDump(int32_t pattern, const void* bytes, uint32_t length,
                                            bool store) {
  if (!mConnected) return kResultFailed;
  int32_t r;
  if (pattern >= 0) {
    if (!Holds(bytes, length, layout::kArpPatternSize)) return kResultFailed;
    r = DumpSession(kSXAsk, kArpPatternDumpLength, BuildDumpHeader(mGlobalChannel, kDumpArpPattern, 0, pattern), 8,
                    3000, bytes, layout::kArpPatternSize);
  } else {
    if (!Holds(bytes, length, kArpPatternAllSize)) return kResultFailed;
    r = DumpSession(kSXAskShowTX, kArpPatternAllDumpTotal,
                    BuildDumpHeader(mGlobalChannel, kDumpArpPatternAll, 0, -1), 8, 20000, bytes, kArpPatternAllSize);
  }
  if (store && !Failed(r)) {
    SleepCurrentThread(100);
    r = SendArpPatStoreBankReq();
  }
  return r;
}

// --- Single changes ---------------------------------------------------------------------

int32_t CRemoteMIDIImpl::SendMasterVolumeChange(uint32_t volume) {
  if (!mConnected) return kResultFailed;
  return Session(kSXSend, 8, BuildMasterVolume(mGlobalChannel, volume), 1, SXSig(), SXSig(), 0);
}

int32_t CRemoteMIDIImpl::SendGMSystemOn() {
  if (!mConnected) return kResultFailed;
  return Session(kSXSend, 6, BuildGMSystemOn(), 1, SXSig(), SXSig(), 0);
}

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
  if (mMode != eModeGlobal && mMode != eModeDrumKit) return kResultOK;
  return Session(kSXSend, 18, BuildDrumkitParamChange(mGlobalChannel, kit, key, parameter, value), 1,
                 SXSig(), SXSig(), 1);
}

int32_t CRemoteMIDIImpl::SendArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                                   int32_t value, int32_t selector) {
  if (!mConnected) return kResultFailed;
  if (mMode != eModeGlobal && mMode != eModeArpPattern) return kResultOK;
  return Session(kSXSend, 20,
                 BuildArpPatternParamChange(mGlobalChannel, pattern, parameter, step, value, selector),
                 1, SXSig(), SXSig(), 1);
}

// --- Receiving ---------------------------------------------------------------------------

void CRemoteMIDIImpl::OnAsyncTimer(int32_t /*id*/) {}

void CRemoteMIDIImpl::OnAsyncEvent(int32_t type, int32_t /*param*/) {
  if (type != kEventUnaskedDump || mSession.IsActive() || UIIsActive()) {
    return;
  }
  uint32_t estimate = 0;
  SXSig header;
  if (!mRcv.GetEstimation(&estimate, &header) || header.Bytes().size() < 7 ||
      estimate < kUnaskedDumpMinimum || !mConnected) {
    return;
  }
  constexpr uint32_t flags = kSXReceive;
  if (mSession.Begin(flags, 1, nullptr, 0, nullptr, 0, estimate, header, header) < 0) {
    return;
  }
  // The dump's last part may have come while the session began, before its
  // wait could take it: the session waits only while that dump still arrives.
  uint32_t still = 0;
  SXSig arriving;
  if (!mRcv.GetEstimation(&still, &arriving) || arriving.Bytes() != header.Bytes()) {
    mSession.End();
    return;
  }
  RunBegunSession(flags, 0);
}

void CRemoteMIDIImpl::OnMIDILong(IMIDIIn* source, int64_t /*timeStamp*/, const void* bytes,
                                 uint32_t length) {
  if (source != mIn.load() || source == nullptr) {
    return;
  }
  const auto* b = static_cast<const uint8_t*>(bytes);
  uint32_t pos = 0;
  while (pos < length) {
    // A part that begins with F0 starts a new message even while one is being
    // collected: the input dropped the rest of a message that was cut short.
    if (!mRcv.InMessage() || b[pos] == 0xF0) {
      const uint8_t* f0 = static_cast<const uint8_t*>(std::memchr(b + pos, 0xF0, length - pos));
      if (f0 == nullptr) {
        return;
      }
      mRcv.End();
      mRcv.Start();
      pos = static_cast<uint32_t>(f0 - b);
    }
    const uint8_t* f7 = static_cast<const uint8_t*>(std::memchr(b + pos, kF7, length - pos));
    const bool final = f7 != nullptr;
    const uint32_t end = final ? static_cast<uint32_t>(f7 - b) : length;
    mRcv.Write(b + pos, end - pos, final);
    OnRcvSysEx(source, final);
    if (final) {
      mRcv.End();
      pos = end + 1;
      continue;
    }
    pos = end;
    uint32_t estimate = 0;
    SXSig header;
    if (!mSession.IsActive() && !UIIsActive() && mRcv.GetEstimation(&estimate, &header) &&
        header.Bytes().size() >= 7 && estimate >= kUnaskedDumpMinimum) {
      mDispatch->NotifyEvent(this, kEventUnaskedDump, 0, true);
    }
  }
}

void CRemoteMIDIImpl::OnRcvSysEx(IMIDIIn* source, bool final) {
  // The rest of a cancelled message is discarded: what was collected before
  // the cancel is no whole message, neither for the callback nor as an answer.
  if (mRcv.Cancelled()) {
    return;
  }
  const std::vector<uint8_t>& raw = mRcv.Raw();
  const uint8_t* b = raw.data();
  const uint32_t len = static_cast<uint32_t>(raw.size());
  const int32_t channel = mGlobalChannel;
  IRemoteMIDICallback* cb = mCallback;

  DEVICEINQUIRYDATA identity;
  int32_t replyChannel = 0;
  if (ParseIdentityReply(b, len, &identity, &replyChannel)) {
    // The search moves on from input to input: a late reply from the input
    // tried before must not end the identity request of the next one.
    if (final && source == mIn.load()) {
      mRecordLock.Lock();
      mIdentity = identity;
      mRecordLock.Unlock();
      SetGlobalChannel(replyChannel);
      mSession.NotifyEndRX(b, len, kResultOK);
    }
    return;
  }
  if (len < 5) {
    return;
  }
  uint32_t volume = 0;
  if (b[1] == 0x7F && b[3] == 0x04) {
    if (final && ParseMasterVolume(b, len, channel, &volume) && cb != nullptr) {
      cb->OnRcvMasterVolumeChange(this, volume);
    }
    return;
  }
  if (!IsInstrumentMessage(b, len, channel)) {
    return;
  }
  if (b[6] == kSXDump) {
    OnRcvDump(b, len, final);
    return;
  }
  if (b[6] == kSXCurDump) {
    OnRcvCurDump(b, len, final);
    return;
  }
  if (!final) {
    return;
  }
  int32_t r = kResultOK;
  switch (b[6]) {
    case kSXResult: {
      if (ParseResult(b, len, channel, &r)) mSession.NotifyEndRX(b, len, r);
      return;
    }
    case kSXParamChange: {
      uint8_t kind;
      int32_t id, value;
      if (!ParseParamChange(b, len, channel, &kind, &id, &value)) return;
      if (cb != nullptr) r = cb->OnRcvParamChange(this, kind, id, value);
      break;
    }
    case kSXModeAndStateReply: {
      MODEANDSTATE state;
      if (!ParseModeAndStateReply(b, len, channel, &state)) return;
      mRecordLock.Lock();
      mModeAndState = state;
      mRecordLock.Unlock();
      mMode = state.mode;
      if (cb != nullptr) r = cb->OnRcvModeAndState(this, &state);
      break;
    }
    case kSXModeChange: {
      uint8_t mode;
      if (!ParseModeChange(b, len, channel, &mode)) return;
      mMode = mode;
      if (cb != nullptr) r = cb->OnRcvModeChange(this, static_cast<eMode>(mode));
      break;
    }
    case kSXDrumkitParamChange: {
      uint32_t kit, key;
      int32_t parameter, value;
      if (!ParseDrumkitParamChange(b, len, channel, &kit, &key, &parameter, &value)) return;
      if (cb != nullptr) r = cb->OnRcvDrumkitParamChange(this, kit, key, parameter, value);
      break;
    }
    case kSXArpPatternParamChange: {
      uint32_t pattern, step;
      int32_t parameter, value, selector;
      if (!ParseArpPatternParamChange(b, len, channel, &pattern, &parameter, &step, &value, &selector)) return;
      if (cb != nullptr) r = cb->OnRcvArpPatternParamChange(this, pattern, parameter, step, value, selector);
      break;
    }
    case kSXSysExFilter: {
      uint8_t command, value;
      if (!ParseSysExFilter(b, len, channel, &command, &value)) return;
      if (command == kFilterAnswer) mFilterValue = value;
      break;
    }
    default:
      return;
  }
  mSession.NotifyEndRX(b, len, r);
}

void CRemoteMIDIImpl::OnRcvDump(const uint8_t* raw, uint32_t length, bool final) {
  SDumpAddress address;
  if (!ParseDumpAddress(raw, length, mGlobalChannel, &address)) {
    // Not a dump of anything the instrument holds: the rest is not collected.
    if (length >= kDumpHeaderLength) mRcv.Cancel();
    return;
  }
  mRcv.Estimated(DumpEstimate(address.type, raw[8]), kDumpHeaderLength, final);
  mSession.NotifyPosRX(raw, length, mRcv.Received());
  IRemoteMIDICallback* cb = mCallback;
  if (!final || cb == nullptr) {
    return;
  }
  // The header stays in the raw bytes; the data is the unpacked rest.
  const std::vector<uint8_t>& data = mRcv.Data();
  const void* d = data.data();
  const uint32_t n = static_cast<uint32_t>(data.size());
  const auto bank = static_cast<eBankID>(address.bank);
  int32_t r;
  switch (address.type) {
    case kDumpProgram:
    case kDumpProgramBank: r = cb->OnRcvProgDump(this, bank, address.index, d, n); break;
    case kDumpCombi:
    case kDumpCombiBank: r = cb->OnRcvCombiDump(this, bank, address.index, d, n); break;
    case kDumpSongTimbre: r = cb->OnRcvSongTimbreDump(this, address.index, d, n); break;
    case kDumpGlobal: r = cb->OnRcvGlobalDump(this, d, n); break;
    case kDumpDrumkit:
    case kDumpDrumkitBank: r = cb->OnRcvDrumkitDump(this, bank, address.index, d, n); break;
    case kDumpSongControl: r = cb->OnRcvSongCtrlDump(this, address.index, d, n); break;
    case kDumpSongEvent: r = cb->OnRcvSongEventDump(this, address.index, d, n); break;
    case kDumpArpPattern:
    case kDumpArpPatternAll: r = cb->OnRcvArpPatternDump(this, address.index, d, n); break;
    default: return;
  }
  mSession.NotifyEndRX(raw, length, r);
}

void CRemoteMIDIImpl::OnRcvCurDump(const uint8_t* raw, uint32_t length, bool final) {
  uint8_t buffer;
  if (!ParseCurBuffer(raw, length, mGlobalChannel, &buffer)) {
    if (length >= kCurDumpHeaderLength) mRcv.Cancel();
    return;
  }
  mRcv.Estimated(CurDumpEstimate(buffer), kCurDumpHeaderLength, final);
  mSession.NotifyPosRX(raw, length, mRcv.Received());
  IRemoteMIDICallback* cb = mCallback;
  if (!final || cb == nullptr) {
    return;
  }
  const std::vector<uint8_t>& data = mRcv.Data();
  const uint32_t n = static_cast<uint32_t>(data.size());
  int32_t r;
  switch (buffer) {
    case kCurProgram: r = cb->OnRcvCurProgDump(this, data.data(), n); break;
    case kCurCombi: r = cb->OnRcvCurCombiDump(this, data.data(), n); break;
    case kCurSongTimbre: r = cb->OnRcvCurSongTimbreDump(this, data.data(), n); break;
    default: return;
  }
  mSession.NotifyEndRX(raw, length, r);
}

void CRemoteMIDIImpl::OnMIDIShort(IMIDIIn* source, int64_t /*timeStamp*/, const void* bytes,
                                  uint32_t length) {
  if (source != mIn.load() || source == nullptr || length == 0) {
    return;
  }
  const auto* b = static_cast<const uint8_t*>(bytes);
  // A status byte where a data byte belongs makes no message: nothing of it
  // is tracked or passed on.
  for (uint32_t i = 1; i < length; ++i) {
    if (b[i] >= 0x80) return;
  }
  const uint8_t status = b[0];
  IRemoteMIDICallback* cb = mCallback;
  if (mMode == eModeMulti && (status == 0xFA || status == 0xFB || status == 0xFC)) {
    const bool running = status != 0xFC;
    const bool was = mSongRunning.exchange(running);
    if (cb != nullptr) cb->OnRcvPlayStopContinue(this, status, running, was);
  } else if (mMode == eModeMulti && status == 0xF3 && length >= 2) {
    mSongMemory = static_cast<uint16_t>(b[1] << 8);
    if (cb != nullptr) cb->OnRcvProgramChange(this, static_cast<eBankID>(0), b[1]);
  } else if ((status & 0xF0) == 0xC0 && length >= 2) {
    TrackProgramChange(status & 0x0F, b[1]);
  } else if ((status & 0xF0) == 0xB0 && length >= 3 && (b[1] == 0 || b[1] == 32)) {
    TrackBankSelect(status & 0x0F, b[1], b[2]);
  }
  if (cb != nullptr) cb->OnRcvShortMsg(this, 0, bytes, length, eChgSourceRemoteMIDI);
}

void CRemoteMIDIImpl::TrackProgramChange(uint8_t n, uint8_t p) {
  IRemoteMIDICallback* cb = mCallback;
  if (cb == nullptr) return;
  const uint8_t mode = mMode;
  const uint8_t userCC0 = mBankMap == kBankMapCC0_63 ? 63 : 0;
  if (mode == eModeMulti) {
    if (!mSongRunning) return;
    for (int32_t i = 0; i < 16; ++i) {
      if (cb->GetCurTimbreMIDICh(this, eModeMulti, i) != n) continue;
      const uint8_t cc0 = mCC0[i];
      const uint8_t cc32 = mCC32[i];
      int32_t bank = -1;
      if (cc0 == 120) bank = 16;
      else if (cc0 == 121 && cc32 <= kLastGMBankSelect) bank = cc32 + 6;
      else if (cc0 == userCC0 && cc32 <= 5) bank = cc32;
      cb->OnRcvTimbreSound(this, eModeMulti, i, bank, p);
    }
    return;
  }
  if (n != (mGlobalChannel & 0x0F)) return;
  const uint8_t cc0 = mCC0[0];
  const uint8_t cc32 = mCC32[0];
  int32_t bank;
  if (mode == eModeCombiPlay || mode == eModeCombiEdit) {
    bank = cc32 == kUnknownBank ? -1 : cc32 > 7 ? cc32 - 1 : cc32;
    if (mode == eModeCombiPlay) mCombiMemory = static_cast<uint16_t>((bank & 0xFF) | p << 8);
  } else if (mode == eModeProgPlay || mode == eModeProgEdit) {
    if (cc0 == 120) bank = 16;
    else if (cc0 == 121 && cc32 <= kLastGMBankSelect) bank = cc32 + 6;
    else if (cc0 == userCC0 && cc32 < 6) bank = cc32;
    else bank = 0;
    if (mode == eModeProgPlay) mProgMemory = static_cast<uint16_t>((bank & 0xFF) | p << 8);
  } else {
    return;
  }
  cb->OnRcvProgramChange(this, static_cast<eBankID>(bank), p);
}

void CRemoteMIDIImpl::TrackBankSelect(uint8_t n, uint8_t controller, uint8_t value) {
  std::atomic<uint8_t>* memory = controller == 0 ? mCC0 : mCC32;
  if (mMode == eModeMulti) {
    IRemoteMIDICallback* cb = mCallback;
    if (!mSongRunning || cb == nullptr) return;
    for (int32_t i = 0; i < 16; ++i) {
      if (cb->GetCurTimbreMIDICh(this, eModeMulti, i) == n) memory[i] = value;
    }
    return;
  }
  if (n == (mGlobalChannel & 0x0F)) memory[0] = value;
}
