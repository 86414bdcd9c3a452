#pragma once
// A wake-up for one waiting thread, as lean as the kernel allows: setting it
// enters the kernel only while the thread sleeps, and a wait that runs out
// costs one call into the kernel and nothing after it. For a worker that looks
// at something on a rhythm many times a second, where each call into the
// kernel counts.

#include <atomic>
#include <cstdint>

namespace platform {

class CWakeEvent {
public:
  static constexpr uint64_t kForever = UINT64_MAX;

  // Any thread: the waiter's wait ends now, or its next one at once.
  void Set();
  // One thread: waits until Set or for micros of real time, whatever clock a
  // test installs (kForever: until Set), and clears the event. True when Set
  // ended the wait; a wait may also end early for nothing, so the caller
  // looks again.
  bool WaitForRealMicros(uint64_t micros);

private:
  enum : uint32_t { kClear, kSet, kSleeping };
  std::atomic<uint32_t> mState{kClear};
};

}  // namespace platform
