#include "plugin/Z524X7Vst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <iostream>
#include <mutex>
#include <vector>

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "platform/RunLoop.h"
#include "plugin/Z5X47VstEditor.h"
#include "synth/RemoteSynthImpl.h"

// This shared object's handle, which the C++ runtime pairs with the exit
// handlers it registers.
extern void* __dso_handle;

using namespace platform::vst2;

namespace {

// How deep the calling thread is in host editor calls that hold the loop's lock.
// In the effect's static TLS block: hosts load us with dlopen, and a variable
// of the general-dynamic model gets a block of its own from malloc on each
// thread's first use, which leak checkers then misread (a block that happens
// to start 16 bytes into a page is taken for a C library header, and its
// bogus range is scanned at exit). A few bytes fit the room the C library
// keeps for modules loaded later.
[[gnu::tls_model("initial-exec")]] thread_local int tEditorCallDepth = 0;

// The effects started and not yet stopped, for the exit handler.
struct SLiveEffects {
  std::mutex mutex;
  std::vector<Z524X7Vst*> effects;
};

SLiveEffects& LiveEffects() {
  static SLiveEffects live;
  return live;
}

// Exit handlers run in the reverse order of their registration, the
// destructors of function-local statics among them: registered after
// everything the message thread uses was made, the handler runs before any
// of it is destroyed. It is registered for this shared object, as the
// destructors are, so that it runs when the host unloads us and never after:
// a sanitizer's own atexit keeps a handler past the unload and calls into
// code that is gone.
void StopAtExitFromNowOn() {
  __cxxabiv1::__cxa_atexit([](void*) { Z524X7Vst::StopAllAtExit(); }, nullptr, &__dso_handle);
}

}  // namespace

void Z524X7Vst::StopAllAtExit() {
  // A host that ends its process without closing us (one that quits at
  // once, a scanner): the message threads stop before the exit handlers
  // destroy what they use.
  for (;;) {
    Z524X7Vst* effect = nullptr;
    {
      SLiveEffects& live = LiveEffects();
      std::lock_guard<std::mutex> hold(live.mutex);
      if (live.effects.empty()) return;
      effect = live.effects.back();
    }
    if (effect->mMessageThread.IsCurrent()) return;  // exit called from our own handler: nothing can stop it
    // Nobody is left to answer a question or a menu still open.
    platform::EndModalRunsFrom(0);
    effect->Uninitialize();
  }
}

Z524X7Vst::Z524X7Vst(HostCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams),
      mHostCallback(audioMaster),
      mHostThread(std::this_thread::get_id()) {
  this->audioMaster = &Z524X7Vst::HostGate;
  for (int32_t i = 0; i < kNumParams; ++i) {
    mPendingParams[i].store(NAN);
    mParamCache[i].store(0.0f);
    mRecallParams[i] = NAN;
  }
  mIsInstrument = true;
}

Z524X7Vst::~Z524X7Vst() {
  if (mInitialized) Uninitialize();
  if (mHandle != 0) ForgetHandle(mHandle);
  std::free(mRTASInfo);
}

void Z524X7Vst::DeclareEffect() {
  isSynth(true);
  setNumInputs(0);
  setNumOutputs(2);
  canMono(true);
  canProcessReplacing(true);
  programsAreChunks(true);
  setUniqueID(kUniqueId);
  setVersion(kVendorVersion);
}

