#include "platform/WakeEvent.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

uint32_t* Word(std::atomic<uint32_t>& state) { return reinterpret_cast<uint32_t*>(&state); }

}  // namespace

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

void CWakeEvent::Set() {
  if (mState.exchange(kSet, std::memory_order_acq_rel) == kSleeping) {
    syscall(SYS_futex, Word(mState), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
  }
}

bool CWakeEvent::WaitForRealMicros(uint64_t micros) {
  uint32_t expected = kClear;
  if (micros != 0 && mState.compare_exchange_strong(expected, kSleeping, std::memory_order_acq_rel)) {
    // The kernel takes an absolute deadline on the monotonic clock; a wait
    // cut short by a signal simply ends, and the caller looks again.
    timespec deadline{};
    const timespec* until = nullptr;
    if (micros != kForever) {
      clock_gettime(CLOCK_MONOTONIC, &deadline);
      const uint64_t nanos = static_cast<uint64_t>(deadline.tv_nsec) + micros % 1000000u * 1000u;
      deadline.tv_sec += static_cast<time_t>(micros / 1000000u + nanos / 1000000000u);
      deadline.tv_nsec = static_cast<long>(nanos % 1000000000u);
      until = &deadline;
    }
    // Returns at once when Set came between the exchange and the call.
    syscall(SYS_futex, Word(mState), FUTEX_WAIT_BITSET_PRIVATE, kSleeping, until, nullptr, FUTEX_BITSET_MATCH_ANY);
  }
  return mState.exchange(kClear, std::memory_order_acq_rel) == kSet;
}

}  // namespace platform
