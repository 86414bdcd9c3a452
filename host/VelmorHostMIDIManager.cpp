/*
 * Connects MIDI sources to the music unit. Received packets go into a ring, from there to the unit
 * as events with a sample offset, and then on to the assembly of controller messages; a separate
 * port feeds the clock that estimates the tempo. Slots choose the sources, and an exclusive slot
 * also hands its controller over to the unit. The offsets rest on the last render time, which
 * InProcess must keep current. Slot and source changes are guarded by mMutex, the ring by
 * mRingMutex.
 */
#include "host/VelmorHostMIDIManager.h"

#include "foundation/TQBException.h"
#include "host/CpuLoad.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

void ThrowIfFailed(int32_t status, const char* call) {
  if (status != 0) throw TQBMacOSException(status, call);
}

// How many bytes a status byte takes with its data; 0 for F0, which the
// walk passes over to the next status byte.
int32_t MessageLength(uint8_t status) {
  // The mask joins Cn and Dn: C5 and D5 both give C0 and take 2 bytes, while 95 gives 80 and E5
  // gives E0, so they take 3.
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;  // Cn and Dn carry one data byte
  switch (status) {
    case 0xF0: return 0;
    case 0xF2: return 3;
    case 0xF1:
    case 0xF3: return 2;
    default: return 1;
  }
}

}  // namespace

VelmorHostMIDIManager::VelmorHostMIDIManager(platform::IMidiSystem& system, platform::MidiRef client,
                                             platform::IMusicUnit* unit)
    : mSystem(system), mClient(client), mUnit(unit) {
  // The unit's table stays null without a unit or when it refuses, so each use of it is guarded by
  // a test.
  mUnitInterface = InitializeForHost(unit, this);
  // A constructor that throws gets no destructor call, so what the unit was given has to be taken
  // back here.
  try {
    ThrowIfFailed(mSystem.InputPortCreate(client, "Velmor Input Port", &MIDIInputProc, this, &mInputPort),
                  "MIDIInputPortCreate");
    ThrowIfFailed(mSystem.InputPortCreate(client, "Velmor ClockSync Input Port", &MIDIClockSync_MIDIReadProc, this,
                                          &mClockSyncInputPort),
                  "MIDIInputPortCreate");
    ThrowIfFailed(mSystem.OutputPortCreate(client, "Velmor Output Port", &mOutputPort), "MIDIOutputPortCreate");
    if (unit != nullptr) {
      platform::SMusicUnitHostCallbacks callbacks;
      callbacks.userData = this;
      callbacks.beatAndTempo = &MIDIClockSync_HostCallbacks_GetBeatAndTempoProc;
      ThrowIfFailed(unit->SetHostCallbacks(callbacks), "AudioUnitSetProperty");
    }
  } catch (...) {
    // The unit holds our table already: it must not reach a manager that
    // was never made, so it is told of none.
    if (unit != nullptr) unit->SetHostCallbacks(platform::SMusicUnitHostCallbacks());
    InitializeForHost(unit, nullptr);
    throw;
  }
}

VelmorHostMIDIManager::~VelmorHostMIDIManager() {
  // Slots are released first, while the ports and the source entries they point to still exist;
  // the source list goes last.
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    try {
      SetSource(slot, 0, false);
    } catch (...) {
      // Releasing swallows its own failures; what is left cannot stop the exit.
    }
  }
  if (mClockSyncSource != 0) mSystem.PortDisconnectSource(mClockSyncInputPort, mClockSyncSource);
  // The callbacks carry this manager as user data, so the unit must drop them before it is gone.
  if (mUnit != nullptr) mUnit->SetHostCallbacks(platform::SMusicUnitHostCallbacks());
  DisposeSourceDataList();
}

VelmorHostMIDIManager::SourceData* VelmorHostMIDIManager::FindSource(platform::MidiRef endpoint) const {
  for (const auto& s : mSourceDataList) {
    if (s->mEndpoint == endpoint) return s.get();
  }
  return nullptr;
}

void VelmorHostMIDIManager::Connect(platform::MidiRef source) {
  // The endpoint travels as the connection's reference, from which MIDIInputProc learns where the
  // packets came from.
  ThrowIfFailed(mSystem.PortConnectSource(mInputPort, source, EndpointAsRef(source)), "MIDIPortConnectSource");
}

void VelmorHostMIDIManager::Disconnect(platform::MidiRef source) {
  ThrowIfFailed(mSystem.PortDisconnectSource(mInputPort, source), "MIDIPortDisconnectSource");
}

