// Drops from a misbehaving program onto the editor window on a real X server:
// what the longest turn of the editor's loop takes while the window reads
// the drag's data, and how long the drop takes to be answered. Each case is
// one drag from another client: a list of 100,000 files, one line of 10 MB
// without an end, and 16 MB of a list that is no list.

#include "tests/platform/X11ForeignClient.h"
#include "tests/platform/XvfbServer.h"

#include "gui/HfcDrag.h"
#include "gui/HfcWindow.h"
#include "platform/Clock.h"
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
  double longest = 0, answered = 0;
  for (auto _ : state) {
    const size_t finished = source.Messages("XdndFinished").size();
    uint64_t last = platform::MonotonicMicros();
    uint64_t longestTurn = 0;
    const uint64_t ticker = platform::AddTimer(0, 1, [&](uint64_t) {
      const uint64_t now = platform::MonotonicMicros();
      longestTurn = std::max(longestTurn, now - last);
      last = now;
    });
    const uint64_t start = platform::MonotonicMicros();
    message("XdndEnter", 5L << 24, uriList, 0, 0);
    message("XdndPosition", 0, (100L << 16) | 60, CurrentTime, copy);
    message("XdndDrop", 0, CurrentTime, 0, 0);
    const bool done =
        platform::RunUntil([&] { return source.Messages("XdndFinished").size() > finished; }, 30'000'000);
    platform::RemoveTimer(ticker);
    if (!done) return state.SkipWithError("the drop was never answered");
    const double ms = static_cast<double>(platform::MonotonicMicros() - start) / 1000.0;
    state.SetIterationTime(ms / 1000.0);
    longest = std::max(longest, static_cast<double>(longestTurn) / 1000.0);
    answered = std::max(answered, ms);
  }
  state.counters["longest_turn_ms"] = longest;
  state.counters["answered_ms"] = answered;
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
