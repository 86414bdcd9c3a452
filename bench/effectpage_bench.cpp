// Rebuilding an effect page as the user meets it after a type change: the
// idle tick that throws the old controls away, lays out, binds and brings up
// to date one control per entry of the new type's table, and draws the page
// whole. The type is the catalogue's largest table (by entries), in IFX1 of
// the program play buffer. The counter fraction_of_frame compares one rebuild
// with one frame of 60 Hz (16.7 ms).

#include "bench/EditorBenchWindow.h"
#include "catalogue/FxCatalogue.h"
#include "editor/pages/effect/EffectEditLayer.h"
#include "model/ISoundSection.h"
#include "tests/support/SectionOwner.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

int LargestType() {
  int largest = 0;
  for (int t = 0; t < static_cast<int>(FX_TYPE_COUNT); ++t) {
    if (Z52407::TABLEARRAY_FX[t].count > Z52407::TABLEARRAY_FX[largest].count) largest = t;
  }
  return largest;
}

void BM_RebuildTheLargestEffectTable(benchmark::State& state) {
  CSectionOwner synth;
  editorbench::CWindow w;
  const int type = LargestType();
  synth.GetEditBuffer(eModeProgPlay)->PutParamI(0x400, type);
  {
    EffectEditLayer page(&synth, eModeProgPlay, 0);
    if (!page.Create(&w.window)) {
      state.SkipWithError("no page");
      return;
    }
    page.Show(false);
    double seconds = 0;
    for (auto _ : state) {
      page.OnEffectTypeChanged(type);
      const auto start = std::chrono::steady_clock::now();
      page.Idle(16);
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(elapsed);
      seconds += elapsed;
    }
    const double ms = seconds / static_cast<double>(state.iterations()) * 1000.0;
    state.counters["fx_type"] = type;
    state.counters["entries"] = Z52407::TABLEARRAY_FX[type].count;
    state.counters["controls"] = static_cast<double>(page.GetControls().size());
    state.counters["fraction_of_frame"] = ms / (1000.0 / 60.0);
    w.window.RemoveLayer(&page, false);
    page.Destroy();
  }
  w.window.OnDestroy();
}
BENCHMARK(BM_RebuildTheLargestEffectTable)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
