// One audio block of 64 frames with 32 host MIDI events through the plug-in's
// MIDI routing: queueing the events, stamping and sending them on, writing
// silence. Each block is timed on its own so that the worst block shows next
// to the mean (and the 99.9th percentile); each is also given as a share of
// the block's time at 48 kHz (64 / 48,000 s = 1,333 µs).
//
// Two instruments: a model that takes the messages and does nothing (the
// router's own cost), and the remote-instrument object connected to the
// simulated instrument, whose link queues each message for its output thread.
// Then the whole effect as a host's audio thread calls it (processEvents,
// setParameter, processReplacing), connected to the simulated instrument,
// with 32 events of one kind a block: notes, controllers, pitch bend,
// channel pressure, bank selects with program changes, or automation.
//
// The block that ends the router's worker's rest, beside an ordinary block
// with the same note: the audio thread's one system call, the wake.
//
// Instantiation, as a host pays it: a fresh process loads the bundle's
// shared object, calls its entry and opens the effect (pluginhost_probe); the
// CPU time of the loading and of the entry with the open, all threads, each
// iteration timed as their sum, and the resident memory with the effect open.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/Alert.h"
#include "platform/ProgressWindow.h"
#include "platform/RunLoop.h"
#include "plugin/CAtomicInstance.h"
#include "plugin/PluginMidiRouter.h"
#include "plugin/Z524X7Vst.h"
#include "synth/RemoteSynthImpl.h"
#include "tests/plugin/PluginRouterDoubles.h"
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
  void OnWorkerPass() override {}
};

// The object with nothing behind it: what the router sends ends here.
class CNullModel : public CSectionOwner {
public:
  bool RTMIDIOut(int64_t, const void*, uint32_t, eChgSource) override { return true; }
  // A connected instrument: the router sends to it.
  bool GetConnected() override { return true; }
};

// The host's list: 16 notes on and off on channel 2, spread over the block.
std::vector<CHostEvents::Event> NoteEvents() {
  std::vector<CHostEvents::Event> events;
  for (int32_t i = 0; i < kEvents; ++i) {
    events.push_back({static_cast<uint8_t>(i % 2 ? 0x82 : 0x92), static_cast<uint8_t>(48 + i / 2),
                      static_cast<uint8_t>(i % 2 ? 0 : 100), i * 2});
  }
  return events;
}

// Times each block on its own; the mean, the 99.9th percentile and the worst
// block, also as shares of the block's time. `between` runs untimed before
// each block.
template <typename Block>
void TimeBlocks(benchmark::State& state, Block block, const std::function<void()>& between = {}) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    if (between) between();
    const auto start = std::chrono::steady_clock::now();
    block();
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

