// Opening each page of the Program tab and switching its lower tabs, over
// the remote-instrument object: the page made by its row of the mode tab's
// table (construction, Create with every control, group and sub-page, bound
// and brought up to the model) and its first composition (shown, drawn whole
// with its active sub-page); then every lower tab made active in turn and
// drawn. The rows are read from the table, so every page it makes joins.
// The counter fraction_of_frame compares the time with one frame of 60 Hz.

#include "bench/EditorBenchWindow.h"
#include "editor/controls/UIFormManager.h"
#include "editor/main/ModeTabPages.h"
#include "editor/main/Z52407BackgroundLayer.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "platform/RunLoop.h"
#include "synth/RemoteSynthImpl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The page and its active sub-page, shown and drawn whole.
void Compose(CTabPageLayer* page) {
  page->Show(false);
  page->mNeedRefresh = true;
  page->Idle(0);
  if (CTabControl* tabs = page->mSublevelTab) {
    tabs->OnIdle(0);
    if (CTabPageLayer* sub = tabs->GetActivePage()) {
      sub->mNeedRefresh = true;
      sub->Idle(0);
    }
  }
}

struct SBenchWorld {
  SBenchWorld() {
    platform::SetMainThread();
    UIFormManager::Initialize();
  }
  ~SBenchWorld() {
    w.window.OnDestroy();
    UIFormManager::Uninitialize();
  }
  editorbench::CWindow w;
  Z52407::CRemoteSynthImpl synth;
};

void BM_OpenProgPage(benchmark::State& state, size_t index) {
  SBenchWorld world;
  const SModeTabPages rows = ModeTabPages(Z52407BackgroundLayer::kGUIProg);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CTabPageLayer* page = rows.pages[index](&world.synth, &world.w.window);
    if (!page) {
      state.SkipWithError("the page cannot be made");
      break;
    }
    Compose(page);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    page->Destroy();
    delete page;
    platform::RunPending();
  }
  if (state.iterations() > 0) {
    state.counters["fraction_of_frame"] = seconds / static_cast<double>(state.iterations()) * 1000.0 / kFrameMs;
  }
}

void BM_SwitchProgPageLowerTabs(benchmark::State& state, size_t index) {
  SBenchWorld world;
  const SModeTabPages rows = ModeTabPages(Z52407BackgroundLayer::kGUIProg);
  CTabPageLayer* page = rows.pages[index](&world.synth, &world.w.window);
  auto* edit = dynamic_cast<EditTabPageLayerBase*>(page);
  const int tabs = page && page->mSublevelTab ? page->mSublevelTab->GetNumberOfPages() : 0;
  if (!edit || tabs < 2) {
    state.SkipWithError("no lower tabs to switch");
  } else {
    Compose(page);
    double seconds = 0;
    int64_t switches = 0;
    for (auto _ : state) {
      for (int t = 1; t <= tabs; ++t) {
        const auto start = std::chrono::steady_clock::now();
        edit->SetActiveSublevelTabIndex(t % tabs, true);
        Compose(page);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++switches;
      }
    }
    state.counters["fraction_of_frame"] = seconds / static_cast<double>(switches) * 1000.0 / kFrameMs;
  }
  if (page) {
    page->Destroy();
    delete page;
  }
}

// One benchmark per row of the Program tab's table.
const bool kRegistered = [] {
  const SModeTabPages rows = ModeTabPages(Z52407BackgroundLayer::kGUIProg);
  for (size_t i = 0; i < rows.count; ++i) {
    benchmark::RegisterBenchmark(("BM_OpenProgPage/" + std::to_string(i)).c_str(), BM_OpenProgPage, i)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_SwitchProgPageLowerTabs/" + std::to_string(i)).c_str(),
                                 BM_SwitchProgPageLowerTabs, i)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
