// The link's connection: the search for the instrument among the ports, the
// connect by names, and the disconnect that undoes it.

#include "midilink/RemoteMIDIImpl.h"

#include "midilink/CoreMIDIEndpoints.h"
#include "midilink/IMIDIOut.h"
#include "midilink/TransferResult.h"
#include "model/XEUtils.h"

#include <cstdio>

using namespace Z52407;

namespace {
// Finds and opens the pair of MIDI ports the instrument answers on, and takes that connection down
// again. The three Connect variants share one frame: PrepareConnect clears the old link, starts
// the worker and lists the ports, and FinishConnect queries the instrument or undoes everything.
// Between the two, a port pair is opened and tried with an identity request, and mConnected
// records the outcome. The output lives in mOut under mOutLock; the input is owned by mInHolder,
// with mIn as a raw pointer to it. Keys, identity and mode records are guarded by mRecordLock.
constexpr uint32_t kQueueCapacity = 1024;
}  // namespace

bool CRemoteMIDIImpl::PrepareConnect(IRemoteMIDICallback* callback, bool standalone) {
  // Has to come first: Disconnect ends by setting mCallback to null and joins the old worker, so
  // the new callback and the new thread can only be set up after it.
  Disconnect();
  mCallback = callback;
  mRcv.Reserve();
  mSession.Progress().Initialize(standalone);
  mWake.Reset();
  mDone.Reset();
  mRunning = true;
  if (!mWorker.Run(this, "pv-link-session")) {
    mRunning = false;
  }
  mConnected = false;
  const bool windowOpened = UIActivate();
  buildMidiDeviceArray();
  // The caller hands this on to FinishConnect, which closes the window only if it was opened here.
  return windowOpened;
}

// Refills both port lists from scratch. The Connect methods keep pointers and references into
// these vectors, so the lists must not be rebuilt while a connect is under way.
void CRemoteMIDIImpl::buildMidiDeviceArray() {
  mInKeys.clear();
  mOutKeys.clear();
  std::unique_ptr<IMIDIIn> input(MIDIInCreate());
  input->AppendEnumDevices(&mInKeys);
  std::unique_ptr<IMIDIOut> output(MIDIOutCreate());
  output->AppendEnumDevices(&mOutKeys);
}

// Asks whoever listens on mOut to identify itself and waits up to 1000 ms. The expected answer is
// the 15-byte identity reply of the MIDI standard, carrying manufacturer byte 0x42, so other
// makers' devices do not count as found.
int32_t CRemoteMIDIImpl::SendIdentityRequest() {
  const SysExBytes request = BuildIdentityRequest();
  return Session(kSXAsk, static_cast<uint32_t>(request.size()), request, 15,
                 SXSig(6, 0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42), SXSig(), 1000);
}

// Tries each instrument input against each output until one pair answers. All inputs are opened up
// front and kept open, while outputs are opened one at a time.
bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone) {
  const bool windowOpened = PrepareConnect(callback, standalone);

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
  // An upper bound for the progress bar: 2 open inputs and 3 outputs give 6, but pairs of unequal
  // type are skipped without counting as an attempt.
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
    // Other methods use mOut under this lock, so it is swapped under it too; the slow Open has
    // already been done outside.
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
      // The input on trial is still owned by the vector; mIn only borrows it so that the session's
      // input watch can ask it for pending data.
      mIn = it->first.get();
      if (SendIdentityRequest() == kResultOK) {
        SetKeys(outKey, it->second);
        // Moving the unique_ptr leaves the object where it is, so mIn stays valid. The emptied
        // entry is erased because the closing loop below calls Close on whatever remains, and the
        // break must follow at once since the erase invalidates the iterator.
        mInHolder = std::move(it->first);
        inputs.erase(it);
        mConnected = true;
        break;
      }
      mIn = nullptr;
    }
    // No input answered on this output, so it is released before the next one is opened.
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

// Connects the input and output that share one port name, as XEUtils::GetMIDIPortName gives it. An
// empty name returns before PrepareConnect, so an existing connection survives that call.
bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone, std::string portName) {
  if (portName.empty()) {
    return false;
  }
  const bool windowOpened = PrepareConnect(callback, standalone);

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
    // ConnectPair takes the pointer by value, so it is null here once a pair was tried. Only an
    // input that found no matching output is left to close.
    if (input) {
      input->Close();
    }
  }
  return FinishConnect(windowOpened);
}

