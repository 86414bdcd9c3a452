#pragma once
// The plug-in effect a VST 2.4 host loads. It makes no sound: it gives the
// host a place in its song for the instrument's data (chunks), routes the
// track's MIDI to the instrument and back (CPluginMidiRouter), offers the
// automation section as eight host parameters and the current sound's bank as
// 128 programs, and opens the editor.
//
// Threads. The remote-instrument object, its dispatcher and the notices live
// on the effect's message thread, which runs the run loop. Host calls that
// touch the model hold the loop's lock while they run, so the model still
// sees one main thread at a time, and change it in place: what a call set is
// what the next one reads. The host is never called back under that lock.
// Audio-thread calls (process, events, parameters) never take a lock,
// allocate or wake a thread: parameters written there wait in atomics until
// the MIDI router's worker, at its next look, wakes the message thread for
// them, or the next host call that reads or replaces the model takes them;
// parameter reads answer the values set or kept current. Nothing looks on a
// timer while no parameter waits.
//
// The editor's window lives on the message thread's run loop too: its events
// and its idle timer run there, and the host's editor calls hold the loop's
// lock. What the plug-in tells the host of its own accord (display updates,
// a knob's gesture and value) reaches the host on the host's user-interface
// thread, the one that calls the editor (before any editor call, the one that
// made the effect), never under that lock: asked for anywhere else, it waits
// for the end of the host's next call on that thread (effEditIdle, say).

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/AsyncDispatch.h"
#include "model/ISound.h"
#include "model/SParamDesc.h"
#include "editor/main/IGUIMidiIn.h"
#include "persist/PersistTypes.h"
#include "platform/AudioEffectX.h"
#include "platform/MessageThread.h"
#include "platform/Midi.h"
#include "plugin/CAtomicInstance.h"
#include "plugin/PluginMidiRouter.h"
#include "sections/IPlugInHost.h"
#include "sections/IRemoteSynth.h"

class Z5X47VstEditor;