void RunBlocks(benchmark::State& state, CPluginMidiRouter& router) {
  CHostEvents events(NoteEvents());
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[2] = {left.data(), right.data()};
  router.SetSampleRate(48000.0f);
  TimeBlocks(state, [&] {
    router.ProcessEvents(events.List());
    router.ProcessReplacing(outputs, kFrames);
  });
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

// One note a block, a millisecond apart. Argument 1: the worker rests after
// each look (no active time), so the block's note ends a rest and the audio
// thread wakes it, a system call; it sleeps before each block. Argument 0:
// the notes keep the worker in step with the blocks, and no block wakes it.
void BM_BlockThatWakesTheWorker(benchmark::State& state) {
  const bool wakes = state.range(0) != 0;
  CNullPort port;
  CNullModel model;
  CPluginMidiRouter router(port, wakes ? 0 : CPluginMidiRouter::kActiveMs);
  router.Start(&model, nullptr);
  router.SetSampleRate(48000.0f);
  CHostEvents note({{0x92, 60, 100, 0}});
  std::vector<float> left(kFrames), right(kFrames);
  float* outputs[2] = {left.data(), right.data()};
  TimeBlocks(
      state,
      [&] {
        router.ProcessEvents(note.List());
        router.ProcessReplacing(outputs, kFrames);
      },
      [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (wakes && !router.Resting() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        std::this_thread::sleep_until(until);
      });
  router.Stop();
  state.SetLabel(wakes ? "the block wakes the resting worker" : "an ordinary block, the worker in step");
}
BENCHMARK(BM_BlockThatWakesTheWorker)->Arg(1)->Arg(0)->UseManualTime()->Iterations(5000);

intptr_t Host(platform::vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == platform::vst2::kHostVersion ? platform::vst2::kVstVersion : 0;
}

intptr_t Send(platform::vst2::AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
              float opt = 0.0f) {
  return e->dispatcher(e, opcode, index, value, ptr, opt);
}

void PlayBlock(platform::vst2::AEffect* e, CHostEvents& events) {
  float left[kFrames], right[kFrames];
  float* outputs[2] = {left, right};
  Send(e, platform::vst2::kEffProcessEvents, 0, 0, events.List());
  e->processReplacing(e, nullptr, outputs, kFrames);
}

// 32 events of one kind over a block; automation is 32 parameter values.
enum EKind { kNotes, kControllers, kPitchBend, kPressure, kPrograms, kAutomation };

std::vector<CHostEvents::Event> EventsOf(EKind kind) {
  if (kind == kNotes) return NoteEvents();
  std::vector<CHostEvents::Event> events;
  for (int32_t i = 0; i < kEvents; ++i) {
    const auto v = static_cast<uint8_t>(i * 4);
    switch (kind) {
      case kNotes: break;
      case kControllers: events.push_back({0xB0, static_cast<uint8_t>(16 + i % 4), v, i * 2}); break;
      case kPitchBend: events.push_back({0xE0, 0, v, i * 2}); break;
      case kPressure: events.push_back({0xD0, v, 0, i * 2}); break;
      case kPrograms:
        // A bank select and a program change, in pairs.
        events.push_back(i % 2 ? CHostEvents::Event{0xC0, static_cast<uint8_t>(i / 2), 0, i * 2}
                               : CHostEvents::Event{0xB0, 0, 0, i * 2});
        break;
      case kAutomation: break;
    }
  }
  return events;
}

void BM_ProcessReplacingWith32EventsOfOneKind(benchmark::State& state) {
  const auto kind = static_cast<EKind>(state.range(0));
  testsupport::CTempConfigFolder config;
  const std::string lock = "bench-" + std::to_string(getpid());
  CAtomicInstance::SetName(lock.c_str());
  {
    CSimulatedInstrument instrument;
    instrument.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
    platform::vst2::AEffect* e = QF8EditorCreateEffectInstance(Host);
    Send(e, platform::vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    Send(e, platform::vst2::kEffSetBlockSize, 0, kFrames);
    Send(e, platform::vst2::kEffMainsChanged, 0, 1);
    // The plug-in passes the host's notes on once its connection stands.
    CHostEvents marker({{0x9F, 1, 1, 0}, {0x8F, 1, 0, 1}});
    const CSimulatedInstrument::Bytes wanted{0x9F, 1, 1};
    bool connected = false;
    for (int i = 0; i < 12000 && !connected; ++i) {
      PlayBlock(e, marker);
      const auto received = instrument.Received();
      connected = std::find(received.begin(), received.end(), wanted) != received.end();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!connected) {
      state.SkipWithError("the plug-in did not connect");
    } else {
      CHostEvents events(EventsOf(kind));
      int32_t block = 0;
      TimeBlocks(state, [&] {
        if (kind == kAutomation) {
          for (int32_t i = 0; i < kEvents; ++i) {
            e->setParameter(e, i % Z524X7Vst::kNumParams, static_cast<float>((block + i) % 128) / 127.0f);
          }
        }
        PlayBlock(e, events);
        ++block;
      });
    }
    Send(e, platform::vst2::kEffMainsChanged, 0, 0);
    Send(e, platform::vst2::kEffClose);
  }
  unlink((CAtomicInstance::LockFolder() + "/" + lock).c_str());
  CAtomicInstance::SetName(CAtomicInstance::kDefaultName);
}
BENCHMARK(BM_ProcessReplacingWith32EventsOfOneKind)
    ->ArgName("kind")
    ->DenseRange(kNotes, kAutomation)
    ->UseManualTime()
    ->Iterations(5000);

#ifdef PV_PLUGIN_PROBE_PATH
// Runs the probe in a fresh process each iteration.
void BM_Instantiate(benchmark::State& state) {
  const std::string lock = "bench-" + std::to_string(getpid());
  const std::string command =
      std::string(PV_PLUGIN_PROBE_PATH) + " " + PV_PLUGIN_PATH + " " + lock;
  double load = 0.0, entry = 0.0, resident = 0.0, user = 0.0, system = 0.0, faults = 0.0;
  int64_t runs = 0;
  for (auto _ : state) {
    FILE* probe = popen(command.c_str(), "r");
    double l = 0.0, e = 0.0, r = 0.0, u = 0.0, s = 0.0, f = 0.0;
    const bool read = probe != nullptr &&
                      std::fscanf(probe, "%lf %lf %lf %lf %lf %lf", &l, &e, &r, &u, &s, &f) == 6;
    if (probe != nullptr) pclose(probe);
    if (!read) {
      state.SkipWithError("the probe did not instantiate the plug-in");
      break;
    }
    state.SetIterationTime((l + e) / 1e3);
    load += l;
    entry += e;
    resident = std::max(resident, r);
    user += u;
    system += s;
    faults += f;
    ++runs;
  }
  unlink((CAtomicInstance::LockFolder() + "/" + lock).c_str());
  if (runs == 0) return;
  state.counters["load_cpu_ms"] = load / static_cast<double>(runs);
  state.counters["entry_cpu_ms"] = entry / static_cast<double>(runs);
  state.counters["resident_mb"] = resident;
  state.counters["entry_user_ms"] = user / static_cast<double>(runs);
  state.counters["entry_system_ms"] = system / static_cast<double>(runs);
  state.counters["entry_page_faults"] = faults / static_cast<double>(runs);
}
BENCHMARK(BM_Instantiate)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
