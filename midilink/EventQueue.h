#pragma once
// The ring of time-stamped channel messages behind the timed MIDI output. Events
// between head and tail stay in non-decreasing time order; events of equal time
// keep the order in which they were pushed. Every operation takes the queue's
// lock, so producers on any thread and the sending thread share it safely.

#include "foundation/HfcCriticalSection.h"

#include <cstdint>
#include <memory>

class EventQueue {
public:
  struct Event {
    int64_t time = 0;      // microseconds
    uint8_t data[4] = {};  // bytes beyond the length are 0
    uint32_t length = 0;   // 1 to 4
  };

  EventQueue() = default;
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;
  ~EventQueue() { decommit(); }

  // Allocates room for eventCount events and empties the queue. No allocation
  // happens after this until the next commit.
  bool commit(int32_t eventCount);
  void decommit();

  // False when full; otherwise inserts by time, moving only the later events.
  bool push(const Event& event);
  // The head event's time; false when empty.
  bool peeknext(int64_t* timeStamp);
  // Takes the head event out; false when empty.
  bool pop(Event* event);
  // Drops every event.
  void clear();

private:
  int32_t prev(int32_t index) const { return index == 0 ? mCapacity - 1 : index - 1; }
  int32_t next(int32_t index) const { return index + 1 == mCapacity ? 0 : index + 1; }

  CHfcCriticalSection mLock;
  std::unique_ptr<Event[]> mEvents;
  int32_t mCapacity = 0;
  int32_t mCount = 0;
  int32_t mTail = 0;  // where the next event is appended
  int32_t mHead = 0;  // the next event to send
};
