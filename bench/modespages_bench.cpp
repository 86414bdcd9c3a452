// The Combination's timbre-parameter page as the user meets it: opening it
// (the page built with its scale box and five sub-pages from their layout
// forms, the largest of 256 items, every control bound and brought up to
// its value) to its first drawing, and switching its lower tabs, each
// switch drawn. The counter fraction_of_frame compares one with a frame of
// 60 Hz (16.7 ms).

#include "bench/EditorBenchWindow.h"
#include "editor/controls/UIFormManager.h"
#include "editor/pages/modes/CombiMultiTrackParamLayer.h"
#include "editor/shell/CTabControl.h"
#include "tests/support/SectionOwner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// What the editor's idle tick does: every shown layer, bottom first.
void Tick(CHfcWindow& window) {
  for (int i = 0; i < window.GetLayerCount(); ++i) {
    if (auto* layer = dynamic_cast<XELayerBase*>(window.GetLayerByIndex(i)); layer && layer->IsVisible()) {
      layer->Idle(16);
    }
  }
}

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Report(benchmark::State& state, double seconds) {
  const double ms = seconds / static_cast<double>(state.iterations()) * 1000.0;
  state.counters["fraction_of_frame"] = ms / (1000.0 / 60.0);
}

void BM_OpenTimbreParamPage(benchmark::State& state) {
  CSectionOwner synth;
  editorbench::CWindow w;
  UIFormManager::Initialize();
  double seconds = 0;
  for (auto _ : state) {
    auto* page = new CombiTimbreParamLayer(&synth);
    const auto start = Clock::now();
    page->Create(&w.window);
    page->Show(false);
    Tick(w.window);
    const double elapsed = Seconds(start);
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    page->Destroy();
    delete page;
  }
  Report(state, seconds);
  w.window.OnDestroy();
  UIFormManager::Uninitialize();
}
BENCHMARK(BM_OpenTimbreParamPage)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SwitchTimbreParamTabs(benchmark::State& state) {
  CSectionOwner synth;
  editorbench::CWindow w;
  UIFormManager::Initialize();
  {
    auto* page = new CombiTimbreParamLayer(&synth);
    page->Create(&w.window);
    page->Show(false);
    Tick(w.window);
    const int pages = page->mSublevelTab ? page->mSublevelTab->GetNumberOfPages() : 0;
    double seconds = 0;
    int next = 0;
    for (auto _ : state) {
      next = pages ? (next + 1) % pages : 0;
      const auto start = Clock::now();
      page->SetActiveSublevelTabIndex(next, true);
      Tick(w.window);
      const double elapsed = Seconds(start);
      state.SetIterationTime(elapsed);
      seconds += elapsed;
    }
    Report(state, seconds);
    state.counters["tabs"] = pages;
    page->Destroy();
    delete page;
  }
  w.window.OnDestroy();
  UIFormManager::Uninitialize();
}
BENCHMARK(BM_SwitchTimbreParamTabs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
