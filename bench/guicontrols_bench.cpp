// The framework controls at the editor's scale: a knob dragged in a window of
// 1000 x 600 pixels, its listener setting each reported value back and the
// window flushed after every move (compare the time per move with the idle
// tick of 1/60 s); and a list of 8 x 16 cells redrawing one changed item
// against all of them (compare the two times as a ratio).

#include "gui/HfcBmp.h"
#include "gui/HfcMouse.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "gui/controls/HfcCtrlKnob.h"
#include "gui/controls/HfcCtrlList.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// The owner: sets every reported value back, as the editor's layers do.
class CSetBack : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* c, int v) override { c->SetIntValue(v, true); }
  bool OnHfcCtrlEvent(CHfcControl* c, int event, int argument, void* item) override {
    if (event == CHfcCtrlList::kEventSelect) {
      static_cast<CHfcCtrlList*>(c)->SetItemSelected(static_cast<CHfcCtrlListItem*>(item)->mIndex, argument != 0);
    }
    return true;
  }
};

// An opaque background and a page layer over the whole window.
struct SWindow {
  SWindow() {
    CHfcMouse::Initialize(true);
    window.SetNativeWindow(&host);
    window.SetUpdateMethod(1);
    auto gradient = guitest::MakeBmp(kWidth, kHeight, [](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 | 0x30;
    });
    background.Create(0, 0, kWidth, kHeight, &window);
    background.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, gradient.get(), 0, 0);
    background.Show(false);
    page.Create(0, 0, kWidth, kHeight, &window);
    page.Show(false);
  }
  ~SWindow() {
    for (CHfcControl* c : std::vector<CHfcControl*>(page.GetControls())) c->Destroy();
    window.OnDestroy();
    CHfcMouse::Uninitialize();
  }
  void Show(CHfcControl* c) {
    c->mListener = &owner;
    c->Show(false);
    page.AddControl(c, false);
    c->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
  }

  platform::COffscreenWindowHost host{kWidth, kHeight};
  CHfcWindow window;
  CHfcWindowLayer background, page;
  CSetBack owner;
};

void BM_KnobDragToFlushedWindow(benchmark::State& state) {
  SWindow w;
  auto strip = guitest::MakeBmp(40, 40 * 127, [](int x, int y) {
    const int dx = x - 20, dy = y % 40 - 20;
    return dx * dx + dy * dy < 380 ? 0xFF000000u | static_cast<uint32_t>(y / 40 * 2) << 16 | 0x8080 : 0u;
  });
  tagHfcCtrlKnobParam param{480, 280, 0, 0, strip.get(), nullptr, 0, 0, 127, 0, 0, 127, 1};
  CHfcCtrlKnob knob;
  knob.Create(&param, 1, 0);
  knob.SetIntValue(64, false);
  w.Show(&knob);
  CHfcMouse* mouse = CHfcMouse::sm_pInstance;
  w.window.OnHfcMouseLButtonDownGlobal(mouse, 500, 300, 0);
  SHfcRawMouseEvent move;
  move.kind = CHfcMouse::kEventDragged;
  move.x = 500;
  int y = 300, step = -1;
  for (auto _ : state) {
    // Up and down over 40 pixels, so that every move changes the value.
    y += step;
    if (y <= 280 || y >= 320) step = -step;
    move.y = y;
    mouse->HandleEvent(move);
    knob.Update(false, false);
    w.window.FlushUpdateRect();
  }
  mouse->ReleaseCapture();
}
BENCHMARK(BM_KnobDragToFlushedWindow)->Unit(benchmark::kMicrosecond);

struct SList {
  explicit SList(SWindow& w) {
    font = guitest::MakeBmp(6, 8 * 128, [](int x, int y) { return ((y / 8) >> (x % 7)) & 1 ? 0xFFE0E0E0u : 0u; });
    tagHfcCtrlListParam p{};
    p.x = 100, p.y = 100, p.w = 800, p.h = 320, p.font = font.get(), p.columns = 8, p.rows = 16;
    p.selectedColor = 0xFF305090, p.holdColor = 0xFF305030, p.dropTargetColor = 0xFFFF0000;
    list.Create(&p, 1, 0);
    for (int i = 0; i < 128; ++i) list.AddItem()->SetCaption(("PROGRAM " + std::to_string(i)).c_str());
    w.Show(&list);
  }
  std::unique_ptr<CHfcBmp> font;
  CHfcCtrlList list;
};

void BM_ListRedrawOneChangedItem(benchmark::State& state) {
  SWindow w;
  SList l(w);
  int i = 0;
  for (auto _ : state) {
    i = (i + 37) % 128;
    l.list.GetItem(i)->mDirty = true;
    l.list.mNeedsRedraw = true;
    l.list.Update(false, false);
    w.window.FlushUpdateRect();
  }
}
BENCHMARK(BM_ListRedrawOneChangedItem)->Unit(benchmark::kMicrosecond);

void BM_ListRedrawAllItems(benchmark::State& state) {
  SWindow w;
  SList l(w);
  for (auto _ : state) {
    for (int i = 0; i < 128; ++i) l.list.GetItem(i)->mDirty = true;
    l.list.mNeedsRedraw = true;
    l.list.Update(false, false);
    w.window.FlushUpdateRect();
  }
}
BENCHMARK(BM_ListRedrawAllItems)->Unit(benchmark::kMicrosecond);

}  // namespace
