// The editor's graphs at the editor's scale: one redraw of the envelope
// graph and of the filter graph, as the factory makes them and set to values
// a program might hold, drawn into the page and flushed to a window of 1000
// x 600 pixels; and one drag step of an envelope point, its owner setting
// the point back. Compare each with the idle tick of 1/60 s (16.7 ms).

#include "bench/EditorBenchWindow.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "gui/HfcOffscreenContext.h"
#include "gui/HfcWindow.h"
#include "gui/HfcWindowLayer.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The owner: sets every reported point back, as the editor's pages do.
class CSetBack : public CHfcControlListener {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl* c, void* value) override { c->SetPtrValue(value, true); }
};

// A page of the window's size over the build's art, with the factory over
// its picture; runs the body with the page's window and factory.
void OnPage(const std::function<void(CHfcWindow&, CHfcWindowLayer&, XEControlCreater&)>& body) {
  editorbench::CWindow w;
  {
    editorbench::CFlatPage p(w.window);
    body(w.window, p.page, p.factory);
    w.window.OnDestroy();
  }
}

// A filter envelope with every segment in use.
CXBCtrlEnvelopeGraph* MakeEnvelope(XEControlCreater& factory) {
  CXBCtrlEnvelopeGraph* g = factory.CreateEnvelopeGraph(480, 260, 1, 1);
  const tagEnvelopeValue shape[6] = {{0, 99, 0}, {1, 198, 60}, {2, 140, 120}, {3, 120, 150}, {4, 120, 80}, {5, 40, 180}};
  for (const tagEnvelopeValue& v : shape) g->SetEnvelopeValue(&v, true);
  return g;
}

void Place(CHfcWindowLayer& page, CHfcControl* c) {
  page.AddControl(c, false);
  c->Show(false);
}

void BM_EnvelopeGraphRedraw(benchmark::State& state) {
  OnPage([&](CHfcWindow& window, CHfcWindowLayer& page, XEControlCreater& factory) {
    std::unique_ptr<CXBCtrlEnvelopeGraph> graph(MakeEnvelope(factory));
    Place(page, graph.get());
    for (auto _ : state) {
      graph->Update(true, false);
      window.FlushUpdateRect();
    }
    graph->Destroy();
  });
}
BENCHMARK(BM_EnvelopeGraphRedraw)->Unit(benchmark::kMicrosecond);

// The page's graph: a resonant low-pass curve.
void BM_FilterGraphRedraw(benchmark::State& state) {
  OnPage([&](CHfcWindow& window, CHfcWindowLayer& page, XEControlCreater& factory) {
    std::unique_ptr<CXBCtrlRK07FilterGraph> graph(factory.CreateRK07FilterGraph(480, 280, 0xff4e62db, 1));
    const tagFilterValue point{0, 99 + 60, 2 * 70};
    graph->SetFilterValue(&point, true);
    Place(page, graph.get());
    for (auto _ : state) {
      graph->Update(true, false);
      window.FlushUpdateRect();
    }
    graph->Destroy();
  });
}
BENCHMARK(BM_FilterGraphRedraw)->Unit(benchmark::kMicrosecond);

// Left and right over 30 pixels, so that every move changes the point's time.
void BM_EnvelopeDragStepToFlushedWindow(benchmark::State& state) {
  OnPage([&](CHfcWindow& window, CHfcWindowLayer& page, XEControlCreater& factory) {
    std::unique_ptr<CXBCtrlEnvelopeGraph> graph(MakeEnvelope(factory));
    CSetBack owner;
    graph->mListener = &owner;
    Place(page, graph.get());
    graph->Update(true, false);
    window.AddUpdateRect(nullptr);
    window.FlushUpdateRect();
    const tagHfcPoint p = graph->GetPoint(2);
    const int x0 = graph->mRect.left + p.x, y0 = graph->mRect.top + p.y;
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    window.OnHfcMouseLButtonDownGlobal(mouse, x0, y0, 0);
    SHfcRawMouseEvent move;
    move.kind = CHfcMouse::kEventDragged;
    move.y = y0;
    int x = x0, step = -1;
    for (auto _ : state) {
      x += step;
      if (x <= x0 - 15 || x >= x0 + 15) step = -step;
      move.x = x;
      mouse->HandleEvent(move);
      graph->Update(false, false);
      window.FlushUpdateRect();
    }
    mouse->ReleaseCapture();
    graph->Destroy();
  });
}
BENCHMARK(BM_EnvelopeDragStepToFlushedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