// Endpoint 0 empties the slot. A bad index or an unknown endpoint throws before the slot is
// touched, so its present source stays connected.
void VelmorHostMIDIManager::SetSource(int32_t slotIndex, platform::MidiRef endpoint, bool exclusive) {
  TQBStMutexLock lock(mMutex);
  if (!(0 <= slotIndex && slotIndex < kSlotCount)) {
    throw TQBIfNotException("0 <= inSlotIndex && inSlotIndex < VelmorHostMIDIManager_MIDIReveiveSlotCount", nullptr);
  }
  SourceData* entry = nullptr;
  if (endpoint != 0) {
    entry = FindSource(endpoint);
    if (entry == nullptr) throw TQBNullException("sourceData", nullptr);
  }
  // The Ht48zP controller is only ever driven.
  const bool newExclusive = entry != nullptr && (exclusive || entry->mSourceType == kHt48);
  SlotData& slot = mSlots[slotIndex];
  // Choosing the same source in the same mode again must not put a controller through a release
  // and a new start.
  if (slot.mSourceData == entry && slot.mExclusive == newExclusive) return;
  // ReleaseSlot reads the old source and mode from the slot and AttachSlot the new ones, so the
  // fields change between the two calls.
  ReleaseSlot(slot);
  slot.mSourceData = entry;
  slot.mExclusive = newExclusive;
  // Drops a message half collected from the old source, which would otherwise run on into the new
  // one's bytes.
  slot.mSysEx.Reset();
  if (entry != nullptr) AttachSlot(slot);
}

// Undoes AttachSlot without letting any exception out. The main endpoint has a try block of its
// own, so it is disconnected even when the controller's release failed. The slot's fields are left
// for the caller to overwrite.
void VelmorHostMIDIManager::ReleaseSlot(SlotData& slot) {
  SourceData* old = slot.mSourceData;
  if (old == nullptr) return;
  try {
    if (slot.mExclusive && mUnitInterface != nullptr) mUnitInterface->DetachController_velmorvstinterface1(old->mEndpoint);
    if ((old->mSourceType == kFirstKind || old->mSourceType == kSecondKind) && old->mTAVOExclusiveData) {
      const ExclusiveData& x = *old->mTAVOExclusiveData;
      if (x.mSecondSource != 0) Disconnect(x.mSecondSource);
      if (slot.mExclusive) {
        const uint8_t sub =
            old->mSourceType == kFirstKind ? ControllerProtocol::kSubFirstKind : ControllerProtocol::kSubSecondKind;
        ChangeExclusiveMode(sub, old->mEndpoint, x.mDestination, x.mChannel, false);
      }
    }
  } catch (...) {
    // A controller that does not answer its release is let go all the same.
  }
  try {
    Disconnect(old->mEndpoint);
  } catch (...) {
  }
}

// The sources are connected before the inquiry, so that what the controller sends back can reach
// the input port. A slot that is not exclusive needs only the connection.
void VelmorHostMIDIManager::AttachSlot(SlotData& slot) {
  SourceData& entry = *slot.mSourceData;
  Connect(entry.mEndpoint);
  if (!slot.mExclusive) return;
  if (entry.mSourceType == kHt48) {
    if (mUnitInterface != nullptr) mUnitInterface->AttachController_velmorvstinterface1(1, entry.mEndpoint);
    return;
  }
  // Other kinds, and controllers without exclusive data, stay connected as plain sources even in
  // an exclusive slot.
  if ((entry.mSourceType != kFirstKind && entry.mSourceType != kSecondKind) || !entry.mTAVOExclusiveData) return;
  ExclusiveData& x = *entry.mTAVOExclusiveData;
  if (x.mSecondSource != 0) Connect(x.mSecondSource);
  const int32_t globalChannel = DeviceInquiry(entry.mEndpoint, x.mDestination);
  x.mChannel = 1;
  if (mUnitInterface != nullptr) {
    int32_t asked = 0;
    mUnitInterface->GetCombiMIDIChannel_velmorvstinterface1(&asked);
    const int32_t low = asked & 0xFF;
    // Only the low byte counts, and 16 or more falls back to 0: 0x0105 gives channel 5, 0x0010
    // gives 0. Without a unit the channel stays 1.
    x.mChannel = low < 16 ? low : 0;
  }
  const bool second = entry.mSourceType == kSecondKind;
  mSecondKindController = second;
  ExclusiveInitialize(second ? ControllerProtocol::kSubSecondKind : ControllerProtocol::kSubFirstKind,
                      entry.mEndpoint, x.mDestination, globalChannel, x.mChannel);
  // The unit is told last, so a failed start throws before it takes the controller. The kinds are
  // numbered 0 for the first, 2 for the second and 1 for the Ht48 above.
  if (mUnitInterface != nullptr) mUnitInterface->AttachController_velmorvstinterface1(second ? 2 : 0, entry.mEndpoint);
}

