// Opening a sub-page built from a layout form: the page over the remote-
// instrument object, every item's control made by the factory, added, shown,
// bound to its parameter and brought up to the parameter's value, the graphs
// with their managers. The form is the table's largest (by items), in the
// mode its page binds it in. The counter fraction_of_frame compares the
// build with one frame of 60 Hz (16.7 ms).

#include "bench/EditorBenchWindow.h"
#include "editor/controls/UIFormInfo.h"
#include "editor/controls/UIFormManager.h"
#include "editor/shell/CTabPageLayer.h"
#include "tests/editor/shell/FormModes.h"
#include "tests/support/SectionOwner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

const UI_FORMINFO* LargestForm() {
  const UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* largest = nullptr;
  for (int i = 0; i < forms->GetLayerFormInfoCount(); ++i) {
    const UI_FORMINFO* form = forms->GetLayerFormInfoByIndex(i);
    if (form && (!largest || form->itemCount > largest->itemCount)) largest = form;
  }
  return largest;
}

void BM_BuildAndBindTheLargestForm(benchmark::State& state) {
  CSectionOwner synth;
  editorbench::CWindow w;
  UIFormManager::Initialize();
  const UI_FORMINFO* form = LargestForm();
  eMode mode = eModeProgEdit;
  if (!form || !shelltest::FormMode(form->id, &mode)) {
    state.SkipWithError("no form to build");
    UIFormManager::Uninitialize();
    return;
  }
  double seconds = 0;
  size_t controls = 0;
  for (auto _ : state) {
    auto page = std::make_unique<CTabPageLayer>(&synth, "");
    page->SetTargetMode(mode);
    const auto start = std::chrono::steady_clock::now();
    page->Create(*form, &w.window, "");
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    controls = page->GetControls().size();
    page->Destroy();
  }
  const double ms = seconds / static_cast<double>(state.iterations()) * 1000.0;
  state.counters["form_id"] = form->id;
  state.counters["items"] = form->itemCount;
  state.counters["controls"] = static_cast<double>(controls);
  state.counters["fraction_of_frame"] = ms / (1000.0 / 60.0);
  w.window.OnDestroy();
  UIFormManager::Uninitialize();
}
BENCHMARK(BM_BuildAndBindTheLargestForm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
