#pragma once
// The standalone program's one MIDI object. It owns the program's three
// ports, knows every source of the system and what it was identified as,
// feeds up to three chosen sources (the receive slots) and a clock source to
// the unit, turns the clock into a tempo the unit reads while it renders, and
// drives the hardware controllers attached to a slot over SysEx. It is the
// host's side of the interface exchanged with the unit.
//
// Threads: the main thread (slots, rebuilds, the display flush), the MIDI
// receive thread (both read procedures), the render thread (InProcess and
// the tempo callback: neither locks nor allocates) and whatever threads the
// unit calls the host table from. mMutex guards the slots, the source list
// and the search; mLEDMutex guards the display change lists and is
// always taken after mMutex. A request to a controller releases one level of
// mMutex while it waits for the reply, so the receive thread can deliver it.

#include "foundation/TQBMutex.h"
#include "host/ControllerProtocol.h"
#include "host/MidiClockTempo.h"
#include "host/MidiEndpointList.h"
#include "host/MidiPacketRingBuffer.h"
#include "host/SysExAssembly.h"
#include "host/VelmorHostInterface.h"
#include "platform/AudioFormat.h"
#include "platform/Midi.h"
#include "platform/MusicUnit.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class VelmorHostMIDIManager : public VelmorHostInterface {
public:
  static constexpr int32_t kSlotCount = 3;
  static constexpr int32_t kRingElements = 1024;
  static constexpr uint64_t kReplyWaitMicros = 100000;

  // What a source was identified as.
  enum SourceType : int32_t {
    kBeforeFirstKind = 0,
    kFirstKind = 1,  // the SysEx port of a controller of the first kind
    kAfterFirstKind = 2,
    kHt48 = 3,
    kGeneric = 4,
    kBeforeSecondKind = 5,
    kSecondKind = 6,
    kAfterSecondKind = 7,
  };

  // Exchanges the tables with the unit (none when it refuses), creates the
  // three ports on client and installs the unit's tempo callback; a failing
  // call throws TQBMacOSException.
  VelmorHostMIDIManager(platform::IMidiSystem& system, platform::MidiRef client, platform::IMusicUnit* unit);
  // Releases the slots (each attached controller leaves exclusive mode and
  // is detached from the unit) and every connection.
  ~VelmorHostMIDIManager() override;
  VelmorHostMIDIManager(const VelmorHostMIDIManager&) = delete;
  VelmorHostMIDIManager& operator=(const VelmorHostMIDIManager&) = delete;

  // --- The host table (any thread of the unit's) ---
  void SetLed_velmorvstinterface1(int32_t endpoint, LED_ID id, LED_STATE state, int32_t value) override;
  void SetLcd_velmorvstinterface1(int32_t endpoint, LCD_ID id, LCD_COLOR colour, unsigned char* text) override;
  void SetLedHt48_velmorvstinterface1(int32_t endpoint, LED_Ht48_ID id, LED_STATE state, int32_t value) override;
  void GetCpuCost_velmorvstinterface1(bool* processing, double* loadPercent, bool* third, double* fourth,
                                      bool* fifth) override;
  // Initialises again, on channel, every identified controller of the first
  // or second kind that is attached to an exclusive slot and uses another
  // channel. A controller that is not attached could not answer, so it is
  // left alone. The first failure throws.
  void SetCombiMIDIChannel_velmorvstinterface1(int32_t channel) override;

  // --- Main thread ---
  // A slot outside 0-2 throws TQBIfNotException; an endpoint that the last
  // rebuild did not list throws TQBNullException "sourceData".
  void SetSource(int32_t slot, platform::MidiRef endpoint, bool exclusive);
  // Takes the system's sources anew; new ones are searched for controllers
  // (two messages to every destination, 100 ms each).
  void RebuildDataList(const MIDIEndpointList& list);
  void SetClockSyncSource(platform::MidiRef endpoint);
  // Throws TQBNullException "sourceData" for an unknown endpoint. The second
  // kind's types answer as the first kind's with 0x10000 added to the number.
  void GetSourceType(platform::MidiRef endpoint, int32_t& kind, int32_t& number) const;
  void SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames);
  // The queued light and display changes go out to the controllers attached
  // to an exclusive slot; those of others are dropped. A failing send throws
  // TQBMacOSException and keeps the changes not yet sent.
  void Idle();
  void HandleBankOpen();
  void HandleBankSaveAs();
  void HandlePresetImport();
  void HandlePresetExport();
  void SetKnobMode(int32_t mode);

  // --- Render thread: lock-free ---
  void InProcess(const platform::SAudioTimeStamp* time);
  // Where an event stamped hostMicros falls in the next render cycle: its
  // distance from the start of the last one, within the buffer.
  int32_t CalcMIDISampleOffset(uint64_t hostMicros) const;
  static int32_t MIDIClockSync_HostCallbacks_GetBeatAndTempoProc(void* manager, double* currentBeat,
                                                                 double* currentTempo);

  // --- Receive thread ---
  void HandleMIDIPackets(const platform::MidiPacketList* list, platform::MidiRef source);
  void MIDIClockSync_HandleMIDIPackets(const platform::MidiPacketList& list);

  // The changes waiting for the next flush, of all three kinds.
  size_t PendingDisplayChanges();

