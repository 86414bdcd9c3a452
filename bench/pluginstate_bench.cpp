// How long the host waits for its chunk calls while the plug-in, connected to
// the simulated instrument (paced as its USB-MIDI port is), sends a bank chunk the
// host set in the background: each iteration changes the instrument's data,
// sets the song's bank chunk (program bank A and the current program, as the
// setup selects) and then its program chunk, and reads the chunks and the
// program back, call after call, until the instrument holds the song again. Every call is
// timed on its own; the iteration's time is its slowest call, and the
// counters give the slowest and the median of each kind over the run.
//
// And a bank chunk set into a fresh instance that the host has not resumed
// yet, as a host does when it opens a song; a plain setChunk and getChunk of
// the whole bank; and the host's calls from its user interface while the
// plug-in connects; and a bank handed back unchanged, connected and before
// the connection, with the getChunk that reads it unchanged.
//
// And the host's calls while a bank waits: the host opens a song (the factory
// setup's whole bank) as it starts processing, while the plug-in connects,
// and its automation sets a parameter from the audio thread every block of 64
// frames at 48 kHz, through the connection and the bank's transmission. The
// counters give the slowest and the median of each call.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/VirtualMidi.h"
#include "plugin/CAtomicInstance.h"
#include "plugin/Z524X7Vst.h"
#include "midilink/SysExMessages.h"
#include "model/RemoteSynthLayout.h"
#include "model/SectionTypes.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/support/SetupSwitches.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"

namespace {

using namespace platform::vst2;
using Clock = std::chrono::steady_clock;

intptr_t Host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == kHostVersion ? kVstVersion : 0;
}

intptr_t Send(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
              float opt = 0.0f) {
  return e->dispatcher(e, opcode, index, value, ptr, opt);
}

std::string GetChunk(AEffect* e, bool preset) {
  void* data = nullptr;
  const intptr_t size = Send(e, kEffGetChunk, preset, 0, &data);
  return size > 0 && data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                                     : std::string();
}

intptr_t SetChunk(AEffect* e, const std::string& bytes, bool preset) {
  return Send(e, kEffSetChunk, preset, static_cast<intptr_t>(bytes.size()), const_cast<char*>(bytes.data()));
}

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An instance lock and a configuration folder of the benchmark's own.
class CBenchInstance {
public:
  CBenchInstance() : mLock("bench-state-" + std::to_string(getpid())) { CAtomicInstance::SetName(mLock.c_str()); }
  ~CBenchInstance() {
    unlink((CAtomicInstance::LockFolder() + "/" + mLock).c_str());
    CAtomicInstance::SetName(CAtomicInstance::kDefaultName);
  }

private:
  testsupport::CTempConfigFolder mConfig;
  std::string mLock;
};