bool Z524X7Vst::Initialize() {
  mMidi.SetBypass(false);
  mMidi.SetMIDIOUTtoDAW(false);
  if (!StartEditorServices()) {
    Uninitialize();
    return false;
  }
  CheckHost();
  DeclareEffect();

  // The model, its dispatcher and the router's timer belong to the message
  // thread, which is the main thread from now on.
  mMessageThread.SetAfterPass([this] { AfterMessagePass(); });
  if (!mMessageThread.Start()) {
    Uninitialize();
    return false;
  }
  bool routing = false;
  mMessageThread.Call([&] {
    try {
      mSynth = Z52407::RemoteSynthCreate(this);
    } catch (const std::exception&) {
      // Without the model the effect still loads and answers neutrally.
      mSynth = nullptr;
    }
    if (mSynth != nullptr) {
      mSynth->AdviseSink(this);
      mSynth->SetRTMIDISink(&mMidi);
    }
    mDisp.reset(AsyncDispatchCreate());
    routing = mMidi.Start(mSynth, mDisp.get());
    // Without the notice the plug-in still connects at each resume.
    platform::IMidiSystem& midi = platform::MidiSystem();
    if (midi.ClientCreate("Port watch", &mPortWatch) != platform::kMidiOk) {
      mPortWatch = 0;
    } else if (midi.ClientSetNotify(mPortWatch, &Z524X7Vst::OnMidiPortsChanged, this) != platform::kMidiOk) {
      midi.ClientDispose(mPortWatch);
      mPortWatch = 0;
    }
    RefreshParameterCache();
  });
  if (!routing || !CreateEditorObject()) {
    Uninitialize();
    return false;
  }
  suspend();
  mInitialized = true;
  {
    SLiveEffects& live = LiveEffects();
    std::lock_guard<std::mutex> hold(live.mutex);
    live.effects.push_back(this);
  }
  static const bool stopsAtExit = (StopAtExitFromNowOn(), true);
  (void)stopsAtExit;
  return true;
}

void Z524X7Vst::Uninitialize() {
  {
    SLiveEffects& live = LiveEffects();
    std::lock_guard<std::mutex> hold(live.mutex);
    std::erase(live.effects, this);
  }
  try {
    if (editor != nullptr && editor->isOpen()) {
      platform::CLoopLock lock;
      editor->close();
    }
    // A connection or transfer in progress ends at its next step, so the
    // message thread is free for the tear-down within moments.
    mConnectWanted.store(false);
    if (mSynth != nullptr) mSynth->CancelConnection();
    mMessageThread.Call([this] {
      // A handler of ours that another instance's thread runs (a connection
      // parked in a pause) ends at its next step, cancelled above; what it
      // uses goes once it is off that stack. Ours are those of every
      // dispatcher made on this thread: the effect's, which its router
      // shares, the synthesizer's and its link's.
      AsyncDispatchAwaitHandlersElsewhere();
      // Returns once no notice is in flight, so none names the dispatcher.
      if (mPortWatch != 0) platform::MidiSystem().ClientDispose(mPortWatch);
      mPortWatch = 0;
      if (mSynth != nullptr) {
        mSynth->Disconnect();
        // Returns once no call from the receive thread is in flight.
        mSynth->SetRTMIDISink(nullptr);
        mSynth->UnadviseSink(this);
      }
      mMidi.Stop();
      // Nothing shows MIDI in the editor any more, and its sink goes before
      // the instrument does.
      if (Z5X47VstEditor* editorObject = mEditorObject.exchange(nullptr)) editorObject->Uninitialize();
      mDisp.reset();
      delete mSynth;
      mSynth = nullptr;
    });
    mMessageThread.Stop();
    StopEditorServices();
  } catch (...) {
    // Tear-down goes on whatever a part throws: the host is closing us.
  }
  // The instrument is free once nothing of ours talks to it.
  ReleaseInstrument();
  mInitialized = false;
}

// --- Seams for the editor ---

namespace {

// How many instances of the process use the editor's services: the first to
// start starts them and the last to stop stops them, whatever a service
// counts of its own.
struct SEditorServiceUsers {
  std::mutex mutex;
  int count = 0;
};

SEditorServiceUsers& EditorServiceUsers() {
  static SEditorServiceUsers users;
  return users;
}

}  // namespace