void VelmorHostMIDIManager::SetClockSyncSource(platform::MidiRef endpoint) {
  TQBStMutexLock lock(mMutex);
  if (endpoint == mClockSyncSource) return;
  if (mClockSyncSource != 0) {
    // A failure here throws before mClockSyncSource changes, so the old source stays recorded.
    ThrowIfFailed(mSystem.PortDisconnectSource(mClockSyncInputPort, mClockSyncSource), "MIDIPortDisconnectSource");
  }
  mClockSyncSource = endpoint;
  if (endpoint != 0) {
    ThrowIfFailed(mSystem.PortConnectSource(mClockSyncInputPort, endpoint, nullptr), "MIDIPortConnectSource");
  }
}

void VelmorHostMIDIManager::GetSourceType(platform::MidiRef endpoint, int32_t& kind, int32_t& number) const {
  TQBStMutexLock lock(mMutex);
  const SourceData* s = FindSource(endpoint);
  if (s == nullptr) throw TQBNullException("sourceData", nullptr);
  kind = s->mSourceType;
  number = s->mNumber;
  // This range of kinds is reported from 0 upwards and marked in the number instead:
  // kBeforeSecondKind with number 2 comes out as kind 0 and number 0x10002.
  if (kind >= kBeforeSecondKind && kind <= kAfterSecondKind) {
    kind -= kBeforeSecondKind;
    number += 0x10000;
  }
}

void VelmorHostMIDIManager::SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames) {
  mSampleRate = sampleRate;
  mBufferFrameSize = frames;
}

void VelmorHostMIDIManager::InProcess(const platform::SAudioTimeStamp* time) {
  // A stamp without a valid host time leaves the last good one in place.
  if (time != nullptr && (time->flags & platform::kAudioTimeStampHostTimeValid) != 0) {
    mLastRenderHostMicros.store(time->hostMicros, std::memory_order_release);
  }
}

// Turns the time since the last render into a frame of the buffer: at 48000 Hz, 5000 microseconds
// give 240. A stamp before the render gives 0, and one past the end gives the last frame, 511 of
// 512.
int32_t VelmorHostMIDIManager::CalcMIDISampleOffset(uint64_t hostMicros) const {
  const uint64_t last = mLastRenderHostMicros.load(std::memory_order_acquire);
  const uint32_t frames = mBufferFrameSize.load();
  // Without a render or a buffer size there is nothing to measure against; frames - 1 would also
  // wrap round for 0.
  if (last == 0 || frames == 0) return 0;
  // The cast makes an earlier stamp a small negative distance rather than a huge unsigned one.
  const double d = static_cast<double>(static_cast<int64_t>(hostMicros - last));
  // Clamped while a double, so that a stamp far off cannot overflow the int.
  const double o = std::clamp(mSampleRate.load() * d / 1000000.0 + 0.5, 0.0, static_cast<double>(frames - 1));
  return static_cast<int32_t>(o);
}

int32_t VelmorHostMIDIManager::MIDIClockSync_HostCallbacks_GetBeatAndTempoProc(void* manager, double* currentBeat,
                                                                             double* currentTempo) {
  // The beat is reported as 0 throughout; the tempo is the clock's estimate. Either pointer may be
  // null.
  if (currentBeat != nullptr) *currentBeat = 0.0;
  if (currentTempo != nullptr) *currentTempo = static_cast<VelmorHostMIDIManager*>(manager)->mClock.Tempo();
  return 0;
}

void VelmorHostMIDIManager::MIDIInputProc(const platform::MidiPacketList& list, void* manager, void* source) {
  static_cast<VelmorHostMIDIManager*>(manager)->HandleMIDIPackets(
      &list, static_cast<platform::MidiRef>(reinterpret_cast<uintptr_t>(source)));
}

void VelmorHostMIDIManager::MIDIClockSync_MIDIReadProc(const platform::MidiPacketList& list, void* manager, void*) {
  static_cast<VelmorHostMIDIManager*>(manager)->MIDIClockSync_HandleMIDIPackets(list);
}

