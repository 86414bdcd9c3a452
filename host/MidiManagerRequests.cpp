// The MIDI manager's conversation with the hardware controllers: requests
// that wait for their reply, the initialisation, the assembly and decoding
// of what the controllers send.

#include "host/VelmorHostMIDIManager.h"

#include "foundation/TQBException.h"
#include "platform/Clock.h"

// Throwing on a bad status is what stops a flush in Idle at the failed change and ends a Request
// before it waits.
void VelmorHostMIDIManager::Send(platform::MidiRef destination, const ControllerProtocol::Message& message) {
  platform::MidiPacketList packets(1);
  packets[0].timeStamp = 0;
  packets[0].data = message;
  const platform::MidiStatus status = mSystem.Send(mOutputPort, destination, packets);
  if (status != platform::kMidiOk) throw TQBMacOSException(status, "MIDISend");
}

void VelmorHostMIDIManager::EndWait() {
  // The flag changes under the waiter's mutex; otherwise it could change between the waiter's test
  // and its sleep, and the notification would be lost.
  std::lock_guard<std::mutex> lock(mReplyMutex);
  mWaitingReply = false;
  mReplyArrived.notify_all();
}

// Must be called with mMutex held. It sends the message, waits at most kReplyWaitMicros for
// EndWait and then asks answered whether the reply left the expected result. Silence and a refusal
// both end in a TQBIfNotException that carries expression.
void VelmorHostMIDIManager::Request(platform::MidiRef source, platform::MidiRef destination,
                                    const ControllerProtocol::Message& message, const char* expression,
                                    bool (VelmorHostMIDIManager::*answered)() const) {
  // Both are set before the message goes out, because the reply can come in before Send has
  // returned and HandleSysEx drops replies nobody waits for.
  mAwaitedSource = source;
  mWaitingReply = true;
  {
    // AssembleSysEx decodes the reply only when it gets mMutex, so holding it through the wait
    // would keep the reply out. Other threads may change what mMutex guards in the meantime.
    TQBStMutexUnlock unlock(mMutex);
    try {
      Send(destination, message);
    } catch (...) {
      mWaitingReply = false;
      throw;
    }
    std::unique_lock<std::mutex> lock(mReplyMutex);
    // A reply that came before this point has already cleared the flag, and the wait ends at once.
    platform::WaitUntilMicros(mReplyArrived, lock, platform::MonotonicMicros() + kReplyWaitMicros,
                              [this] { return !mWaitingReply.load(); });
    // After a timeout this makes HandleSysEx pass over a reply that comes late.
    mWaitingReply = false;
  }
  if (!(this->*answered)()) throw TQBIfNotException(expression, nullptr);
}

void VelmorHostMIDIManager::ChangeExclusiveMode(uint8_t subModel, platform::MidiRef source,
                                                platform::MidiRef destination, int32_t channel, bool on) {
  mRequestedExclusiveMode = on ? 1 : 0;
  // Cleared before each request, so an earlier success cannot count as the answer to this one.
  mChangeExclusiveModeCompleted = false;
  Request(source, destination, ControllerProtocol::ExclusiveModeMessage(subModel, channel, on),
          "mChangeExclusiveModeCompleted", &VelmorHostMIDIManager::ExclusiveModeAnswered);
}

int32_t VelmorHostMIDIManager::DeviceInquiry(platform::MidiRef source, platform::MidiRef destination) {
  // The value -1 marks that no reply came; a reply overwrites it with its channel.
  mDeviceInquiryGlobalMIDIChannel = -1;
  Request(source, destination, ControllerProtocol::IdentityRequest(), "mDeviceInquiryGlobalMIDIChannel != -1",
          &VelmorHostMIDIManager::InquiryAnswered);
  return mDeviceInquiryGlobalMIDIChannel;
}

