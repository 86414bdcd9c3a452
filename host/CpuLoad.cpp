#include "host/CpuLoad.h"

#include "platform/Clock.h"
#include "platform/RunLoop.h"

#include <atomic>
#include <cstddef>

namespace {

// The ring never moves and is never freed: a configuration only changes how
// much of it is used, so the render thread, which may still be storing a
// duration while the main thread configures, never writes into freed memory.
// 192 kHz with 16-frame buffers averages 400 buffers; a window beyond the
// ring's size is cut to it.
constexpr int32_t kRingCapacity = 4096;
constexpr double kHostClockFrequency = 1'000'000.0;  // the platform clock counts microseconds
constexpr uint64_t kCheckIntervalMicros = 100'000;

std::atomic<uint64_t> gBuffer[kRingCapacity];
std::atomic<int32_t> gBufferSize{0};  // N; 0 before the first configuration
std::atomic<uint32_t> gBufferCounter{0};
std::atomic<double> gK{0.0};
std::atomic<uint64_t> gPrev{0};
std::atomic<bool> gIsProcessing{false};
std::atomic<bool> gUseAutoStop{false};
std::atomic<int32_t> gStopCPUUsage{100};
std::atomic<void (*)()> gStopAction{nullptr};
uint64_t gIdleTimerRef = 0;  // main thread only

}  // namespace

void CalcCPULoad_SetSampleRateAndBufferFrameSize(double sampleRate, uint32_t frames) {
  if (!(sampleRate > 0.0) || frames == 0) {
    // No period to measure against: no load until a usable configuration.
    gBufferSize.store(0);
    gBufferCounter.store(0);
    return;
  }
  const double buffersPerSecond = sampleRate / frames;
  int32_t n = static_cast<int32_t>(buffersPerSecond / 30.0);
  if (n < 1) n = 1;
  if (n > kRingCapacity) n = kRingCapacity;
  gK.store(buffersPerSecond / kHostClockFrequency);
  gBufferSize.store(n);
  gBufferCounter.store(0);
}

void CalcCPULoad_BeginProcess() { gPrev.store(platform::MonotonicMicros(), std::memory_order_relaxed); }

void CalcCPULoad_EndProcess() {
  const int32_t n = gBufferSize.load(std::memory_order_acquire);
  if (n == 0) return;
  const uint64_t duration = platform::MonotonicMicros() - gPrev.load(std::memory_order_relaxed);
  const uint32_t counter = gBufferCounter.load(std::memory_order_relaxed);
  gBuffer[counter % static_cast<uint32_t>(n)].store(duration, std::memory_order_relaxed);
  gBufferCounter.store(counter + 1, std::memory_order_release);
}

void CalcCPULoad_SetIsProcessing(bool processing) {
  gIsProcessing.store(processing);
  gBufferCounter.store(0);
  // The check runs only while there is a render to measure: a stopped
  // program wakes for nothing.
  if (processing && gIdleTimerRef == 0) {
    gIdleTimerRef =
        platform::AddTimer(kCheckIntervalMicros, kCheckIntervalMicros, [](uint64_t) { CalcCPULoad_IdleTimerProc(); });
  } else if (!processing && gIdleTimerRef != 0) {
    platform::RemoveTimer(gIdleTimerRef);
    gIdleTimerRef = 0;
  }
}

bool CalcCPULoad_GetIsProcessing() { return gIsProcessing.load(); }

bool CalcCPULoad_GetCPULoad(float* load) {
  const int32_t n = gBufferSize.load(std::memory_order_acquire);
  const bool available = gIsProcessing.load() && n > 0 && gBufferCounter.load(std::memory_order_acquire) >= uint32_t(n);
  if (!available) {
    if (load != nullptr) *load = 0.0f;
    return false;
  }
  if (load != nullptr) {
    const double k = gK.load();
    double sum = 0.0;
    for (int32_t i = 0; i < n; ++i) sum += static_cast<double>(gBuffer[i].load(std::memory_order_relaxed)) * k;
    *load = static_cast<float>(sum / n);
  }
  return true;
}

void CalcCPULoad_SetAutoStop(bool useAutoStop, int32_t percent) {
  gUseAutoStop.store(useAutoStop);
  gStopCPUUsage.store(percent);
}

void CalcCPULoad_SetStopAction(void (*stop)()) { gStopAction.store(stop); }

void CalcCPULoad_IdleTimerProc() {
  float load = 0.0f;
  // Without a measurement there is nothing to judge, even at a limit of 0.
  if (!CalcCPULoad_GetCPULoad(&load) || !gUseAutoStop.load()) return;
  // The percentage is formed in single precision and rounded in double, so
  // 99.5 % already counts as 100.
  const float percent = load * 100.0f;
  const int32_t rounded = static_cast<int32_t>(static_cast<double>(percent) + 0.5);
  if (rounded < gStopCPUUsage.load()) return;
  if (void (*stop)() = gStopAction.load()) {
    try {
      stop();
    } catch (...) {
      // A stop that fails leaves playback running; the next check tries again.
    }
  }
}
