// The render path's I/O procedure as the null device runs it, in test time:
// playback with its fades, a rebuild after another program changes the
// buffer size, and a stop. A counting allocator and a lock probe watch the
// I/O procedure on the device's thread: nothing it calls may allocate or
// take a lock.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "host/CpuLoad.h"
#include "host/RenderPath.h"
#include "platform/NullAudio.h"
#include "platform/RunLoop.h"
#include "tests/host/FakeMusicUnit.h"
#include "tests/host/HostTestClock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ThreadSanitizer.h"

// The race detector keeps the lock calls for itself.
#define PV_LOCK_PROBE (!PV_UNDER_TSAN)

namespace {

// Set on the device's thread around the render path's procedure only.
thread_local bool tWatched = false;
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gLocks{0};
std::atomic<uint64_t> gWatchedCycles{0};

void* CountedAlloc(std::size_t size) {
  if (tWatched) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
  if (tWatched) gAllocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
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
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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
// Every lock taken in the process passes here; those of the watched
// procedure are counted, then the C library takes them as always.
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

using platform::AudioObjectId;
using platform::SAudioBufferList;
using platform::SAudioTimeStamp;

// The device calls its procedures in the order they were added: these two
// bracket the render path's.
platform::AudioStatus BeginWatch(AudioObjectId, const SAudioTimeStamp&, SAudioBufferList*, void*) {
  tWatched = true;
  return platform::kAudioOk;
}
platform::AudioStatus EndWatch(AudioObjectId, const SAudioTimeStamp&, SAudioBufferList*, void*) {
  tWatched = false;
  gWatchedCycles.fetch_add(1, std::memory_order_relaxed);
  return platform::kAudioOk;
}

constexpr uint64_t kWaitMicros = 10'000'000;  // real time; only a hang reaches it

class RenderAudioThread : public ::testing::Test {
protected:
  void SetUp() override {
    environment.Set("PV_MIDI", "virtual");
    platform::SetMainThread();
    hosttest::Clock();
    platform::SetAudioHardwareForTesting(&audio);
    createMidiClientRef();
    setupGraph(std::make_unique<hosttest::CFakeMusicUnit>(unit));
  }
  void TearDown() override {
    stopGraph();
    graphSetOutputDeviceToNone();
    finishAudio();
    platform::SetAudioHardwareForTesting(nullptr);
  }

  testsupport::CScopedEnvironment environment;
  platform::CNullAudioSystem audio;
  hosttest::CFakeMusicUnit::SRecord unit;
};

TEST_F(RenderAudioThread, TheProbesSeeWhatTheWatchedThreadDoes) {
  std::pair<uint64_t, uint64_t> counted;
  std::thread watched([&] {
    tWatched = true;
    const uint64_t a0 = gAllocations.load(), l0 = gLocks.load();
    std::mutex mutex;
    { std::lock_guard<std::mutex> lock(mutex); }
    auto* box = new std::vector<int>(3);
    delete box;
    counted = {gAllocations.load() - a0, gLocks.load() - l0};
    tWatched = false;
  });
  watched.join();
  EXPECT_GE(counted.first, 2u);
#if PV_LOCK_PROBE
  EXPECT_EQ(counted.second, 1u);
#endif
}

TEST_F(RenderAudioThread, TheIoProcedureNeverAllocatesNorLocks) {
  platform::SNullDeviceScript script;
  script.streams.push_back({false, {platform::NullPcmFormat(48000.0, 16, 2), platform::NullPcmFormat(48000.0, 32, 2)}, 0});
  script.streams.push_back({false, {platform::NullPcmFormat(48000.0, 16, 2)}, 0});
  script.nominalSampleRate = 48000.0;
  script.bufferFrameSize = 64;
  script.bufferFrameSizeRange = {14.0, 4096.0};
  const AudioObjectId device = audio.AddDevice(script);
  ASSERT_EQ(audio.AddIoProc(device, &BeginWatch, nullptr), platform::kAudioOk);
  bool failed = false, ok = false;
  const platform::SAudioFormat format = platform::NullPcmFormat(48000.0, 16, 2);
  // Channels 2/3: the pair spans both streams, so both converters run.
  graphSetOutputDeviceAndStream(device, false, &format, 64, 1, false, 0, false, failed, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(audio.AddIoProc(device, &EndWatch, nullptr), platform::kAudioOk);
  ASSERT_EQ(audio.Start(device, &BeginWatch), platform::kAudioOk);
  ASSERT_EQ(audio.Start(device, &EndWatch), platform::kAudioOk);
  CalcCPULoad_SetAutoStop(false, 100);
  // The device's schedule begins with its first cycle: moving the clock
  // before then would only move the schedule.
  ASSERT_TRUE(audio.WaitForCycles(device, 1, kWaitMicros));

  const uint64_t a0 = gAllocations.load(), l0 = gLocks.load(), c0 = gWatchedCycles.load();
  const uint64_t r0 = unit.renders;
  startGraph();
  for (int i = 0; i < 20; ++i) {
    const uint64_t cycles = audio.CycleCount(device);
    hosttest::Clock().Advance(100 * 1334);  // a hundred buffers of 64 frames
    ASSERT_TRUE(audio.WaitForCycles(device, cycles + 100, kWaitMicros));
  }
  // Another program changes the size: the main thread rebuilds, the
  // procedure goes on with the new buffers.
  ASSERT_EQ(audio.SetBufferFrameSize(device, 128), platform::kAudioOk);
  ASSERT_TRUE(audio.WaitNoticesDelivered(kWaitMicros));
  platform::RunPending();
  for (int i = 0; i < 5; ++i) {
    const uint64_t cycles = audio.CycleCount(device);
    hosttest::Clock().Advance(100 * 2667);
    ASSERT_TRUE(audio.WaitForCycles(device, cycles + 100, kWaitMicros));
  }
  EXPECT_TRUE(stopGraph());
  EXPECT_GE(unit.renders - r0, 2500u);
  EXPECT_GE(gWatchedCycles.load() - c0, 2500u);
  EXPECT_EQ(gAllocations.load() - a0, 0u);
  EXPECT_EQ(gLocks.load() - l0, 0u);
}

}  // namespace
