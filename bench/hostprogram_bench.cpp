// The standalone program as it runs for a user, in the benchmark's process:
// its start-up and main loop on the main thread over the real bundle (found
// through VST_PATH), its window on a virtual display of the benchmark's own,
// the null audio device as its output, the simulated instrument connected on
// the virtual MIDI system: the CPU of its threads at rest and playing, and a
// drag of a knob in its window.

#include <benchmark/benchmark.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/KnobDrag.h"
#include "bench/ThreadCpu.h"
#include "host/ApplicationShell.h"
#include "host/EditWindow.h"
#include "host/ProgramMenus.h"
#include "host/ProgramStartUp.h"
#include "host/SettingsWindow.h"
#include "platform/Alert.h"
#include "platform/AppEvents.h"
#include "platform/RunLoop.h"
#include "tests/host/ProgramInProcess.h"
#include "tests/support/SimulatedInstrument.h"

namespace {

using Clock = std::chrono::steady_clock;
using benchsupport::Median;
using benchsupport::Percentile;

// Runs the program's main loop for a while.
void RunLoopFor(std::chrono::milliseconds time) {
  const uint64_t quit = platform::AddTimer(static_cast<uint64_t>(time.count()) * 1000u, 0,
                                           [](uint64_t) { platform::QuitApplicationEventLoop(); });
  platform::RunApplicationEventLoop();
  platform::RemoveTimer(quit);
}

void Command(uint32_t id) {
  SShellCommand command;
  command.commandId = id;
  commandHandler(command);
}

// The null device's thread: the one that runs the render, found by the
// render's own calls. Taken as the thread that used the most while playing.
pid_t Busiest(const std::map<pid_t, benchsupport::SThreadShare>& shares, pid_t except) {
  pid_t busiest = 0;
  double most = -1.0;
  for (const auto& [tid, share] : shares) {
    if (tid != except && share.percent > most) most = share.percent, busiest = tid;
  }
  return busiest;
}

// The program started in the process on a display of its own, with the
// simulated instrument and the null audio device; ended at the destruction.
class CProgramOnDisplay {
public:
  CProgramOnDisplay() {
    if (!display.Ok()) {
      mWhy = display.Why();
      return;
    }
    mWhy = surroundings.Prepare(display.Name(), 512);
    if (!mWhy.empty()) return;
    instrument = std::make_unique<CSimulatedInstrument>();
    // A notice of the program's ("Device changed" as the null device's list
    // settles) is answered at once: on the benchmark's display it would wait
    // for a user forever.
    platform::SetAlertPresenter(&alerts);
    StartHostProgram();
    StartIdleTimers();
    mStarted = true;
    // The connection to the instrument and the first drawing, then until
    // the instrument has heard nothing new for a second (at most 30 s more):
    // on a loaded machine the plug-in's receive runs on past the first
    // seconds, and what follows is measured as the program's rest.
    RunLoopFor(std::chrono::milliseconds(3000));
    size_t heard = instrument->Received().size();
    for (int quiet = 0, waited = 0; quiet < 2 && waited < 60; ++waited) {
      RunLoopFor(std::chrono::milliseconds(500));
      const size_t now = instrument->Received().size();
      quiet = now == heard ? quiet + 1 : 0;
      heard = now;
    }
  }
  ~CProgramOnDisplay() {
    if (mStarted) EndHostProgram();
    instrument.reset();
    platform::SetAlertPresenter(nullptr);
  }

  bool Ok() const { return mStarted; }
  const std::string& Why() const { return mWhy; }

