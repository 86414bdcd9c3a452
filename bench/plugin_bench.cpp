// One audio block of 64 frames with 32 host MIDI events through the plug-in's
// MIDI routing: queueing the events, stamping and sending them on, writing
// silence. Each block is timed on its own so that the worst block shows next
// to the mean (and the 99.9th percentile); each is also given as a share of
// the block's time at 48 kHz (64 / 48,000 s = 1,333 µs).
//
// Two instruments: a model that takes the messages and does nothing (the
// router's own cost), and the remote-instrument object connected to the
// simulated instrument, whose link queues each message for its output thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/Alert.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "plugin/PluginMidiRouter.h"
#include "synth/RemoteSynthImpl.h"
#include "tests/support/SectionOwner.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"

namespace {

constexpr int32_t kFrames = 64;
constexpr int32_t kEvents = 32;
constexpr double kBlockMicros = 1e6 * kFrames / 48000.0;

class CNullPort : public IPluginMidiPort {
public:
  void SendEventsToHost(platform::vst2::VstEvents*) override {}
  void ShowInEditor(uint8_t, uint8_t, uint8_t) override {}
};

// The object with nothing behind it: what the router sends ends here.
class CNullModel : public CSectionOwner {
public:
  bool RTMIDIOut(int64_t, const void*, uint32_t, eChgSource) override { return true; }
};

// The host's list: 16 notes on and off on channel 2, spread over the block.
class CBlockEvents {
public:
  CBlockEvents() : mEvents(kEvents), mList((platform::vst2::VstEventsBytes(kEvents) + 7) / 8) {
    auto* list = List();
    list->numEvents = kEvents;
    platform::vst2::VstEvent** slots = list->events;
    for (int32_t i = 0; i < kEvents; ++i) {
      auto& e = mEvents[static_cast<size_t>(i)];
      e.midiData[0] = i % 2 ? 0x82 : 0x92;
      e.midiData[1] = static_cast<uint8_t>(48 + i / 2);
      e.midiData[2] = i % 2 ? 0 : 100;
      e.deltaFrames = i * 2;
      slots[i] = reinterpret_cast<platform::vst2::VstEvent*>(&e);
    }
  }
  platform::vst2::VstEvents* List() { return reinterpret_cast<platform::vst2::VstEvents*>(mList.data()); }

private:
  std::vector<platform::vst2::VstMidiEvent> mEvents;
  std::vector<uint64_t> mList;
};

void RunBlocks(benchmark::State& state, CPluginMidiRouter& router) {
  CBlockEvents events;
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[2] = {left.data(), right.data()};
  router.SetSampleRate(48000.0f);
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    router.ProcessEvents(events.List());
    router.ProcessReplacing(outputs, kFrames);
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(micros / 1e6);
    times.push_back(micros);
  }
  if (times.empty()) return;
  const double mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
  std::sort(times.begin(), times.end());
  // On a shared machine the worst block mostly measures the scheduler; the
  // 99.9th percentile shows the routing's own bad case next to it.
  const double p999 = times[times.size() * 999 / 1000];
  const double worst = times.back();
  state.counters["mean_us"] = mean;
  state.counters["p999_us"] = p999;
  state.counters["worst_us"] = worst;
  state.counters["mean_share_pct"] = 100.0 * mean / kBlockMicros;
  state.counters["p999_share_pct"] = 100.0 * p999 / kBlockMicros;
  state.counters["worst_share_pct"] = 100.0 * worst / kBlockMicros;
}

void BM_BlockWith32EventsRouterAlone(benchmark::State& state) {
  CNullPort port;
  CNullModel model;
  CPluginMidiRouter router(port);
  router.Start(&model, nullptr);
  RunBlocks(state, router);
  router.Stop();
}
BENCHMARK(BM_BlockWith32EventsRouterAlone)->UseManualTime()->Iterations(200000);

void BM_BlockWith32EventsToTheSimulatedInstrument(benchmark::State& state) {
  platform::SetMainThread();
  testsupport::CTempConfigFolder config;
  platform::CHeadlessProgressPresenter progress;
  platform::CScriptedAlertPresenter alerts;
  platform::SetProgressWindowPresenter(&progress);
  platform::SetAlertPresenter(&alerts);
  {
    CSimulatedInstrument instrument;
    instrument.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
    Z52407::CRemoteSynthImpl synth;
    if (!synth.Connect(false, false)) {
      state.SkipWithError("no instrument");
    } else {
      CNullPort port;
      CPluginMidiRouter router(port);
      router.Start(&synth, nullptr);
      RunBlocks(state, router);
      router.Stop();
      synth.Disconnect();
    }
  }
  platform::RunPending();
  platform::SetAlertPresenter(nullptr);
  platform::SetProgressWindowPresenter(nullptr);
}
BENCHMARK(BM_BlockWith32EventsToTheSimulatedInstrument)->UseManualTime()->Iterations(5000);

}  // namespace
