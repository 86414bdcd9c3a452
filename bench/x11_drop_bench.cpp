// Drops from a misbehaving program onto the editor window on a real X server:
// what the longest turn of the editor's loop takes while the window reads
// the drag's data, and how long the drop takes to be answered. Each case is
// one drag from another client: a list of 100,000 files, one line of 10 MB
// without an end, and 16 MB of a list that is no list.

#include "bench/LoopTurns.h"
#include "tests/platform/X11ForeignClient.h"
#include "tests/platform/XvfbServer.h"

#include "gui/HfcDrag.h"
#include "gui/HfcWindow.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kDropWindowW = 400, kDropWindowH = 300;

std::string Offered(int64_t kind) {
  std::string list;
  switch (kind) {
    case 0:
      for (int i = 0; i < 100'000; ++i) list += "file:///home/user/sounds/bank-" + std::to_string(i) + ".pvbank\r\n";
      break;
    case 1:
      list = "file:///" + std::string(10u << 20, 'a');
      break;
    default:
      while (list.size() < (16u << 20) - 64) list += std::string("file:///%zz\0%%\r", 15);
      break;
  }
  return list;
}

void BM_DropFromAMisbehavingSource(benchmark::State& state) {
  xtest::CXvfbServer server{kDropWindowW + 200, kDropWindowH + 200};
  if (!server.Ok()) return state.SkipWithError(server.Why().c_str());
  platform::SetMainThread();
  Display* d = server.Dpy();
  const Window parent = xtest::MakeHostWindow(d, 0, 0, kDropWindowW, kDropWindowH);
  auto host = platform::CX11WindowHost::Create(parent, kDropWindowW, kDropWindowH, server.Name());
  CHfcDrag::Initialize();
  CHfcWindow window;
  window.SetNativeWindow(host.get());
  window.MacInstallDragEventHandler();
  xtest::CForeignClient source(server.Name());
  source.Own("XdndSelection", {{"text/uri-list", Offered(state.range(0))}});
  const Window from = source.WindowId();
  const auto message = [&](const char* type, long l1, long l2, long l3, long l4) {
    xtest::SendXdnd(d, host->WindowId(), type, from, l1, l2, l3, l4);
  };
  const long copy = static_cast<long>(XInternAtom(d, "XdndActionCopy", False));
  const long uriList = static_cast<long>(XInternAtom(d, "text/uri-list", False));
  benchsupport::SLoopFigures figures;
  for (auto _ : state) {
    const size_t finished = source.Messages("XdndFinished").size();
    const bool answered = benchsupport::RunIterationOnLoop(
        state,
        [&] {
          message("XdndEnter", 5L << 24, uriList, 0, 0);
          message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy);
          message("XdndDrop", 0, CurrentTime, 0, 0);
        },
        [&] { return source.Messages("XdndFinished").size() > finished; }, &figures);
    if (!answered) return state.SkipWithError("the drop was never answered");
  }
  figures.Report(state, "answered_ms");
  window.OnDestroy();
  window.SetNativeWindow(nullptr);
  host.reset();
  CHfcDrag::Uninitialize();
}
BENCHMARK(BM_DropFromAMisbehavingSource)
    ->ArgName("files100k_endless10MB_garbage16MB")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
