#pragma once
// The one model of the connected instrument: its whole memory image, the
// preset GM image, the software setup, every section bound to them, the bank
// lists, the MIDI link, the observers and the notices delivered to them on
// the main thread.
//
// Threads. The main thread (the thread that builds the object) runs every
// operation of the object's interfaces. The link's receive thread calls the
// IRemoteMIDICallback handlers: they check what they can without the image
// (lengths, indexes, protection, audition) and answer at once, and hand every
// change of the image to the main thread, which applies it from its run loop
// or, at the latest, as soon as a transfer it runs has returned. So only the
// main thread writes the image and the sections, and the receive thread never
// waits for the main thread, which may itself be waiting for a transfer.
//
// The object's parts are spread by concern: the image and the sections
// (RemoteSynthImpl.cpp), accessors (RemoteSynthAccessors.cpp), connection
// (RemoteSynthConnect.cpp), what the instrument reports
// (RemoteSynthReceive.cpp), current sound and audition (RemoteSynthSound.cpp),
// transmit and receive all (RemoteSynthTransfer.cpp), loading and saving
// (RemoteSynthPersist.cpp).

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/AsyncDispatch.h"
#include "foundation/HfcCriticalSection.h"
#include "foundation/LoopWaits.h"
#include "model/IHostProxy.h"
#include "model/IRemoteMIDI.h"
#include "model/SoundViews.h"
#include "model/SpecialConverters.h"
#include "persist/CDirtyFlagSet.h"
#include "persist/CPackedBlocks.h"
#include "sections/ArpPatSectionImpl.h"
#include "sections/AutomationSectionImpl.h"
#include "sections/CombiPlaySectionImpl.h"
#include "sections/DrumKitSectionImpl.h"
#include "sections/GlobalSectionImpl.h"
#include "sections/IRemoteSynth.h"
#include "sections/MultiSectionImpl.h"
#include "sections/ProgEditSectionImpl.h"
#include "sections/ProgPlaySectionImpl.h"
#include "sections/RTCSectionImpl.h"
#include "sections/SetupRecord.h"
#include "sections/SetupSectionImpl.h"
#include "synth/RemoteSynthImage.h"

class IPlugInHost;

