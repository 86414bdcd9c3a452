#pragma once
// One iteration of a benchmark that measures the editor's loop while another
// program misbehaves: the loop runs until the work is done, a timer of its
// own firing at each turn to find the longest one, in real time and in the
// loop thread's time on a processor (which the machine's load leaves alone).

#include "platform/Clock.h"
#include "platform/RunLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <time.h>

namespace benchsupport {

inline uint64_t ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1'000'000 + static_cast<uint64_t>(t.tv_nsec) / 1000;
}

struct SLoopFigures {
  double longestTurnMs = 0;     // real time
  double longestTurnCpuMs = 0;  // on a processor
  double tookMs = 0;

  void Report(benchmark::State& state, const char* tookName) const {
    state.counters["longest_turn_ms"] = longestTurnMs;
    state.counters["longest_turn_cpu_ms"] = longestTurnCpuMs;
    state.counters[tookName] = tookMs;
  }
};

// Starts the work, runs the loop until done() holds and makes that time the
// iteration's; *figures keeps the most of each so far. False when done()
// never held within a minute.
inline bool RunIterationOnLoop(benchmark::State& state, const std::function<void()>& begin,
                               const std::function<bool()>& done, SLoopFigures* figures) {
  uint64_t last = platform::MonotonicMicros(), lastCpu = ThreadCpuMicros();
  uint64_t longestTurn = 0, longestCpu = 0;
  const uint64_t ticker = platform::AddTimer(0, 1, [&](uint64_t) {
    const uint64_t now = platform::MonotonicMicros(), cpu = ThreadCpuMicros();
    longestTurn = std::max(longestTurn, now - last);
    longestCpu = std::max(longestCpu, cpu - lastCpu);
    last = now;
    lastCpu = cpu;
  });
  const uint64_t start = platform::MonotonicMicros();
  begin();
  const bool ended = platform::RunUntil(done, 60'000'000);
  platform::RemoveTimer(ticker);
  if (!ended) return false;
  const double ms = static_cast<double>(platform::MonotonicMicros() - start) / 1000.0;
  state.SetIterationTime(ms / 1000.0);
  figures->longestTurnMs = std::max(figures->longestTurnMs, static_cast<double>(longestTurn) / 1000.0);
  figures->longestTurnCpuMs = std::max(figures->longestTurnCpuMs, static_cast<double>(longestCpu) / 1000.0);
  figures->tookMs = std::max(figures->tookMs, ms);
  return true;
}

}  // namespace benchsupport