private:
  struct ExclusiveData {
    int32_t mChannel = 0;
    platform::MidiRef mDestination = 0;
    platform::MidiRef mSecondSource = 0;
  };
  struct SourceData {
    platform::MidiRef mEndpoint = 0;
    int32_t mSourceType = kGeneric;
    int32_t mNumber = 0;
    std::unique_ptr<ExclusiveData> mTAVOExclusiveData;
    bool mFound = false;
  };
  struct SlotData {
    SourceData* mSourceData = nullptr;
    bool mExclusive = false;
    SysExAssembly mSysEx;
  };
  struct FindExData {
    int32_t mSourceIndex = 0;
    platform::MidiRef mDestination = 0;
    SysExAssembly mSysEx;
  };
  struct LedChange {
    platform::MidiRef endpoint;
    uint8_t number;
    uint8_t stateCode;
    int32_t value;
  };
  struct LcdChange {
    platform::MidiRef endpoint;
    uint8_t index;
    int32_t colour;
    ControllerProtocol::Text text;
  };

  static void MIDIInputProc(const platform::MidiPacketList& list, void* manager, void* source);
  static void MIDIClockSync_MIDIReadProc(const platform::MidiPacketList& list, void* manager, void* connection);

  // An endpoint as the reference constant of its connection.
  static void* EndpointAsRef(platform::MidiRef endpoint) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(endpoint));
  }
  SourceData* FindSource(platform::MidiRef endpoint) const;
  void ReleaseSlot(SlotData& slot);
  void AttachSlot(SlotData& slot);
  void Connect(platform::MidiRef source);
  void Disconnect(platform::MidiRef source);
  void ForwardToUnit(const MIDIPacketRingBuffer::Element& element);

  // Search (mMutex held once).
  void BuildSourceDataList(const MIDIEndpointList& list);
  void Probe(const MIDIEndpointList& list, const ControllerProtocol::Message& message);
  void IdentifyFound(const MIDIEndpointList& list, int32_t& highestHt48, int32_t& highestController);
  void DisposeSourceDataList();

  // Requests (mMutex held once by the caller).
  void ChangeExclusiveMode(uint8_t subModel, platform::MidiRef source, platform::MidiRef destination,
                           int32_t channel, bool on);
  int32_t DeviceInquiry(platform::MidiRef source, platform::MidiRef destination);
  void ExclusiveInitialize(uint8_t subModel, platform::MidiRef source, platform::MidiRef destination,
                           int32_t channelBefore, int32_t newChannel);
  // Sends message and waits up to 100 ms for the reply that ends the wait;
  // answered() then says whether it was the one hoped for, else
  // TQBIfNotException(expression) is thrown.
  void Request(platform::MidiRef source, platform::MidiRef destination, const ControllerProtocol::Message& message,
               const char* expression, bool (VelmorHostMIDIManager::*answered)() const);
  bool ExclusiveModeAnswered() const { return mChangeExclusiveModeCompleted.load(); }
  bool InquiryAnswered() const { return mDeviceInquiryGlobalMIDIChannel.load() != -1; }
  bool PacketAnswered() const { return mExclusiveInitializeCompleted.load(); }
  void EndWait();
  void Send(platform::MidiRef destination, const ControllerProtocol::Message& message);

  // Received SysEx (receive thread, under a try-lock of mMutex).
  void AssembleSysEx();
  SysExAssembly* AssemblyFor(platform::MidiRef source, FindExData** find);
  void HandleSysEx(platform::MidiRef source, const uint8_t* message, int32_t length, FindExData* find);

  platform::IMidiSystem& mSystem;
  mutable TQBMutex mMutex{TQBMutex::kRecursive};
  TQBMutex mLEDMutex{TQBMutex::kRecursive};
  platform::MidiRef mClient;
  platform::IMusicUnit* mUnit;
  platform::MidiRef mInputPort = 0;
  platform::MidiRef mClockSyncInputPort = 0;
  platform::MidiRef mOutputPort = 0;
  platform::MidiRef mClockSyncSource = 0;
  // The receive thread never waits for mMutex: a slot change holds it while
  // it disconnects a source, and the disconnection waits for a delivery
  // under way. The ring has a lock of its own, only ever held briefly.
  std::mutex mRingMutex;
  MIDIPacketRingBuffer mPacketRing{kRingElements};
  std::vector<std::unique_ptr<SourceData>> mSourceDataList;
  SlotData mSlots[kSlotCount];
  std::atomic<double> mSampleRate{0.0};
  std::atomic<uint32_t> mBufferFrameSize{0};
  std::atomic<uint64_t> mLastRenderHostMicros{0};

  // The request that waits, written by the requesting thread and answered on
  // the receive thread.
  std::atomic<bool> mWaitingReply{false};
  std::atomic<platform::MidiRef> mAwaitedSource{0};
  std::atomic<bool> mScanning{false};
  std::atomic<platform::MidiRef> mProbeDestination{0};
  std::vector<std::unique_ptr<FindExData>> mFindExDataList;
  std::atomic<int32_t> mDeviceInquiryGlobalMIDIChannel{-1};
  std::atomic<int32_t> mRequestedExclusiveMode{0};
  std::atomic<bool> mChangeExclusiveModeCompleted{false};
  std::atomic<int32_t> mInitializePacketIndex{0};
  std::atomic<bool> mExclusiveInitializeCompleted{false};
  std::atomic<bool> mSecondKindController{false};
  std::mutex mReplyMutex;  // only for the wake-up of the waiting thread
  std::condition_variable mReplyArrived;

  IVELMORVST_velmorvstinterface1* mUnitInterface = nullptr;
  std::vector<LedChange> mLEDChanges;
  std::vector<LcdChange> mLCDChanges;
  std::vector<LedChange> mHt48LEDChanges;
  MidiClockTempo mClock;
};
