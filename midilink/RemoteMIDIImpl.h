#pragma once
// The instrument's MIDI link as one object: it finds the instrument among the
// MIDI ports and connects to it, holds the connection state, runs every SysEx
// exchange as a transfer session sent by its own worker thread, sends channel
// messages through its timed output queue, tracks bank selects and program
// changes from the instrument, and reports what it receives to its callback.
//
// Connect, Disconnect and the UI operations belong to the main thread. Sends
// may come from any thread: one transfer runs at a time (a second one is busy,
// 0x80000003), channel messages queue. A disconnect waits for a running
// transfer to end before it stops the worker.

#include "foundation/AsyncDispatch.h"
#include "foundation/HfcCriticalSection.h"
#include "foundation/LoopWaits.h"
#include "foundation/XEvent.h"
#include "foundation/XThread.h"
#include "midilink/IMIDIIn.h"
#include "midilink/MIDIOut.h"
#include "midilink/SXRcvCtx.h"
#include "midilink/SXSessionCtx.h"
#include "midilink/SysExMessages.h"
#include "model/IRemoteMIDI.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class CHfcWindow;

class CRemoteMIDIImpl : public Z52407::IRemoteMIDI,
                        public IAsyncDispatchHandler,
                        public IXThreadProc,
                        public IMIDIInCallback {
public:
  CRemoteMIDIImpl();
  ~CRemoteMIDIImpl() override;

  // The window on whose behalf the progress window is shown; set by the owner.
  CHfcWindow* mParentWindow = nullptr;

  bool UIActivate() override;
  void UIDeactivate() override;
  bool UIIsActive() const override;
  bool UIIsAborted() const override;
  void UICancel() override;
  bool UIConfigure(const char* text, uint32_t total, uint32_t scale, uint32_t offset) override;
  void UIProgress(uint32_t total, uint32_t position, const char* text) override;
  int32_t UIWait(uint32_t ms) override;

  bool Connect(Z52407::IRemoteMIDICallback* callback, bool standalone) override;
  bool Connect(Z52407::IRemoteMIDICallback* callback, bool standalone, std::string portName) override;
  bool Connect(Z52407::IRemoteMIDICallback* callback, bool standalone, std::string inputName,
               std::string outputName) override;
  void Disconnect() override;
  bool GetConnectionState(MIDIDevKey* output, MIDIDevKey* input, DEVICEINQUIRYDATA* identity,
                          MODEANDSTATE* modeAndState) const override;
  bool InstrumentPresent() const override;

  void OnModeChanged() override;
  void OnReinitialized() override;
  eMode GetMode() const override;
  uint16_t GetBnkPgmPair() const override;
  int32_t GetGlobalChannel() const override;
  // A copy of the record taken at the call, which the next call replaces;
  // for the main thread.
  const MODEANDSTATE* GetModeAndState() const override;
  BankMap GetBankMap() override;
  void SetBankMap(BankMap map) override;
  void SetGlobalChannel(int32_t channel) override;
  eDevType GetDevType() override;
  void SetPrgChgToGUI(bool on) override;
  bool GetSongRunning() override;
  int32_t GetSystemVersion() const override;
  int32_t HasEXBVortane() const override;
  bool HasEXBQ512() const override;
  bool HasEXBFireWire() const override;
  void Fake_FullOption() override;

  int32_t SendShortMsg(int64_t time, const void* bytes, uint32_t length) override;
  int32_t SendProgramChange(Z52407::eBankID bank, uint32_t program) override;
  int32_t SendModeAndStateReq() override;
  int32_t SendCurProgDumpReq() override;
  int32_t SendProgDumpReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendCurCombiDumpReq() override;
  int32_t SendCombiDumpReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendCurSongTimbreDumpReq() override;
  int32_t SendSongTimbreDumpReq(int32_t song) override;
  int32_t SendSongTimbreCtrlDumpReq(int32_t song) override;
  int32_t SendGlobalDumpReq() override;
  int32_t SendDrumkitDumpReq(Z52407::eBankID bank, int32_t kit) override;
  int32_t SendArpPatternDump(int32_t pattern, const void* bytes, uint32_t length, bool store) override;
  int32_t SendArpPatternDumpReq(int32_t pattern) override;
  int32_t SendSongControlDumpReq(int32_t song) override;
  int32_t SendSongEventDumpReq(int32_t song) override;
  int32_t SendSysEXFilter(Z52407::eSysExStatCmd command, bool value) override;

  int32_t SendProgWriteReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendCombiWriteReq(Z52407::eBankID bank, int32_t index) override;
  int32_t SendProgBankStoreReq(Z52407::eBankID bank) override;
  int32_t SendCombiBankStoreReq(Z52407::eBankID bank) override;
  int32_t SendCurSongTimbreStoreReq() override;
  int32_t SendDrumKitStoreBankReq() override;
  int32_t SendArpPatStoreBankReq() override;

  // Dumps. A record of fixed size leaves whole and alone: exactly its size is
  // sent from the caller's buffer, and a null buffer, or one shorter than the
  // record, is refused with 0x80000001 before anything is sent. Song control
  // and event data vary in length and may be empty.
  int32_t SendCurProgDump(const void* bytes, uint32_t length) override;
  int32_t SendProgDump(Z52407::eBankID bank, int32_t index, const void* bytes, uint32_t length,
                       bool write) override;
  int32_t SendCurCombiDump(const void* bytes, uint32_t length) override;
  int32_t SendCombiDump(Z52407::eBankID bank, int32_t index, const void* bytes, uint32_t length,
                        bool write) override;
  int32_t SendCurSongTimbreDump(const void* bytes, uint32_t length) override;
  int32_t SendSongSetDump(int32_t song, const void* timbres, uint32_t timbresLength,
                          const void* control, uint32_t controlLength, const void* events,
                          uint32_t eventsLength, bool newSong) override;
  int32_t SendSongTimbreDump(int32_t song, const void* bytes, uint32_t length) override;
  int32_t SendSongControlDump(int32_t song, const void* bytes, uint32_t length) override;
  int32_t SendSongEventDump(int32_t song, const void* bytes, uint32_t length) override;
  // 0 whatever the instrument answers; the failure of the transfer itself
  // (not connected, busy, cancelled, no answer) is returned.
  int32_t SendSongDeleteDump(int32_t song, const void* data) override;
  int32_t SendGlobalDump(const void* bytes, uint32_t length) override;
  int32_t SendDrumkitDump(Z52407::eBankID bank, int32_t kit, const void* bytes, uint32_t length,
                          bool store) override;

  int32_t SendMasterVolumeChange(uint32_t volume) override;
  int32_t SendGMSystemOn() override;
  int32_t SendModeChange(uint8_t mode) override;
  int32_t SendParamChange(uint8_t kind, int32_t id, int32_t value) override;
  int32_t SendDrumkitParamChange(uint32_t kit, uint32_t key, int32_t parameter, int32_t value) override;
  int32_t SendArpPatternParamChange(uint32_t pattern, int32_t parameter, uint32_t step,
                                    int32_t value, int32_t selector) override;

  std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override;
  std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override;

  void OnAsyncTimer(int32_t id) override;
  // Event 1: a large dump arrives unasked; it gets a receive session.
  void OnAsyncEvent(int32_t type, int32_t param) override;
  // The send worker.
  int ThreadProc() override;
  void OnMIDIShort(IMIDIIn* source, int64_t timeStamp, const void* bytes, uint32_t length) override;
  void OnMIDILong(IMIDIIn* source, int64_t timeStamp, const void* bytes, uint32_t length) override;

private:
  using OpenInputs = std::vector<std::pair<std::unique_ptr<IMIDIIn>, MIDIDevKey>>;

  // A bank select not seen since the connect or the last change of mode.
  static constexpr uint8_t kUnknownBank = 0xFF;
  // Loops go on while results are not negative and return the last.
  static bool Failed(int32_t r) { return r < 0; }

  // Runs one transfer; the caller has checked the connection where needed.
  int32_t DoSXSession_No_Connect_lookup(uint32_t flags, uint32_t txTotal, const uint8_t* header,
                                        uint32_t headerLength, const void* payload,
                                        uint32_t payloadLength, uint32_t rxTotal, const SXSig& ok,
                                        const SXSig& fail, uint32_t timeoutMs);
  // The rest of a transfer that has begun: the worker sends, the answer, the
  // timeout or a cancel ends the wait, and the session ends.
  int32_t RunBegunSession(uint32_t flags, uint32_t timeoutMs);
  int32_t Session(uint32_t flags, uint32_t txTotal, const Z52407::SysExBytes& header,
                  uint32_t rxTotal, const SXSig& ok, const SXSig& fail, uint32_t timeoutMs,
                  const void* payload = nullptr, uint32_t payloadLength = 0);
  int32_t HandleSendSysex(const uint8_t* header, uint32_t headerLength, const void* payload,
                          uint32_t payloadLength);
  // The instrument header with the current channel, then the given bytes.
  SXSig HeaderSig(std::initializer_list<uint8_t> tail) const;
  // The first flags for the instrument's own port, the second for any other.
  uint32_t PortFlags(uint32_t own, uint32_t other);

  // Connect.
  // What every connect does first: the worker started, the window opened
  // (true when this call opened it) and the ports listed.
  bool PrepareConnect(Z52407::IRemoteMIDICallback* callback, bool standalone);
  void buildMidiDeviceArray();
  bool ConnectPair(std::unique_ptr<IMIDIIn> input, const MIDIDevKey& inputKey,
                   const MIDIDevKey& outputKey);
  int32_t SendIdentityRequest();
  bool FinishConnect(bool windowOpened);
  void StopWorker();
  void ClearState();
  void SetKeys(const MIDIDevKey& output, const MIDIDevKey& input);
  MODEANDSTATE ModeAndState() const;

  // Receive.
  void OnRcvSysEx(IMIDIIn* source, bool final);
  void OnRcvDump(const uint8_t* raw, uint32_t length, bool final);
  void OnRcvCurDump(const uint8_t* raw, uint32_t length, bool final);
  void TrackProgramChange(uint8_t channel, uint8_t program);
  void TrackBankSelect(uint8_t channel, uint8_t controller, uint8_t value);

  // Dumps and requests shared by the single, bank and all-bank forms.
  int32_t ProgDumpReq(int32_t bank, int32_t index);
  int32_t CombiDumpReq(int32_t bank, int32_t index);
  int32_t ProgDump(int32_t bank, int32_t index, const uint8_t* bytes, uint32_t length, bool write);
  int32_t CombiDump(int32_t bank, int32_t index, const uint8_t* bytes, uint32_t length, bool write);
  int32_t StoreRequest(uint8_t type, uint8_t bankByte, uint32_t timeoutMs);
  int32_t WriteRequest(uint8_t type, int32_t bank, int32_t index);
  // One song's timbres; showSent shows the dump leave in the progress window.
  int32_t SongTimbreDump(int32_t song, const void* bytes, bool showSent);
  // A dump answered by a result: the header, `size` bytes of data packed, F7.
  int32_t DumpSession(uint32_t flags, uint32_t txTotal, const Z52407::SysExBytes& header, uint32_t rxTotal,
                      uint32_t timeoutMs, const void* bytes, uint32_t size);

  std::unique_ptr<IAsyncDispatch> mDispatch;
  Z52407::IRemoteMIDICallback* mCallback = nullptr;

  // The connection. The output's pointer is guarded by mOutLock, so that a
  // channel message from another thread never meets an output being deleted.
  mutable CHfcCriticalSection mOutLock;
  std::unique_ptr<CMIDIOut> mOut;
  std::unique_ptr<IMIDIIn> mInHolder;
  std::atomic<IMIDIIn*> mIn{nullptr};  // the input whose messages count
  std::atomic<bool> mConnected{false};
  std::vector<MIDIDevKey> mInKeys;
  std::vector<MIDIDevKey> mOutKeys;

  // The records of the connection: the identity and the mode and state are
  // written on the receive thread, the keys by Connect and Disconnect, and all
  // of them read on the callers' threads. Each is read and written whole under
  // mRecordLock.
  mutable CHfcCriticalSection mRecordLock;
  MIDIDevKey mOutKey;
  MIDIDevKey mInKey;
  DEVICEINQUIRYDATA mIdentity{};
  MODEANDSTATE mModeAndState{};
  mutable MODEANDSTATE mModeAndStateCopy{};  // what GetModeAndState hands out

  std::atomic<int32_t> mGlobalChannel{0};
  std::atomic<uint8_t> mMode{0};
  std::atomic<int32_t> mBankMap{kBankMapCC0Zero};
  std::atomic<uint16_t> mProgMemory{0xFFFF};
  std::atomic<uint16_t> mCombiMemory{0xFFFF};
  std::atomic<uint16_t> mSongMemory{0xFFFF};
  std::atomic<uint8_t> mCC0[16];
  std::atomic<uint8_t> mCC32[16];
  std::atomic<bool> mSongRunning{false};
  std::atomic<int32_t> mFilterValue{-1};

  // Transfers.
  SXRcvCtx mRcv;
  SXSessionCtx mSession;
  XThread mWorker;
  XEvent mWake;
  XEvent mDone;
  std::atomic<bool> mRunning{false};
  int32_t mWorkerResult = 0;  // written by the worker before it sets mDone
};
