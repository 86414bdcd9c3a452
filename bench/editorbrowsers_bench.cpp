// The sound browser in Program mode after a filter change: the idle tick
// that rebuilds the list of the 15 program banks (1,920 programs, each read
// for its category and named), selects nothing, and redraws the page; and
// the rebuild of the list alone. The counter fraction_of_tick compares the
// time with the 1/60 s between two ticks. The remote-instrument object is
// not connected: the list comes from its memory image, as it does when
// connected.

#include "bench/EditorBenchWindow.h"
#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/ResourceManager.h"
#include "gui/HfcWindow.h"
#include "synth/RemoteSynthImpl.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Runs `step` once per iteration on a shown page and reports its share of the tick.
template <typename Step>
void OnShownPage(benchmark::State& state, Step step) {
  editorbench::CWindow w;
  {
    Z52407::CRemoteSynthImpl synth;
    BlueBrowserData data(&synth);
    BigBlueBrowserLayer page(&synth, &data, "");
    page.Create({0, 0, ResourceManager::GetInstance()->LoadImage("Background_BlueBrowser_Large")}, &w.window);
    page.Show(false);
    data.mBrowsers.push_back(&page);
    double seconds = 0;
    for (auto _ : state) {
      page.OnCategoryChanged(-1);
      const auto start = std::chrono::steady_clock::now();
      step(page);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["items"] = page.GetList()->GetNumItems();
    state.counters["ms"] = seconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["fraction_of_tick"] = seconds / static_cast<double>(state.iterations()) / (1.0 / 60.0);
    data.mBrowsers.clear();
    page.Destroy();
  }
  w.window.OnDestroy();
}

void BM_IdleTickAfterAFilterChange(benchmark::State& state) {
  OnShownPage(state, [](BigBlueBrowserLayer& page) { page.Idle(16); });
}
BENCHMARK(BM_IdleTickAfterAFilterChange)->Unit(benchmark::kMillisecond);

void BM_SoundListRebuild(benchmark::State& state) {
  OnShownPage(state, [](BigBlueBrowserLayer& page) { page.InitSoundListControl(); });
}
BENCHMARK(BM_SoundListRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