bool Z524X7Vst::StartEditorServices() {
  SEditorServiceUsers& users = EditorServiceUsers();
  std::lock_guard<std::mutex> hold(users.mutex);
  if (users.count == 0) {
    // The font registry takes its glyph strips from the bitmap cache, so the
    // cache comes first; a service that does not start undoes the ones before.
    if (!ResourceManager::Initialize()) return false;
    if (!UIFormManager::Initialize()) {
      ResourceManager::Uninitialize();
      return false;
    }
    if (!FontManager::Initialize()) {
      UIFormManager::Uninitialize();
      ResourceManager::Uninitialize();
      return false;
    }
  }
  ++users.count;
  mEditorServicesStarted = true;
  return true;
}

void Z524X7Vst::StopEditorServices() {
  if (!mEditorServicesStarted) return;
  mEditorServicesStarted = false;
  SEditorServiceUsers& users = EditorServiceUsers();
  std::lock_guard<std::mutex> hold(users.mutex);
  if (--users.count > 0) return;
  FontManager::Uninitialize();
  UIFormManager::Uninitialize();
  ResourceManager::Uninitialize();
}

bool Z524X7Vst::CreateEditorObject() {
  // The effect takes the editor over as it starts (setEditor), and from then
  // on reports an editor to the host.
  auto* editorObject = new Z5X47VstEditor(this, mSynth);
  editorObject->SetInertNotice([this] { return InertNotice(); });
  if (!editorObject->Initialize()) {
    if (editor != editorObject) delete editorObject;
    return false;
  }
  mEditorObject.store(editorObject, std::memory_order_release);
  return true;
}

// --- Message thread ---

void Z524X7Vst::ConnectLater() {
  // Never while a host only scans the plug-in: a resume or the editor's
  // opening asks for it, and asks again at each resume until an instrument
  // that was switched on later is found.
  mLiveWanted.store(true);
  if (!ClaimInstrument()) return;
  if (mSynth != nullptr && mSynth->GetConnected()) return;
  mConnectWanted.store(true);
  PostConnect();
}

void Z524X7Vst::PostConnect() {
  if (mConnectWanted.load() && mDisp && !mConnectPosted.exchange(true)) {
    mDisp->NotifyEvent(this, kEventConnectLater, 0, true);
  }
}

bool Z524X7Vst::HoldsInstrument() {
  std::lock_guard<std::mutex> hold(mLockMutex);
  return mLock != nullptr;
}

bool Z524X7Vst::ClaimInstrument() {
  bool changed = false;
  {
    std::lock_guard<std::mutex> hold(mLockMutex);
    if (mLock != nullptr) return true;
    auto lock = std::make_unique<CAtomicInstance>();
    const bool wasInert = mInert.load();
    if (lock->Validate()) {
      mLock = std::move(lock);
      mInertHolder.clear();
      mInertReason.clear();
      mInert.store(false);
      if (!wasInert) return true;
    } else {
      changed = !wasInert || lock->Reason() != mInertReason;
      mInertHolder = lock->Holder();
      mInertReason = lock->Reason();
      mHeldElsewhere = lock->HeldElsewhere();
      mInert.store(true);
    }
  }
  // Said once each time it becomes inert, or finds another reason; not while
  // an instance of this process that the host suspended hands the instrument
  // over (asked with no lock of ours held: it takes its own).
  if (mInert.load() && !AskIdleHolderToLetGo() && changed) {
    std::fprintf(stderr, "%s: this instance stays inert, without MIDI ports or instrument: %s\n", kEffectName,
                 InertReason().c_str());
  }
  // The panel says what changed.
  WakeEditor();
  return !mInert.load();
}

bool Z524X7Vst::AskIdleHolderToLetGo() {
  SLiveEffects& live = LiveEffects();
  std::lock_guard<std::mutex> hold(live.mutex);
  for (Z524X7Vst* other : live.effects) {
    // Listed as started, its dispatcher stays until it leaves the list.
    if (other != this && (!other->mLiveWanted.load() || LeftBehind(*other, *this)) && other->HoldsInstrument() &&
        other->mDisp) {
      other->mDisp->NotifyEvent(other, kEventInstrumentLock, 0, true);
      return true;
    }
  }
  return false;
}

