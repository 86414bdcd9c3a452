// Opening the plug-in's editor as a host does, to the first flush of its
// window: the host's open builds the main window over the remote-instrument
// object, draws it whole and flushes it to the view before it returns.
// The view is offscreen; the close after each open is not timed.

#include <benchmark/benchmark.h>

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/UIFormManager.h"
#include "foundation/HfcBundle.h"
#include "platform/RunLoop.h"
#include "synth/RemoteSynthImpl.h"
#include "tests/plugin/EditorObjectDoubles.h"

#include <memory>

namespace {

void BM_OpenEditorToFirstFlush(benchmark::State& state) {
  platform::SetMainThread();
  HfcMacSetBundle(std::make_shared<CHfcBundle>(PV_BUNDLE_DIR));
  ResourceManager::Initialize();
  UIFormManager::Initialize();
  FontManager::Initialize();
  {
    Z52407::CRemoteSynthImpl synth;
    editortest::CEditorTestEffect effect;
    auto* editor = new editortest::CTestVstEditor(&effect, &synth);
    editor->Initialize();
    void* hostWindow = reinterpret_cast<void*>(uintptr_t{0x1234});
    for (auto _ : state) {
      effect.dispatcher(platform::vst2::kEffEditOpen, 0, 0, hostWindow, 0);
      benchmark::DoNotOptimize(editor->view->Surface().pixels);
      state.PauseTiming();
      effect.dispatcher(platform::vst2::kEffEditClose, 0, 0, nullptr, 0);
      platform::RunPending();
      state.ResumeTiming();
    }
    effect.setEditor(nullptr);  // the editor goes before the instrument it watches
  }
  FontManager::Uninitialize();
  UIFormManager::Uninitialize();
  ResourceManager::Uninitialize();
  HfcMacSetBundle(nullptr);
}
BENCHMARK(BM_OpenEditorToFirstFlush)->Unit(benchmark::kMillisecond);

}  // namespace
