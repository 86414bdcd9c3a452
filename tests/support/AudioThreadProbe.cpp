/*
 * Counts what watched threads do by putting its own allocation operators, mutex lock calls and
 * syscall() in front of the C library's. Each replacement looks at the calling thread's flag, adds
 * to a process-wide counter if it is set, and then passes the request on. Callers set the flag
 * with WatchThisThread and subtract two ProbeCounts readings to get the work done in between.
 * Under the thread sanitizer the lock and syscall replacements are left out, and their counters
 * stay at zero.
 */
#include "tests/support/AudioThreadProbe.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace {

thread_local bool tWatched = false;
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gLocks{0};
std::atomic<uint64_t> gSystemCalls{0};

void* CountedAlloc(std::size_t size) {
  // Relaxed order is enough: the counter is a plain tally, and no other data is published through
  // it.
  if (tWatched) gAllocations.fetch_add(1, std::memory_order_relaxed);
  // operator new must return a non-null pointer even for size 0, while malloc(0) may return null,
  // so one byte is requested.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  if (tWatched) gAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc's contract asks: 20 bytes
  // at alignment 16 become 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // This form reports failure as null, so the bad_alloc must not leave it. The attempt has been
  // counted by then.
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
// All the forms of delete can use free, since the forms of new above get their memory from malloc
// or aligned_alloc. Releasing memory is not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#if !PV_UNDER_TSAN
namespace {

using MutexFn = int (*)(pthread_mutex_t*);
using SyscallFn = long (*)(long, ...);
std::atomic<MutexFn> gRealLock{nullptr};
std::atomic<MutexFn> gRealTryLock{nullptr};
std::atomic<SyscallFn> gRealSyscall{nullptr};
thread_local bool tResolving = false;

// The next definitions after ours; looking them up may take a lock itself,
// which then passes untaken (only the first call of the process gets here).
template <class Fn>
Fn Real(std::atomic<Fn>& slot, const char* name) {
  Fn fn = slot.load(std::memory_order_acquire);
  // The flag stops a recursion: if dlsym takes a lock, that call comes back here on the same
  // thread, finds the slot still empty and returns null instead of looking up again.
  if (fn == nullptr && !tResolving) {
    tResolving = true;
    fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    tResolving = false;
    slot.store(fn, std::memory_order_release);
  }
  return fn;
}

}  // namespace

extern "C" {
// Every lock taken in the process passes here; those of a watched thread
// are counted, then the C library takes them as always.
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  if (tWatched) gLocks.fetch_add(1, std::memory_order_relaxed);
  const MutexFn fn = Real(gRealLock, "pthread_mutex_lock");
  return fn != nullptr ? fn(mutex) : 0;
}
int pthread_mutex_trylock(pthread_mutex_t* mutex) {
  // Counts the attempt, whether or not the mutex was free.
  if (tWatched) gLocks.fetch_add(1, std::memory_order_relaxed);
  const MutexFn fn = Real(gRealTryLock, "pthread_mutex_trylock");
  return fn != nullptr ? fn(mutex) : 0;
}
// The kernel takes six words at most; whatever the call's own number of
// arguments, passing six on is what the C library's syscall does.
long syscall(long number, ...) noexcept {
  if (tWatched) gSystemCalls.fetch_add(1, std::memory_order_relaxed);
  va_list list;
  va_start(list, number);
  long a[6];
  for (long& word : a) word = va_arg(list, long);
  va_end(list);
  const SyscallFn fn = Real(gRealSyscall, "syscall");
  return fn != nullptr ? fn(number, a[0], a[1], a[2], a[3], a[4], a[5]) : -1;
}
}
#endif

namespace testsupport {

// The fields are unsigned, so after must be the later reading; swapped, the differences would wrap
// to huge numbers.
SProbeCounts operator-(const SProbeCounts& after, const SProbeCounts& before) {
  return {after.allocations - before.allocations, after.locks - before.locks,
          after.systemCalls - before.systemCalls};
}

void WatchThisThread(bool watched) { tWatched = watched; }

// Three separate loads, not one snapshot: other watched threads may count between them and are
// included in the totals.
SProbeCounts ProbeCounts() { return {gAllocations.load(), gLocks.load(), gSystemCalls.load()}; }

void ExpectTheProbeSeesAWatchedThread() {
  const SProbeCounts counted = RunWatched([] {
    std::mutex mutex;
    { std::lock_guard<std::mutex> lock(mutex); }
    auto* box = new std::vector<int>(3);
    delete box;
    // Goes through syscall() by name, because the probe sees system calls only there.
    EXPECT_EQ(syscall(SYS_getpid), getpid());
  });
  // The vector object and its buffer for three ints make two. It is a lower bound because the test
  // macro inside the work may allocate as well.
  EXPECT_GE(counted.allocations, 2u);
  if (kProbeCountsLocks) {
    // Exactly one, from the lock_guard; unlocking is not counted.
    EXPECT_EQ(counted.locks, 1u);
  }
  if (kProbeCountsSystemCalls) {
    EXPECT_EQ(counted.systemCalls, 1u);
  }
}

}  // namespace testsupport