// Cuts one ring element into events, which share a single offset: 90 3C 64 90 40 64 becomes two.
// An element without a time stamp counts as arriving now.
void VelmorHostMIDIManager::ForwardToUnit(const MIDIPacketRingBuffer::Element& e) {
  if (mUnit == nullptr) return;
  const uint64_t stamp = e.timeStamp > 0 ? static_cast<uint64_t>(e.timeStamp) : platform::MonotonicMicros();
  const uint32_t offset = static_cast<uint32_t>(CalcMIDISampleOffset(stamp));
  int32_t i = 0;
  while (i < e.length) {
    const uint8_t s = e.data[i];
    // A data byte where a status is expected is skipped. This also passes over the body of an F0
    // message, as F0 itself advances by one.
    if (s < 0x80) {
      ++i;
      continue;
    }
    // A message cut short by the element's end is sent with 0 for the missing bytes, and nothing
    // is read past the length.
    const uint8_t b1 = i + 1 < e.length ? e.data[i + 1] : 0;
    const uint8_t b2 = i + 2 < e.length ? e.data[i + 2] : 0;
    mUnit->MidiEvent(s, b1, b2, offset);
    const int32_t step = MessageLength(s);
    i += step > 0 ? step : 1;
  }
}

void VelmorHostMIDIManager::HandleMIDIPackets(const platform::MidiPacketList* list, platform::MidiRef source) {
  if (list != nullptr) {
    std::lock_guard<std::mutex> lock(mRingMutex);
    for (const platform::MidiPacket& p : *list) {
      // A packet longer than an element took several; each is forwarded.
      const int32_t used = std::min(mPacketRing.Push(source, p), mPacketRing.Length());
      // During a scan the packets are still stored, but the unit does not get them.
      if (mScanning) continue;
      for (int32_t i = mPacketRing.Length() - used; i < mPacketRing.Length(); ++i) ForwardToUnit(mPacketRing.At(i));
    }
  }
  // Runs after the ring's lock is released, and also for a null list, which then just continues
  // the assembly.
  AssembleSysEx();
}

void VelmorHostMIDIManager::MIDIClockSync_HandleMIDIPackets(const platform::MidiPacketList& list) {
  bool ticked = false;
  for (const platform::MidiPacket& p : list) {
    const uint64_t stamp = p.timeStamp > 0 ? static_cast<uint64_t>(p.timeStamp) : platform::MonotonicMicros();
    for (uint8_t byte : p.data) {
      // F8 is the MIDI timing clock; other bytes on this port are ignored.
      if (byte != 0xF8) continue;
      mClock.Tick(stamp);
      ticked = true;
      if (mUnit != nullptr) mUnit->MidiEvent(0xF8, 0, 0, static_cast<uint32_t>(CalcMIDISampleOffset(stamp)));
    }
  }
  // The estimate is made once after the whole list, not at each tick, and left out when no tick
  // came.
  if (ticked) mClock.Estimate();
}

// Fills in what the caller asks for: null pointers are skipped, and the last three values are
// fixed.
void VelmorHostMIDIManager::GetCpuCost_velmorvstinterface1(bool* processing, double* loadPercent, bool* third,
                                                           double* fourth, bool* fifth) {
  if (processing != nullptr) *processing = CalcCPULoad_GetIsProcessing();
  if (loadPercent != nullptr) {
    float load = 0.0f;
    // Without a reading the load counts as 0; a load of 0.25 is reported as 25 percent.
    if (!CalcCPULoad_GetCPULoad(&load)) load = 0.0f;
    *loadPercent = static_cast<double>(load * 100.0f);
  }
  if (third != nullptr) *third = false;
  if (fourth != nullptr) *fourth = 0.0;
  if (fifth != nullptr) *fifth = false;
}

// This and the following calls pass straight to the unit and do nothing when it gave no table.
void VelmorHostMIDIManager::HandleBankOpen() {
  if (mUnitInterface != nullptr) mUnitInterface->BankOpen_velmorvstinterface1();
}

void VelmorHostMIDIManager::HandleBankSaveAs() {
  if (mUnitInterface != nullptr) mUnitInterface->BankSaveAs_velmorvstinterface1();
}

void VelmorHostMIDIManager::HandlePresetImport() {
  if (mUnitInterface != nullptr) mUnitInterface->PresetImport_velmorvstinterface1();
}

void VelmorHostMIDIManager::HandlePresetExport() {
  if (mUnitInterface != nullptr) mUnitInterface->PresetExport_velmorvstinterface1();
}

void VelmorHostMIDIManager::SetKnobMode(int32_t mode) {
  if (mUnitInterface != nullptr) mUnitInterface->SetKnobMode_velmorvstinterface1(mode);
}