bool Z524X7Vst::AnotherInstanceWaits() {
  SLiveEffects& live = LiveEffects();
  std::lock_guard<std::mutex> hold(live.mutex);
  return std::any_of(live.effects.begin(), live.effects.end(), [this](Z524X7Vst* other) {
    return other != this && other->mInert.load() && other->mLiveWanted.load() &&
           (!mLiveWanted.load() || LeftBehind(*this, *other));
  });
}

bool Z524X7Vst::LeftBehind(const Z524X7Vst& instance, const Z524X7Vst& waiting) {
  // One the host never processed says nothing: it may not have started yet.
  const int64_t last = instance.mMidi.GetLastBlockEnd();
  const int64_t waited = waiting.mMidi.GetLastBlockEnd();
  return last != 0 && waited - last > kLeftBehindMicros;
}

void Z524X7Vst::TakeOverFromALeftBehindHolder() {
  if (!mLiveWanted.load() || mTakeOverPosted.load() || HoldsInstrument()) return;
  bool leftBehind = false;
  {
    SLiveEffects& live = LiveEffects();
    std::lock_guard<std::mutex> hold(live.mutex);
    leftBehind = std::any_of(live.effects.begin(), live.effects.end(), [this](Z524X7Vst* other) {
      return other != this && LeftBehind(*other, *this) && other->HoldsInstrument();
    });
  }
  if (leftBehind && !mTakeOverPosted.exchange(true)) mDisp->NotifyEvent(this, kEventInstrumentLock, 0, true);
}

void Z524X7Vst::LetGoWhenUnwanted() {
  if (!HoldsInstrument() || !AnotherInstanceWaits()) return;
  {
    platform::CLoopLock lock;
    // A connection or a transmission of the host's data ends first, whole:
    // the pass after it lets go.
    if (MessageThreadBusy()) return;
    if (mSynth != nullptr && mSynth->GetConnected()) mSynth->Disconnect();
  }
  // Resumed or processed again meanwhile: it connects again.
  if (!AnotherInstanceWaits()) {
    PostConnect();
    return;
  }
  ReleaseInstrument();
}

void Z524X7Vst::ReleaseInstrument() {
  {
    std::lock_guard<std::mutex> hold(mLockMutex);
    if (mLock == nullptr) return;
    mLock.reset();
  }
  SLiveEffects& live = LiveEffects();
  std::lock_guard<std::mutex> hold(live.mutex);
  for (Z524X7Vst* other : live.effects) {
    if (other != this) other->OnInstrumentFreed();
  }
}

void Z524X7Vst::OnInstrumentFreed() {
  // Listed as started, its dispatcher stays until it leaves the list.
  if (mInert.load() && mLiveWanted.load() && mDisp) mDisp->NotifyEvent(this, kEventInstrumentLock, 0, true);
}

std::string Z524X7Vst::InertHolder() {
  std::lock_guard<std::mutex> hold(mLockMutex);
  return mInertHolder;
}

std::string Z524X7Vst::InertReason() {
  std::lock_guard<std::mutex> hold(mLockMutex);
  return mInertReason;
}

bool Z524X7Vst::InertForAnotherInstance() {
  std::lock_guard<std::mutex> hold(mLockMutex);
  return mHeldElsewhere;
}

std::string Z524X7Vst::InertNotice() {
  if (!mInert.load()) return {};
  const std::string holder = InertHolder();
  if (!InertForAnotherInstance()) {
    return std::string("This instance does nothing: it cannot take the instrument, because ") + InertReason() +
           ".\nIt tries again by itself when the host starts it again or when this editor opens again.";
  }
  return std::string("Another instance of ") + kEffectName + " is live in " +
         (holder.empty() ? std::string("another program") : holder) +
         ". It talks to the instrument: one instance does at a time.\n"
         "This one does nothing until that one is removed or closed.\n"
         "Then this one becomes live by itself, when the host starts it again or when this editor opens "
         "again at the latest. The host need not be restarted.";
}

