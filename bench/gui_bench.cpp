// A window of 1000 x 600 pixels like the editor's: an opaque background
// layer, a page layer of 240 bitmap controls over a half-transparent panel,
// and a small half-transparent layer on top; painted through the list of
// dirty rectangles as the editor does on each idle tick.

#include "gui/HfcBmp.h"
#include "gui/HfcControl.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/OffscreenWindowHost.h"
#include "tests/gui/BmpFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times how long a window takes to repaint after one control changes, after a full invalidation,
// and after every control is redrawn. Each benchmark builds its own SEditorWindow, whose
// constructor fills the layers, draws the controls and flushes once before the timed loop starts.
// In the loops, controls draw into the page layer through Update, and FlushUpdateRect then
// composes the pending rectangles for the offscreen host.
constexpr int kWidth = 1000;
constexpr int kHeight = 600;

// A control showing frame `value` of a 64-frame strip, as knobs do.
class CStripControl : public CHfcControl {
public:
  explicit CStripControl(CHfcBmp* strip) : mStrip(strip) {}
  void Draw(CHfcDrawContext* ctx) override {
    // The frame's corners are transparent, so the rectangle is cleared before the copy. The source
    // row is value times height: value 5 at height 40 starts at row 200, and 63 starts at 2520,
    // the last frame of the 2560-row strip.
    ctx->ClearRect(&mRect);
    ctx->CopyBmp(&mRect, mStrip, 0, GetIntValue() * GetHeight());
  }

private:
  // Not owned; the strip must outlive the control.
  CHfcBmp* mStrip;
};

struct SEditorWindow {
  SEditorWindow() {
    window.SetNativeWindow(&host);
    window.SetUpdateMethod(1);
    // Needed only until its pixels are in the layer's buffer, unlike the strip, which the controls
    // keep pointing to.
    auto gradient = guitest::MakeBmp(kWidth, kHeight, [](int x, int y) {
      return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 | 0x30;
    });
    background.Create(0, 0, kWidth, kHeight, &window);
    background.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight, gradient.get(), 0, 0);
    background.Show(false);

    page.Create(0, 40, kWidth, kHeight - 40, &window);
    auto panel = guitest::MakeBmp(kWidth, kHeight - 40, [](int, int) { return 0x60FFFFFFu; });
    page.GetBuffer()->CopyBmp(0, 0, kWidth, kHeight - 40, panel.get(), 0, 0);
    page.Show(false);
    strip = guitest::MakeBmp(40, 40 * 64, [](int x, int y) {
      const int dx = x - 20, dy = y % 40 - 20;
      // The squared radius 380 stays below 20 * 20, so the disc fits its 40-pixel cell. Red is the
      // frame number times 4, at most 252, so it never spills into alpha.
      return dx * dx + dy * dy < 380 ? 0xFF000000u | static_cast<uint32_t>(y / 40 * 4) << 16 | 0x8080 : 0u;
    });
    for (int row = 0; row < 12; ++row) {
      for (int col = 0; col < 20; ++col) {
        auto c = std::make_unique<CStripControl>(strip.get());
        c->Create(10 + col * 49, 10 + row * 45, 40, 40, row * 20 + col);
        c->SetMaxIntValue(63, false);
        c->Enable(false);
        c->Show(false);
        page.AddControl(c.get(), false);
        controls.push_back(std::move(c));
      }
    }
    for (auto& c : controls) c->Update(true, false);

    status.Create(700, 520, 280, 60, &window);
    auto tint = guitest::MakeBmp(280, 60, [](int, int) { return 0xA0101010u; });
    status.GetBuffer()->CopyBmp(0, 0, 280, 60, tint.get(), 0, 0);
    status.Show(false);
    // Composes the whole window once here, so the first timed pass doesn't pay for it.
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
  }
  ~SEditorWindow() { window.OnDestroy(); }

  platform::COffscreenWindowHost host{kWidth, kHeight};
  CHfcWindow window;
  CHfcWindowLayer background, page, status;
  std::unique_ptr<CHfcBmp> strip;
  // Declared after the strip, so the controls are destroyed before the bitmap they point to.
  std::vector<std::unique_ptr<CStripControl>> controls;
};

void BM_ComposeAfterOneControlChanged(benchmark::State& state) {
  SEditorWindow w;
  CStripControl* knob = w.controls[137].get();
  int value = 0;
  for (auto _ : state) {
    // Wraps from 63 to 0, so each pass shows a different frame within the strip.
    value = (value + 1) & 63;
    knob->SetIntValue(value, false);
    knob->mNeedsRedraw = true;
    knob->Update(false, false);
    w.window.FlushUpdateRect();
  }
  benchmark::DoNotOptimize(w.host.PresentCount());
}
BENCHMARK(BM_ComposeAfterOneControlChanged)->Unit(benchmark::kMicrosecond);

void BM_ComposeAfterFullInvalidation(benchmark::State& state) {
  SEditorWindow w;
  for (auto _ : state) {
    w.window.AddUpdateRect(nullptr);
    w.window.FlushUpdateRect();
  }
  benchmark::DoNotOptimize(w.host.PresentCount());
}
BENCHMARK(BM_ComposeAfterFullInvalidation)->Unit(benchmark::kMillisecond);

// Every control redrawn into the page and the whole window composed, as after
// switching pages.
void BM_RedrawEveryControlAndCompose(benchmark::State& state) {
  SEditorWindow w;
  for (auto _ : state) {
    // The extra time over BM_ComposeAfterFullInvalidation is the cost of drawing the 240 controls.
    for (auto& c : w.controls) c->Update(true, false);
    w.window.AddUpdateRect(nullptr);
    w.window.FlushUpdateRect();
  }
}
BENCHMARK(BM_RedrawEveryControlAndCompose)->Unit(benchmark::kMillisecond);

}  // namespace