void VelmorHostMIDIManager::ExclusiveInitialize(uint8_t subModel, platform::MidiRef source,
                                                platform::MidiRef destination, int32_t channelBefore,
                                                int32_t newChannel) {
  // Stands outside the try: when it fails, no initial packet has gone out and there is nothing to
  // undo.
  ChangeExclusiveMode(subModel, source, destination, channelBefore, true);
  const auto packets = ControllerProtocol::InitialPackets(subModel, channelBefore, newChannel);
  try {
    for (int32_t i = 0; i < static_cast<int32_t>(packets.size()); ++i) {
      // HandleSysEx compares each acknowledgement with this index: one for packet 1 that arrives
      // while packet 2 is awaited is passed over, and the wait goes on.
      mInitializePacketIndex = i;
      mExclusiveInitializeCompleted = false;
      Request(source, destination, packets[static_cast<size_t>(i)], "mExclusiveInitializeCompleted",
              &VelmorHostMIDIManager::PacketAnswered);
    }
  } catch (...) {
    // Packet 0 may have moved the controller to the new channel already.
    ChangeExclusiveMode(subModel, source, destination, newChannel, false);
    // The caller sees the failure that stopped the packets, unless switching the mode off fails as
    // well; then that exception leaves instead.
    throw;
  }
}

void VelmorHostMIDIManager::SetCombiMIDIChannel_velmorvstinterface1(int32_t channel) {
  TQBStMutexLock lock(mMutex);
  // Going through the sources rather than the slots initialises a controller once, even when
  // several slots hold it.
  for (const auto& s : mSourceDataList) {
    if ((s->mSourceType != kFirstKind && s->mSourceType != kSecondKind) || !s->mTAVOExclusiveData) continue;
    bool attached = false;
    for (const SlotData& slot : mSlots) attached = attached || (slot.mSourceData == s.get() && slot.mExclusive);
    ExclusiveData& x = *s->mTAVOExclusiveData;
    if (!attached || x.mChannel == channel) continue;
    const int32_t before = x.mChannel;
    // Written before the exchange, which releases mMutex while it waits: an Idle that runs then
    // already addresses the new channel.
    x.mChannel = channel;
    const bool second = s->mSourceType == kSecondKind;
    // HandleSysEx hands this flag to Decode, so it has to fit the controller before its first
    // reply arrives.
    mSecondKindController = second;
    ExclusiveInitialize(second ? ControllerProtocol::kSubSecondKind : ControllerProtocol::kSubFirstKind,
                        s->mEndpoint, x.mDestination, before, channel);
  }
}

// During a scan the bytes belong to the scan's own data and the slots are not looked at; otherwise
// they belong to an exclusive slot. When several such slots hold the source, the last one gets
// them. Null means the packet is dropped.
SysExAssembly* VelmorHostMIDIManager::AssemblyFor(platform::MidiRef source, FindExData** find) {
  *find = nullptr;
  if (mScanning) {
    for (const auto& f : mFindExDataList) {
      if (mSourceDataList[static_cast<size_t>(f->mSourceIndex)]->mEndpoint == source) {
        *find = f.get();
        return &f->mSysEx;
      }
    }
    return nullptr;
  }
  SysExAssembly* assembly = nullptr;
  for (SlotData& slot : mSlots) {
    if (slot.mSourceData != nullptr && slot.mSourceData->mEndpoint == source && slot.mExclusive) {
      assembly = &slot.mSysEx;
    }
  }
  return assembly;
}

