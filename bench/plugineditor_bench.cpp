// The plug-in's editor as a user meets it: the bundle loaded as a host loads
// it, its editor opened in a host's window on a virtual display of the
// benchmark's own (Xvfb), the simulated instrument connected where asked.
//
// At rest: the CPU time of the whole process (every thread of the plug-in,
// the host's idle calls every 40 ms while the editor is open) over a few
// seconds with nothing happening, the editor open or opened and closed again,
// as a share of one core, and how often its threads woke a second (the
// host's thread 25 times of them with the editor open, once without); then,
// once the host plays, how long its first note takes to reach the
// instrument. At rest the host has stopped processing (effStopProcess, as a
// host does when its engine stops) and starts again for the note; or it
// leaves processing on and merely sends no blocks.
//
// A drag: the pointer (XTest) drags a realtime knob of the front panel; each
// step is timed from the pointer's move to the knob's changed pixels on the
// X server.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"

namespace {

namespace vst2 = platform::vst2;
using Clock = std::chrono::steady_clock;

constexpr int kPanelW = 812, kPanelH = 600;
constexpr int kHostIdleMs = 40;
// The first realtime knob (CUTOFF on page A): its place on the panel and its size.
constexpr int kKnobX = 111, kKnobY = 23, kKnobSide = 26;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// How often the process's threads went to sleep: each is a wake-up, whose
// cost depends on the machine far less than the CPU time does on its load.
int64_t Sleeps() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The bundle's effect with its editor open in a host's window; the
// instrument, where asked, connected first.
class CEditorOnDisplay {
public:
  explicit CEditorOnDisplay(bool withInstrument) {
    if (!display.Ok()) {
      mWhy = display.Why();
      return;
    }
    setenv("PV_MIDI", "virtual", 1);
    setenv("DISPLAY", display.Name().c_str(), 1);
    if (withInstrument) instrument = std::make_unique<CSimulatedInstrument>();
    if (!library.Loaded() || library.main == nullptr || library.setLockName(lock.name.c_str()) != 1) {
      mWhy = "the bundle does not load";
      return;
    }
    effect = std::make_unique<testsupport::CPluginInstance>(library.main(testsupport::CTestHost::Callback));
    if (effect->effect == nullptr) {
      mWhy = "the bundle made no effect";
      return;
    }
    effect->Send(vst2::kEffOpen);
    effect->Send(vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->Send(vst2::kEffSetBlockSize, 0, 64);
    effect->Send(vst2::kEffMainsChanged, 0, 1);
    if (instrument && !WaitFor([&] {
          Play({{0x9F, 1, 1}, {0x8F, 1, 0}});
          return Received(0x9F, 1);
        })) {
      mWhy = "the plug-in did not connect to the instrument";
      return;
    }
    window = display.MakeWindow(0, 0, kPanelW, kPanelH);
    if (effect->Send(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))) != 1) {
      mWhy = "the editor did not open";
      return;
    }
    const testsupport::SRgbImage reference = testsupport::ReadPngRgb(PV_BUNDLE_DIR "/Contents/Resources/Background_Base.png");
    if (!WaitFor([&] { return testsupport::FrameMatch(display.Shown(window, kPanelW, kPanelH), 0, 0, reference) > 0.9; })) {
      mWhy = "the front panel never showed";
      return;
    }
    mOk = true;
  }
  ~CEditorOnDisplay() {
    if (effect && effect->effect != nullptr) {
      effect->Send(vst2::kEffEditClose);
      effect->Send(vst2::kEffMainsChanged, 0, 0);
    }
    effect.reset();
  }

  bool Ok() const { return mOk; }
  const std::string& Why() const { return mWhy; }

  // The host closes the editor it opened.
  void CloseEditor() { effect->Send(vst2::kEffEditClose); }

  // The host's idle calls, for a while.
  void IdleFor(Clock::duration d) {
    const Clock::time_point end = Clock::now() + d;
    while (Clock::now() < end) {
      effect->Send(vst2::kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(kHostIdleMs));
    }
  }