namespace Z52407 {

// The link's calls answer a negative code when they fail.
inline bool LinkFailed(int32_t result) { return result < 0; }

// The notices the object posts to itself and delivers on the main thread.
enum eRemoteSynthNotice : int32_t {
  eNoticeAuditionInterrupted = 1,  // a sound (0x10000 | bank << 8 | program) or a mode
  eNoticeConnection = 4,           // settled << 8 | connected
  eNoticeMasterVolume = 6,
  eNoticeMode = 7,
  eNoticeCurSound = 8,             // bank << 8 | program
  eNoticeBankList = 9,             // mode << 16 | bank << 8 | program; 255 all
  eNoticeAudition = 10,
  eNoticeMIDIIn = 11,              // up to 3 bytes, their count in bits 24-31
  eNoticeBeginUtility = 13,
  eNoticeEndUtility = 14,
  eNoticeSeqState = 15,
};

class CRemoteSynthImpl : public IRemoteSynth,
                         public IHostProxy,
                         public IAsyncDispatchHandler,
                         public IRemoteMIDICallback {
public:
  // plugIn: the plug-in shell, which the setup asks about its host (may be null).
  // link: the MIDI link the object owns; null makes the link to the instrument
  // (tests give one that records what the sections send).
  explicit CRemoteSynthImpl(IPlugInHost* plugIn = nullptr, std::unique_ptr<IRemoteMIDI> link = nullptr);
  ~CRemoteSynthImpl() override;
  CRemoteSynthImpl(const CRemoteSynthImpl&) = delete;
  CRemoteSynthImpl& operator=(const CRemoteSynthImpl&) = delete;

  static const char* GetModalCaption(uint32_t modelId, bool standalone);

  // --- IRemoteSynth ---
  bool AdviseSink(IRemoteSynthSink* sink) override;
  bool UnadviseSink(IRemoteSynthSink* sink) override;
  bool AdviseMIDISink(IRemoteSynthMIDISink* sink) override;
  bool UnadviseMIDISink(IRemoteSynthMIDISink* sink) override;
  bool SetRTMIDISink(IRTMIDISink* sink) override;
  bool Connect(bool standalone, bool sync) override;
  void Disconnect() override;
  bool GetMIDIConnectionState(MIDIDevKey* output, MIDIDevKey* input, DEVICEINQUIRYDATA* identity,
                              MODEANDSTATE* modeAndState, bool* settled) override;
  int32_t GetGlobalChannel() override;
  SExtCtlState GetExtCtlState() override;
  bool GetConnected() override { return mConnected; }
  bool GetConnecting() override { return mConnecting; }
  bool GetSearching() override { return mSearching; }
  void CancelConnection() override;
  bool GetRecallPending() override { return mRecallPending; }
  void SetRecallPending(bool pending) override;
  bool LoadUIState(uint8_t kind, UISTATEDATA* state) override;
  bool SaveUIState(uint8_t kind, const UISTATEDATA& state) override;
  uint32_t GetMasterVolume() override { return mMasterVolume; }
  uint32_t PutMasterVolume(uint32_t volume) override;
  eMode GetMode() override { return static_cast<eMode>(mImage->Mode()); }
  eMode PutMode(eMode mode) override;
  eMode GetVirtualMode() override { return mVirtualMode; }
  eMode GetSoundMode() override { return mSoundMode; }
  int32_t GetProgramMode(eBankID bank, int32_t program) override;
  void ReloadSoundMode() override;
  void SetCurrentArpStep(int32_t step) override;
  SSoundIndex GetCurSound(bool compress) override;
  SSoundIndex PutCurSound(const SSoundIndex& sound) override;
  bool BeginAudition(AUDCTX context) override;
  bool EndAudition(bool keep) override;
  bool GetAuditionState() override { return mAuditionContext != eAudNone; }
  bool MIDIOut(const void* bytes, uint32_t count) override;
  bool RTMIDIOut(int64_t time, const void* bytes, uint32_t count, eChgSource source) override;
  bool ExecCommand(int32_t command, int32_t a, int32_t b, int32_t c, int32_t flags,
                   uint32_t* err) override;
  bool LoadStreamFromHost(std::istream& in, bool isPreset, bool rtasHost, bool* changed) override;
  bool RecallStreamFromHost(std::istream& in, bool isPreset, bool rtasHost, bool* changed) override;
  bool StreamLoads(std::istream& in, bool asFile) override;
  bool KeepHostBank(std::istream& in) override;
  bool RecallKeptHostBank(bool asRecall, bool rtasHost) override;
  void ForgetKeptHostBank() override { mKeptHostBank.reset(); }
  void HoldImage() override;
  void RestoreHeldImage() override;
  bool TransmitRecall() override;
  bool TakeRecallFailure() override { return std::exchange(mRecallFailed, false); }
  std::string GetHostDataMissing() override;
  bool SaveStream(std::ostream& out, FTYPE type, uint32_t index) override;
  bool LoadFile(const char* path, uint32_t index) override;
  bool SaveFile(const char* path, FTYPE type, uint32_t index) override;
  bool SelectFileName(const char* path, uint32_t unused) override;
  bool AutoLoadData(const char* path) override;
  void BeginUtility() override;
  void EndUtility(bool flag) override;
  void NeedAutomationAPI(int16_t, int16_t) override {}
  IBankList* GetAllSounds(int32_t mode) override;
  ISoundSection* GetEditBuffer(int32_t mode) override;
  ISoundSection* GetFakeEditBuffer(int32_t mode) override;
  ISection* GetRealtimeControl() override { return &mRtc; }
  ISection* GetAutomation() override { return &mAutomation; }
  ISection* GetGlobal() override { return &mGlobal; }
  IGlobalArraySection* GetDrumKits() override { return &mDrumKit; }
  IGlobalArraySection* GetExtControls() override { return mGlobal.GetExtControls(); }
  IGlobalArraySection* GetArpPatterns() override { return &mArpPattern; }
  ISection* GetSetup() override { return &mSetup; }
  int32_t GetBankMap() override;
  int32_t GetSystemVersion() override;
  CStringConverterEnumDKit* GetDrumKitName() override { return &mDrumKitNames; }
  bool IsEnableProgramChangeBank(eMode mode, eBankID bank) override;
  bool IsEnableProgramChangeProgram(eMode mode, int32_t program) override;
  bool IsEnableProgramChangeProgBank(eMode mode, eBankID bank, int32_t program) override;
  void ClearMultiEmptyStat(int32_t song) override;
  void SetMultiEmptyStat(int32_t song) override;
  void RenameMultiName(int32_t song, const char* name) override;
  int32_t GetCurTimbreMIDICh(int32_t mode, int32_t track) override;
  void PutCurTimbreSound(int32_t mode, int32_t track, int32_t program) override;
  void PutCurTimbreSound(int32_t mode, int32_t track, SSoundIndex& sound) override;
  void CopySeqCurTrack2CURRENTSTAT() override;
  void SetSeqCurTrack(int32_t track) override;
  std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override;
  std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override;
  void SetMIDIOUTtoDAW(bool on) override;
  void SetPrgChgToGUI(bool on) override;
  bool GetSongRunning() override;
  void SetParentWindow(CHfcWindow* window) override;
  std::string GetLastLoadError() override { return mLastLoadError; }
  bool IsCurrentProgramKnown() const override { return mCurrentProgramKnown; }

  // --- The object's own operations ---
  void SetAudioOutCh(int32_t channel);
  bool Get_NowInitializing() const { return mNowInitializing; }
  void Set_NowInitializing(bool on) { mNowInitializing = on; }
  // Nested: while raised, echoes of program changes, current-buffer dumps and
  // channel messages from the instrument leave the image alone.
  void SetDumpProgramChangeProtect(bool on);
  // Loads into a copy of the image, transmits what was loaded when connected
  // (unless noTransmit) and only then adopts it; marks in dirty what the
  // load changed. False, with the image as it was, when nothing was loaded.
  bool LoadStream(std::istream& in, uint32_t index, bool noTransmit, bool fromHost, CDirtyFlagSet& dirty);
  // The realtime-control state a recall restores after connecting.
  RTCSTAT& RecallRTCStat() { return mRecallStat; }

  // Transmit all: everything, what the software setup's filter selects, or
  // what a load marked as changed. A negative result is the failed step's.
  int32_t HandleSendAll(CHUNK_REMOTESYNTH& image, const char* caption, bool write);
  int32_t HandleSendAll_withSoftwareSetup(CHUNK_REMOTESYNTH& image, const char* caption,
                                          bool write);
  int32_t HandleSendAll_withDirtyFlag(CHUNK_REMOTESYNTH& image, const char* caption, bool write,
                                      const CDirtyFlagSet& dirty);
  // Receive all, from the block *resumePoint names; a failure leaves there
  // the block to resume with.
  int32_t HandleReceiveAll(const char* caption, int32_t* resumePoint, bool useFilter);
  // Every section re-reads the image after it was replaced.
  void OnApplyAll();

  // --- IAsyncDispatchHandler ---
  void OnAsyncTimer(int32_t id) override;
  void OnAsyncEvent(int32_t type, int32_t argument) override;

  // --- IHostProxy ---
  IAsyncDispatch* GetDisp() override { return mDisp.get(); }
  uint8_t GetPMID() const override { return mModelId; }
  eMode GetRemoteMode() const override { return static_cast<eMode>(mImage->Mode()); }
  eMode GetRemoteVirtualMode() const override { return mVirtualMode; }
  eMode GetRemoteSoundMode() const override { return mSoundMode; }
  int32_t GetRemoteTempo() const override;
  IRemoteMIDI* GetRemoteMidi() override { return mLink.get(); }
  CHUNK_REMOTESYNTH* GetRawChunk() const override { return mImage.get(); }
  const CHUNK_ROM* GetRawChunkROM() const override { return PresetImage(); }
  void SetExtCtlState(MIDIClock clock) override;
  void SetBankMap(BankMap map) override;
  void SetGlobalChannel(int32_t channel) override;
  bool GetStandAlone() const override { return mStandalone; }
  CHUNK_PROG* GetProgramBankFromStorage(eBankID bank) override;
  CHUNK_PROG* GetProgramFromStorage(eBankID bank, int32_t index) override;
  bool SetProgramToStorage(eBankID bank, int32_t index, CHUNK_PROG* program) override;
  CHUNK_PROG* GetProgramFromBuffer(CHUNK_REMOTESYNTH* image, eBankID bank,
                                   int32_t index) override;
  void LoadProgramFromStorage(CHUNK_PROG* dst, CHUNK_PROG* src) override;

  // --- IRemoteMIDICallback ---
  int32_t OnRcvShortMsg(IRemoteMIDI* link, int64_t time, const void* bytes, uint32_t length,
                        eChgSource source) override;
  int32_t OnRcvProgramChange(IRemoteMIDI* link, eBankID bank, uint32_t program) override;
  int32_t OnRcvModeAndState(IRemoteMIDI* link, const MODEANDSTATE* state) override;
  int32_t OnRcvCurProgDump(IRemoteMIDI* link, const void* bytes, uint32_t length) override;
  int32_t OnRcvProgDump(IRemoteMIDI* link, eBankID bank, int32_t index, const void* bytes,
                        uint32_t length) override;
  int32_t OnRcvCurCombiDump(IRemoteMIDI* link, const void* bytes, uint32_t length) override;
  int32_t OnRcvCombiDump(IRemoteMIDI* link, eBankID bank, int32_t index, const void* bytes,
                         uint32_t length) override;
  int32_t OnRcvCurSongTimbreDump(IRemoteMIDI* link, const void* bytes, uint32_t length) override;
  int32_t OnRcvSongTimbreDump(IRemoteMIDI* link, int32_t song, const void* bytes,
                              uint32_t length) override;
  int32_t OnRcvSongCtrlDump(IRemoteMIDI* link, int32_t song, const void* bytes,
                            uint32_t length) override;
  int32_t OnRcvSongEventDump(IRemoteMIDI* link, int32_t song, const void* bytes,
                             uint32_t length) override;
  int32_t OnRcvGlobalDump(IRemoteMIDI* link, const void* bytes, uint32_t length) override;
  int32_t OnRcvDrumkitDump(IRemoteMIDI* link, eBankID bank, int32_t kit, const void* bytes,
                           uint32_t length) override;
  int32_t OnRcvArpPatternDump(IRemoteMIDI* link, int32_t pattern, const void* bytes,
                              uint32_t length) override;
  int32_t OnRcvMasterVolumeChange(IRemoteMIDI* link, uint32_t volume) override;
  int32_t OnRcvModeChange(IRemoteMIDI* link, eMode mode) override;
  int32_t OnRcvParamChange(IRemoteMIDI* link, uint8_t kind, int32_t id, int32_t value) override;
  int32_t OnRcvDrumkitParamChange(IRemoteMIDI* link, uint32_t kit, uint32_t key,
                                  int32_t parameter, int32_t value) override;
  int32_t OnRcvArpPatternParamChange(IRemoteMIDI* link, uint32_t pattern, int32_t parameter,
                                     uint32_t step, int32_t value, int32_t selector) override;
  int32_t OnRcvSysExFilter(IRemoteMIDI* link, int32_t value) override;
  void OnRcvTimbreSound(IRemoteMIDI* link, int32_t mode, int32_t track, int32_t bank,
                        int32_t program) override;
  int32_t GetCurTimbreMIDICh(IRemoteMIDI* link, int32_t mode, int32_t track) override;
  void OnRcvPlayStopContinue(IRemoteMIDI* link, int32_t status, bool running,
                             bool wasRunning) override;

protected:
  // The pauses between messages; tests shorten them. The loop keeps running
  // meanwhile, and a cancel ends the pause at once.
  virtual void Pause(uint32_t ms);
  bool Cancelled() const { return mWaits.IsCut(); }

private:
  // The numbered commands work on the image, the sections and the link.
  friend class CRemoteSynthCommands;
  using Bytes = std::vector<uint8_t>;
  static constexpr int32_t kEventApplyReceived = 100;

  // What an audition keeps to revert to.
  struct SAudition {
    uint8_t mode = 0xFF;
    uint8_t virtualMode = 0xFF;
    uint8_t soundMode = 0xFF;
    uint8_t selection[2] = {0, 0};
    bool programKnown = true;  // whether the kept program's values are known
    uint8_t buffer[layout::kDrumKitSize] = {};
    RTCSTAT stat = {};
  };

  // --- Image and sections ---
  void Post(int32_t type, int32_t argument);
  uint8_t* Selection(eMode soundMode);
  uint8_t* ProgramSelection() { return mImage->At(layout::kProgramSelectionOffset); }
  uint8_t* CombiSelection() { return mImage->At(layout::kCombiSelectionOffset); }
  uint8_t* SongSelection() { return mImage->At(layout::kSongSelectionOffset); }
  // Applies a change now on the main thread or a thread that holds the loop's
  // lock, else hands it to the main thread.
  int32_t OnMainThread(std::function<int32_t()> change);
  void ApplyReceived();
  bool IsMainThread() const { return std::this_thread::get_id() == mMainThread; }
  // An OK-Cancel alert; answers the button chosen.
  int32_t Ask(const char* text, int32_t icon);

  // --- What the instrument reports, applied on the main thread ---
  int32_t ApplyProgramChange(eBankID bank, uint32_t program);
  int32_t ApplyModeChange(eMode mode);
  void ApplyCurProgram(const uint8_t* bytes);
  void ApplyCurCombi(const uint8_t* bytes);
  void ApplyCurSongTimbres(const uint8_t* bytes);
  void ApplySongControl(int32_t song, const Bytes& data);
  void ApplyMasterVolume(uint32_t volume);
  void ApplyParamChange(uint8_t kind, int32_t id, int32_t value);
  // A dump of fixed size: the image range it fills; false when it names
  // nothing the image holds.
  static bool DumpRange(int32_t kind, int32_t bank, int32_t index, uint32_t* offset,
                        uint32_t* size);
  int32_t StoreDump(int32_t kind, int32_t bank, int32_t index, const void* bytes,
                    uint32_t length, std::function<void()> after);
  bool Refuses() const { return mProtect > 0; }
  void LoadCurrentProgram(eBankID bank, uint32_t program);

  // --- Programs whose values are not known ---
  // The factory placeholder of the GM program that the image's program
  // selection names, with the image's own arpeggiator part (which a program
  // change may keep); false for a user program or no program.
  bool GMPlaceholder(const CHUNK_REMOTESYNTH& image, uint8_t* program);
  // Whether the image's current program holds values we know: not when it is
  // the placeholder of its GM selection, and, as long as it is the working
  // image's current program, only when that is known.
  bool KnowsCurrentProgram(const CHUNK_REMOTESYNTH& image);
  // A program change to the instrument, in program mode for the moment when
  // it is in another mode.
  int32_t SelectProgramOnInstrument(eBankID bank, uint32_t program);

  // --- Audition ---
  void RevertAuditionedSound();
  // Sends a kept record as the current sound of the mode and stores it; with
  // a selection, that becomes the mode's selection and the section refreshes.
  void RestoreCurrentBuffer(eMode soundMode, const uint8_t* buffer, const uint8_t* selection);
  void ResetAudition();
  void ModeChangeIfDiffers(uint8_t mode);

  // --- Loading and saving ---
  struct SLoad;
  // Reads a stream into a copy of the image (load.candidate); false when it
  // does not load or, for a file (asFile), brings a record with a number
  // outside its parameter's range. dirty takes the flags of what it changed
  // only when it is read.
  bool ReadStream(std::istream& in, uint32_t index, bool asFile, SLoad& load, CDirtyFlagSet& dirty);
  // Takes a load that was read: transmits it when connected (unless
  // noTransmit), then adopts it; false when a transmission failed.
  bool TakeLoad(SLoad& load, bool noTransmit, bool fromHost, CDirtyFlagSet& dirty);
  // A host's bank read once (KeepHostBank): the load and what it stored.
  struct SKeptLoad;
  struct SKeptLoadDelete {
    void operator()(SKeptLoad* kept) const;
  };
  bool LoadWholeImage(SLoad& load);
  // The image becomes this one, with its mode settled to a play mode.
  void AdoptWholeImage(const CHUNK_REMOTESYNTH& image);
  bool LoadPart(SLoad& load);
  bool LoadGMProgramSelection(SLoad& load);
  // Whether a host's current sound (size bytes at the image's offset) brings
  // what the image lacks: not what it holds, nor the fresh image's sound.
  bool HostSoundChanges(const uint8_t* loaded, uint32_t offset, uint32_t size) const;
  // The program bytes a save writes in place of the current program, in
  // placeholder; null to write the image's.
  const uint8_t* SavedCurrentProgram(uint8_t* placeholder);
  int32_t SendLoadedSongs(CHUNK_REMOTESYNTH& candidate);
  void ReloadCurrentProgram();
  void ReloadCurrentCombi();
  // The auto-load file of the setup, when it asks for one.
  void AutoLoadAtStart();

  // --- Connection ---
  bool FindInstrument(bool standalone);
  void StorePortNames();
  void RunStartUpSequence();
  void SendLocalControl(uint8_t value);
  // Receives everything, then sends what a pending recall's song holds that
  // the instrument lacks; false when the reception failed (a failed recall
  // is said, and leaves the connection).
  bool SynchroniseOrRecall();
  // Sends the differences of the recall's song from the image, which then
  // takes them, restores the realtime controls the recall kept and clears it
  // whatever the result; the transfer's result.
  int32_t SendRecall();

  // --- Transfers ---
  struct SSendPlan;
  int32_t SendAll(CHUNK_REMOTESYNTH& image, const char* caption, bool write,
                  const SSendPlan& plan);
  int32_t SendSongs(CHUNK_REMOTESYNTH& image, const char* caption, bool filtered);
  bool SetupOn(int32_t id) const;
  // Closes a send begun with the link's window activated (or not): the
  // received changes applied, and the connection ended when the instrument
  // went away on the way. Returns r.
  int32_t EndSend(bool activated, int32_t r);
  // Sends the records of a host's song that its stream stored and that differ
  // from what result holds of the instrument (the image, while connected),
  // except those that still hold the fresh image's bytes; result takes what
  // was sent. The transfer's result: 0 when there was nothing to send.
  int32_t SendSongDifferences(const CHUNK_REMOTESYNTH& song, const std::vector<CDirtyFlagSet::SSpan>& stored,
                              CHUNK_REMOTESYNTH& result);
  // A host's bank taken without being sent waits as a song: what the image
  // held right after it, and the blocks its stream stored. instrument: what
  // the instrument held before it, when the image knew (connected); else the
  // image is what the instrument holds when the song is sent.
  void KeepSong(const CDirtyFlagSet& dirty, std::unique_ptr<CHUNK_REMOTESYNTH> instrument = nullptr);

  const std::thread::id mMainThread;
  CHfcWindow* mParentWindow = nullptr;
  uint8_t mModelId = 0;
  CHUNK_SETUP mSetupRecord;
  std::unique_ptr<CHUNK_REMOTESYNTH> mImage;
  // The preset image, built on first use (most instances never show a GM
  // bank): until then its pages are neither written nor resident.
  CHUNK_ROM* PresetImage() const;
  std::unique_ptr<CHUNK_ROM> mRom;
  mutable std::once_flag mRomBuilt;
  CSetupSectionImpl mSetup;
  CGlobalSectionImpl mGlobal;
  CDrumKitSectionImpl mDrumKit;
  CArpPatSectionImpl mArpPattern;
  Z52407CRTCSectionImpl mRtc;
  CZ52407AutomationSectionImpl mAutomation;
  Z52407CProgPlaySectionImpl mProgPlay;
  Z52407CProgEditSectionImpl mProgEdit;
  Z52407CCombiPlaySectionImpl mCombi;
  CMultiSectionImpl mMulti;
  CBankListImpl mProgramBanks;
  CBankListImpl mCombiBanks;
  CBankListImpl mMultiBanks;
  Bytes mSongControl;
  CStringConverterEnumDKit mDrumKitNames;
  SAudition mAudition;
  std::unique_ptr<IAsyncDispatch> mDisp;
  int32_t mTimerId = 0;
  std::vector<IRemoteSynthSink*> mSinks;
  std::vector<IRemoteSynthMIDISink*> mMIDISinks;
  // Held while the sink is called, so that clearing the sink waits for a call
  // in flight and the sink may go once SetRTMIDISink(null) returned.
  CHfcCriticalSection mRTMIDISinkLock;
  IRTMIDISink* mRTMIDISink = nullptr;  // guarded by mRTMIDISinkLock
  CHfcCriticalSection mSinkLock;
  std::unique_ptr<IRemoteMIDI> mLink;

  std::atomic<bool> mConnected{false};
  std::atomic<bool> mConnecting{false};
  std::atomic<bool> mSearching{false};
  CLoopWaits mWaits;  // cut by a cancel, for good
  bool mSettled = false;
  bool mStandalone = false;
  bool mRecallPending = false;
  // The song a recall sends the differences of (see KeepSong).
  std::unique_ptr<CHUNK_REMOTESYNTH> mSong;
  std::unique_ptr<CHUNK_REMOTESYNTH> mSongBase;
  std::vector<CDirtyFlagSet::SSpan> mSongStored;
  bool mRecallFailed = false;
  // See GetHostDataMissing, and what it says.
  std::string mHostDataMissing;
  static constexpr const char* kHostBankMissing = "The song's data could not be transmitted\nto the instrument.";
  static constexpr const char* kHostProgramMissing = "The song's program could not be transmitted\nto the instrument.";
  // The standalone program has no song: it sends the bank the user opened
  // or the preset he imported. Kept once connected so, the connection
  // ended or not.
  bool mStandaloneHost = false;
  static constexpr const char* kOpenedBankMissing = "The bank's data could not be transmitted\nto the instrument.";
  static constexpr const char* kImportedPresetMissing = "The preset could not be transmitted\nto the instrument.";
  std::unique_ptr<SKeptLoad, SKeptLoadDelete> mKeptHostBank;
  // The image and its modes as they were before a preview of a waiting bank.
  struct SHeldImage {
    std::unique_ptr<CHUNK_REMOTESYNTH> image;
    eMode virtualMode;
    eMode soundMode;
    bool currentProgramKnown;
    RTCSTAT recallStat;
    RTCSTAT rtc{};
  };
  std::unique_ptr<SHeldImage> mHeldImage;
  // The packed blocks of the host's banks, as saved or as they came.
  CPackedBlocks mPackedBlocks;
  std::string mLastLoadError;
  // See IsCurrentProgramKnown.
  std::atomic<bool> mCurrentProgramKnown{true};
  bool mNowInitializing = false;
  std::atomic<int32_t> mProtect{0};
  std::atomic<int32_t> mAuditionContext{eAudNone};
  std::atomic<bool> mSysExFilterReported{false};
  std::atomic<bool> mSysExFilterOn{false};
  eMode mVirtualMode = eModeProgPlay;
  eMode mSoundMode = eModeProgPlay;
  uint32_t mMasterVolume = 0x3FFF;
  SExtCtlState mExtCtlState = {};
  RTCSTAT mRecallStat = {};
  int32_t mLocalControlMemory = 0;

  // Changes the receive thread hands over, oldest first; and the lock under
  // which the main thread applies them, so that the few reads the receive
  // thread makes itself never meet a change half made.
  std::mutex mInboxLock;
  std::deque<std::function<int32_t()>> mInbox;
  std::recursive_mutex mModelLock;
};

// Creates the object for the plug-in effect; the caller deletes it through
// the interface.
IRemoteSynth* RemoteSynthCreate(IPlugInHost* plugIn);

}  // namespace Z52407