// Connects by the exact names in the port lists. Unlike the other two variants it does not compare
// device types, so ports the search would pass over can be chosen. Only the first input of that
// name is tried.
bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone, std::string inputName,
                              std::string outputName) {
  if (inputName.empty() || outputName.empty()) {
    return false;
  }
  const bool windowOpened = PrepareConnect(callback, standalone);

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

// Takes ownership of the input and tries this one pair. The callers ignore the result, since
// FinishConnect reads mConnected. If the output does not open, nothing has been stored in the
// members yet, so the input must be closed here.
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
  // The raw pointer is taken before the move, which leaves the local pointer null.
  mIn = input.get();
  mInHolder = std::move(input);
  if (SendIdentityRequest() != kResultOK) {
    return false;  // the disconnect that follows closes both
  }
  SetKeys(outputKey, inputKey);
  mConnected = true;
  return true;
}

// Completes or undoes a connect. The window goes first in either case. Without a connection,
// Disconnect still has to run to stop the worker that PrepareConnect started.
bool CRemoteMIDIImpl::FinishConnect(bool windowOpened) {
  if (windowOpened) {
    UIDeactivate();
  }
  if (!mConnected) {
    Disconnect();
    return false;
  }
  SendSysEXFilter(eSysExStatQuery, false);
  PauseKeepingLoop(50);
  if (SendSysEXFilter(eSysExStatSet, true) >= 0) {
    PauseKeepingLoop(50);
  }
  // The mode and state request decides whether the connect succeeds; failures of the two filter
  // messages before it are tolerated.
  if (SendModeAndStateReq() >= 0) {
    return true;
  }
  Disconnect();
  return false;
}

void CRemoteMIDIImpl::StopWorker() {
  // Wait for a running transfer: the worker must not stop under it.
  pthread_mutex_lock(&mSession.SessionLock().mMutex);
  // Holding the lock with a session active means the session's own thread
  // got here from inside its wait: that transfer fails now rather than wait
  // for an answer that can no longer come.
  if (mSession.IsActive()) {
    mSession.Progress().NotifyEnd(kResultFailed);
  }
  // The flag falls before the event is set: a worker woken earlier could find it still true and
  // wait again, and the join would not return.
  mRunning = false;
  mWake.Set();
  mWorker.Join();
  pthread_mutex_unlock(&mSession.SessionLock().mMutex);
}

// Also runs on a link that was never connected, from PrepareConnect and the destructor, so ports
// are tested before use. A filter value of 0 or 1 is sent to the instrument first, while worker
// and ports still exist; other values send nothing.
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
  // Cleared before the owner lets go, so mIn does not point at a destroyed input.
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

// Both keys change under one hold of the lock, so a reader cannot get the output of one pair with
// the input of another.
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
  // 0xFFFF stands for no known selection. It cannot clash with a pair SendProgramChange stores,
  // whose largest value is bank 16 with program 127, 0x7F10.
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

// Each pointer may be null to skip that record. The others are filled even when the result is
// false.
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

// Sends nothing to the instrument: it only checks that the system still lists both endpoints of
// the connected pair.
bool CRemoteMIDIImpl::InstrumentPresent() const {
  MIDIDevKey output(kDevTypeOther, nullptr, nullptr, 0);
  MIDIDevKey input(kDevTypeOther, nullptr, nullptr, 0);
  if (!GetConnectionState(&output, &input, nullptr, nullptr)) return false;
  try {
    return EndpointListed(EndpointOfKey(&output), false) && EndpointListed(EndpointOfKey(&input), true);
  } catch (const std::exception&) {
    return false;  // keys without an endpoint name none
  }
}

// Returns a copy, so callers can test several fields of one state without holding the lock.
MODEANDSTATE CRemoteMIDIImpl::ModeAndState() const {
  mRecordLock.Lock();
  const MODEANDSTATE state = mModeAndState;
  mRecordLock.Unlock();
  return state;
}
