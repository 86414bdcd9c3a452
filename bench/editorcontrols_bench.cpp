// The editor's skin services and knob at the editor's scale: starting the
// bitmap cache and the font registry (every font's strip decoded from the
// generated art) and stopping them again; and one drag step of the editor's
// knob, its owner setting the value and text back, redrawn and flushed to a
// window of 1000 x 600 pixels. Compare both with the idle tick of 1/60 s.

#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEKnob.h"
#include "foundation/HfcBundle.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

void UseBuildBundle() { HfcMacSetBundle(std::make_shared<CHfcBundle>(PV_BUNDLE_DIR)); }

void BM_StartAndStopSkinServices(benchmark::State& state) {
  UseBuildBundle();
  for (auto _ : state) {
    ResourceManager::Initialize();
    FontManager::Initialize();
    benchmark::DoNotOptimize(FontManager::mInstance->GetBmpFontInfo(FontManager::FontName_HelvB6_Shadow)->bmp);
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
  }
  HfcMacSetBundle(nullptr);
}
BENCHMARK(BM_StartAndStopSkinServices)->Unit(benchmark::kMicrosecond);

// The owner: sets every reported value and its text back, as the editor's layers do.
class CSetBack : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* c, int v) override {
    c->SetIntValue(v, true);
    const std::string text = std::to_string(v);
    c->SetPtrValue(const_cast<char*>(text.c_str()), true);
  }
};

void BM_EditorKnobDragStepToFlushedWindow(benchmark::State& state) {
  UseBuildBundle();
  ResourceManager::Initialize();
  FontManager::Initialize();
  CHfcMouse::Initialize(true);
  {
    platform::COffscreenWindowHost host{kWidth, kHeight};
    CHfcWindow window;
    window.SetNativeWindow(&host);
    window.SetUpdateMethod(1);
    CHfcWindowLayer page;
    page.Create(0, 0, kWidth, kHeight, &window);
    auto back = guitest::Filled(kWidth, kHeight, 0xFFB4BCC8);
    page.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, back.get(), 0, 0);
    page.Show(false);
    XEControlCreater factory;
    factory.mBackBmp = back.get();
    std::unique_ptr<XEKnob> knob(factory.CreateKnob(480, 280, 0, 127, 0, false, 3, 1, false));
    CSetBack owner;
    knob->mListener = &owner;
    knob->SetIntValue(64, false);
    page.AddControl(knob.get(), false);
    knob->Show(false);
    knob->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    window.OnHfcMouseLButtonDownGlobal(mouse, 498, 298, 0);
    SHfcRawMouseEvent move;
    move.kind = CHfcMouse::kEventDragged;
    move.x = 498;
    int y = 298, step = -1;
    for (auto _ : state) {
      // Up and down over 40 pixels, so that every move changes the value.
      y += step;
      if (y <= 278 || y >= 318) step = -step;
      move.y = y;
      mouse->HandleEvent(move);
      knob->Update(false, false);
      window.FlushUpdateRect();
    }
    mouse->ReleaseCapture();
    knob->Destroy();
    window.OnDestroy();
  }
  CHfcMouse::Uninitialize();
  FontManager::Uninitialize();
  ResourceManager::Uninitialize();
  HfcMacSetBundle(nullptr);
}
BENCHMARK(BM_EditorKnobDragStepToFlushedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