void VelmorHostMIDIManager::AssembleSysEx() {
  TQBStMutexTrylock lock(mMutex);
  if (!lock.IsLocked()) return;  // the next packet takes up what waits in the ring
  MIDIPacketRingBuffer::Element e;
  for (;;) {
    {
      // The ring is locked only to copy one element out, so new packets can be added while this
      // one is handled.
      std::lock_guard<std::mutex> ringLock(mRingMutex);
      if (mPacketRing.Length() == 0) return;
      e = mPacketRing.Front();
      mPacketRing.PopFront();
    }
    FindExData* find = nullptr;
    SysExAssembly* assembly = AssemblyFor(e.source, &find);
    if (assembly == nullptr) continue;
    for (uint16_t i = 0; i < e.length; ++i) {
      // The assembly outlives the packet, so a message may be spread over several packets, and one
      // packet may complete several messages.
      if (!assembly->Feed(e.data[i])) continue;
      try {
        HandleSysEx(e.source, assembly->Message(), assembly->Length(), find);
      } catch (...) {
        // A message the unit fails on is that message's loss alone.
      }
    }
  }
}

// Runs with mMutex held by AssembleSysEx. Replies store their result where the waiting request
// looks for it and, except for SearchReply, wake it; events go straight to the unit.
void VelmorHostMIDIManager::HandleSysEx(platform::MidiRef source, const uint8_t* message, int32_t length,
                                        FindExData* find) {
  using ControllerProtocol::EMessage;
  const ControllerProtocol::SDecoded d = ControllerProtocol::Decode(message, length, mSecondKindController);
  const bool fromAwaited = mWaitingReply && source == mAwaitedSource;
  IVELMORVST_velmorvstinterface1* unit = mUnitInterface;
  const auto& a = d.args;
  switch (d.what) {
    case EMessage::IdentityReply:
      if (!mWaitingReply) return;
      mDeviceInquiryGlobalMIDIChannel = d.channel;
      EndWait();
      return;
    case EMessage::ExclusiveModeReply: {
      // The reply has its own codes, 0x03 for on and 0x02 for off. A 0x02 after a request for on
      // is passed over, and the wait goes on.
      const int32_t expected = mRequestedExclusiveMode == 1 ? 0x03 : 0x02;
      if (!fromAwaited || d.value != expected) return;
      mChangeExclusiveModeCompleted = true;
      EndWait();
      return;
    }
    case EMessage::SearchReply:
      if (!mScanning || !mWaitingReply || find == nullptr) return;
      mSourceDataList[static_cast<size_t>(find->mSourceIndex)]->mSourceType = d.value;
      find->mDestination = mProbeDestination;
      // The wait is not ended here, so other sources can still answer the same probe. Each answer
      // pairs its source with the destination being probed.
      return;
    case EMessage::InitializeAck:
      if (!fromAwaited || d.packet != mInitializePacketIndex) return;
      // A refusal ends the wait too, with the flag false, so Request throws at once instead of
      // waiting out its time.
      mExclusiveInitializeCompleted = d.accepted;
      EndWait();
      return;
    // The events from here on need no waiting request and come from whichever source has an
    // assembly. Without a unit they are dropped.
    case EMessage::Event03:
      if (unit != nullptr) unit->OnControllerMessage03_velmorvstinterface1(source, a[0], a[1]);
      return;
    case EMessage::Event04:
      if (unit != nullptr) unit->OnControllerMessage04_velmorvstinterface1(source, a[0], a[1]);
      return;
    case EMessage::Event05:
      if (unit != nullptr) unit->OnControllerMessage05_velmorvstinterface1(source, a[0], a[1], a[2]);
      return;
    case EMessage::Event06:
      if (unit != nullptr) unit->OnControllerMessage06_velmorvstinterface1(source, a[0] != 0, a[1]);
      return;
    case EMessage::Event07:
      if (unit != nullptr) unit->OnControllerMessage07_velmorvstinterface1(source, a[0] != 0, a[1]);
      return;
    case EMessage::Event08:
      if (unit != nullptr) unit->OnControllerMessage08_velmorvstinterface1(source, a[0], a[1] != 0);
      return;
    case EMessage::Event0B:
      if (unit != nullptr) unit->OnControllerMessage0B_velmorvstinterface1(source, a[0], a[1]);
      return;
    // A pending wait is left as it is, so a message of no interest cannot end it early.
    case EMessage::Ignored:
      return;
  }
}