void Z524X7Vst::WakeEditor() {
  if (Z5X47VstEditor* editorObject = GetEditorObject()) editorObject->WakeIdle();
}

void Z524X7Vst::OnMidiPortsChanged(void* self) { static_cast<Z524X7Vst*>(self)->PostConnect(); }

namespace {

// The endpoints an attempt can look at; our own ports are not among them.
std::vector<platform::MidiRef> Endpoints() {
  platform::IMidiSystem& midi = platform::MidiSystem();
  std::vector<platform::MidiRef> endpoints;
  for (uint32_t i = 0, n = midi.NumberOfSources(); i < n; ++i) endpoints.push_back(midi.Source(i));
  endpoints.push_back(0);
  for (uint32_t i = 0, n = midi.NumberOfDestinations(); i < n; ++i) endpoints.push_back(midi.Destination(i));
  return endpoints;
}

}  // namespace

void Z524X7Vst::OnAsyncTimer(int32_t) {}

void Z524X7Vst::OnWorkerPass() {
  // The worker runs only between the router's Start and Stop, while the
  // dispatcher exists.
  if (mParamsPosted.load() && !mParamsWoken.exchange(true)) mDisp->NotifyEvent(this, kEventApplyParameters, 0, true);
  TakeOverFromALeftBehindHolder();
}

void Z524X7Vst::OnAsyncEvent(int32_t type, int32_t) {
  if (type == kEventApplyParameters) {
    mParamsWoken.store(false);
    ApplyPendingParameters();
    return;
  }
  if (type == kEventInstrumentLock) {
    mTakeOverPosted.store(false);
    if (mLiveWanted.load() && !AnotherInstanceWaits()) {
      ConnectLater();
    } else {
      LetGoWhenUnwanted();
    }
    return;
  }
  if (type != kEventConnectLater || mSynth == nullptr) return;
  if (mSynth->GetConnected()) {
    // Nothing to look for: posted by a notice while the attempt before ran,
    // it would now run inside the send of the host's bank that follows the
    // connection, and overwrite what the host set after the bank.
    mConnectPosted.store(false);
    return;
  }
  if (!HoldsInstrument()) {
    // Let go of since it was asked for: the next claim asks again.
    mConnectPosted.store(false);
    return;
  }
  CheckHost();
  const std::vector<platform::MidiRef> before = Endpoints();
  bool connected = false;
  // The host reads what it gave until the connection has put it back.
  HoldHostChunks();
  mConnecting.store(true);
  WakeEditor();
  try {
    connected = mSynth->Connect(mHostStandalone, true);
    ReportRecallFailure();
    // What the host set after a bank that waits follows the bank.
    if (connected && !mBankToSend.load()) RecallPendingProgram();
  } catch (...) {
    std::cout << "Exception at RemoteSynth::Connection()" << std::endl;
  }
  mConnecting.store(false);
  mConnectPosted.store(false);
  SayHowTheConnectionEnded(connected);
  if (connected && !mBankToSend.load()) {
    // What the host set while the recall ran reached the instrument itself.
    mPendingProgram = -1;
    std::fill(std::begin(mRecallParams), std::end(mRecallParams), NAN);
    HoldControllersWhileHostStateWaits();
  } else if (Endpoints() != before) {
    // A port that appeared while the attempt ran was never looked at, and its
    // notice found this attempt still posted.
    PostConnect();
  }
}

void Z524X7Vst::SayHowTheConnectionEnded(bool connected) {
  // A closing effect cut its own attempt short: nothing to tell.
  if (!mConnectWanted.load()) return;
  if (!connected) {
    // An instrument switched on later may answer on a port that was there all
    // along, which no notice of the MIDI system announces.
    std::fprintf(stderr,
                 "%s: no instrument connected; the plug-in looks for it again when a MIDI port appears, "
                 "when the host resumes it and each time its editor opens\n",
                 kEffectName);
    return;
  }
  MIDIDevKey output(kDevTypeOther, nullptr, nullptr, 0);
  MIDIDevKey input(kDevTypeOther, nullptr, nullptr, 0);
  mSynth->GetMIDIConnectionState(&output, &input, nullptr, nullptr, nullptr);
  std::fprintf(stderr, "%s: connected to the instrument (MIDI in \"%s\", out \"%s\")\n", kEffectName,
               input.name.c_str(), output.name.c_str());
}

