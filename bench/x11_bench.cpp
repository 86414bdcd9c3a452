// The editor window on a real X server: how long a pointer drag on a knob
// takes to reach the server's pixels, and what the flush of one changed
// control costs against a flush of the whole window.

#include "tests/platform/XvfbServer.h"

#include "gui/HfcControl.h"
#include "gui/HfcDrawContext.h"
#include "gui/HfcMouse.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"

#include <benchmark/benchmark.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kW = 1000, kH = 600;
constexpr int kHostX = 0, kHostY = 0;
constexpr int kKnobX = 400, kKnobY = 250, kKnobSize = 64;

// A knob that shows its value as its colour: each drag step changes it.
class CColourKnob : public CHfcControl {
public:
  bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) override {
    SetMouseCapture();
    return true;
  }
  bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) override {
    ReleaseMouseCapture();
    return true;
  }
  bool OnHfcMouseMove(CHfcMouse*, int x, int, int) override {
    if (!HasMouseCapture()) return false;
    value = static_cast<uint32_t>(x) & 0xFF;
    mNeedsRedraw = true;
    Update(false, false);
    return true;
  }
  void Draw(CHfcDrawContext* ctx) override {
    ctx->SetBrushColor(0xFF000000u | value << 16 | 0x4080u);
    ctx->FillRect(&mRect);
  }
  uint32_t value = 0;
};

struct SEditorWindow {
  SEditorWindow() {
    if (!server.Ok()) return;
    platform::SetMainThread();
    CHfcMouse::Initialize(false);
    parent = xtest::MakeHostWindow(server.Dpy(), kHostX, kHostY, kW, kH);
    host = platform::CX11WindowHost::Create(parent, kW, kH, server.Name());
    window.SetNativeWindow(host.get());
    window.SetUpdateMethod(CHfcWindow::kUpdateList);
    layer.Create(0, 0, kW, kH, &window);
    layer.Show(false);
    knob.Create(kKnobX, kKnobY, kKnobSize, kKnobSize, 1);
    knob.Enable(false);
    knob.Show(false);
    layer.AddControl(&knob, false);
    knob.Update(true, false);
    window.Update(nullptr);
  }
  ~SEditorWindow() {
    if (!host) return;
    window.OnDestroy();
    window.SetNativeWindow(nullptr);
    host.reset();
    CHfcMouse::Uninitialize();
  }
  uint32_t PixelOnServer(int x, int y) {
    XImage* img = XGetImage(server.Dpy(), host->WindowId(), x, y, 1, 1, AllPlanes, ZPixmap);
    const uint32_t p = img ? static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF : 0;
    if (img) XDestroyImage(img);
    return p;
  }

  xtest::CXvfbServer server{kW, kH + 100};
  Window parent = 0;
  std::unique_ptr<platform::CX11WindowHost> host;
  CHfcWindow window;
  CHfcWindowLayer layer;
  CColourKnob knob;
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One step of a drag on the knob, from the fake pointer move to the new
// colour read back from the server.
void BM_PointerDragToPixels(benchmark::State& state) {
  SEditorWindow e;
  if (!e.host) return state.SkipWithError(e.server.Why().c_str());
  Display* d = e.server.Dpy();
  const int cy = kHostY + kKnobY + kKnobSize / 2;
  XTestFakeMotionEvent(d, DefaultScreen(d), kHostX + kKnobX + 10, cy, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XSync(d, False);
  platform::RunUntil([&] { return e.knob.HasMouseCapture(); }, 5'000'000);
  std::vector<double> samples;
  int step = 0;
  for (auto _ : state) {
    const int x = kHostX + kKnobX + 1 + (step++ % 60);
    const uint32_t want = (static_cast<uint32_t>(x - kHostX - kKnobX) & 0xFF) << 16 | 0x4080u;  // knob-local x
    const uint64_t start = platform::MonotonicMicros();
    XTestFakeMotionEvent(d, DefaultScreen(d), x, cy, CurrentTime);
    XFlush(d);
    bool shown = false;
    while (!shown && platform::MonotonicMicros() - start < 2'000'000) {
      platform::WaitForWork(1000);
      platform::RunPending();
      shown = e.PixelOnServer(kKnobX + 2, kKnobY + 2) == want;
    }
    if (!shown) {
      fprintf(stderr, "pixel %06x want %06x capture %d\n", e.PixelOnServer(kKnobX + 2, kKnobY + 2), want,
              e.knob.HasMouseCapture());
      return state.SkipWithError("the knob's new colour never reached the server");
    }
    const double ms = static_cast<double>(platform::MonotonicMicros() - start) / 1000.0;
    samples.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  state.counters["median_ms"] = Percentile(samples, 0.5);
  state.counters["p99_ms"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_PointerDragToPixels)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Uploading the changed knob alone against the whole window, each until the
// server has it.
void BM_Flush(benchmark::State& state) {
  SEditorWindow e;
  if (!e.host) return state.SkipWithError(e.server.Why().c_str());
  const bool whole = state.range(0) != 0;
  std::vector<double> calls;  // the time in the flush call itself, where the editor waits
  for (auto _ : state) {
    const uint64_t start = platform::MonotonicMicros();
    if (whole) e.host->Present();
    else e.host->PresentRects({{kKnobX, kKnobY, kKnobSize, kKnobSize}});
    calls.push_back(static_cast<double>(platform::MonotonicMicros() - start));
    int32_t x = 0, y = 0;
    e.host->GetPointer(&x, &y);  // a round trip on the window's connection: the server took the pixels in
  }
  state.counters["call_us"] = Percentile(calls, 0.5);
  state.SetLabel(whole ? "full window" : "one control");
}
BENCHMARK(BM_Flush)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same uploads one after another, as the frames of a drag, with no wait
// for the server after each: what a flush costs the editor and the server
// once the fixed round trip of confirming it is left out. Every 64 flushes
// a round trip keeps the server's answers from piling up.
void BM_FlushStream(benchmark::State& state) {
  SEditorWindow e;
  if (!e.host) return state.SkipWithError(e.server.Why().c_str());
  const bool whole = state.range(0) != 0;
  int64_t n = 0;
  for (auto _ : state) {
    if (whole) e.host->Present();
    else e.host->PresentRects({{kKnobX, kKnobY, kKnobSize, kKnobSize}});
    if (++n % 64 == 0) {
      int32_t x = 0, y = 0;
      e.host->GetPointer(&x, &y);
    }
  }
  state.SetLabel(whole ? "full window" : "one control");
}
BENCHMARK(BM_FlushStream)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