  // One block of the host's audio thread with these events, a frame apart.
  void Play(const std::vector<Msg>& messages) {
    std::vector<CHostEvents::Event> list;
    for (const Msg& m : messages) list.push_back({m[0], m[1], m[2], static_cast<int32_t>(list.size())});
    CHostEvents events(list);
    effect->Send(vst2::kEffProcessEvents, 0, 0, events.List());
    float left[64], right[64];
    float* outputs[2] = {left, right};
    effect->effect->processReplacing(effect->effect, nullptr, outputs, 64);
  }

  bool Received(uint8_t status, uint8_t data1) const {
    for (const auto& m : instrument->Received()) {
      if (m.size() == 3 && m[0] == status && m[1] == data1) return true;
    }
    return false;
  }

  template <typename Done>
  bool WaitFor(Done done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      effect->Send(vst2::kEffEditIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  testsupport::CTempConfigFolder config;
  testsupport::CTestInstanceLock lock;
  testsupport::CTestHost host;
  testsupport::CHostDisplay display{kPanelW + 100, kPanelH + 100};
  std::unique_ptr<CSimulatedInstrument> instrument;
  testsupport::CPluginLibrary library{PV_PLUGIN_PATH};
  std::unique_ptr<testsupport::CPluginInstance> effect;
  uint64_t window = 0;

private:
  bool mOk = false;
  std::string mWhy;
};

// Nothing happening for three seconds; args: the editor open (1) or opened
// and closed (0), the instrument connected (1) or not (0), and the host
// stopping its processing at rest (1) or only sending no blocks (0). The
// process's CPU time as a share of one core, its wake-ups a second and, with
// the instrument, the time from the host's first block after the rest, a
// note in it, until the instrument has the note.
void BM_EditorAtRest(benchmark::State& state) {
  const bool editorOpen = state.range(0) != 0;
  const bool withInstrument = state.range(1) != 0;
  const bool stopsProcessing = state.range(2) != 0;
  CEditorOnDisplay editor(withInstrument);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  editor.effect->Send(vst2::kEffStartProcess);
  editor.IdleFor(std::chrono::seconds(1));  // the first drawing and the connection's last work settle
  if (!editorOpen) editor.CloseEditor();
  std::vector<double> shares, wakeups, notes;
  uint8_t note = 40;
  for (auto _ : state) {
    if (stopsProcessing) editor.effect->Send(vst2::kEffStopProcess);
    const double cpu = CpuSeconds();
    const int64_t sleeps = Sleeps();
    const Clock::time_point start = Clock::now();
    if (editorOpen) {
      editor.IdleFor(std::chrono::seconds(3));
    } else {
      std::this_thread::sleep_for(std::chrono::seconds(3));  // a host sends no idle calls to a closed editor
    }
    const double wall = Seconds(Clock::now() - start);
    const double share = (CpuSeconds() - cpu) / wall;
    shares.push_back(share * 100.0);
    wakeups.push_back(static_cast<double>(Sleeps() - sleeps) / wall);
    state.SetIterationTime(share);
    if (stopsProcessing) editor.effect->Send(vst2::kEffStartProcess);
    if (!withInstrument) continue;
    const Clock::time_point played = Clock::now();
    editor.Play({{0x90, note, 100}});
    while (!editor.Received(0x90, note) && Clock::now() - played < std::chrono::seconds(2)) std::this_thread::yield();
    notes.push_back(Seconds(Clock::now() - played) * 1e3);
    editor.Play({{0x80, note, 0}});
    ++note;
    // The panel shows the note, and the router follows the blocks a while:
    // the next rest begins once that is over.
    editor.IdleFor(std::chrono::seconds(2));
  }
  state.counters["cpu_percent_of_core"] = Median(shares);
  state.counters["wakeups_per_s"] = Median(wakeups);
  if (withInstrument) state.counters["first_note_ms"] = Median(notes);
  state.SetLabel(std::string(editorOpen ? "editor open, " : "editor closed, ") +
                 (withInstrument ? "instrument connected, " : "no instrument, ") +
                 (stopsProcessing ? "processing stopped" : "processing on, no blocks"));
}
// The first note after a rest, many times over: the host stops processing,
// rests a while with the editor open, starts again, sends a few silent
// blocks of 64 frames at 48 kHz (1.33 ms apart, as its audio thread does)
// and then one with a note; each sample is the time from that block until
// the instrument has the note. The rest outlasts the second for which the
// router keeps looking often after the host's last block.
void BM_FirstNoteAfterRest(benchmark::State& state) {
  CEditorOnDisplay editor(true);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  editor.effect->Send(vst2::kEffStartProcess);
  editor.IdleFor(std::chrono::seconds(1));
  std::vector<double> samples;
  uint8_t note = 40;
  for (auto _ : state) {
    editor.effect->Send(vst2::kEffStopProcess);
    editor.IdleFor(std::chrono::milliseconds(1200));
    editor.effect->Send(vst2::kEffStartProcess);
    for (int block = 0; block < 4; ++block) {
      editor.Play({});
      std::this_thread::sleep_for(std::chrono::microseconds(1333));
    }
    const Clock::time_point played = Clock::now();
    editor.Play({{0x90, note, 100}});
    while (!editor.Received(0x90, note) && Clock::now() - played < std::chrono::seconds(2)) std::this_thread::yield();
    const double ms = Seconds(Clock::now() - played) * 1e3;
    samples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
    editor.Play({{0x80, note, 0}});
    note = static_cast<uint8_t>(note == 90 ? 40 : note + 1);
  }
  state.counters["median_ms"] = Median(samples);
  state.counters["p90_ms"] = Percentile(samples, 0.9);
  state.counters["max_ms"] = Percentile(samples, 1.0);
}
BENCHMARK(BM_FirstNoteAfterRest)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EditorAtRest)
    ->ArgsProduct({{1, 0}, {0, 1}, {1, 0}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One step of a drag on the first realtime knob, from the pointer's move to
// the knob's new picture on the server. The pointer goes round the knob's
// centre, back and forth over part of its sweep, a few degrees a step (the
// knob's drag follows the pointer's angle).
void BM_RealtimeKnobDragToPixels(benchmark::State& state) {
  CEditorOnDisplay editor(true);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  // The knob's corner of the window, as the server shows it.
  const auto knobPixels = [&] {
    return editor.display.Shown(editor.window, kKnobX + kKnobSide, kKnobY + kKnobSide).pixels;
  };
  const double cx = kKnobX + kKnobSide / 2.0, cy = kKnobY + kKnobSide / 2.0, radius = 40.0;
  const auto pointAt = [&](double degrees) {
    // Degrees clockwise from straight up.
    const double a = degrees * M_PI / 180.0;
    editor.display.MovePointer(static_cast<int>(std::lround(cx + radius * std::sin(a))),
                               static_cast<int>(std::lround(cy - radius * std::cos(a))));
  };
  // The press on the knob takes the pointer; the drag goes on around it.
  editor.display.MovePointer(static_cast<int>(cx), static_cast<int>(cy));
  editor.display.Button(true);
  // The lower left of the sweep, from 7 to 9 o'clock.
  constexpr double kLow = -150.0, kHigh = -90.0;
  double degrees = kLow, stepDegrees = 6.0;
  pointAt(degrees);
  editor.IdleFor(std::chrono::milliseconds(200));
  std::vector<double> samples;
  std::vector<uint32_t> before = knobPixels();
  for (auto _ : state) {
    if (degrees + stepDegrees > kHigh || degrees + stepDegrees < kLow) stepDegrees = -stepDegrees;
    degrees += stepDegrees;
    const Clock::time_point start = Clock::now();
    pointAt(degrees);
    std::vector<uint32_t> now = knobPixels();
    while (now == before && Clock::now() - start < std::chrono::seconds(2)) now = knobPixels();
    const double ms = Seconds(Clock::now() - start) * 1e3;
    if (now == before) {
      state.SkipWithError("the knob's picture did not change");
      break;
    }
    before = std::move(now);
    samples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
    // The host's idle call comes now and then, as a host's timer sends it.
    if (samples.size() % 4 == 0) editor.effect->Send(vst2::kEffEditIdle);
  }
  editor.display.Button(false);
  state.counters["median_ms"] = Median(samples);
  state.counters["p90_ms"] = Percentile(samples, 0.9);
}
BENCHMARK(BM_RealtimeKnobDragToPixels)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
