// The arpeggio pattern editor over the remote-instrument object: opening it
// (every group, the 576 grid switches and the step controls made, bound and
// brought up to their parameters' values, then the whole page drawn once) and
// a step change (the four step
// controls re-bound, then the page's next tick drawing what changed). The
// counter fraction_of_frame compares each with one frame of 60 Hz (16.7 ms).

#include "bench/EditorBenchWindow.h"
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/support/SectionOwner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

int GridSwitches(GlobalArpeggioPatternLayer& page) {
  int count = 0;
  for (int step = 0; step < GlobalArpeggioPatternLayer::kSteps; ++step) {
    for (int tone = 0; tone < GlobalArpeggioPatternLayer::kTones; ++tone) {
      if (dynamic_cast<CHfcCtrlSwitch*>(page.GetControlById(GlobalArpeggioPatternLayer::CellId(step, tone), 0))) {
        ++count;
      }
    }
  }
  return count;
}

void BM_OpenTheArpeggioPatternEditor(benchmark::State& state) {
  CSectionOwner synth;
  editorbench::CWindow w;
  double seconds = 0;
  int switches = 0;
  for (auto _ : state) {
    auto page = std::make_unique<GlobalArpeggioPatternLayer>(&synth);
    const auto start = std::chrono::steady_clock::now();
    const bool created = page->Create(&w.window);
    if (created) {
      page->Show(false);
      page->mNeedRefresh = true;
      page->Idle(0);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!created) {
      state.SkipWithError("the page could not be made");
      break;
    }
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    switches = GridSwitches(*page);
    page->Destroy();
  }
  if (state.iterations() > 0) {
    state.counters["switches"] = switches;
    state.counters["fraction_of_frame"] = seconds / static_cast<double>(state.iterations()) * 1000.0 / kFrameMs;
  }
  w.window.OnDestroy();
}
BENCHMARK(BM_OpenTheArpeggioPatternEditor)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StepChange(benchmark::State& state) {
  CSectionOwner synth;
  editorbench::CWindow w;
  {
    GlobalArpeggioPatternLayer page(&synth);
    if (!page.Create(&w.window)) {
      state.SkipWithError("the page could not be made");
      w.window.OnDestroy();
      return;
    }
    page.Show(false);
    page.Idle(0);
    int step = 0;
    double seconds = 0;
    for (auto _ : state) {
      step = (step + 1) % GlobalArpeggioPatternLayer::kSteps;
      const auto start = std::chrono::steady_clock::now();
      page.ChangedStep(step);
      page.Idle(0);
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(elapsed);
      seconds += elapsed;
    }
    if (state.iterations() > 0) {
      state.counters["fraction_of_frame"] = seconds / static_cast<double>(state.iterations()) * 1000.0 / kFrameMs;
    }
    page.Destroy();
  }
  w.window.OnDestroy();
}
BENCHMARK(BM_StepChange)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