// Resumes the effect and waits until its connection stands: the host's notes
// reach the instrument only then. `eachRound` runs before each look.
bool ResumeAndConnect(AEffect* e, const CSimulatedInstrument& instrument,
                      const std::function<void()>& eachRound = {}) {
  Send(e, kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  Send(e, kEffSetBlockSize, 0, 64);
  Send(e, kEffMainsChanged, 0, 1);
  CHostEvents marker({{0x9F, 1, 1, 0}, {0x8F, 1, 0, 1}});
  const CSimulatedInstrument::Bytes wanted{0x9F, 1, 1};
  float left[64], right[64];
  float* outputs[2] = {left, right};
  for (int i = 0; i < 12000; ++i) {
    if (eachRound) eachRound();
    Send(e, kEffProcessEvents, 0, 0, marker.List());
    e->processReplacing(e, nullptr, outputs, 64);
    const auto received = instrument.Received();
    if (std::find(received.begin(), received.end(), wanted) != received.end()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The slowest and the median of each kind of call.
class CCallTimes {
public:
  void Add(const std::string& kind, double ms) { mTimes[kind].push_back(ms); }
  double Slowest() const {
    double slowest = 0.0;
    for (const auto& [kind, times] : mTimes) slowest = std::max(slowest, *std::max_element(times.begin(), times.end()));
    return slowest;
  }
  void Report(benchmark::State& state) {
    for (auto& [kind, times] : mTimes) {
      std::sort(times.begin(), times.end());
      state.counters[kind + "_max_ms"] = times.back();
      state.counters[kind + "_median_ms"] = times[times.size() / 2];
      state.counters[kind + "_calls"] = static_cast<double>(times.size());
    }
  }

private:
  std::map<std::string, std::vector<double>> mTimes;
};

// Times one call, counted among the iteration's calls and all of them.
template <typename Call>
void Timed(const char* kind, Call call, CCallTimes& iteration, CCallTimes& all) {
  const auto start = Clock::now();
  call();
  const double ms = MillisSince(start);
  iteration.Add(kind, ms);
  all.Add(kind, ms);
}

// What the song holds of the instrument.
CSimulatedInstrument::Bytes SongData(const CSimulatedInstrument& instrument) {
  using namespace Z52407::layout;
  return instrument.ReadImage(kProgramBankOffset, kProgramBankSize);
}

void BM_ChunkCallsDuringABackgroundSend(benchmark::State& state) {
  CBenchInstance instance;
  if (!testsupport::StoreShortSong(false)) {
    state.SkipWithError("the setup was not stored");
    return;
  }
  CSimulatedInstrument instrument;
  instrument.Device().SetPacing(platform::VirtualMidiPacing::UsbMidi());
  instrument.FillImage(7);
  AEffect* e = QF8EditorCreateEffectInstance(Host);
  if (e == nullptr || !ResumeAndConnect(e, instrument)) {
    state.SkipWithError("the plug-in did not connect");
    if (e != nullptr) Send(e, kEffClose);
    return;
  }
  const std::string bank = GetChunk(e, false);
  const std::string preset = GetChunk(e, true);
  const CSimulatedInstrument::Bytes song = SongData(instrument);
  CCallTimes all;
  uint32_t seed = 100;
  for (auto _ : state) {
    instrument.FillImage(++seed);
    CCallTimes send;
    auto timed = [&](const char* kind, auto call) { Timed(kind, call, send, all); };
    timed("setChunk_bank", [&] { SetChunk(e, bank, false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    timed("setChunk_program", [&] { SetChunk(e, preset, true); });
    const auto began = Clock::now();
    while (SongData(instrument) != song) {
      if (MillisSince(began) > 300'000.0) {
        state.SkipWithError("the instrument never held the song");
        break;
      }
      timed("getChunk_bank", [&] { GetChunk(e, false); });
      timed("getChunk_program", [&] { GetChunk(e, true); });
      timed("getProgram", [&] { Send(e, kEffGetProgram); });
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    state.counters["send_s"] = MillisSince(began) / 1000.0;
    state.SetIterationTime(send.Slowest() / 1000.0);
  }
  all.Report(state);
  Send(e, kEffMainsChanged, 0, 0);
  Send(e, kEffClose);
}
BENCHMARK(BM_ChunkCallsDuringABackgroundSend)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SetBankChunkBeforeResume(benchmark::State& state) {
  CBenchInstance instance;
  std::string bank;
  {
    CSimulatedInstrument instrument;
    instrument.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
    instrument.FillImage(8);
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    if (e != nullptr && ResumeAndConnect(e, instrument)) bank = GetChunk(e, false);
    if (e != nullptr) Send(e, kEffClose);
  }
  if (bank.empty()) {
    state.SkipWithError("no bank chunk");
    return;
  }
  CCallTimes all;
  for (auto _ : state) {
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    const auto start = Clock::now();
    SetChunk(e, bank, false);
    const double ms = MillisSince(start);
    all.Add("setChunk_bank", ms);
    state.SetIterationTime(ms / 1000.0);
    Send(e, kEffClose);
  }
  all.Report(state);
}
BENCHMARK(BM_SetBankChunkBeforeResume)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// A plain setChunk and getChunk of the whole bank (the factory setup's: every
// block of the image) in an instance the host has not resumed: the plug-in's
// own work on the chunk, with no connection beside it. Two banks of different
// data take turns, so that each setChunk changes every block; the getChunk
// after it saves what the model then holds.
void BM_WholeBankChunkCalls(benchmark::State& state) {
  CBenchInstance instance;
  std::string banks[2];
  for (uint32_t i = 0; i < 2; ++i) {
    CSimulatedInstrument instrument;
    instrument.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
    instrument.FillImage(20 + i);
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    if (e != nullptr && ResumeAndConnect(e, instrument)) banks[i] = GetChunk(e, false);
    if (e != nullptr) Send(e, kEffClose);
  }
  if (banks[0].empty() || banks[1].empty()) {
    state.SkipWithError("no bank chunk");
    return;
  }
  AEffect* e = QF8EditorCreateEffectInstance(Host);
  if (e == nullptr) {
    state.SkipWithError("no effect");
    return;
  }
  CCallTimes all;
  size_t turn = 0;
  for (auto _ : state) {
    const std::string& bank = banks[turn++ % 2];
    CCallTimes calls;
    auto timed = [&](const char* kind, auto call) { Timed(kind, call, calls, all); };
    timed("setChunk_bank", [&] {
      if (SetChunk(e, bank, false) != 1) state.SkipWithError("the bank was refused");
    });
    timed("getChunk_bank", [&] {
      if (GetChunk(e, false) != bank) state.SkipWithError("the bank read back differs");
    });
    state.SetIterationTime(calls.Slowest() / 1000.0);
  }
  all.Report(state);
  state.counters["bank_bytes"] = static_cast<double>(banks[0].size());
  Send(e, kEffClose);
}
BENCHMARK(BM_WholeBankChunkCalls)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// A host that hands back what it read: the bank (the factory setup's whole
// image) read with getChunk and given again with setChunk, nothing changed
// in between, as an undo or a rebuild of the host's graph does. Argument 0:
// connected to the instrument and at rest; 1: before the host resumed, no
// instrument there, with the song the host opened (an instrument's bank)
// waiting for the connection. Each iteration times the setChunk of the bank
// just read and a getChunk right after another one, when nothing changed
// since.
void BM_UnchangedBankHandedBack(benchmark::State& state) {
  const bool connected = state.range(0) == 0;
  CBenchInstance instance;
  std::string song;
  if (!connected) {
    CSimulatedInstrument source;
    source.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
    source.FillImage(31);
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    if (e != nullptr && ResumeAndConnect(e, source)) song = GetChunk(e, false);
    if (e != nullptr) Send(e, kEffClose);
  }
  CSimulatedInstrument instrument;
  instrument.Device().SetPacing(platform::VirtualMidiPacing::Unlimited());
  instrument.FillImage(30);
  AEffect* e = QF8EditorCreateEffectInstance(Host);
  if (e == nullptr || (connected ? !ResumeAndConnect(e, instrument) : SetChunk(e, song, false) != 1)) {
    state.SkipWithError(connected ? "the plug-in did not connect" : "the song was refused");
    if (e != nullptr) Send(e, kEffClose);
    return;
  }
  CCallTimes all;
  size_t bankBytes = 0;
  for (auto _ : state) {
    const std::string bank = GetChunk(e, false);
    bankBytes = bank.size();
    CCallTimes calls;
    auto timed = [&](const char* kind, auto call) { Timed(kind, call, calls, all); };
    timed("setChunk_bank", [&] {
      if (SetChunk(e, bank, false) != 1) state.SkipWithError("the bank was refused");
    });
    // Whatever the message thread does with it ends before the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    GetChunk(e, false);
    timed("getChunk_bank", [&] {
      if (GetChunk(e, false) != bank) state.SkipWithError("the bank read back differs");
    });
    state.SetIterationTime(calls.Slowest() / 1000.0);
  }
  all.Report(state);
  state.counters["bank_bytes"] = static_cast<double>(bankBytes);
  Send(e, kEffMainsChanged, 0, 0);
  Send(e, kEffClose);
}
BENCHMARK(BM_UnchangedBankHandedBack)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// Whether the instrument has received a mode change into multi mode: the
// connection's start-up pauses there for seconds.
bool InTheStartUpsPause(const CSimulatedInstrument& instrument) {
  for (const CSimulatedInstrument::Bytes& m : instrument.Received()) {
    if (m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXModeChange && m[7] == eModeMulti) return true;
  }
  return false;
}

void BM_HostCallsWhileABankWaitsAndTheHostAutomates(benchmark::State& state) {
  using namespace Z52407::layout;
  CBenchInstance instance;
  std::string bank;
  CSimulatedInstrument::Bytes programs, patterns;
  {
    CSimulatedInstrument source;
    source.FillImage(9);
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    if (e != nullptr && ResumeAndConnect(e, source)) bank = GetChunk(e, false);
    if (e != nullptr) Send(e, kEffClose);
    programs = source.ReadImage(kProgramBankOffset, kProgramBankBytes);
    patterns = source.ReadImage(kArpPatternOffset, kArpPatternBytes);
  }
  if (bank.empty()) {
    state.SkipWithError("no bank chunk");
    return;
  }
  CCallTimes all;
  uint32_t seed = 200;
  for (auto _ : state) {
    CSimulatedInstrument instrument;
    instrument.FillImage(++seed);
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    if (e == nullptr) {
      state.SkipWithError("no effect");
      break;
    }
    Send(e, kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    Send(e, kEffSetBlockSize, 0, 64);
    Send(e, kEffMainsChanged, 0, 1);
    const auto resumed = Clock::now();
    while (!InTheStartUpsPause(instrument) && MillisSince(resumed) < 20'000.0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A second after the resume, as a host that opens a song.
    std::this_thread::sleep_until(resumed + std::chrono::seconds(1));
    CCallTimes calls;
    auto timed = [&](const char* kind, auto call) { Timed(kind, call, calls, all); };
    timed("setChunk_bank", [&] { SetChunk(e, bank, false); });
    std::atomic<bool> stop{false};
    std::thread audio([&] {
      float left[64], right[64];
      float* outputs[2] = {left, right};
      for (int block = 0; !stop; ++block) {
        e->setParameter(e, 3, static_cast<float>(block % 128) / 127.0f);
        e->processReplacing(e, nullptr, outputs, 64);
        std::this_thread::sleep_for(std::chrono::microseconds(1333));
      }
    });
    const auto began = Clock::now();
    for (int round = 0; instrument.ReadImage(kProgramBankOffset, kProgramBankBytes) != programs ||
                        instrument.ReadImage(kArpPatternOffset, kArpPatternBytes) != patterns;
         ++round) {
      if (MillisSince(began) > 300'000.0) {
        state.SkipWithError("the instrument never held the bank");
        break;
      }
      timed("getProgram", [&] { Send(e, kEffGetProgram); });
      timed("getProgramName", [&] {
        char name[64];
        Send(e, kEffGetProgramName, 0, 0, name);
      });
      timed("getProgramNameIndexed", [&] {
        char name[64];
        Send(e, kEffGetProgramNameIndexed, round % 128, 0, name);
      });
      timed("getParamDisplay", [&] {
        char text[64];
        Send(e, kEffGetParamDisplay, 3, 0, text);
      });
      timed("editIdle", [&] { Send(e, kEffEditIdle); });
      if (round % 10 == 0) {
        timed("setProgram", [&] { Send(e, kEffSetProgram, 0, 9); });
        timed("getChunk_program", [&] { GetChunk(e, true); });
        timed("getChunk_bank", [&] { GetChunk(e, false); });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    state.counters["send_s"] = MillisSince(began) / 1000.0;
    stop = true;
    audio.join();
    state.SetIterationTime(calls.Slowest() / 1000.0);
    Send(e, kEffMainsChanged, 0, 0);
    Send(e, kEffClose);
  }
  all.Report(state);
}
BENCHMARK(BM_HostCallsWhileABankWaitsAndTheHostAutomates)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The calls a host makes from its user interface while the plug-in connects
// to the instrument and receives its data: each waits at most for the step
// of the message thread in progress, never for the instrument. Every call is
// timed on its own; the iteration's time is its slowest call.
void BM_HostCallsWhileConnecting(benchmark::State& state) {
  CBenchInstance instance;
  CCallTimes all;
  for (auto _ : state) {
    CSimulatedInstrument instrument;
    instrument.FillImage(3);
    AEffect* e = QF8EditorCreateEffectInstance(Host);
    if (e == nullptr) {
      state.SkipWithError("the plug-in did not open");
      break;
    }
    CCallTimes connect;
    auto timed = [&](const char* kind, auto call) { Timed(kind, call, connect, all); };
    const bool connected = ResumeAndConnect(e, instrument, [&] {
      char text[kProgramNameBytes];
      timed("getProgramName", [&] { Send(e, kEffGetProgramName, 0, 0, text); });
      timed("getParamDisplay", [&] { Send(e, kEffGetParamDisplay, 0, 0, text); });
      timed("getProgram", [&] { Send(e, kEffGetProgram); });
      timed("getProgramNameIndexed", [&] { Send(e, kEffGetProgramNameIndexed, 3, 0, text); });
    });
    Send(e, kEffMainsChanged, 0, 0);
    Send(e, kEffClose);
    if (!connected) {
      state.SkipWithError("the plug-in did not connect");
      break;
    }
    state.SetIterationTime(connect.Slowest() / 1000.0);
  }
  all.Report(state);
}
BENCHMARK(BM_HostCallsWhileConnecting)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
