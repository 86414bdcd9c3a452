// The unit's render as the program's audio thread calls it, with MIDI queued
// from another thread meanwhile and the host's tempo asked for: a counting
// allocator and a lock probe watch the audio thread, which may neither
// allocate nor take a lock. The test plug-in itself records without either.
#include "platform/VstMusicUnit.h"
#include "tests/host/FakeUnitRecord.h"
#include "tests/support/ThreadSanitizer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

// The race detector keeps the lock calls for itself.
#define PV_LOCK_PROBE (!PV_UNDER_TSAN)

namespace {

thread_local bool tWatched = false;
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gLocks{0};

void* CountedAlloc(std::size_t size) {
  if (tWatched) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#if PV_LOCK_PROBE
using MutexFn = int (*)(pthread_mutex_t*);
std::atomic<MutexFn> gRealLock{nullptr};
std::atomic<MutexFn> gRealTryLock{nullptr};
thread_local bool tResolving = false;

// The next definitions after ours; looking them up may take a lock itself,
// which then passes untaken (only the first call of the process gets here).
MutexFn Real(std::atomic<MutexFn>& slot, const char* name) {
  MutexFn fn = slot.load(std::memory_order_acquire);
  if (fn == nullptr && !tResolving) {
    tResolving = true;
    fn = reinterpret_cast<MutexFn>(dlsym(RTLD_NEXT, name));
    tResolving = false;
    slot.store(fn, std::memory_order_release);
  }
  return fn;
}

extern "C" {
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  if (tWatched) gLocks.fetch_add(1, std::memory_order_relaxed);
  const MutexFn fn = Real(gRealLock, "pthread_mutex_lock");
  return fn != nullptr ? fn(mutex) : 0;
}
int pthread_mutex_trylock(pthread_mutex_t* mutex) {
  if (tWatched) gLocks.fetch_add(1, std::memory_order_relaxed);
  const MutexFn fn = Real(gRealTryLock, "pthread_mutex_trylock");
  return fn != nullptr ? fn(mutex) : 0;
}
}
#endif

namespace {

TEST(VstMusicUnitAudioThread, RenderingWithMidiAndTempoNeitherAllocatesNorLocks) {
  void* library = dlopen(PV_FAKE_UNIT_MATCH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, library);
  auto* record = reinterpret_cast<testsupport::SFakeUnitRecord* (*)()>(dlsym(library, "FakeUnitRecord"))();
  *record = {};
  std::string error;
  auto unit = platform::OpenMusicUnit({"pocketVERSAL Plug-In Editor", PV_FAKE_UNIT_MATCH, {}}, &error);
  ASSERT_TRUE(unit) << error;
  platform::SMusicUnitHostCallbacks callbacks;
  callbacks.beatAndTempo = [](void*, double* beat, double* tempo) {
    *beat = 1.0;
    *tempo = 120.0;
    return int32_t{0};
  };
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetHostCallbacks(callbacks));
  ASSERT_EQ(platform::kMusicUnitOk, unit->SetMaximumFramesPerSlice(64));
  ASSERT_EQ(platform::kMusicUnitOk, unit->Initialize());

  constexpr int kBlocks = 5000;
  constexpr int kEvents = 20000;
  std::atomic<bool> producing{true};
  std::thread producer([&] {
    for (int i = 0; i < kEvents; ++i) {
      while (unit->MidiEvent(0x90, static_cast<uint32_t>(i % 128), 100, static_cast<uint32_t>(i % 70)) !=
             platform::kMusicUnitOk) {
        std::this_thread::yield();
      }
    }
    producing = false;
  });
  std::thread audio([&] {
    std::vector<float> left(64), right(64);
    float* channels[2] = {left.data(), right.data()};
    platform::SAudioTimeStamp time;
    time.flags = platform::kAudioTimeStampSampleTimeValid;
    tWatched = true;
    for (int block = 0; block < kBlocks || producing.load(); ++block) {
      uint32_t flags = 0;
      time.sampleTime = block * 64.0;
      unit->Render(&flags, time, 0, 64, channels);
    }
    uint32_t flags = 0;
    unit->Render(&flags, time, 0, 64, channels);  // what came last
    tWatched = false;
  });
  producer.join();
  audio.join();
  EXPECT_EQ(0u, gAllocations.load());
  EXPECT_EQ(0u, gLocks.load());
  EXPECT_EQ(static_cast<size_t>(kEvents), record->events.size());
  EXPECT_DOUBLE_EQ(120.0, record->timeTempo);
  unit.reset();
  dlclose(library);
}

}  // namespace
