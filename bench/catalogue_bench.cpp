// What completing the effect catalogue costs. The plug-in pays it when its
// effect pages first show each type, and a host's plug-in scan may load the
// plug-in many times.

#include <benchmark/benchmark.h>

#include "catalogue/FxCatalogue.h"
#include "model/ParamTable.h"

namespace {

// All 135 tables through the pool as on a first start: every model id is a
// fresh key for tables, accessors and converters alike, so each iteration
// parses every format text and builds every accessor again.
void BM_CompleteCatalogueColdPools(benchmark::State& state) {
  static unsigned modelId = 1;
  for (auto _ : state) {
    if (modelId > 255) {
      state.SkipWithError("out of fresh model ids");
      break;
    }
    const auto id = static_cast<unsigned char>(modelId++);
    for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t)
      benchmark::DoNotOptimize(CParamTable::GetInstance(Z52407::TABLEARRAY_FX[t], id));
  }
  state.SetItemsProcessed(state.iterations() * 4578);
}
BENCHMARK(BM_CompleteCatalogueColdPools)->Iterations(100)->Unit(benchmark::kMillisecond);

// All 135 tables again once the pools hold their accessors and converters:
// the copy of the entries and one pool lookup per entry.
void BM_CompleteCatalogueWarmPools(benchmark::State& state) {
  for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) CParamTable::GetInstance(Z52407::TABLEARRAY_FX[t], 0);
  for (auto _ : state) {
    for (uint32_t t = 0; t < FX_TYPE_COUNT; ++t) {
      CParamTable table(Z52407::TABLEARRAY_FX[t], 0);
      benchmark::DoNotOptimize(table.GetCount());
    }
  }
  state.SetItemsProcessed(state.iterations() * 4578);
}
BENCHMARK(BM_CompleteCatalogueWarmPools)->Unit(benchmark::kMillisecond);

}  // namespace
