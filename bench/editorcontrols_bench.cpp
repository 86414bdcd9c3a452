// The editor's skin services and knob at the editor's scale: starting the
// bitmap cache and the font registry (every font's strip decoded from the
// generated art) and stopping them again; and one drag step of the editor's
// knob and of the editor's value bar, their owner setting the value and text
// back, redrawn and flushed to a window of 1000 x 600 pixels. Compare them
// with the idle tick of 1/60 s.

#include "bench/EditorBenchWindow.h"
#include "editor/controls/FontManager.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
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

// One drag step of a control the factory made at the window's middle: the
// press at (x, y) local to it, then moves of one pixel to and fro over 40
// pixels along the drag's axis, each redrawn and flushed.
template <typename Make>
void DragStepToFlushedWindow(benchmark::State& state, Make make, int x, int y, bool horizontal) {
  editorbench::CWindow w;
  {
    CHfcWindow& window = w.window;
    editorbench::CFlatPage p(window);
    CHfcWindowLayer& page = p.page;
    XEControlCreater& factory = p.factory;
    std::unique_ptr<CHfcControl> control(make(factory));
    CSetBack owner;
    control->mListener = &owner;
    control->SetIntValue(64, false);
    page.AddControl(control.get(), false);
    control->Show(false);
    control->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    const int px = control->mRect.left + x, py = control->mRect.top + y;
    window.OnHfcMouseLButtonDownGlobal(mouse, px, py, 0);
    SHfcRawMouseEvent move;
    move.kind = CHfcMouse::kEventDragged;
    move.x = px;
    move.y = py;
    int along = 0, step = -1;
    for (auto _ : state) {
      // To and fro over 40 pixels, so that the moves change the value.
      along += step;
      if (along <= -20 || along >= 20) step = -step;
      (horizontal ? move.x : move.y) = (horizontal ? px : py) + along;
      mouse->HandleEvent(move);
      control->Update(false, false);
      window.FlushUpdateRect();
    }
    mouse->ReleaseCapture();
    control->Destroy();
    window.OnDestroy();
  }
}

void BM_EditorKnobDragStepToFlushedWindow(benchmark::State& state) {
  DragStepToFlushedWindow(
      state, [](XEControlCreater& f) { return f.CreateKnob(480, 280, 0, 127, 0, false, 3, 1, false); }, 18, 18, false);
}
BENCHMARK(BM_EditorKnobDragStepToFlushedWindow)->Unit(benchmark::kMicrosecond);

// The most common control of the pages: the 96-pixel bar pressed at its
// middle and dragged sideways.
void BM_ValueBarDragStepToFlushedWindow(benchmark::State& state) {
  DragStepToFlushedWindow(
      state, [](XEControlCreater& f) { return f.CreateHorizontalValueBar(450, 290, 0, 127, 0, 1, false); }, 33, 6, true);
}
BENCHMARK(BM_ValueBarDragStepToFlushedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
