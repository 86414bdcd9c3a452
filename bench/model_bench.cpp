// Integer get and put through a section over a test record: the path every
// edit, every received change and every control refresh takes.

#include <benchmark/benchmark.h>

#include "platform/RunLoop.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/TestSection.h"

namespace {

struct Fixture {
  Fixture() {
    platform::SetMainThread();
    section.Init(&host, record);
  }
  CSectionOwner host;
  uint8_t record[TestSection::kRecordSize] = {};
  TestSection section;
};

// arg: the parameter id (a plain byte, a big-endian word, an enumeration).
void BM_SectionGetParamI(benchmark::State& state) {
  Fixture f;
  const int32_t id = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.section.GetParamI(id));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionGetParamI)
    ->Arg(TestSection::kLevel)
    ->Arg(TestSection::kTime)
    ->Arg(TestSection::kSpeed);

void BM_SectionPutParamIEx(benchmark::State& state) {
  Fixture f;
  const int32_t id = static_cast<int32_t>(state.range(0));
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.section.PutParamIEx(id, value, 0, eChgSourceEditor));
    value = (value + 1) & 3;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionPutParamIEx)
    ->Arg(TestSection::kLevel)
    ->Arg(TestSection::kTime)
    ->Arg(TestSection::kSpeed);

// A notifying put on the main thread: the sinks (none here) are called through
// the dispatcher before the put returns.
void BM_SectionPutParamIExNotify(benchmark::State& state) {
  Fixture f;
  int32_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        f.section.PutParamIEx(TestSection::kLevel, value, kPutNotify, eChgSourceEditor));
    value = (value + 1) & 63;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectionPutParamIExNotify);

}  // namespace