  testsupport::CHostDisplay display{1280, 1024};
  testsupport::CProgramInProcess surroundings;
  std::unique_ptr<CSimulatedInstrument> instrument;
  platform::CScriptedAlertPresenter alerts;

private:
  bool mStarted = false;
  std::string mWhy;
};

void BM_ProgramThreads(benchmark::State& state) {
  const int64_t phase = state.range(0);
  CProgramOnDisplay program;
  if (!program.Ok()) return state.SkipWithError(program.Why().c_str());
  if (phase >= 1) {
    // The user chooses the null device in the settings window and plays.
    const int32_t item = testsupport::ItemWith(grabCRef(kSettingsOutput), "Null Output");
    if (item == 0) return state.SkipWithError("the settings offer no null device");
    getSettingWindow().SetPopupItem(grabCRef(kSettingsOutput, 0), item);
    SettingsControlHit(kSettingsOutput, 0);
    SettingsControlHit(kSettingsSet, 0);
    Command(kCommandPlay);
  }
  if (phase == 2) Command(kCommandStop);
  RunLoopFor(std::chrono::milliseconds(1000));
  // The main thread apart: the program's own idle path (its loop, timers and
  // windows), beside the plug-in's threads.
  std::vector<double> own, render, wakeups, mainShare, mainWakes;
  std::string table;
  const pid_t self = getpid();
  for (auto _ : state) {
    const auto before = benchsupport::ThreadTimes(self);
    const Clock::time_point start = Clock::now();
    RunLoopFor(std::chrono::milliseconds(3000));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const auto shares = benchsupport::ThreadShares(before, benchsupport::ThreadTimes(self), wall);
    const pid_t renderThread = phase == 1 ? Busiest(shares, self) : 0;
    double ownShare = 0.0, wakes = 0.0, renderShare = 0.0;
    for (const auto& [tid, share] : shares) {
      wakes += share.wakeupsPerSecond;
      if (tid == renderThread) {
        renderShare = share.percent;
      } else {
        ownShare += share.percent;
      }
    }
    own.push_back(ownShare);
    mainShare.push_back(shares.at(self).percent);
    mainWakes.push_back(shares.at(self).wakeupsPerSecond);
    render.push_back(renderShare);
    wakeups.push_back(wakes);
    table = benchsupport::Describe(shares);
    state.SetIterationTime(ownShare / 100.0);
  }
  if (phase == 1) Command(kCommandStop);
  state.counters["program_threads_pct"] = Median(own);
  if (phase == 1) state.counters["render_thread_pct"] = Median(render);
  state.counters["wakeups_per_s"] = Median(wakeups);
  state.counters["main_thread_pct"] = Median(mainShare);
  state.counters["main_wakeups_per_s"] = Median(mainWakes);
  const char* const names[] = {"at rest", "playing on the null device", "stopped after playing"};
  state.SetLabel(names[phase]);
  std::fprintf(stderr, "Threads, %s:\n%s", names[phase], table.c_str());
}
BENCHMARK(BM_ProgramThreads)->DenseRange(0, 2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A drag of the front panel's CUTOFF knob in the program's window with the
// instrument connected, as a user's hand moves it (bench/KnobDrag.h): 120
// steps, each from the pointer's move to the knob's changed pixels on the
// server, while the main loop runs as it does for the user.
void BM_ProgramKnobDragToPixels(benchmark::State& state) {
  CProgramOnDisplay program;
  if (!program.Ok()) return state.SkipWithError(program.Why().c_str());
  platform::CX11TopLevelWindow* window = getEditWindow();
  if (window == nullptr) return state.SkipWithError("the program has no window");
  for (auto _ : state) {
    std::vector<double> samples;
    int unchanged = 0;
    std::thread hand([&] {
      benchsupport::CKnobDrag drag(program.display, window->ContentWindowId());
      drag.Press();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      for (int step = 0; step < 120; ++step) {
        const double ms = drag.Step();
        if (ms < 0.0) {
          ++unchanged;
        } else {
          samples.push_back(ms);
        }
      }
      drag.Release();
      platform::QuitApplicationEventLoop();
    });
    platform::RunApplicationEventLoop();
    hand.join();
    if (samples.empty()) return state.SkipWithError("the knob's picture never changed");
    // The drag reached the instrument: the plug-in was connected.
    int controls = 0;
    for (const auto& m : program.instrument->Received()) controls += m.size() == 3 && (m[0] & 0xF0) == 0xB0;
    state.counters["controls_to_instrument"] = controls;
    state.SetIterationTime(Median(samples) / 1e3);
    state.counters["median_ms"] = Median(samples);
    state.counters["p90_ms"] = Percentile(samples, 0.9);
    state.counters["unchanged_steps"] = unchanged;
  }
}
BENCHMARK(BM_ProgramKnobDragToPixels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
