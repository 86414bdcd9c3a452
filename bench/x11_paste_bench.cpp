// A paste from a misbehaving program on a real X server: what the longest
// turn of the editor's loop takes while the clipboard reads the program's
// answer, and how long the paste takes to end. Each case is one paste (its
// size, then its data, as a command's handler asks them) from another
// client: 16 MB of text, 16 MB of a flavour of ours, and an answer that
// keeps growing while it is read.

#include "bench/LoopTurns.h"
#include "tests/platform/X11ForeignClient.h"
#include "tests/platform/XvfbServer.h"

#include "gui/HfcClipboard.h"
#include "platform/Clipboard.h"
#include "platform/RunLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kMostBytes = size_t{16} << 20;
constexpr size_t kPieceBytes = 256 * 1024;
constexpr uint32_t kSound = 0x70764564;  // 'pvEd'
const char kSoundTarget[] = "application/x-pocketversal-flavor-70764564";

// The program's answer to a request for the target of the case.
xtest::Answerer Answer(int64_t kind) {
  if (kind == 0) return xtest::AnswerBytes(xtest::TextCutByPieces(kMostBytes));
  if (kind == 1) return xtest::AnswerBytes(std::string(kMostBytes, 'x'));
  return xtest::AnswerGrowing(kPieceBytes, kMostBytes);
}

void BM_PasteFromAMisbehavingOwner(benchmark::State& state) {
  xtest::CXvfbServer server;
  if (!server.Ok()) return state.SkipWithError(server.Why().c_str());
  platform::SetMainThread();
  setenv("DISPLAY", server.Name(), 1);
  const char* target = state.range(0) == 0 ? "UTF8_STRING" : kSoundTarget;
  const uint32_t flavor = state.range(0) == 0 ? xtest::kText : kSound;
  auto owner = std::make_unique<xtest::CForeignClient>(server.Name());
  owner->AnswerWith({{target, Answer(state.range(0))}});
  owner->Own("CLIPBOARD", {{"UTF8_STRING", ""}, {kSoundTarget, ""}});
  benchsupport::SLoopFigures figures;
  std::vector<uint8_t> data(kMostBytes);
  for (auto _ : state) {
    bool done = false;
    const bool ended = benchsupport::RunIterationOnLoop(
        state,
        [&] {
          // The paste command's handler.
          platform::AddTimer(0, 0, [&](uint64_t) {
            CHfcClipboard clipboard;
            const int size = clipboard.GetSize(flavor);
            if (size > 0) clipboard.GetData(flavor, data.data(), size);
            done = true;
          });
        },
        [&] { return done; }, &figures);
    if (!ended) return state.SkipWithError("the paste never ended");
  }
  figures.Report(state, "ended_ms");
  owner.reset();  // done writing into our window before it goes
  unsetenv("DISPLAY");
  platform::ClearClipboard();  // lets go of this server
}
BENCHMARK(BM_PasteFromAMisbehavingOwner)
    ->ArgName("text16MB_flavor16MB_growing")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
