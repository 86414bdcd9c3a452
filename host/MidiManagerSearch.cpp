// The MIDI manager's list of the system's sources, and the search that tells
// which new ones are hardware controllers.

#include "host/VelmorHostMIDIManager.h"

#include "platform/Clock.h"

void VelmorHostMIDIManager::RebuildDataList(const MIDIEndpointList& list) {
  TQBStMutexLock lock(mMutex);
  BuildSourceDataList(list);
}

// Destroys the SourceData entries themselves, so a pointer into the list must not be used after
// this.
void VelmorHostMIDIManager::DisposeSourceDataList() { mSourceDataList.clear(); }

// Call with mMutex held: Probe gives it up while it waits for replies and expects to have it.
// Sources already listed keep their entry, type and number; only the new ones are searched.
void VelmorHostMIDIManager::BuildSourceDataList(const MIDIEndpointList& list) {
  const int32_t count = list.GetSourceCount();
  auto listed = [&](platform::MidiRef endpoint) {
    for (int32_t i = 0; i < count; ++i) {
      if (list.GetSource(i) == endpoint) return true;
    }
    return false;
  };
  // Slots come before the list is rebuilt, because mSourceData is still read here and entries of
  // vanished endpoints are destroyed further down.
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    if (mSlots[slot].mSourceData != nullptr && !listed(mSlots[slot].mSourceData->mEndpoint)) SetSource(slot, 0, false);
  }

  std::vector<std::unique_ptr<SourceData>> fresh;
  int32_t highestHt48 = 0;
  int32_t highestController = 0;
  for (int32_t i = 0; i < count; ++i) {
    const platform::MidiRef endpoint = list.GetSource(i);
    std::unique_ptr<SourceData> entry;
    // Moving the pointer keeps the SourceData object at its address. A moved entry leaves a null
    // behind, hence the test of old, and an endpoint listed twice gets a fresh entry the second
    // time.
    for (auto& old : mSourceDataList) {
      if (old && old->mEndpoint == endpoint) {
        entry = std::move(old);
        entry->mFound = true;
        // New devices are numbered on from the highest number in use: with 1 and 3 known, the next
        // gets 4, and the gap stays.
        if (entry->mSourceType == kHt48) highestHt48 = std::max(highestHt48, entry->mNumber);
        if (entry->mSourceType == kFirstKind) highestController = std::max(highestController, entry->mNumber);
        break;
      }
    }
    if (!entry) {
      entry = std::make_unique<SourceData>();
      entry->mEndpoint = endpoint;
    }
    fresh.push_back(std::move(entry));
  }
  DisposeSourceDataList();
  mSourceDataList = std::move(fresh);

  try {
    for (size_t i = 0; i < mSourceDataList.size(); ++i) {
      if (mSourceDataList[i]->mFound) continue;
      auto find = std::make_unique<FindExData>();
      find->mSourceIndex = static_cast<int32_t>(i);
      // Recorded before the connection is made, so the disconnecting loop below also covers a
      // source whose connection threw.
      mFindExDataList.push_back(std::move(find));
      mSystem.PortConnectSource(mInputPort, mSourceDataList[i]->mEndpoint, EndpointAsRef(mSourceDataList[i]->mEndpoint));
    }
    if (!mFindExDataList.empty()) {
      // The identity request first wakes whatever listens; only the search's
      // replies say what a source is.
      Probe(list, ControllerProtocol::IdentityRequest());
      Probe(list, ControllerProtocol::SearchMessage());
      IdentifyFound(list, highestHt48, highestController);
    }
  } catch (...) {
    // A rebuild keeps the list it has: a failed search leaves sources generic.
  }
  // Reached after success and failure alike, so the scan state and the temporary connections end
  // either way.
  mScanning = false;
  mProbeDestination = 0;
  for (const auto& find : mFindExDataList) {
    mSystem.PortDisconnectSource(mInputPort, mSourceDataList[static_cast<size_t>(find->mSourceIndex)]->mEndpoint);
  }
  mFindExDataList.clear();

  // Generic sources are numbered afresh in list order. With five new sources and only a first-kind
  // controller at index 2, its neighbours 1 and 3 are no longer generic, so 0 and 4 become 1 and
  // 2.
  int32_t generic = 0;
  for (auto& entry : mSourceDataList) {
    if (entry->mSourceType == kGeneric) entry->mNumber = ++generic;
  }
}

// One call lasts about GetDestCount() times kReplyWaitMicros. The mutex is released for that time,
// and mScanning stays set afterwards for the caller to clear.
void VelmorHostMIDIManager::Probe(const MIDIEndpointList& list, const ControllerProtocol::Message& message) {
  mScanning = true;
  TQBStMutexUnlock unlock(mMutex);
  for (int32_t i = 0; i < list.GetDestCount(); ++i) {
    mWaitingReply = true;
    // Set before Send, so that it is already in place when a reply comes at once.
    mProbeDestination = list.GetDest(i);
    Send(list.GetDest(i), message);
    // Every destination gets its full time: several controllers may answer.
    std::unique_lock<std::mutex> lock(mReplyMutex);
    platform::PauseUntilMicros(mReplyArrived, lock, platform::MonotonicMicros() + kReplyWaitMicros,
                               [] { return false; });
  }
  mWaitingReply = false;
}

void VelmorHostMIDIManager::IdentifyFound(const MIDIEndpointList& list, int32_t& highestHt48,
                                          int32_t& highestController) {
  // There is one entry per listed source, so an index means the same endpoint in list and in
  // mSourceDataList.
  const int32_t count = list.GetSourceCount();
  for (const auto& find : mFindExDataList) {
    const int32_t si = find->mSourceIndex;
    SourceData& s = *mSourceDataList[static_cast<size_t>(si)];
    if (s.mSourceType == kHt48) {
      s.mNumber = ++highestHt48;
      s.mTAVOExclusiveData = std::make_unique<ExclusiveData>(ExclusiveData{0, find->mDestination, 0});
      continue;
    }
    if (s.mSourceType != kFirstKind && s.mSourceType != kSecondKind) continue;
    // A second-kind controller shares the number of the first kind found last.
    const bool first = s.mSourceType == kFirstKind;
    // From a highest number of 2, a new first kind takes 3, and a second kind later in the list
    // takes 3 as well.
    if (first) ++highestController;
    const int32_t before = first ? kBeforeFirstKind : kBeforeSecondKind;
    const int32_t after = first ? kAfterFirstKind : kAfterSecondKind;
    s.mNumber = highestController;
    const platform::MidiRef second = si + 1 < count ? list.GetSource(si + 1) : 0;
    s.mTAVOExclusiveData = std::make_unique<ExclusiveData>(ExclusiveData{0, find->mDestination, second});
    // The neighbours in the list take the controller's number and a type of their own, whatever
    // they were before; at either end of the list that side is left out.
    if (si > 0) {
      mSourceDataList[static_cast<size_t>(si - 1)]->mSourceType = before;
      mSourceDataList[static_cast<size_t>(si - 1)]->mNumber = highestController;
    }
    if (si + 1 < count) {
      mSourceDataList[static_cast<size_t>(si + 1)]->mSourceType = after;
      mSourceDataList[static_cast<size_t>(si + 1)]->mNumber = highestController;
    }
  }
}