class Z524X7Vst : public AudioEffectX,
                  public Z52407::IRemoteSynthSink,
                  public IAsyncDispatchHandler,
                  public IPlugInHost,
                  public IGUIMidiIn,
                  private IPluginMidiPort {
public:
  static constexpr int32_t kNumPrograms = 128;
  static constexpr int32_t kNumParams = 8;
  static constexpr int32_t kUniqueId = platform::vst2::FourCharId('T', 'Q', 'F', '8');
  static constexpr int32_t kVendorVersion = 0x01000200;
  // The parameters' names where a host gives 8 bytes, each telling itself
  // apart; the full names come with the parameter properties.
  static constexpr const char* kShortParameterNames[kNumParams] = {"Cutoff", "Reso",   "EG Int", "EG Rel",
                                                                   "Knob 1", "Knob 2", "Knob 3", "Knob 4"};
  static constexpr const char* kEffectName = "pocketVERSAL Plug-In Editor";
  static constexpr const char* kStandaloneProduct = "pocketVERSAL Editor";
  static constexpr const char* kVendor = "TAVO";
  // The effect's own dispatcher event: connect to the instrument (posted at
  // the first resume or editor open).
  static constexpr int32_t kEventConnectLater = 1;
  // Wakes the message thread for a pass: what waits for the end of one (a
  // bank chunk the host set, the host's calls after a long transmission)
  // goes then.
  static constexpr int32_t kEventPass = 2;
  // Applies the parameter values the host set (posted by the router's worker).
  static constexpr int32_t kEventApplyParameters = 3;
  // Lets go of the instrument when suspended, or takes it when another
  // instance let go (posted by suspend, and by an instance that lets go).
  static constexpr int32_t kEventInstrumentLock = 4;
  // How long the host may have stopped processing an instance it never
  // suspended, while it processes another instance of this process that
  // waits for the instrument, before that one counts as removed: a host
  // processes the instances it keeps in the same cycles, whatever its load.
  static constexpr int64_t kLeftBehindMicros = 1000000;
  // The largest chunk the host may hand over: the whole image in the
  // uncompressed stream is well below it.
  static constexpr int32_t kMaxChunkBytes = 16 * 1024 * 1024;

  explicit Z524X7Vst(HostCallback audioMaster);
  ~Z524X7Vst() override;

  // Starts everything; false when a part failed to start (what had started
  // is stopped again).
  //
  // One instance of the user's talks to the instrument at a time: the one
  // that holds the instance lock (CAtomicInstance). An instance takes it when
  // the host resumes it or opens its editor. Hosts keep a removed instance,
  // suspended, for an undo, and the user's next instance must work: a
  // suspended holder lets go of the instrument and the lock as soon as
  // another instance of its process wants them, and keeps them otherwise,
  // so that what the host sets while it is suspended still arrives. Some
  // hosts keep a removed instance without suspending it, and only stop
  // processing it: a holder the host left behind so while it processes
  // another instance that waits counts as suspended. An
  // instance that finds the lock held stays inert (no MIDI port, no
  // connection; the host's data waits in its model) and says why, on
  // standard error and on its editor's panel; it tries again at its next
  // resume or editor opening, and at once when an instance of this process
  // lets go.
  bool Initialize();
  bool IsInert() const { return mInert.load(); }
  // Whether this instance holds the lock (any thread).
  bool HoldsInstrument();
  // What the inert editor's panel says; empty while the instance is not inert.
  std::string InertNotice();
  // The holder this instance found, "name (process id)" or empty, and why it
  // is inert; both empty while it is not.
  std::string InertHolder();
  std::string InertReason();
  // Whether it is inert because another instance holds the lock (rather than
  // because the lock cannot be taken at all).
  bool InertForAnotherInstance();
  // The process's exit handler: uninitialises every effect still started
  // (a host that ends its process without closing us).
  static void StopAllAtExit();

  // --- IPlugInHost (host recognition) ---
  bool IsHostStandalone() override;
  bool IsHostAUWrapper() override;
  bool IsHostRTASWrapper() override;
  // The identification record for the RTAS wrapper, or null for other hosts.
  void* GetRTASInfo();

  // --- AudioEffect / AudioEffectX ---
  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  bool getParameterProperties(int32_t index, platform::vst2::VstParameterProperties* properties) override;
  int32_t getProgram() override;
  void setProgram(int32_t program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;
  int32_t processEvents(platform::vst2::VstEvents* events) override;
  void process(float** inputs, float** outputs, int32_t frames) override;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;
  bool setBypass(bool onOff) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override { return kVendorVersion; }
  int32_t canDo(const char* text) override;
  int32_t keysRequired() override { return 1; }
  // The standalone program asks for the instrument's global channel, on which
  // it puts its hardware controllers (kUnitAskGlobalChannel): the channel plus
  // one, 0 while the instrument is not connected; why the last chunk was
  // refused (kUnitAskChunkRefusal); and whether a chunk read from a file
  // loads as the editor's own files do (kUnitCheckFileChunk). Nothing else
  // is answered.
  int32_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float) override;
  void suspend() override;
  void resume() override;
  int32_t startProcess() override;
  int32_t stopProcess() override;
  void setSampleRate(float rate) override;
  int32_t getPlugCategory() override;
  bool getInputProperties(int32_t index, platform::vst2::VstPinProperties* properties) override;
  bool getOutputProperties(int32_t index, platform::vst2::VstPinProperties* properties) override;
  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) override;

  int32_t GetNumInputs() const { return getNumInputs(); }
  int32_t GetNumOutputs() const { return getNumOutputs(); }
  bool IsInst() const { return mIsInstrument; }
  int32_t GetAudioOutCh() const { return mMidi.GetAudioOutCh(); }
  eMode GetMode();
  void SetMode(eMode mode);
  // The editor's MIDI for the instrument (on-screen keyboard, All Sound Off).
  void MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2) override;
  // The editor object, made at the start; null while none runs.
  Z5X47VstEditor* GetEditorObject() const { return mEditorObject.load(std::memory_order_acquire); }

  // --- Z52407::IRemoteSynthSink (message thread) ---
  void OnRemoteSynthConnectionStateChanged(Z52407::IRemoteSynth*, bool, bool) override;
  void OnRemoteSynthModeChanged(Z52407::IRemoteSynth* synth, int32_t mode) override;
  void OnRemoteSynthCurSoundChanged(Z52407::IRemoteSynth*, const Z52407::SSoundIndex&) override;
  void OnRemoteSynthBankListChanged(Z52407::IRemoteSynth*, eMode,
                                    const Z52407::SSoundIndex&) override;
  void OnRemoteSynthProgOSCModeChanged(Z52407::IRemoteSynth*, int32_t) override;

  // --- IAsyncDispatchHandler (message thread) ---
  void OnAsyncTimer(int32_t id) override;
  void OnAsyncEvent(int32_t type, int32_t param) override;

  // How many host program changes to ignore after a setChunk or a getChunk
  // for a host of this product string and vendor version.
  static int32_t CheckHostSetChunkBaseCount(const char* product, int32_t version);
  static int32_t CheckHostGetChunkBaseCount(const char* product, int32_t version);

  // The effect record behind a handle of the RTAS identification record; null
  // for a handle no living effect has.
  static platform::vst2::AEffect* EffectFromHandle(uint32_t handle);
  // The RTAS record's tag words and layout.
  static constexpr uint32_t kRTASTag1 = platform::vst2::FourCharId('T', 'A', 'V', 'O');
  static constexpr uint32_t kRTASTag2 = platform::vst2::FourCharId('Q', 'F', '8', 'W');
  static constexpr size_t kRTASInfoBytes = 32;

