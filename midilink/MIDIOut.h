#pragma once
// The MIDI link's output to the instrument: a queue of time-stamped channel
// messages sent by a thread of its own when each falls due, a direct path for
// system-exclusive data, and one send lock that both take, so that a channel
// message never lands inside a system-exclusive message on the wire.
//
// Time stamps are in the link's form (LinkTimeStampNow, midilink/TransferClock.h):
// microseconds of a 32-bit millisecond count, sent when the clock reads them
// to the microsecond; a stamp is placed at the moment nearest to now, so the
// count's wrap changes neither order nor due time.

#include "foundation/MIDIDevKey.h"
#include "foundation/XEvent.h"
#include "foundation/XMutex.h"
#include "foundation/XThread.h"
#include "midilink/EventQueue.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class IMIDIOut;

class CMIDIOut : public IXThreadProc {
public:
  CMIDIOut();
  CMIDIOut(const CMIDIOut&) = delete;
  CMIDIOut& operator=(const CMIDIOut&) = delete;
  ~CMIDIOut() override;

  // Opens the instrument's port (type 1; any other type fails) with room for
  // capacity queued events, and starts the sending thread.
  bool Open(const MIDIDevKey* key, int32_t a, int32_t b, int32_t capacity);
  // Stops the thread and sends the queued events already due; later ones are
  // discarded unsent.
  void Close();
  bool IsOpen() const { return mOpen; }
  eDevType GetDevType() const { return mDevType; }

  // Drops every queued event; false when not open.
  bool ClearPendings();
  // Queues a channel message of 1 to 4 bytes: 0, 0x80000001 when not open,
  // 0x80000005 when the queue is full.
  int32_t SendShort(int64_t timeStamp, const void* bytes, uint32_t length);
  // Sends system-exclusive bytes at once and waits for their completion: 0 or
  // 0x80000001. The caller holds the send lock for the whole message.
  int32_t SendLong(const void* bytes, uint32_t length);
  XMutex& SendLock() { return mSendLock; }
  // Sends at once the queued events already due. Called with the send lock
  // held before a system-exclusive message, it keeps a channel message queued
  // before it ahead of it on the wire, however late the sending thread runs.
  void SendDueEvents();

  // Called on the sending thread each time it goes to sleep, with the link
  // time it has just looked at and the due time of the head event it waits
  // for (none when nothing is queued), both in microseconds: everything due by
  // the time looked at has been sent. It lets a test that drives a substitute
  // clock know that the thread has seen a moment. Set while closed.
  using SleepHook = std::function<void(int64_t seenMicros, std::optional<int64_t> dueMicros)>;
  void SetSleepHook(SleepHook hook) { mSleepHook = std::move(hook); }

  int ThreadProc() override;

private:
  eDevType mDevType = kDevTypeOther;
  const std::unique_ptr<IMIDIOut> mCoreOut;
  IMIDIOut* mOut = nullptr;  // the output in use while open
  EventQueue mQueue;
  XMutex mSendLock;
  XEvent mWake;
  XThread mThread;
  std::atomic<bool> mOpen{false};
  SleepHook mSleepHook;
};
