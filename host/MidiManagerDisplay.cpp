// The controllers' lights and display texts: the unit queues changes from
// any thread and wakes the main thread's idle tick, which sends them.

#include "host/IdleTasks.h"
#include "host/VelmorHostMIDIManager.h"

#include <algorithm>

// Takes mLEDMutex alone, so a caller is not held up by work under mMutex, though it does wait
// while Idle sends.
void VelmorHostMIDIManager::SetLed_velmorvstinterface1(int32_t endpoint, LED_ID id, LED_STATE state, int32_t value) {
  {
    TQBStMutexLock lock(mLEDMutex);
    mLEDChanges.push_back({static_cast<platform::MidiRef>(endpoint), ControllerProtocol::LedNumber(id),
                           ControllerProtocol::StateCode(state), value});
  }
  WakeIdleTick();
}

void VelmorHostMIDIManager::SetLcd_velmorvstinterface1(int32_t endpoint, LCD_ID id, LCD_COLOR colour,
                                                       unsigned char* text) {
  // The change carries its own copy of the text, since Idle sends it later, when the caller's
  // buffer may be gone. A text that is not null must hold at least change.text.size() bytes; for a
  // null one the change keeps zeros.
  LcdChange change{static_cast<platform::MidiRef>(endpoint), ControllerProtocol::LcdIndex(id), colour, {}};
  if (text != nullptr) std::copy(text, text + change.text.size(), change.text.begin());
  {
    TQBStMutexLock lock(mLEDMutex);
    mLCDChanges.push_back(change);
  }
  WakeIdleTick();
}

void VelmorHostMIDIManager::SetLedHt48_velmorvstinterface1(int32_t endpoint, LED_Ht48_ID id, LED_STATE state,
                                                           int32_t value) {
  {
    TQBStMutexLock lock(mLEDMutex);
    mHt48LEDChanges.push_back({static_cast<platform::MidiRef>(endpoint), static_cast<uint8_t>(id),
                               ControllerProtocol::StateCode(state), value});
  }
  WakeIdleTick();
}

// Counts the three queues under one lock, so the sum belongs to a single moment.
size_t VelmorHostMIDIManager::PendingDisplayChanges() {
  TQBStMutexLock lock(mLEDMutex);
  return mLEDChanges.size() + mLCDChanges.size() + mHt48LEDChanges.size();
}

namespace {

// Sends every change of list through send, then empties it. When a send
// fails, the changes sent before stay sent and the rest stay queued.
template <typename Change, typename SendOne>
void FlushList(std::vector<Change>& list, SendOne send) {
  size_t sent = 0;
  try {
    for (; sent < list.size(); ++sent) send(list[sent]);
  } catch (...) {
    // When the third of five changes fails, the first two are erased and three stay, the failed
    // one in front. The next flush begins with that one, again from its first slot.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(sent));
    throw;
  }
  list.clear();
}

}  // namespace

void VelmorHostMIDIManager::Idle() {
  // Both locks are held through the sending: mMutex keeps the slots and their source data in
  // place, mLEDMutex the queues. Code that needs both must take them in this order.
  TQBStMutexLock lock(mMutex);
  TQBStMutexLock ledLock(mLEDMutex);
  // Each change goes to every exclusive slot that holds its controller.
  auto forEachSlot = [this](platform::MidiRef endpoint, bool ht48, auto send) {
    for (const SlotData& slot : mSlots) {
      const SourceData* s = slot.mSourceData;
      // A change whose controller is in no exclusive slot passes through without a send and still
      // leaves the queue, so it is not kept for a later attachment.
      if (s == nullptr || s->mEndpoint != endpoint || !slot.mExclusive || !s->mTAVOExclusiveData) continue;
      const bool controller = s->mSourceType == kFirstKind || s->mSourceType == kSecondKind;
      // The endpoint alone does not decide: an Ht48 change goes only to a source of that type, and
      // the other changes only to the first and second kinds.
      if (ht48 ? s->mSourceType != kHt48 : !controller) continue;
      const uint8_t sub =
          s->mSourceType == kSecondKind ? ControllerProtocol::kSubSecondKind : ControllerProtocol::kSubFirstKind;
      send(*s->mTAVOExclusiveData, sub);
    }
  };
  // The queues go out one after the other; a failure in one leaves the later ones untouched until
  // the next call.
  FlushList(mLEDChanges, [&](const LedChange& c) {
    forEachSlot(c.endpoint, false, [&](const ExclusiveData& x, uint8_t sub) {
      Send(x.mDestination, ControllerProtocol::LedMessage(sub, x.mChannel, c.number, c.stateCode, c.value));
    });
  });
  FlushList(mLCDChanges, [&](const LcdChange& c) {
    forEachSlot(c.endpoint, false, [&](const ExclusiveData& x, uint8_t sub) {
      Send(x.mDestination, ControllerProtocol::SetMIDIPacketListDispLCD(sub, x.mChannel, c.index, c.colour, c.text));
    });
  });
  FlushList(mHt48LEDChanges, [&](const LedChange& c) {
    forEachSlot(c.endpoint, true, [&](const ExclusiveData& x, uint8_t) {
      Send(x.mDestination, ControllerProtocol::Ht48LedMessage(c.number, c.stateCode, c.value));
    });
  });
}