private:
  // Host program changes ignored after a chunk call, per host.
  struct SSpecialHost {
    const char* product;
    int32_t threshold;
    int32_t setChunkBelow;
    int32_t setChunkAtOrAbove;
    int32_t getChunkBelow;
    int32_t getChunkAtOrAbove;
  };
  static const SSpecialHost kSpecialHosts[2];

  // Copies text into a host buffer of the given size, NUL included; a null
  // source gives an empty text.
  static void CopyBounded(char* dst, size_t bytes, const char* src);
  // A program name without the blanks that pad it.
  static void CopyProgramName(char* dst, const std::string& name);
  void CheckHost();
  // What the host reads of the plug-in's kind, live or inert.
  void DeclareEffect();
  void Uninitialize();
  // Seams for what the editor issue brings: the editor's image, form and font
  // services, and the editor object. Without an editor the effect reports none.
  bool StartEditorServices();
  void StopEditorServices();
  bool CreateEditorObject();
  // Posts the connect-later event once, at the first resume or editor open,
  // when this instance holds the lock or takes it now.
  void ConnectLater();
  // Takes the lock when it is free (any thread); false, the instance inert,
  // when another holds it.
  bool ClaimInstrument();
  // Message thread: lets go of the instrument and the lock when the host no
  // longer wants the instance live (suspended) and another instance of this
  // process waits for them, and tells it.
  void LetGoWhenUnwanted();
  // Asks an instance of this process that holds the lock while suspended to
  // let go; false when none does.
  bool AskIdleHolderToLetGo();
  // Whether another instance of this process waits for the lock that the
  // host wants live more than this one (this one suspended, or left behind).
  bool AnotherInstanceWaits();
  // Whether the host stopped processing the instance, but not the waiting
  // one, kLeftBehindMicros before that one's last block.
  static bool LeftBehind(const Z524X7Vst& instance, const Z524X7Vst& waiting);
  // Worker thread, or the host's idle call of an inert instance's editor: an
  // instance the host processes and wants live, which another instance of
  // this process that the host left behind keeps from the instrument, tries
  // again (once until that try has run).
  void TakeOverFromALeftBehindHolder();
  // Releases the lock and tells the other instances of this process.
  void ReleaseInstrument();
  // Another instance of this process let go: an inert one that the host
  // wants live tries again.
  void OnInstrumentFreed();
  // Any thread: posts it again once a connection was asked for, as long as
  // none is posted.
  void PostConnect();
  // On a thread of the MIDI system when its ports change: an instrument
  // switched on later is found without waiting for a resume.
  static void OnMidiPortsChanged(void* self);
  // Wanted from a notice; told to the host on its own thread.
  void RequestDisplayUpdate() { mDisplayUpdateWanted.store(true); }
  // After each pass of the message thread, without the loop's lock held.
  void AfterMessagePass();
  // Applies parameter values the host set, on the message thread, and at the
  // start of a host call that reads or replaces the model: what the host set
  // before the call holds in what it answers.
  void ApplyParameters();
  void ApplyPendingParameters() {
    if (mParamsPosted.load()) ApplyParameters();
  }
  // Sends a program chunk, selects a program and puts the parameter values
  // the host set before connecting, in that order (the loop's lock held).
  void RecallPendingProgram();
  // Whether what the host selects now would be overwritten on the instrument
  // by what holds the link or waits for it (a connection, a bank or program
  // chunk being sent or not sent yet), or no instrument is there: it is
  // selected again afterwards (loop's lock).
  bool LinkHeldForHost() const;
  // The host's controller values wait in the MIDI router while its program,
  // bank or program chunk waits to reach the instrument, and follow it
  // (loop's lock).
  void HoldControllersWhileHostStateWaits();
  // Message thread, after a pass: sends a program chunk the host set while
  // the link was held, once no bank waits, the loop running meanwhile.
  void SendHostProgram();
  // Whether the model may hold other than the host's state (a connection
  // bringing the instrument's data in, a bank waiting, a bank or program
  // being sent): the host then reads its chunks from mHeldChunks (loop's
  // lock).
  bool HoldsHostChunks() const;
  // Keeps both chunks as the model gives them now, the host's state.
  void HoldHostChunks();
  // After a change of the host's: the held chunks are taken again from the
  // model when next asked for.
  void ForgetHeldChunks();
  // The chunk of the kind the model gives now, saved into out; false, with
  // out empty, when none.
  bool SaveChunk(bool isPreset, std::vector<uint8_t>& out);
  // Host thread, the loop's lock held: whether the message thread is busy
  // with the image (connecting, sending, or in a run of its own).
  bool MessageThreadBusy() const;
  // Host thread, the loop's lock held: takes a bank chunk (in mBankChunk) at
  // once, loaded or waiting, and wakes the message thread to send it; false
  // when it does not load. changed tells whether a bank loaded at once
  // changed the image (one that waits has not been put in yet).
  bool TakeBankChunk(std::istream& stream, bool* changed);
  // Whether bytes are the chunk the host reads back while the model may not
  // hold the host's state (a connection, a send, a bank on its way): given
  // back, it changes nothing, and a bank on its way is sent once all the
  // same (loop's lock).
  bool IsHandedBack(const std::vector<uint8_t>& bytes, bool isPreset) const;
  // Whether a bank chunk is, byte for byte, the bank the model gives now, at
  // rest, and so changes nothing: connected, no recall and no program chunk
  // wait; not connected, the song that waits for the connection was read
  // from these bytes (loop's lock).
  bool IsUnchangedBank(const uint8_t* bytes, size_t size);
  static bool SameBytes(const std::vector<uint8_t>& kept, const uint8_t* bytes, size_t size);
  // setChunk's answer to a chunk that changes nothing: taken, and nothing of
  // what the host set before it is dropped.
  int32_t TakeUnchanged();
  // setChunk's work, the loop's lock held.
  int32_t TakeChunk(void* data, int32_t byteSize, bool isPreset);
  // setChunk's refusal: keeps why for kUnitAskChunkRefusal, answers 0.
  int32_t Refuse(std::string why);
  // Message thread, after an attempt to connect: says on standard error how
  // it ended, and when the plug-in looks again after a failure.
  void SayHowTheConnectionEnded(bool connected);
  // Message thread, after a recall was sent (by the connection or after it):
  // says on standard error when it did not reach the instrument whole.
  void ReportRecallFailure();
  // Message thread, after a pass, at the top of its loop: loads a bank chunk
  // that waited and transmits the recall to a connected instrument, the loop
  // running meanwhile.
  void SendHostBank();
  // Message thread: a connection or a send begins, whose course the editor
  // reads on its ticks: a resting editor ticks again.
  void WakeEditor();
  // Reads the eight parameters from the model (the loop's lock held), unless
  // a bank waits; CacheParameters whatever waits.
  void RefreshParameterCache();
  void CacheParameters();
  // The bank that waits, as it was read when it came. take: the bank waits
  // no more; connected, the instrument receives what it lacks of it, and
  // what the host set after it follows (RecallPendingProgram); not
  // connected, the model takes the bank and what the host set after it, to
  // be sent by the next connection. Otherwise what the host reads while it
  // waits: the bank and, over it, what the host set after it (a program
  // chunk, a program, parameter values) become the held chunks, the program
  // and the values the host reads, and the model stays as it was. False
  // when no bank waits or it does not load (loop's lock).
  bool LoadWaitingBank(bool take);
  // Puts into the model what the host set after the bank, and keeps the
  // program and values the host reads.
  void ApplyHostCallsAfterTheBank();
  // The bank waits no more (loop's lock).
  void ForgetWaitingBank();
  // Every call to the host passes here. A display update or automation asked
  // for off the host's thread, or under the loop's lock, waits for
  // SendHeldHostCalls, automation in its order.
  static intptr_t HostGate(platform::vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                           void* ptr, float opt);
  static bool IsEditorOpcode(int32_t opcode);
  // Whether the calling thread may call the host now: the host's own thread,
  // not inside an editor call, without the loop's lock.
  bool MayCallHost() const;
  // At the end of a host's call: hands what waits to the host when it may.
  void SendHeldHostCalls();
  static uint32_t RememberHandle(platform::vst2::AEffect* effect);
  static void ForgetHandle(uint32_t handle);
  // The automation descriptor of host parameter index; false when missing.
  bool ParameterDesc(int32_t index, SParamDesc* desc);
  // Puts a host value (0..1) into the model, and so to the instrument, when
  // it differs or evenIfHeld; whether it was put (false without the
  // parameter).
  bool PutParameter(int32_t index, float value, bool evenIfHeld);
  // The same for its names and range, which an effect without a model takes
  // from the automation table.
  bool ParameterNaming(int32_t index, SParamDesc* desc);
  Z52407::ISound* SoundAt(uint32_t program);

  // --- IPluginMidiPort ---
  void SendEventsToHost(platform::vst2::VstEvents* events) override;
  void ShowInEditor(uint8_t status, uint8_t data1, uint8_t data2) override;
  void OnWorkerPass() override;

  std::vector<uint8_t> mProgramChunk;
  std::vector<uint8_t> mBankChunk;
  // A program chunk the host set that the instrument has not received yet,
  // and a program it selected after it (-1 none), which the connection or
  // the chunk's transmission would overwrite (loop's lock).
  std::vector<uint8_t> mPendingProgramChunk;
  // The bank the song that waits for a connection was read from (empty when
  // it is not known), and the bank the model gives now, saved to compare a
  // bank the host hands back (loop's lock).
  std::vector<uint8_t> mSongBank;
  std::vector<uint8_t> mBankNow;
  // Why setChunk refused the last chunk it refused, in words.
  std::string mChunkRefusal;
  // Whether a bank chunk the host set while the message thread was busy
  // waits (the remote-instrument object keeps it, read), and the program it
  // selects with what the host set after it, which the host reads until the
  // bank has been sent (loop's lock).
  bool mBankWaiting = false;
  int32_t mWaitingBankProgram = 0;
  // The host's chunks while the model may not hold them, by isPreset: the
  // model's when that began, or as the host gave them since; empty when the
  // model gives them again (loop's lock).
  std::vector<uint8_t> mHeldChunks[2];
  // Parameter values the host set that a connection would overwrite with the
  // instrument's, put again once it stands (NaN none; loop's lock).
  float mRecallParams[kNumParams];
  std::atomic<bool> mBankToSend{false};
  // The message thread sends the host's bank or program (read under the loop's lock).
  bool mSendingHostState = false;
  // Of which the bank (loop's lock).
  bool mSendingHostBank = false;
  int32_t mPendingProgram = -1;
  std::atomic<bool> mConnecting{false};
  bool mIsInstrument = false;
  bool mInitialized = false;
  // The instance lock while this instance holds it, what it found when
  // another held it, and whether the host wants the instance live (resumed,
  // or its editor opened since the last suspend).
  std::mutex mLockMutex;
  std::unique_ptr<CAtomicInstance> mLock;
  std::string mInertHolder;  // mLockMutex
  std::string mInertReason;  // mLockMutex
  bool mHeldElsewhere = false;  // mLockMutex
  std::atomic<bool> mInert{false};
  std::atomic<bool> mLiveWanted{false};
  CPluginMidiRouter mMidi{*this};  // outlives the dispatcher, which names it
  platform::CMessageThread mMessageThread;
  Z52407::IRemoteSynth* mSynth = nullptr;   // created and deleted on the message thread
  std::unique_ptr<IAsyncDispatch> mDisp;    // likewise
  bool mEditorServicesStarted = false;  // host thread
  std::atomic<bool> mConnectPosted{false};
  std::atomic<bool> mConnectWanted{false};  // a resume or the editor asked to connect
  platform::MidiRef mPortWatch = 0;         // the MIDI client that hears of port changes; 0 none
  std::atomic<bool> mDisplayUpdateWanted{false};

  // Parameter values the host set, waiting for the message thread (NaN none),
  // whether any waits, whether the message thread was woken for them, and
  // the last value of each known to the host.
  std::atomic<float> mPendingParams[kNumParams];
  std::atomic<bool> mParamsPosted{false};
  std::atomic<bool> mParamsWoken{false};
  // A try posted by TakeOverFromALeftBehindHolder has not run yet.
  std::atomic<bool> mTakeOverPosted{false};
  std::atomic<float> mParamCache[kNumParams];

  bool mHostChecked = false;
  bool mHostStandalone = false;
  bool mHostAU = false;
  bool mHostRTAS = false;
  uint8_t* mRTASInfo = nullptr;  // 32 bytes, malloc'ed

  // The editor the host opens; owned by the effect's base once made.
  std::atomic<Z5X47VstEditor*> mEditorObject{nullptr};
  // The host's own callback, and the automation calls held for it.
  HostCallback mHostCallback;
  struct SHeldHostCall {
    int32_t opcode;
    int32_t index;
    float value;
  };
  std::mutex mHeldAutomationLock;
  std::vector<SHeldHostCall> mHeldAutomation;
  // The host's user-interface thread.
  std::atomic<std::thread::id> mHostThread;
  uint32_t mHandle = 0;
  std::atomic<int32_t> mSetChunkCount{0};
  int32_t mSetChunkBase = 0;
  std::atomic<int32_t> mGetChunkCount{0};
  int32_t mGetChunkBase = 0;
};

// Creates and starts an effect for the host; null, said on standard error,
// when a part failed to start. The RTAS wrapper receives its identification
// record instead of the effect record.
extern "C" platform::vst2::AEffect* QF8EditorCreateEffectInstance(
    platform::vst2::HostCallback audioMaster);

// Names the instance lock of this process (see CAtomicInstance::SetName); 1
// when taken. Hosts never call it: a test program keeps its instances apart
// from other programs' with it.
extern "C" int32_t QF8EditorSetInstanceLockName(const char* name);
