// Receive all and transmit all of the whole memory image between the
// remote-instrument object and the simulated instrument at unlimited rate:
// requests, framing, parsing, packing and unpacking, the hand-over of every
// dump to the main thread and the progress, on every thread of the process
// (process CPU time). The object's own pauses between messages are skipped;
// the link's short waits between blocks remain in the real time only.
//
// Each run also reports the SysEx bytes that crossed the cable and the time
// those bytes need on the wire at USB-MIDI speed: full-speed USB with the
// class's 4-byte event packets, one 64-byte bulk transfer (16 events of 3
// MIDI bytes) per 1 ms frame, so 48,000 MIDI bytes a second, the rate the
// virtual MIDI system's USB-MIDI pacing uses. For scale, a 31,250-baud DIN
// cable carries 3,125 bytes a second.
//
// And the connection with a host's song waiting, as the plug-in makes it when
// the host opened its song before the instrument was there: the object finds
// the instrument, runs its start-up (without the pauses), receives what the
// instrument holds and sends what the song holds that differs. Argument 0: a
// song of another instrument, which differs in nearly every record; 1: a song
// of this instrument that differs from what it holds in one program. Against
// it, BM_TransmitAll: the whole image sent, as a recall sent it before the
// song was compared with what the instrument holds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/RemoteSynthLayout.h"
#include "persist/PersistTypes.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "synth/RemoteSynthImpl.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The object without its pauses between messages.
class CUnpausedRemoteSynth : public Z52407::CRemoteSynthImpl {
public:
  // The link stops calling the object before its type changes back to the
  // base under the receive thread.
  ~CUnpausedRemoteSynth() override { Disconnect(); }

protected:
  void Pause(uint32_t) override {}
};

uint64_t ByteCount(const std::vector<Bytes>& messages) {
  uint64_t total = 0;
  for (const Bytes& m : messages) total += m.size();
  return total;
}

// The instrument, the object with the link connected to it (no start-up
// sequence: only the transfers are measured) unless asked not to, and the
// wire figures.
class CBench {
public:
  explicit CBench(bool connectLink = true) {
    platform::SetProgressWindowPresenter(&mProgress);
    mInstrument.FillImage(7);
    mInstrument.SetSong(3, {0, 0x05, 0, 0, 0x10, 0x27}, {1, 2, 3});
    if (connectLink) mConnected = mSynth.GetRemoteMidi()->Connect(&mSynth, false);
  }
  ~CBench() {
    mSynth.Disconnect();
    platform::RunPending();
    platform::SetProgressWindowPresenter(nullptr);
  }
  bool Connected() const { return mConnected; }
  CUnpausedRemoteSynth& Synth() { return mSynth; }
  CSimulatedInstrument& Instrument() { return mInstrument; }
  // Bytes both ways since the last call.
  uint64_t WireBytes() {
    const uint64_t now = ByteCount(mInstrument.Received()) + ByteCount(mInstrument.Sent());
    const uint64_t since = now - mLastWireBytes;
    mLastWireBytes = now;
    return since;
  }

private:
  testsupport::CMainThreadAndPreferences mMain;
  platform::CHeadlessProgressPresenter mProgress;
  CSimulatedInstrument mInstrument;
  CUnpausedRemoteSynth mSynth;
  bool mConnected = false;
  uint64_t mLastWireBytes = 0;
};

void ReportWire(benchmark::State& state, uint64_t bytesPerRun) {
  const double usb = platform::VirtualMidiPacing::UsbMidi().bytesPerSecond;
  const double din = platform::VirtualMidiPacing::Din().bytesPerSecond;
  state.counters["wire_bytes"] = static_cast<double>(bytesPerRun);
  state.counters["usb_wire_s"] = static_cast<double>(bytesPerRun) / usb;
  state.counters["din_wire_s"] = static_cast<double>(bytesPerRun) / din;
}

void BM_ReceiveAll(benchmark::State& state) {
  CBench bench;
  if (!bench.Connected()) {
    state.SkipWithError("no instrument");
    return;
  }
  bench.WireBytes();
  uint64_t bytes = 0;
  for (auto _ : state) {
    int32_t resume = 0;
    if (bench.Synth().HandleReceiveAll("Receiving...", &resume, false) < 0) {
      state.SkipWithError("receive all failed");
      break;
    }
    bytes = bench.WireBytes();
  }
  ReportWire(state, bytes);
}
BENCHMARK(BM_ReceiveAll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

void BM_TransmitAll(benchmark::State& state) {
  CBench bench;
  if (!bench.Connected()) {
    state.SkipWithError("no instrument");
    return;
  }
  Z52407::CHUNK_REMOTESYNTH& image = *bench.Synth().GetRawChunk();
  bench.WireBytes();
  uint64_t bytes = 0;
  for (auto _ : state) {
    if (bench.Synth().HandleSendAll(image, "Transmitting...", false) < 0) {
      state.SkipWithError("transmit all failed");
      break;
    }
    bytes = bench.WireBytes();
  }
  ReportWire(state, bytes);
}
BENCHMARK(BM_TransmitAll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// The song a connection brings, and how the instrument's memory is made to
// differ from it again before each connection.
struct SWaitingSong {
  std::string stream;
  std::function<void(CSimulatedInstrument&)> differ;
};

// A song saved from the image of the instrument as it is now, then the
// instrument's memory made to differ from it.
SWaitingSong SongOf(CBench& bench, bool anotherInstrument) {
  using namespace Z52407::layout;
  std::stringstream song;
  if (!bench.Synth().Connect(false, true) || !bench.Synth().SaveStream(song, Z52407::FTYPE_FILTERED, 0)) return {};
  bench.Synth().Disconnect();
  if (anotherInstrument) return {song.str(), [](CSimulatedInstrument& instrument) { instrument.FillImage(8); }};
  // Program A005 holds what A006 holds.
  return {song.str(), [](CSimulatedInstrument& instrument) {
            instrument.WriteImage(kProgramBankOffset + 5 * kProgramSize,
                                  instrument.ReadImage(kProgramBankOffset + 6 * kProgramSize, kProgramSize));
          }};
}

void BM_ConnectWithASongWaiting(benchmark::State& state) {
  CBench bench(false);
  const SWaitingSong song = SongOf(bench, state.range(0) == 0);
  if (song.stream.empty()) {
    state.SkipWithError("no song");
    return;
  }
  uint64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    song.differ(bench.Instrument());
    std::istringstream in(song.stream);
    const bool waits = bench.Synth().RecallStreamFromHost(in, false, false, nullptr) && bench.Synth().GetRecallPending();
    platform::RunPending();
    bench.WireBytes();
    state.ResumeTiming();
    if (!waits || !bench.Synth().Connect(false, true) || bench.Synth().GetRecallPending()) {
      state.SkipWithError("the song did not reach the instrument");
      break;
    }
    state.PauseTiming();
    bytes = bench.WireBytes();
    bench.Synth().Disconnect();
    state.ResumeTiming();
  }
  ReportWire(state, bytes);
}
BENCHMARK(BM_ConnectWithASongWaiting)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