void Z524X7Vst::ReportRecallFailure() {
  if (mSynth->TakeRecallFailure()) {
    std::fprintf(stderr, "%s: the song's data could not be transmitted to the instrument\n", kEffectName);
  }
}

void Z524X7Vst::AfterMessagePass() {
  {
    platform::CLoopLock lock;
    RefreshParameterCache();
  }
  SendHostBank();
  SendHostProgram();
  // A let-go that waited for a connection or a transmission to end.
  if (!mLiveWanted.load()) LetGoWhenUnwanted();
}

// --- Calls to the host ---

intptr_t Z524X7Vst::HostGate(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                             float opt) {
  auto* self = effect != nullptr ? static_cast<Z524X7Vst*>(static_cast<AudioEffect*>(effect->object)) : nullptr;
  if (self == nullptr || self->mHostCallback == nullptr) return 0;
  // Hosts take these on their user-interface thread only, and a host that
  // waits for that thread while it waits for our lock would never return.
  const bool automation = opcode == kHostAutomate || opcode == kHostBeginEdit || opcode == kHostEndEdit;
  if ((automation || opcode == kHostUpdateDisplay) && !self->MayCallHost()) {
    if (opcode == kHostUpdateDisplay) {
      self->RequestDisplayUpdate();
    } else {
      std::lock_guard<std::mutex> hold(self->mHeldAutomationLock);
      self->mHeldAutomation.push_back({opcode, index, opt});
    }
    return 1;
  }
  return self->mHostCallback(effect, opcode, index, value, ptr, opt);
}

bool Z524X7Vst::MayCallHost() const {
  return std::this_thread::get_id() == mHostThread.load() && tEditorCallDepth == 0 && !platform::HoldsLoop();
}

void Z524X7Vst::SendHeldHostCalls() {
  if (!MayCallHost()) return;
  std::vector<SHeldHostCall> calls;
  {
    std::lock_guard<std::mutex> hold(mHeldAutomationLock);
    calls.swap(mHeldAutomation);
  }
  for (const SHeldHostCall& call : calls) mHostCallback(&cEffect, call.opcode, call.index, 0, nullptr, call.value);
  // The host re-reads names and numbers.
  if (mDisplayUpdateWanted.exchange(false)) mHostCallback(&cEffect, kHostUpdateDisplay, 0, 0, nullptr, 0.0f);
}

void Z524X7Vst::OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) {
  // The router takes the instrument's messages from now on, or no more.
  mMidi.PublishState();
}

void Z524X7Vst::OnRemoteSynthModeChanged(Z52407::IRemoteSynth*, int32_t mode) {
  mMidi.OnModeChanged(mode);
  RequestDisplayUpdate();
}

void Z524X7Vst::OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) {
  mMidi.PublishState();
  RequestDisplayUpdate();
}

void Z524X7Vst::OnRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode,
                                             const Z52407::SSoundIndex&) {
  mMidi.PublishState();
  RequestDisplayUpdate();
}

void Z524X7Vst::OnRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth*, int32_t) {
  mMidi.PublishState();
  RequestDisplayUpdate();
}

// --- MIDI ---

int32_t Z524X7Vst::processEvents(VstEvents* events) { return mMidi.ProcessEvents(events); }

void Z524X7Vst::process(float**, float**, int32_t) { mMidi.Process(); }

void Z524X7Vst::processReplacing(float**, float** outputs, int32_t frames) {
  mMidi.ProcessReplacing(outputs, frames);
}

bool Z524X7Vst::setBypass(bool onOff) {
  mMidi.SetBypass(onOff);
  return false;
}

