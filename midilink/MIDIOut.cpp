#include "midilink/MIDIOut.h"

#include "midilink/IMIDIOut.h"
#include "midilink/TransferClock.h"
#include "midilink/TransferResult.h"

#include <algorithm>
#include <cstring>

CMIDIOut::CMIDIOut() : mCoreOut(MIDIOutCreate()) {
  // Made once for the object's life: the link's worker may reach for it at any
  // time between open and close.
  mSendLock.Create();
}

CMIDIOut::~CMIDIOut() {
  Close();
  mThread.Join();
  mWake.Destroy();
}

bool CMIDIOut::Open(const MIDIDevKey* key, int32_t a, int32_t b, int32_t capacity) {
  if (mDevType == kDevTypeInstrument) {
    Close();
  }
  if (key == nullptr) {
    return false;
  }
  mDevType = key->type;
  if (key->type != kDevTypeInstrument) {
    return false;
  }
  mOut = mCoreOut.get();
  if (!mOut->Open(key, a, b)) {
    mOut = nullptr;
    return false;
  }
  mQueue.commit(capacity);
  mWake.Create();
  mWake.Reset();
  mOpen = true;
  if (!mThread.Run(this, "pv-link-sender")) {
    Close();
    return false;
  }
  return true;
}

void CMIDIOut::Close() {
  mOpen = false;
  mWake.Set();
  mThread.Join();
  mWake.Destroy();
  if (mOut != nullptr) {
    SendDueEvents();
    mOut->Close();
  }
  mOut = nullptr;
  mQueue.decommit();
}

bool CMIDIOut::ClearPendings() {
  if (!mOpen) {
    return false;
  }
  mQueue.clear();
  mWake.Set();
  return true;
}

int32_t CMIDIOut::SendShort(int64_t timeStamp, const void* bytes, uint32_t length) {
  if (!mOpen) {
    return kResultFailed;
  }
  EventQueue::Event event;
  event.time = LinkTimeStampToMicros(timeStamp);
  event.length = std::min<uint32_t>(length, sizeof event.data);
  std::memcpy(event.data, bytes, event.length);
  // A full queue refuses the push itself, also when another thread filled it
  // after a look at the count.
  if (!mQueue.push(event)) {
    return kResultQueueFull;
  }
  mWake.Set();
  return kResultOK;
}

int32_t CMIDIOut::SendLong(const void* bytes, uint32_t length) {
  if (!mOpen) {
    return kResultFailed;
  }
  const bool sent = mOut->SendLong(bytes, length, XEvent::kInfinite);
  mWake.Set();
  return sent ? kResultOK : kResultFailed;
}

// At close, a message queued just before it (Local Control put back at
// disconnect) would otherwise be lost whenever the close wins the race with the
// sending thread: whatever is already due still leaves, later events do not.
void CMIDIOut::SendDueEvents() {
  const int64_t now = LinkNowMicros();
  pthread_mutex_lock(&mSendLock.mMutex);
  int64_t due = 0;
  EventQueue::Event event;
  while (mQueue.peeknext(&due) && due <= now && mQueue.pop(&event)) {
    mOut->SendShort(event.data, event.length);
  }
  pthread_mutex_unlock(&mSendLock.mMutex);
}

int CMIDIOut::ThreadProc() {
  while (mOpen) {
    int64_t due = 0;
    const bool queued = mQueue.peeknext(&due);
    const int64_t now = LinkNowMicros();
    if (queued && due <= now) {
      pthread_mutex_lock(&mSendLock.mMutex);
      EventQueue::Event event;
      if (mQueue.pop(&event)) {
        mOut->SendShort(event.data, event.length);
      }
      pthread_mutex_unlock(&mSendLock.mMutex);
      continue;
    }
    if (mSleepHook) {
      mSleepHook(now, queued ? std::optional<int64_t>(due) : std::nullopt);
    }
    // A push wakes the thread at once; otherwise it sleeps until the head's
    // due time, to the microsecond: a message sent in the millisecond before
    // it would reach the instrument early.
    if (queued) {
      mWake.WaitUntilMicros(static_cast<uint64_t>(due));
    } else {
      mWake.Wait(XEvent::kInfinite);
    }
  }
  return 0;
}
