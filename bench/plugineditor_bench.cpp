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

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/KnobDrag.h"
#include "bench/ThreadCpu.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"

namespace {

namespace vst2 = platform::vst2;
using benchsupport::Median;
using benchsupport::Percentile;
using benchsupport::ResidentMegabytes;
using Clock = std::chrono::steady_clock;

constexpr int kPanelW = 812, kPanelH = 600;
constexpr int kHostIdleMs = 40;
constexpr int32_t kMaxFrames = 1024;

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

// The heap the process has in use, in MB: what the editor holds shows in it
// whether or not the allocator gave freed pages back to the system.
double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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
    window = display.MakeWindow(0, 0, kPanelW, kPanelH);
    mOk = MakeEffect() && OpenEditor();
  }
  ~CEditorOnDisplay() { DropEffect(); }

  // A new instance of the effect, opened and resumed as a host does, the
  // instrument (where there is one) connected.
  bool MakeEffect() {
    effect = std::make_unique<testsupport::CPluginInstance>(library.main(testsupport::CTestHost::Callback));
    if (effect->effect == nullptr) {
      mWhy = "the bundle made no effect";
      return false;
    }
    effect->Send(vst2::kEffOpen);
    effect->Send(vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->Send(vst2::kEffSetBlockSize, 0, 64);
    effect->Send(vst2::kEffMainsChanged, 0, 1);
    // A key of its own for each instance: the instrument keeps what the
    // ones before sent.
    const uint8_t key = mProbeKey++;
    if (instrument && !WaitFor([&] {
          Play({{0x9F, key, 1}, {0x8F, key, 0}});
          return ReceivedAt(0x9F, key).has_value();
        })) {
      mWhy = "the plug-in did not connect to the instrument";
      return false;
    }
    return true;
  }

  // The host closes the editor and the effect.
  void DropEffect() {
    if (effect && effect->effect != nullptr) {
      effect->Send(vst2::kEffEditClose);
      effect->Send(vst2::kEffMainsChanged, 0, 0);
    }
    effect.reset();
  }

  // The host opens the editor in its window; true once the front panel shows.
  // The open call's own time goes to *openMs where given.
  bool OpenEditor(double* openMs = nullptr) {
    const Clock::time_point start = Clock::now();
    const intptr_t opened =
        effect->Send(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
    if (openMs != nullptr) *openMs = Seconds(Clock::now() - start) * 1e3;
    if (opened != 1) {
      mWhy = "the editor did not open";
      return false;
    }
    static const testsupport::SRgbImage reference =
        testsupport::ReadPngRgb(PV_BUNDLE_DIR "/Contents/Resources/Background_Base.png");
    if (!WaitFor([&] { return testsupport::FrameMatch(display.Shown(window, kPanelW, kPanelH), 0, 0, reference) > 0.9; })) {
      mWhy = "the front panel never showed";
      return false;
    }
    return true;
  }

  bool Ok() const { return mOk; }
  const std::string& Why() const { return mWhy; }

  // The host closes the editor it opened.
  void CloseEditor() { effect->Send(vst2::kEffEditClose); }

  // The host's idle calls, for a while, on the host's rhythm.
  void IdleFor(Clock::duration d, Clock::duration every = std::chrono::milliseconds(kHostIdleMs)) {
    const Clock::time_point end = Clock::now() + d;
    Clock::time_point next = Clock::now();
    while (Clock::now() < end) {
      effect->Send(vst2::kEffEditIdle);
      next += every;
      std::this_thread::sleep_until(next);
    }
  }

  // One block of the host's audio thread with these events, a frame apart.
  void Play(const std::vector<Msg>& messages, int32_t frames = 64) {
    std::vector<CHostEvents::Event> list;
    for (const Msg& m : messages) list.push_back({m[0], m[1], m[2], static_cast<int32_t>(list.size())});
    PlayEvents(list, frames);
  }
  // One block with these events at their own frames.
  void PlayEvents(const std::vector<CHostEvents::Event>& list, int32_t frames) {
    if (!list.empty()) {
      CHostEvents events(list);
      effect->Send(vst2::kEffProcessEvents, 0, 0, events.List());
    }
    float left[kMaxFrames], right[kMaxFrames];
    float* outputs[2] = {left, right};
    effect->effect->processReplacing(effect->effect, nullptr, outputs, std::min(frames, kMaxFrames));
  }

  // When the instrument had the first message with this status and first
  // data byte, by its own record; none while it has none.
  std::optional<Clock::time_point> ReceivedAt(uint8_t status, uint8_t data1) const {
    const std::vector<CSimulatedInstrument::Bytes> heard = instrument->Received();
    const std::vector<uint64_t> times = instrument->ReceivedTimes();  // read after: none missing
    for (size_t i = 0; i < heard.size(); ++i) {
      const CSimulatedInstrument::Bytes& m = heard[i];
      if (m.size() == 3 && m[0] == status && m[1] == data1) {
        return Clock::time_point(std::chrono::microseconds(times[i]));
      }
    }
    return std::nullopt;
  }
  // The same, looked for without pause for up to two seconds. The time is
  // the instrument's, not that of the look that found it: this thread looks
  // as the host's user-interface thread, and the X server drawing what the
  // editor sent may hold its processor for milliseconds.
  std::optional<Clock::time_point> WaitForArrival(uint8_t status, uint8_t data1) const {
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> at;
    while (!(at = ReceivedAt(status, data1)) && Clock::now() - start < std::chrono::seconds(2)) {
      std::this_thread::yield();
    }
    return at;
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
  uint8_t mProbeKey = 1;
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
    notes.push_back(Seconds(editor.WaitForArrival(0x90, note).value_or(Clock::now()) - played) * 1e3);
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
    const double ms = Seconds(editor.WaitForArrival(0x90, note).value_or(Clock::now()) - played) * 1e3;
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

// The host opens the editor, shows it a while and closes it again, as a user
// does; the argument 1 makes a new instance of the effect before each open
// (a host's new track, or a session opened again: the first open of an
// instance), 0 opens the same one again. Each sample is the time of the
// effEditOpen call; the heap the open editor holds (in use after its front
// panel showed, less in use before the open) and the resident memory of the
// process with the editor closed and open.
void BM_EditorOpen(benchmark::State& state) {
  const bool newInstance = state.range(0) != 0;
  CEditorOnDisplay editor(true);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  std::vector<double> opens, added, openResident, closedResident;
  for (auto _ : state) {
    editor.CloseEditor();
    if (newInstance) {
      editor.DropEffect();
      if (!editor.MakeEffect()) return state.SkipWithError(editor.Why().c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double closedHeap = HeapMegabytes();
    closedResident.push_back(ResidentMegabytes());
    double ms = 0.0;
    if (!editor.OpenEditor(&ms)) return state.SkipWithError(editor.Why().c_str());
    editor.IdleFor(std::chrono::milliseconds(300));
    opens.push_back(ms);
    added.push_back(HeapMegabytes() - closedHeap);
    openResident.push_back(ResidentMegabytes());
    state.SetIterationTime(ms / 1e3);
  }
  state.counters["median_ms"] = Median(opens);
  state.counters["max_ms"] = Percentile(opens, 1.0);
  state.counters["first_ms"] = opens.empty() ? 0.0 : opens.front();
  state.counters["editor_mb"] = Median(added);
  state.counters["open_rss_mb"] = Median(openResident);
  state.counters["closed_rss_mb"] = Median(closedResident);
  state.SetLabel(newInstance ? "a new instance each time" : "the same instance again");
}
BENCHMARK(BM_EditorOpen)->Arg(1)->Arg(0)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The host's audio thread at real-time pace: an empty block of 64 frames at
// 48 kHz once a period, on the steady rhythm an audio device's clock gives,
// from Start until Stop.
class CHostAudio {
public:
  explicit CHostAudio(CEditorOnDisplay& editor) : mEditor(editor) {}
  ~CHostAudio() { Stop(); }
  void Start() {
    mRunning.store(true);
    mThread = std::thread([this] {
      const auto period = std::chrono::nanoseconds(static_cast<int64_t>(64 * 1e9 / 48000.0));
      Clock::time_point next = Clock::now();
      while (mRunning.load()) {
        mEditor.Play({});
        next += period;
        std::this_thread::sleep_until(next);
      }
    });
  }
  void Stop() {
    mRunning.store(false);
    if (mThread.joinable()) mThread.join();
  }

private:
  CEditorOnDisplay& mEditor;
  std::atomic<bool> mRunning{false};
  std::thread mThread;
};

// The host opens the editor while its audio thread plays (CHostAudio) and
// its user-interface thread sends the editor's idle 30 times a second, shows
// it a while and closes it; the argument 1 makes a new instance of the
// effect before each open (its first open), 0 opens the same one again. Each
// sample is the time from the return of effEditOpen until the X server holds
// the front panel's pixels in the host's window, looked at without pause
// (a panel there at the first look counts that look's own time, the round
// trip to a server that first handles what the editor sent); beside it the
// effEditOpen call's own time and the share of opens whose panel the first
// look found.
void BM_EditorOpenToPixels(benchmark::State& state) {
  const bool newInstance = state.range(0) != 0;
  CEditorOnDisplay editor(true);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  static const testsupport::SRgbImage reference =
      testsupport::ReadPngRgb(PV_BUNDLE_DIR "/Contents/Resources/Background_Base.png");
  // The panel's frame, two pixels deep, read as four strips: a look costs a
  // few milliseconds on a busy machine, where the whole window's would cost
  // tens of them.
  struct SStrip {
    int x, y, w, h;
  };
  const SStrip strips[] = {{0, 0, kPanelW, 2}, {0, kPanelH - 2, kPanelW, 2}, {0, 2, 2, kPanelH - 4},
                           {kPanelW - 2, 2, 2, kPanelH - 4}};
  const auto panelShown = [&] {
    int inFrame = 0, same = 0;
    for (const SStrip& s : strips) {
      const testsupport::SRgbImage shown = editor.display.Shown(editor.window, s.x, s.y, s.w, s.h);
      for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) same += shown.At(x, y) == reference.At(s.x + x, s.y + y);
      }
      inFrame += s.w * s.h;
    }
    return same > 0.9 * inFrame;
  };
  editor.effect->Send(vst2::kEffStartProcess);
  CHostAudio audio(editor);
  audio.Start();
  std::vector<double> toPixels, opens;
  int firstLooks = 0;
  for (auto _ : state) {
    editor.CloseEditor();
    if (newInstance) {
      audio.Stop();
      editor.DropEffect();
      if (!editor.MakeEffect()) return state.SkipWithError(editor.Why().c_str());
      editor.effect->Send(vst2::kEffStartProcess);
      audio.Start();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (panelShown()) return state.SkipWithError("the closed editor's panel still shows");
    const Clock::time_point asked = Clock::now();
    const intptr_t opened =
        editor.effect->Send(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(editor.window)));
    const Clock::time_point returned = Clock::now();
    if (opened != 1) return state.SkipWithError("the editor did not open");
    Clock::time_point nextIdle = returned + std::chrono::milliseconds(33);
    bool shown = panelShown();
    firstLooks += shown ? 1 : 0;
    while (!shown && Clock::now() - returned < std::chrono::seconds(5)) {
      if (Clock::now() >= nextIdle) {
        editor.effect->Send(vst2::kEffEditIdle);
        nextIdle += std::chrono::milliseconds(33);
      }
      shown = panelShown();
    }
    const double ms = Seconds(Clock::now() - returned) * 1e3;
    if (!shown) return state.SkipWithError("the front panel never showed");
    toPixels.push_back(ms);
    opens.push_back(Seconds(returned - asked) * 1e3);
    state.SetIterationTime(ms / 1e3);
    editor.IdleFor(std::chrono::milliseconds(300), std::chrono::milliseconds(33));
  }
  audio.Stop();
  state.counters["median_ms"] = Median(toPixels);
  state.counters["max_ms"] = Percentile(toPixels, 1.0);
  state.counters["open_call_median_ms"] = Median(opens);
  state.counters["open_call_max_ms"] = Percentile(opens, 1.0);
  state.counters["found_at_first_look"] = static_cast<double>(firstLooks) / std::max<size_t>(toPixels.size(), 1);
  state.SetLabel(newInstance ? "a new instance each time" : "the same instance again");
}
BENCHMARK(BM_EditorOpenToPixels)->Arg(0)->Arg(1)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// A host that plays: its audio thread calls processReplacing once a period
// (blocks of the first argument's frames at 48 kHz, on a steady rhythm as an
// audio device's clock gives it), its user-interface thread sends the
// editor's idle 30 times a second while the editor is open (second argument
// 1) or nothing (0); the instrument is connected. Each iteration lets the
// router settle into its rest (no MIDI for longer than its active time),
// measures 3 s with no MIDI passing, then plays a note in a block, and five
// more notes 0.2 s apart, each at a random frame of its block. Reported: the
// CPU of each thread over the rest as a share of one core (the plug-in's own
// threads together, the host's user-interface thread, which runs the
// editor's idle calls, and its audio thread), the wake-ups a second of the
// plug-in's threads, of its message thread alone (whose connection timer
// wakes it every 2 s) and of the whole process, and for the first note
// (median, 90th percentile and the latest) and the later ones (median and
// the earliest) how long after its due time (its block's start plus its
// frame) the instrument has it; a note that came early counts below 0. The
// threads' table of the last rest goes to standard error: a thread's share
// over its wake-ups is what one of its looks costs.
void BM_PlayingHostAtRest(benchmark::State& state) {
  const int32_t frames = static_cast<int32_t>(state.range(0));
  const bool editorOpen = state.range(1) != 0;
  CEditorOnDisplay editor(true);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  if (!editorOpen) editor.CloseEditor();
  editor.effect->Send(vst2::kEffStartProcess);

  std::atomic<bool> running{true};
  std::atomic<pid_t> audioThread{0};
  std::atomic<int> noteWanted{0};  // the note for the next block: > 0 on, < 0 off, 0 none
  std::atomic<int32_t> noteFrame{0};  // the frame of the note in its block
  std::atomic<int64_t> noteBlockStart{0};
  const auto period = std::chrono::nanoseconds(static_cast<int64_t>(frames * 1e9 / 48000.0));
  std::thread audio([&] {
    audioThread.store(static_cast<pid_t>(syscall(SYS_gettid)));
    Clock::time_point next = Clock::now();
    while (running.load()) {
      const int note = noteWanted.exchange(0);
      const Clock::time_point start = Clock::now();
      if (note > 0) {
        // Known before the block: the note may reach the instrument while
        // this thread waits for its processor after the block.
        noteBlockStart.store(start.time_since_epoch().count());
        editor.PlayEvents({{0x90, static_cast<uint8_t>(note), 100, noteFrame.load()}}, frames);
      } else if (note < 0) {
        editor.Play({{0x80, static_cast<uint8_t>(-note), 0}}, frames);
      } else {
        editor.Play({}, frames);
      }
      next += period;
      std::this_thread::sleep_until(next);
    }
  });
  const auto idleFor = [&](Clock::duration d) {
    if (editorOpen) return editor.IdleFor(d, std::chrono::milliseconds(33));
    std::this_thread::sleep_for(d);  // a host sends no idle calls to a closed editor
  };
  // A note through the audio thread at a random frame of its block; the time
  // from when it is due until the instrument has it, in ms (NaN when it never
  // came).
  std::mt19937 random(static_cast<uint32_t>(frames));
  const auto playNote = [&](uint8_t key) {
    const int32_t frame = std::uniform_int_distribution<int32_t>(0, frames - 1)(random);
    noteFrame.store(frame);
    noteBlockStart.store(0);
    noteWanted.store(key);
    const std::optional<Clock::time_point> arrived = editor.WaitForArrival(0x90, key);
    const int64_t blockStart = noteBlockStart.load();
    idleFor(std::chrono::milliseconds(20));
    noteWanted.store(-key);
    if (blockStart == 0 || !arrived) return std::nan("");
    const double dueMs = frame * 1e3 / 48000.0;
    return Seconds(*arrived - Clock::time_point(Clock::duration(blockStart))) * 1e3 - dueMs;
  };
  std::vector<double> plugin, gui, audioShares, pluginWakeups, messageWakeups, wakeups, firstNotes, nextNotes;
  std::string table;
  uint8_t key = 40;
  const pid_t self = getpid();
  for (auto _ : state) {
    idleFor(std::chrono::milliseconds(CPluginMidiRouter::kActiveMs + 500));
    const auto before = benchsupport::ThreadTimes(self);
    const Clock::time_point start = Clock::now();
    idleFor(std::chrono::seconds(3));
    const double wall = Seconds(Clock::now() - start);
    const auto shares = benchsupport::ThreadShares(before, benchsupport::ThreadTimes(self), wall);
    double pluginShare = 0.0, pluginWakes = 0.0, messageWakes = 0.0, wakes = 0.0;
    for (const auto& [tid, share] : shares) {
      wakes += share.wakeupsPerSecond;
      if (tid == self) {
        gui.push_back(share.percent);
      } else if (tid == audioThread.load()) {
        audioShares.push_back(share.percent);
      } else {
        pluginShare += share.percent;
        pluginWakes += share.wakeupsPerSecond;
        if (share.name == "pv-messages") messageWakes += share.wakeupsPerSecond;
      }
    }
    plugin.push_back(pluginShare);
    pluginWakeups.push_back(pluginWakes);
    messageWakeups.push_back(messageWakes);
    wakeups.push_back(wakes);
    table = benchsupport::Describe(shares);
    state.SetIterationTime(pluginShare / 100.0);
    firstNotes.push_back(playNote(key++));
    for (int i = 0; i < 5; ++i) {
      idleFor(std::chrono::milliseconds(200));
      nextNotes.push_back(playNote(key++));
    }
    if (key > 100) key = 40;
  }
  running.store(false);
  audio.join();
  state.counters["plugin_threads_pct"] = Median(plugin);
  state.counters["host_ui_thread_pct"] = Median(gui);
  state.counters["audio_thread_pct"] = Median(audioShares);
  state.counters["plugin_wakeups_per_s"] = Median(pluginWakeups);
  state.counters["message_thread_wakeups_per_s"] = Median(messageWakeups);
  state.counters["wakeups_per_s"] = Median(wakeups);
  // Notes that never came (NaN) count as the latest.
  for (auto* notes : {&firstNotes, &nextNotes}) {
    for (double& ms : *notes) {
      if (std::isnan(ms)) ms = 1e9;
    }
  }
  state.counters["first_note_late_ms"] = Median(firstNotes);
  state.counters["first_note_late_p90_ms"] = Percentile(firstNotes, 0.9);
  state.counters["first_note_late_max_ms"] = Percentile(firstNotes, 1.0);
  state.counters["next_note_late_ms"] = Median(nextNotes);
  state.counters["next_note_late_min_ms"] = nextNotes.empty() ? 0.0 : *std::min_element(nextNotes.begin(), nextNotes.end());
  state.SetLabel(std::to_string(frames) + " frames at 48 kHz, editor " + (editorOpen ? "open" : "closed"));
  std::fprintf(stderr, "Threads at rest, %d frames, editor %s:\n%s", frames, editorOpen ? "open" : "closed",
               table.c_str());
}
BENCHMARK(BM_PlayingHostAtRest)
    ->ArgsProduct({{32, 64, 256, 1024}, {1, 0}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One step of a drag on the first realtime knob, from the pointer's move to
// the knob's new picture on the server (bench/KnobDrag.h), the instrument
// connected.
void BM_RealtimeKnobDragToPixels(benchmark::State& state) {
  CEditorOnDisplay editor(true);
  if (!editor.Ok()) return state.SkipWithError(editor.Why().c_str());
  benchsupport::CKnobDrag drag(editor.display, editor.window);
  drag.Press();
  editor.IdleFor(std::chrono::milliseconds(200));
  std::vector<double> samples;
  for (auto _ : state) {
    const double ms = drag.Step();
    if (ms < 0.0) {
      state.SkipWithError("the knob's picture did not change");
      break;
    }
    samples.push_back(ms);
    state.SetIterationTime(ms / 1e3);
    // The host's idle call comes now and then, as a host's timer sends it.
    if (samples.size() % 4 == 0) editor.effect->Send(vst2::kEffEditIdle);
  }
  drag.Release();
  state.counters["median_ms"] = Median(samples);
  state.counters["p90_ms"] = Percentile(samples, 0.9);
}
BENCHMARK(BM_RealtimeKnobDragToPixels)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
