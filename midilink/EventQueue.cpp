#include "midilink/EventQueue.h"

bool EventQueue::commit(int32_t eventCount) {
  mLock.Lock();
  mEvents = std::make_unique<Event[]>(eventCount > 0 ? eventCount : 0);
  mCapacity = eventCount > 0 ? eventCount : 0;
  mCount = mHead = mTail = 0;
  mLock.Unlock();
  return true;
}

void EventQueue::decommit() {
  mLock.Lock();
  mEvents.reset();
  mCapacity = mCount = mHead = mTail = 0;
  mLock.Unlock();
}

bool EventQueue::push(const Event& event) {
  mLock.Lock();
  if (mCount == mCapacity) {
    mLock.Unlock();
    return false;
  }
  // Walk back from the newest event over those strictly later than the new one;
  // they move up one slot (across the wrap when the ring has wrapped) and the
  // new event takes the place of the earliest of them. The head never moves.
  int32_t later = 0;
  for (int32_t i = prev(mTail); later < mCount && event.time < mEvents[i].time; i = prev(i)) {
    ++later;
  }
  int32_t slot = mTail;
  for (int32_t moved = 0; moved < later; ++moved) {
    mEvents[slot] = mEvents[prev(slot)];
    slot = prev(slot);
  }
  mEvents[slot] = event;
  mTail = next(mTail);
  ++mCount;
  mLock.Unlock();
  return true;
}

bool EventQueue::peeknext(int64_t* timeStamp) {
  mLock.Lock();
  const bool any = mCount > 0;
  if (any) {
    *timeStamp = mEvents[mHead].time;
  }
  mLock.Unlock();
  return any;
}

bool EventQueue::pop(Event* event) {
  mLock.Lock();
  const bool any = mCount > 0;
  if (any) {
    *event = mEvents[mHead];
    mHead = next(mHead);
    --mCount;
  }
  mLock.Unlock();
  return any;
}

void EventQueue::clear() {
  mLock.Lock();
  mCount = mHead = mTail = 0;
  mLock.Unlock();
}
