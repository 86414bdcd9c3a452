#pragma once
// What a watched thread allocates, which locks it takes and which system
// calls it makes through syscall(), for the tests that hold the audio thread
// to its rules: it may neither allocate nor take a lock, and its one system
// call is the wake (a futex call) that ends a sleeping helper's rest.
// Linking AudioThreadProbe.cpp replaces the whole program's allocator, its
// mutex lock calls and syscall(), so a program that links it is one of its
// own and links it directly, never through a library.
//
// Every thread is unwatched until it says otherwise; the counts are totals
// over all watched threads since the program began.

#include <cstdint>
#include <thread>
#include <utility>

#include "tests/support/ThreadSanitizer.h"

namespace testsupport {

struct SProbeCounts {
  uint64_t allocations = 0;
  uint64_t locks = 0;
  uint64_t systemCalls = 0;
};
SProbeCounts operator-(const SProbeCounts& after, const SProbeCounts& before);

// Whether the lock calls and the system calls are counted: the race
// detector keeps them for itself, so under it only allocations are.
inline constexpr bool kProbeCountsLocks = !kUnderThreadSanitizer;
inline constexpr bool kProbeCountsSystemCalls = !kUnderThreadSanitizer;

// Watches the calling thread, or stops watching it.
void WatchThisThread(bool watched);
SProbeCounts ProbeCounts();

// Runs `work` on a thread of its own, watched throughout, and answers what
// that thread counted.
template <class Work>
SProbeCounts RunWatched(Work&& work) {
  SProbeCounts counted;
  std::thread watched([&] {
    WatchThisThread(true);
    const SProbeCounts before = ProbeCounts();
    std::forward<Work>(work)();
    counted = ProbeCounts() - before;
    WatchThisThread(false);
  });
  watched.join();
  return counted;
}

// The probe's own check: an allocation and a lock on a watched thread are
// seen, so a count of nothing elsewhere means nothing was done.
void ExpectTheProbeSeesAWatchedThread();

}  // namespace testsupport
