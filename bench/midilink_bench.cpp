// A full program-bank dump (191,488 bytes, 218,857 on the wire) requested from
// the simulated instrument and received by the MIDI link at unlimited rate:
// framing, parsing, unpacking and the session's progress, on every thread of
// the process.

#include <benchmark/benchmark.h>

#include "midilink/RemoteMIDIImpl.h"
#include "platform/RunLoop.h"
#include "tests/support/RecordingMIDICallback.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

// Counts dumps without keeping them.
class CountingCallback : public RecordingMIDICallback {
public:
  int32_t OnRcvProgDump(Z52407::IRemoteMIDI*, Z52407::eBankID, int32_t, const void*,
                        uint32_t length) override {
    bytes += length;
    return 0;
  }
  uint64_t bytes = 0;
};

void BM_ReceiveProgramBank(benchmark::State& state) {
  platform::SetMainThread();
  CSimulatedInstrument sim;
  sim.FillImage(7);
  sim.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
  CountingCallback callback;
  CRemoteMIDIImpl link;
  if (!link.Connect(&callback, false)) {
    state.SkipWithError("no instrument");
    return;
  }
  for (auto _ : state) {
    if (link.SendProgDumpReq(Z52407::eBankID(0), -1) != 0) {
      state.SkipWithError("dump failed");
      break;
    }
  }
  link.Disconnect();
  platform::RunPending();
  state.SetBytesProcessed(static_cast<int64_t>(callback.bytes));
}
BENCHMARK(BM_ReceiveProgramBank)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
