/*
 * Answers the CPU load calls from three process-wide atomics instead of measuring. A test sets
 * them through SetCpuLoadForTesting, and they keep their values until the next call that writes
 * them.
 */
#include "host/CpuLoad.h"
#include "tests/host/CpuLoadDouble.h"

#include <atomic>

namespace {
std::atomic<bool> gProcessing{false};
std::atomic<bool> gMeasured{false};
std::atomic<float> gLoad{0.0f};
}  // namespace

void testsupport::SetCpuLoadForTesting(bool processing, bool measured, float load) {
  gProcessing = processing;
  gMeasured = measured;
  gLoad = load;
}

void CalcCPULoad_SetSampleRateAndBufferFrameSize(double, uint32_t) {}
void CalcCPULoad_BeginProcess() {}
void CalcCPULoad_EndProcess() {}
void CalcCPULoad_SetIsProcessing(bool processing) { gProcessing = processing; }
bool CalcCPULoad_GetIsProcessing() { return gProcessing; }
// Depends on the measured flag alone, so a load can be reported even while processing is off.
bool CalcCPULoad_GetCPULoad(float* load) {
  *load = gMeasured ? gLoad.load() : 0.0f;
  return gMeasured;
}
void CalcCPULoad_SetAutoStop(bool, int32_t) {}
void CalcCPULoad_SetStopAction(void (*)()) {}
void CalcCPULoad_IdleTimerProc() {}