void Z524X7Vst::setSampleRate(float rate) {
  AudioEffectX::setSampleRate(rate);
  mMidi.SetSampleRate(rate);
}

void Z524X7Vst::suspend() {
  mMidi.SetProcessing(false);
  // Kept while nobody else wants it: what the host sets meanwhile still
  // reaches the instrument. An instance of this process that waits for it
  // gets it, on the message thread, which may be talking to the instrument
  // now: the host never waits for it.
  mLiveWanted.store(false);
  if (mDisp && HoldsInstrument() && AnotherInstanceWaits()) mDisp->NotifyEvent(this, kEventInstrumentLock, 0, true);
}

void Z524X7Vst::resume() {
  wantEvents(1);
  mMidi.SetProcessing(true);
  ConnectLater();
}

int32_t Z524X7Vst::startProcess() {
  mMidi.SetProcessing(true);
  return 0;
}

int32_t Z524X7Vst::stopProcess() {
  mMidi.SetProcessing(false);
  return 0;
}

void Z524X7Vst::MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2) {
  mMidi.MidiInFromGUI(status, data1, data2);
}

void Z524X7Vst::SendEventsToHost(VstEvents* events) { sendVstEventsToHost(events); }

void Z524X7Vst::ShowInEditor(uint8_t status, uint8_t data1, uint8_t data2) {
  if (Z5X47VstEditor* editorObject = mEditorObject.load(std::memory_order_acquire)) {
    editorObject->MidiIn(status, data1, data2);
  }
}

bool Z524X7Vst::IsEditorOpcode(int32_t opcode) {
  return (opcode >= kEffEditGetRect && opcode <= kEffEditSleep) || opcode == kEffEditKeyDown ||
         opcode == kEffEditKeyUp || opcode == kEffSetEditKnobMode;
}

intptr_t Z524X7Vst::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                               float opt) {
  if (opcode == kEffEditOpen) ConnectLater();
  // An inert editor's panel waits for the instrument: the host left its
  // holder behind while nothing played to this one.
  if (opcode == kEffEditIdle && mInert.load()) TakeOverFromALeftBehindHolder();
  intptr_t result = 0;
  if (!IsEditorOpcode(opcode)) {
    result = AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
  } else {
    // Whoever calls the editor is the host's user-interface thread.
    mHostThread.store(std::this_thread::get_id());
    // The editor's window is the message thread's as well. The host's idle
    // call does not wait for it: while another thread holds the loop (the
    // editor's own tick making a page, a transmission) it has nothing to add.
    bool held = true;
    if (opcode == kEffEditIdle) {
      held = platform::TryLockLoop();
    } else {
      platform::LockLoop();
    }
    if (held) {
      ++tEditorCallDepth;
      result = AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
      --tEditorCallDepth;
      platform::UnlockLoop();
    }
  }
  if (opcode == kEffEditOpen && result != 0) {
    // The window's first open makes what it keeps for the process (its
    // connections' error trap, the list of windows).
    static const bool stopsAtExitAfterTheWindow = (StopAtExitFromNowOn(), true);
    (void)stopsAtExitAfterTheWindow;
  }
  // The effect goes with the close; nothing is told to a host that closes it,
  // and the audio thread's call takes no lock.
  if (opcode != kEffClose && opcode != kEffProcessEvents) SendHeldHostCalls();
  return result;
}

// --- Entry ---

extern "C" AEffect* QF8EditorCreateEffectInstance(HostCallback audioMaster) {
  auto* effect = new Z524X7Vst(audioMaster);
  if (!effect->Initialize()) {
    delete effect;
    std::fprintf(stderr, "%s: not loaded: a part of the plug-in failed to start\n", Z524X7Vst::kEffectName);
    return nullptr;
  }
  if (void* record = effect->GetRTASInfo()) return static_cast<AEffect*>(record);
  return effect->getAeffect();
}

extern "C" int32_t QF8EditorSetInstanceLockName(const char* name) { return CAtomicInstance::SetName(name) ? 1 : 0; }
