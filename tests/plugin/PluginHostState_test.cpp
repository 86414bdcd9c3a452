// What the host reads back through the plug-in's shared object, against the
// simulated instrument: after any host call, getProgram, getParameter and
// getChunk answer what that call set, at once and for good, whether the
// instrument is connected, connecting or not yet there.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/RemoteSynthLayout.h"
#include "model/SectionTypes.h"
#include "sections/RTCSectionImpl.h"
#include "tests/support/SetupSwitches.h"
#include "tests/support/ThreadSanitizer.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using namespace Z52407::layout;

class PluginHostState : public testsupport::PluginHostTest {
protected:
  // The value of the last control change of the controller the instrument
  // received; -1 none.
  static int LastControlValue(const CSimulatedInstrument& instrument, int controller) {
    int last = -1;
    for (const auto& m : instrument.Received()) {
      if (m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == controller) last = m[2];
    }
    return last;
  }
  static int32_t Program(CPluginInstance& effect) { return static_cast<int32_t>(effect.Send(kEffGetProgram)); }
  static float Parameter(CPluginInstance& effect, int32_t index) {
    return effect.effect->getParameter(effect.effect, index);
  }
  static void SetParameter(CPluginInstance& effect, int32_t index, float value) {
    effect.effect->setParameter(effect.effect, index, value);
  }
  // Whether the connection has ended its synchronisation: the link sends
  // nothing of the host's while it transfers.
  static bool Connected(CPluginInstance& effect, const CSimulatedInstrument& instrument) {
    Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    return ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
  }
  // Calls check each round from the resume on, until the connection stands
  // (and once more after) or, without an instrument, for a while after the
  // attempt; false when the connection never stood.
  template <typename Check>
  static bool ThroughTheConnection(CPluginInstance& effect, const CSimulatedInstrument* instrument, Check check) {
    Resume(effect);
    return UntilConnected(effect, instrument, check);
  }
  // The same from now on, the effect resumed.
  template <typename Check>
  static bool UntilConnected(CPluginInstance& effect, const CSimulatedInstrument* instrument, Check check) {
    // An attempt that finds nothing ends within moments.
    constexpr int kRoundsWithoutInstrument = 12;
    const auto pause = std::chrono::milliseconds(instrument == nullptr ? 50 : 10);
    for (int round = 0; round < 12'000; ++round) {
      check();
      if (instrument == nullptr ? round == kRoundsWithoutInstrument : Connected(effect, *instrument)) {
        check();
        return true;
      }
      std::this_thread::sleep_for(pause);
    }
    return false;
  }
  // The chunks of an instance connected to an instrument filled with the
  // seed's pattern, with the program selected.
  void ChunksOfAnInstrument(uint32_t seed, int32_t program, std::string* bank, std::string* preset) {
    CSimulatedInstrument instrument;
    instrument.FillImage(seed);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffSetProgram, 0, program);
    *bank = GetChunk(effect, false);
    *preset = GetChunk(effect, true);
    ASSERT_FALSE(bank->empty());
    ASSERT_FALSE(preset->empty());
  }
  // Runs the case without the instrument, then with it, each in an instance
  // of its own; the instrument is null without it.
  template <typename Case>
  void WithoutAndWithTheInstrument(Case run) {
    for (const bool withInstrument : {false, true}) {
      SCOPED_TRACE(withInstrument ? "with the instrument" : "without the instrument");
      std::optional<CSimulatedInstrument> instrument;
      if (withInstrument) instrument.emplace();
      CPluginInstance effect(Open());
      ASSERT_NE(effect.effect, nullptr);
      run(effect, instrument ? &*instrument : nullptr);
      if (HasFailure()) return;
    }
  }
};


// The sequences that lost the host's program or value.
TEST_F(PluginHostState, AProgramSetBeforeResumeHoldsThroughTheConnection) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  effect.Send(kEffSetProgram, 0, 96);
  EXPECT_EQ(Program(effect), 96);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_EQ(Program(effect), 96);
  EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == 96; }, 10));
  EXPECT_EQ(Program(effect), 96);
}

TEST_F(PluginHostState, AProgramSetIsReadBackAtOnceInTheProgramAndItsChunk) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  const std::string before = GetChunk(effect, true);
  effect.Send(kEffSetProgram, 0, 33);
  EXPECT_EQ(Program(effect), 33);
  const std::string after = GetChunk(effect, true);
  EXPECT_TRUE(after != before);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(GetChunk(effect, true) == after);
}

TEST_F(PluginHostState, AParameterSetIsInTheChunkSavedAtOnce) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  for (const float value : {20.0f / 127.0f, 100.0f / 127.0f}) {
    SCOPED_TRACE(value);
    const std::string before = GetChunk(effect, false);
    SetParameter(effect, 0, value);
    const std::string saved = GetChunk(effect, false);
    EXPECT_TRUE(saved != before);
    EXPECT_FLOAT_EQ(Parameter(effect, 0), value);
    // Nothing the plug-in does later changes what the host saved.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(GetChunk(effect, false) == saved);
  }
}

// Hosts automate from their audio thread and may call nothing else for a
// while: the value still reaches the instrument, each one set, though no
// timer of the plug-in looks for it.
TEST_F(PluginHostState, AParameterSetWithNoLaterHostCallReachesTheInstrument) {
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  for (const float value : {20.0f / 127.0f, 100.0f / 127.0f}) {
    SCOPED_TRACE(value);
    const size_t before = instrument.Received().size();
    std::thread audio([&] { SetParameter(effect, 0, value); });
    audio.join();
    EXPECT_TRUE(Eventually([&] { return instrument.Received().size() > before; }, 10));
  }
}

// Between the host's stop and its next start no audio thread runs, and the
// plug-in's MIDI worker sleeps until something wakes it: a value the host
// sets meanwhile still reaches the instrument, and so does the first note
// once the host processes again.
struct SProcessingPause {
  const char* name;
  int32_t stop, stopValue, start, startValue;
};
constexpr SProcessingPause kProcessingPauses[] = {
    {"stop and start process", kEffStopProcess, 0, kEffStartProcess, 0},
    {"suspend and resume", kEffMainsChanged, 0, kEffMainsChanged, 1},
};

TEST_F(PluginHostState, AParameterSetWhileTheHostDoesNotProcessReachesTheInstrument) {
  for (const SProcessingPause& pause : kProcessingPauses) {
    SCOPED_TRACE(pause.name);
    CSimulatedInstrument instrument;
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffStartProcess);
    effect.Send(pause.stop, 0, pause.stopValue);
    for (const float value : {20.0f / 127.0f, 100.0f / 127.0f}) {
      SCOPED_TRACE(value);
      const size_t before = instrument.Received().size();
      SetParameter(effect, 0, value);
      EXPECT_TRUE(Eventually([&] { return instrument.Received().size() > before; }, 10));
    }
  }
}

TEST_F(PluginHostState, TheFirstNoteAfterTheHostProcessesAgainReachesTheInstrument) {
  for (const SProcessingPause& pause : kProcessingPauses) {
    SCOPED_TRACE(pause.name);
    CSimulatedInstrument instrument;
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffStartProcess);
    uint8_t key = 60;
    for (int round = 0; round < 2; ++round, ++key) {
      effect.Send(pause.stop, 0, pause.stopValue);
      // A value set meanwhile takes the worker's look, after which it sleeps.
      const size_t before = instrument.Received().size();
      SetParameter(effect, 0, (20.0f + static_cast<float>(round)) / 127.0f);
      ASSERT_TRUE(Eventually([&] { return instrument.Received().size() > before; }, 10));
      effect.Send(pause.start, 0, pause.startValue);
      Play(effect, {{0x90, key, 100}});
      EXPECT_TRUE(Eventually([&] { return ReceivedInOrder(instrument, {{0x90, key, 100}}); }, 10)) << round;
      Play(effect, {{0x80, key, 0}});
    }
  }
}

TEST_F(PluginHostState, AProgramChunkIntoAFreshInstanceBringsBackItsProgram) {
  std::string chunk;
  {
    CSimulatedInstrument instrument;
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
    effect.Send(kEffSetProgram, 0, 5);
    chunk = GetChunk(effect, true);
    ASSERT_FALSE(chunk.empty());
  }
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_EQ(SetChunk(effect, chunk, true), 1);
  EXPECT_EQ(Program(effect), 5);
  EXPECT_TRUE(GetChunk(effect, true) == chunk);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_EQ(Program(effect), 5);
  EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == 5; }, 10));
  EXPECT_TRUE(GetChunk(effect, true) == chunk);
}

// setProgram, resume, then the chunks' round trip: the connection attempt
// must not put program 0 into the chunks while the program says 96.
TEST_F(PluginHostState, AProgramSetBeforeResumeStaysInTheChunksThroughTheConnection) {
  WithoutAndWithTheInstrument([&](CPluginInstance& effect, CSimulatedInstrument* instrument) {
    effect.Send(kEffSetProgram, 0, 96);
    const std::string bank = GetChunk(effect, false);
    const std::string preset = GetChunk(effect, true);
    EXPECT_TRUE(ThroughTheConnection(effect, instrument, [&] {
      const std::string taken = GetChunk(effect, true);
      if (instrument == nullptr) {
        // Nothing came from an instrument: the song saved is the song given.
        EXPECT_TRUE(taken == preset);
        EXPECT_TRUE(GetChunk(effect, false) == bank);
      }
      EXPECT_EQ(SetChunk(effect, taken, true), 1);
      EXPECT_EQ(Program(effect), 96);
    }));
    if (instrument != nullptr) {
      EXPECT_TRUE(Eventually([&] { return LastProgramChange(*instrument) == 96; }, 10));
    }
  });
}

// setChunk(program) into a fresh instance, then resume: the chunk read back
// is the one given, before, during and after the connection.
TEST_F(PluginHostState, AProgramChunkGivenBeforeResumeIsWhatTheHostReadsThroughTheConnection) {
  std::string bank, preset;
  ChunksOfAnInstrument(50, 5, &bank, &preset);
  WithoutAndWithTheInstrument([&](CPluginInstance& effect, CSimulatedInstrument* instrument) {
    ASSERT_EQ(SetChunk(effect, preset, true), 1);
    EXPECT_TRUE(GetChunk(effect, true) == preset);
    EXPECT_TRUE(ThroughTheConnection(effect, instrument, [&] {
      EXPECT_TRUE(GetChunk(effect, true) == preset);
      EXPECT_EQ(Program(effect), 5);
    }));
  });
}

// setParameter before the connection stands: the host's value holds, and the
// instrument receives it once connected (EG-Release is controller 72 of the
// instrument's realtime knobs).
TEST_F(PluginHostState, AParameterSetBeforeTheConnectionReachesTheInstrumentOnceConnected) {
  constexpr int32_t kEGRelease = 3;
  constexpr uint8_t kValue = 102;
  const float value = kValue / 127.0f;
  ASSERT_EQ(Z52407::rtc::RTCKNOBTABLE_PAGEA_CC[kEGRelease], 72);
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  SetParameter(effect, kEGRelease, value);
  EXPECT_TRUE(ThroughTheConnection(effect, &instrument, [&] { EXPECT_FLOAT_EQ(Parameter(effect, kEGRelease), value); }));
  EXPECT_TRUE(Eventually([&] { return LastControlValue(instrument, 72) == kValue; }, 10))
      << LastControlValue(instrument, 72);
  EXPECT_FLOAT_EQ(Parameter(effect, kEGRelease), value);
}

// Hosts set their values again after the song that holds them, before the
// connection. Set so, they move nothing: the instrument receives no knob's
// controller and the host saves the song it gave. A value that differs from
// the song's still reaches the instrument.
TEST_F(PluginHostState, ValuesTheSongHoldsSetAgainBeforeTheConnectionMoveNothing) {
  constexpr int32_t kEGRelease = 3;
  constexpr int kKnobs = 8;
  std::string bank, preset;
  ChunksOfAnInstrument(66, 0, &bank, &preset);
  for (const bool moveOne : {false, true}) {
    SCOPED_TRACE(moveOne ? "one value moved" : "the song's values");
    CSimulatedInstrument instrument;
    instrument.FillImage(67);
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    ASSERT_EQ(SetChunk(effect, bank, false), 1);
    const std::string given = GetChunk(effect, false);
    const float release = Parameter(effect, kEGRelease);
    for (int32_t i = 0; i < kKnobs; ++i) SetParameter(effect, i, Parameter(effect, i));
    if (moveOne) SetParameter(effect, kEGRelease, release < 0.5f ? 1.0f : 0.0f);
    EXPECT_TRUE(ThroughTheConnection(effect, &instrument, [] {}));
    if (!moveOne) {
      EXPECT_TRUE(GetChunk(effect, false) == given) << "the song the host saves is not the one it gave";
      for (const int controller : Z52407::rtc::RTCKNOBTABLE_PAGEA_CC) {
        EXPECT_EQ(LastControlValue(instrument, controller), -1) << "controller " << controller;
      }
    } else {
      EXPECT_TRUE(Eventually([&] { return LastControlValue(instrument, 72) == (release < 0.5f ? 127 : 0); }, 10))
          << LastControlValue(instrument, 72);
    }
  }
}

// A song opened in the connection's start-up waits for it. The host reads
// the bank, automates a parameter and reads the bank again: what it reads
// holds the new value at once.
TEST_F(PluginHostState, AValueSetWhileABankWaitsIsInTheBankReadAtOnce) {
  UseRealTime();  // the host calls inside the start-up's pause
  constexpr int32_t kEGRelease = 3;
  std::string bank, preset;
  ChunksOfAnInstrument(64, 0, &bank, &preset);
  CSimulatedInstrument instrument;
  instrument.FillImage(65);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  ASSERT_EQ(SetChunk(effect, bank, false), 1);
  const std::string before = GetChunk(effect, false);
  const float value = Parameter(effect, kEGRelease) < 0.5f ? 1.0f : 0.0f;
  SetParameter(effect, kEGRelease, value);
  // The display the host reads takes the value it set.
  effect.Text(kEffGetParamDisplay, kEGRelease);
  EXPECT_FALSE(ReceivedSysEx(instrument, Z52407::kSXDump, Z52407::kDumpProgramBank)) << "the bank waited all along";
  EXPECT_FLOAT_EQ(Parameter(effect, kEGRelease), value);
  EXPECT_FALSE(GetChunk(effect, false) == before);
}

// A song opened in the connection's start-up waits for it, with a knob its
// owner moved. The host then sets that knob to where the instrument's is:
// the value is the host's all the same, and holds over the song's.
TEST_F(PluginHostState, AValueSetWhileABankWaitsHoldsThoughTheModelHoldsItAlready) {
  UseRealTime();  // the host calls inside the start-up's pause
  constexpr int32_t kEGRelease = 3;
  constexpr int kCentre = 64;
  const float centre = kCentre / 127.0f;
  std::string bank;
  {
    CPluginInstance moved(Open());
    ASSERT_NE(moved.effect, nullptr);
    ASSERT_FLOAT_EQ(Parameter(moved, kEGRelease), centre);
    SetParameter(moved, kEGRelease, 1.0f);
    bank = GetChunk(moved, false);
  }
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  ASSERT_EQ(SetChunk(effect, bank, false), 1);
  ASSERT_FLOAT_EQ(Parameter(effect, kEGRelease), 1.0f);
  SetParameter(effect, kEGRelease, centre);
  EXPECT_TRUE(UntilConnected(effect, &instrument, [] {}));
  EXPECT_TRUE(Eventually([&] { return LastControlValue(instrument, 72) == kCentre; }, 10))
      << LastControlValue(instrument, 72);
  EXPECT_FLOAT_EQ(Parameter(effect, kEGRelease), centre);
}

// setParameter, then setProgram, before the connection: the program brings
// its own value, which the host reads at once, and the value set before it
// goes with the program it left, never to come back once connected.
TEST_F(PluginHostState, AParameterSetBeforeAProgramChangeGoesWithTheProgramItLeft) {
  constexpr int32_t kEGRelease = 3;
  constexpr uint8_t kValue = 102;
  constexpr int32_t kProgram = 45;
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  SetParameter(effect, kEGRelease, kValue / 127.0f);
  effect.Send(kEffSetProgram, 0, kProgram);
  const float own = Parameter(effect, kEGRelease);
  ASSERT_NE(std::lround(own * 127.0f), kValue);
  EXPECT_TRUE(ThroughTheConnection(effect, &instrument, [&] { EXPECT_FLOAT_EQ(Parameter(effect, kEGRelease), own); }));
  EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == kProgram; }, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FLOAT_EQ(Parameter(effect, kEGRelease), own);
  EXPECT_NE(LastControlValue(instrument, 72), kValue);
}

// setProgram while the connection's start-up pauses in multi mode: the
// program reaches the instrument as a program change in program mode, never
// as a song select, and the controller the host plays after it follows it.
TEST_F(PluginHostState, AProgramSetDuringTheStartUpsMultiPauseIsAProgramChangeItsControllerFollows) {
  UseRealTime();  // the pause lasts while the host calls
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  effect.Send(kEffSetProgram, 0, 45);
  const CSimulatedInstrument::Bytes program{0xC0, 45}, controller{0xB0, 74, 64};
  Play(effect, {{controller[0], controller[1], controller[2]}});
  EXPECT_EQ(Program(effect), 45);
  EXPECT_TRUE(Eventually([&] { return Connected(effect, instrument); }));
  EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == 45; }, 10));
  EXPECT_EQ(Program(effect), 45);
  EXPECT_TRUE(Eventually([&] {
    Play(effect, {});
    const auto received = instrument.Received();
    const auto programAt = std::find(received.rbegin(), received.rend(), program);
    return std::find(received.rbegin(), programAt, controller) != programAt;
  })) << "the controller did not follow the program change";
  const auto received = instrument.Received();
  EXPECT_TRUE(std::find(received.begin(), received.end(), CSimulatedInstrument::Bytes{0xF3, 45}) == received.end());
}

// A chunk with junk appended, taken while the message thread is busy and at
// rest: the host reads it back without the junk, one form at all times.
TEST_F(PluginHostState, AChunkWithJunkAppendedIsReadBackWithoutIt) {
  std::string bank, preset;
  ChunksOfAnInstrument(51, 7, &bank, &preset);
  const std::string junk(21, '\x5A');
  auto giveAndRead = [&](CPluginInstance& effect) {
    for (const auto& [chunk, isPreset] : {std::pair{bank, false}, std::pair{preset, true}}) {
      SCOPED_TRACE(isPreset);
      ASSERT_EQ(SetChunk(effect, chunk + junk, isPreset), 1);
      EXPECT_TRUE(GetChunk(effect, isPreset) == chunk);
      EXPECT_TRUE(GetChunk(effect, isPreset) == chunk);
    }
  };
  {
    SCOPED_TRACE("at rest");
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    giveAndRead(effect);
  }
  SCOPED_TRACE("while connecting");
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  giveAndRead(effect);
}

// What the host reads back of its state at one step of a session.
struct SHostState {
  std::string bank, preset;
  int32_t program = -1;
  float parameter = -1.0f;
};

class PluginHostSession : public PluginHostState {
protected:
  static constexpr int32_t kKnob = 1;  // Filter Resonance
  static SHostState Read(CPluginInstance& effect, int32_t knob = kKnob) {
    return {GetChunk(effect, false), GetChunk(effect, true), Program(effect), Parameter(effect, knob)};
  }
  static void ExpectState(const SHostState& wanted, CPluginInstance& effect, int32_t knob = kKnob) {
    const SHostState read = Read(effect, knob);
    EXPECT_TRUE(read.bank == wanted.bank);
    EXPECT_TRUE(read.preset == wanted.preset);
    EXPECT_EQ(read.program, wanted.program);
    EXPECT_FLOAT_EQ(read.parameter, wanted.parameter);
  }
  // Opens a song as a host does: its chunks (the bank when the song keeps
  // one), then the value it automated; what the host reads back then.
  static SHostState OpenSong(CPluginInstance& effect, const SHostState& song, bool withBank) {
    if (withBank) {
      EXPECT_EQ(SetChunk(effect, song.bank, false), 1);
    }
    EXPECT_EQ(SetChunk(effect, song.preset, true), 1);
    SetParameter(effect, kKnob, song.parameter);
    const SHostState read = Read(effect);
    EXPECT_TRUE(read.preset == song.preset);
    EXPECT_FLOAT_EQ(read.parameter, song.parameter);
    return read;
  }
};

TEST_F(PluginHostSession, KeepsTheHostsStateThroughResumeConnectSuspendAndReopen) {
  SHostState song;
  ChunksOfAnInstrument(52, 9, &song.bank, &song.preset);
  song.parameter = 20.0f / 127.0f;
  CSimulatedInstrument instrument;
  instrument.FillImage(53);
  SHostState saved;
  {
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    const SHostState given = OpenSong(effect, song, true);
    EXPECT_EQ(given.program, 9);
    {
      SCOPED_TRACE("resumed, connecting");
      EXPECT_TRUE(ThroughTheConnection(effect, &instrument, [&] { ExpectState(given, effect); }));
    }
    {
      SCOPED_TRACE("connected");
      ExpectState(given, effect);
      // The instrument took the song's sound and the host's value.
      EXPECT_TRUE(Eventually([&] { return LastProgramChange(instrument) == 9; }, 10));
      EXPECT_TRUE(Eventually([&] { return LastControlValue(instrument, Z52407::rtc::RTCKNOBTABLE_PAGEA_CC[kKnob]) == 20; }, 10));
    }
    {
      SCOPED_TRACE("suspended");
      effect.Send(kEffMainsChanged, 0, 0);
      ExpectState(given, effect);
    }
    saved = Read(effect);
  }
  SCOPED_TRACE("reopened");
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  OpenSong(effect, saved, true);
  ExpectState(saved, effect);
  EXPECT_TRUE(ThroughTheConnection(effect, &instrument, [&] { ExpectState(saved, effect); }));
  ExpectState(saved, effect);
}

// A song opened and saved while the instrument is off, then reopened: the
// chunks are the same, byte for byte, whether the song keeps the bank and
// the sound or the sound alone.
TEST_F(PluginHostSession, ASongSavedWithoutTheInstrumentAndReopenedHoldsTheSameChunks) {
  SHostState song;
  ChunksOfAnInstrument(54, 11, &song.bank, &song.preset);
  song.parameter = 90.0f / 127.0f;
  for (const bool withBank : {true, false}) {
    SCOPED_TRACE(withBank ? "bank and sound" : "sound alone");
    SHostState saved;
    {
      CPluginInstance effect(Open());
      ASSERT_NE(effect.effect, nullptr);
      const SHostState given = OpenSong(effect, song, withBank);
      EXPECT_TRUE(ThroughTheConnection(effect, nullptr, [&] { ExpectState(given, effect); }));
      saved = Read(effect);
    }
    CPluginInstance effect(Open());
    ASSERT_NE(effect.effect, nullptr);
    OpenSong(effect, saved, withBank);
    EXPECT_TRUE(ThroughTheConnection(effect, nullptr, [&] { ExpectState(saved, effect); }));
    if (HasFailure()) return;
  }
}

// A bank the host gives while the connection runs, as a host does that opens
// a song right after it starts processing, and its calls after it: from each
// call on, the host reads back what an instance at rest answers to the same
// calls, whatever the connection brings into the model meanwhile, through the
// connection and after it; the instrument ends with the bank, the program and
// the value. A port that appears while it receives (another unit plugged in)
// is looked at once the connection has ended: the plug-in, connected by then,
// stays with its instrument and sends nothing of the bank's over the host's
// program and value.
enum class eConnecting { kInTheStartUpsPause, kWhileItReceives, kWhileItReceivesAndAPortAppears };

class PluginHostBankWhileConnecting : public PluginHostSession,
                                      public ::testing::WithParamInterface<eConnecting> {
protected:
  static constexpr int32_t kEGRelease = 3;  // controller 72
  static constexpr int32_t kProgram = 45;
  static constexpr uint8_t kValue = 102;
  // A program chunk whose header gives another version of the format, which
  // loads all the same.
  static std::string OfAnotherVersion(std::string preset) {
    preset[10] = 0x40;
    return preset;
  }
  // The host hands its chunks back as it read them: it reads the same again.
  static void HandBack(CPluginInstance& effect) {
    for (const bool isPreset : {false, true}) {
      const std::string read = GetChunk(effect, isPreset);
      EXPECT_EQ(SetChunk(effect, read, isPreset), 1);
      EXPECT_TRUE(GetChunk(effect, isPreset) == read) << isPreset;
    }
  }
};

TEST_P(PluginHostBankWhileConnecting, ReadsBackWhatTheHostGaveAndTheInstrumentEndsWithIt) {
  UseRealTime();  // the connection runs while the host calls
  // The song holds program bank A and the current program.
  ASSERT_TRUE(testsupport::StoreShortSong(false));
  constexpr uint32_t kSeed = 61;
  std::string bank, preset;
  ChunksOfAnInstrument(kSeed, 9, &bank, &preset);
  const std::pair<const char*, std::function<void(CPluginInstance&)>> calls[] = {
      {"the bank", [&](CPluginInstance& effect) { EXPECT_EQ(SetChunk(effect, bank, false), 1); }},
      {"a program chunk of another version",
       [&](CPluginInstance& effect) { EXPECT_EQ(SetChunk(effect, OfAnotherVersion(preset), true), 1); }},
      {"a program", [&](CPluginInstance& effect) { effect.Send(kEffSetProgram, 0, kProgram); }},
      {"a value", [&](CPluginInstance& effect) { SetParameter(effect, kEGRelease, kValue / 127.0f); }},
  };
  std::vector<SHostState> wanted;
  {
    CPluginInstance atRest(Open());
    ASSERT_NE(atRest.effect, nullptr);
    for (const auto& [name, call] : calls) {
      call(atRest);
      wanted.push_back(Read(atRest, kEGRelease));
    }
  }
  ASSERT_EQ(wanted[2].program, kProgram);
  ASSERT_FLOAT_EQ(wanted[3].parameter, kValue / 127.0f);

  CSimulatedInstrument instrument;
  instrument.FillImage(kSeed + 1);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  if (GetParam() == eConnecting::kInTheStartUpsPause) {
    ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  } else {
    // Slow answers keep the synchronisation going for a while.
    instrument.SetAnswerDelay(400);
    Resume(effect);
    ASSERT_TRUE(Eventually([&] { return AskedForAProgramBank(instrument); }));
  }
  std::optional<CSimulatedInstrument> plugged;
  if (GetParam() == eConnecting::kWhileItReceivesAndAPortAppears) {
    CSimulatedInstrument::Config other;
    other.deviceName = other.model = "Other Synth";
    other.identity.familyLow = 0x0E;  // another model of the maker's
    plugged.emplace(other);
  }
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(calls[i].first);
    calls[i].second(effect);
    ExpectState(wanted[i], effect, kEGRelease);
    ExpectState(wanted[i], effect, kEGRelease);
  }
  instrument.SetAnswerDelay(0);
  EXPECT_TRUE(UntilConnected(effect, &instrument, [&] { ExpectState(wanted.back(), effect, kEGRelease); }));

  CSimulatedInstrument source;
  source.FillImage(kSeed);
  const uint32_t stored = kProgramBankOffset + kProgram * kProgramSize;
  const auto program = source.ReadImage(stored, kProgramSize);
  EXPECT_TRUE(Eventually([&] {
    return instrument.ReadImage(stored, kProgramSize) == program &&
           LastProgramChange(instrument) == kProgram && LastControlValue(instrument, 72) == kValue;
  }, 60)) << LastProgramChange(instrument) << " " << LastControlValue(instrument, 72);
  ExpectState(wanted.back(), effect, kEGRelease);
}

// The host hands back what it read, over and over, from a bank given in the
// connection's start-up until the connection and the bank's transmission
// have ended: it reads the same again each time, and the bank's program.
TEST_F(PluginHostBankWhileConnecting, TheChunksReadBackAsTheHostHandsThemBack) {
  UseRealTime();  // the connection runs while the host calls
  ASSERT_TRUE(testsupport::StoreShortSong(false));
  std::string bank;
  {
    CPluginInstance atRest(Open());
    ASSERT_NE(atRest.effect, nullptr);
    atRest.Send(kEffSetProgram, 0, 7);
    bank = GetChunk(atRest, false);
  }
  CSimulatedInstrument instrument;
  instrument.FillImage(63);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  EXPECT_EQ(SetChunk(effect, bank, false), 1);
  EXPECT_TRUE(UntilConnected(effect, &instrument, [&] {
    HandBack(effect);
    EXPECT_EQ(Program(effect), 7);
  }));
  EXPECT_EQ(Program(effect), 7);
}

// A host restores a track as it opens a song: the bank (another
// instrument's, whose send receives first), the program, then the controller
// it remembers, while it plays on. The controller reaches the instrument
// after the program, which would put it back.
TEST_F(PluginHostState, AControllerTheHostSendsAfterItsProgramFollowsItWhileTheBankGoes) {
  UseRealTime();  // the send runs while the host calls
  ASSERT_TRUE(testsupport::StoreShortSong(false));
  constexpr uint32_t kSeed = 65;
  std::string bank, preset;
  ChunksOfAnInstrument(kSeed, 9, &bank, &preset);
  CSimulatedInstrument instrument;
  instrument.FillImage(kSeed + 1);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  EXPECT_EQ(SetChunk(effect, bank, false), 1);
  effect.Send(kEffSetProgram, 0, 9);
  Play(effect, {{0xB0, 74, 64}});
  // The index of the last such message the instrument received; -1 none.
  const auto last = [&](const CSimulatedInstrument::Bytes& wanted) {
    const auto received = instrument.Received();
    const auto found = std::find(received.rbegin(), received.rend(), wanted);
    return found == received.rend() ? -1 : static_cast<int>(received.rend() - found) - 1;
  };
  // The host plays on, its blocks empty, until the bank has gone.
  const uint32_t stored = kProgramBankOffset + 9 * kProgramSize;
  CSimulatedInstrument source;
  source.FillImage(kSeed);
  const auto program = source.ReadImage(stored, kProgramSize);
  EXPECT_TRUE(Eventually([&] {
    Play(effect, {});
    return instrument.ReadImage(stored, kProgramSize) == program && last({0xB0, 74, 64}) > last({0xC0, 9});
  }, 60)) << "program change at " << last({0xC0, 9}) << ", controller at " << last({0xB0, 74, 64});
}

// A host opens a song (the factory setup's whole bank) as it starts
// processing, while the plug-in connects, and its automation sets a
// parameter from the audio thread every block of 64 frames: the calls of its
// user interface answer promptly all the while, through the connection and
// the bank's transmission, and the instrument ends with the bank.
TEST_F(PluginHostBankWhileConnecting, HostCallsAnswerWhileTheHostAutomatesEveryBlock) {
  using Clock = std::chrono::steady_clock;
  // Far above what these calls take under a sanitizer on a loaded machine
  // (the bank chunk is saved whole, a second there, three under the thread
  // sanitizer); the benchmark gives the figures.
  constexpr auto kCallBound = std::chrono::seconds(10 * testsupport::kTransferSlowdown);
  // A call still waiting this long is frozen: the automation stops, which
  // frees it, and the test says so.
  constexpr auto kFrozen = std::chrono::seconds(30 * testsupport::kTransferSlowdown);
  UseRealTime();  // the connection and the transmission run while the host calls
  constexpr uint32_t kSeed = 64;
  std::string bank, preset;
  ChunksOfAnInstrument(kSeed, 9, &bank, &preset);
  // The program banks go first, the patterns last.
  CSimulatedInstrument::Bytes programs, kits, patterns;
  {
    // Unplugged before the instrument the plug-in is to find comes.
    CSimulatedInstrument source;
    source.FillImage(kSeed);
    programs = source.ReadImage(kProgramBankOffset, kProgramBankBytes);
    kits = source.ReadImage(kDrumKitOffset, kDrumKitBytes);
    patterns = source.ReadImage(kArpPatternOffset, kArpPatternBytes);
  }

  CSimulatedInstrument instrument;
  instrument.FillImage(kSeed + 1);
  ASSERT_FALSE(instrument.ReadImage(kProgramBankOffset, kProgramBankBytes) == programs);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeUntilTheStartUpPausesInMulti(effect, instrument));
  EXPECT_EQ(SetChunk(effect, bank, false), 1);

  std::atomic<bool> stop{false};
  std::atomic<bool> frozen{false};
  std::atomic<Clock::rep> callBegan{0};  // of the host call in progress; 0 none
  std::thread audio([&] {
    float left[64], right[64];
    float* outputs[2] = {left, right};
    for (int block = 0; !stop; ++block) {
      SetParameter(effect, kEGRelease, static_cast<float>(block % 128) / 127.0f);
      effect.effect->processReplacing(effect.effect, nullptr, outputs, 64);
      const Clock::rep began = callBegan.load();
      if (began != 0 && Clock::now() - Clock::time_point(Clock::duration(began)) > kFrozen) {
        frozen = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(1333));
    }
  });
  Clock::duration slowest{};
  std::string slowestCall;
  auto timed = [&](const char* name, auto call) {
    const auto start = Clock::now();
    callBegan = start.time_since_epoch().count();
    call();
    callBegan = 0;
    if (Clock::now() - start > slowest) {
      slowest = Clock::now() - start;
      slowestCall = name;
    }
  };
  int round = 0;
  const bool held = Eventually([&] {
    timed("getProgram", [&] { Program(effect); });
    timed("getProgramName", [&] { effect.Text(kEffGetProgramName); });
    timed("getParamDisplay", [&] { effect.Text(kEffGetParamDisplay, kEGRelease); });
    timed("editIdle", [&] { effect.Send(kEffEditIdle); });
    // A host saves its song now and then; each save takes the whole bank.
    if (round++ % 10 == 0) {
      timed("getChunk of the program", [&] { GetChunk(effect, true); });
      timed("getChunk of the bank", [&] { GetChunk(effect, false); });
    }
    return frozen || (instrument.ReadImage(kProgramBankOffset, kProgramBankBytes) == programs &&
                      instrument.ReadImage(kDrumKitOffset, kDrumKitBytes) == kits &&
                      instrument.ReadImage(kArpPatternOffset, kArpPatternBytes) == patterns);
  });
  stop = true;
  audio.join();
  std::fprintf(stderr, "slowest host call while the bank waited and was sent: %s, %.1f ms\n", slowestCall.c_str(),
               std::chrono::duration<double, std::milli>(slowest).count());
  EXPECT_FALSE(frozen) << slowestCall << " was still waiting after " << kFrozen.count() << " s";
  EXPECT_TRUE(held) << "the instrument never held the bank";
  EXPECT_LT(slowest, kCallBound) << slowestCall;
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginHostBankWhileConnecting,
                         ::testing::Values(eConnecting::kInTheStartUpsPause, eConnecting::kWhileItReceives,
                                           eConnecting::kWhileItReceivesAndAPortAppears),
                         [](const auto& info) {
                           switch (info.param) {
                             case eConnecting::kInTheStartUpsPause: return std::string("InTheStartUpsPause");
                             case eConnecting::kWhileItReceives: return std::string("WhileItReceives");
                             default: return std::string("WhileItReceivesAndAPortAppears");
                           }
                         });

// Random host calls on the host's user-interface thread while its audio
// thread plays notes: after each call, what the host reads back agrees with
// it. Seeded, so a failure repeats.
TEST_F(PluginHostState, RandomHostCallsFromTwoThreadsReadBackWhatTheySet) {
  constexpr uint32_t kSeed = 23'000;
  constexpr int kCalls = 600;
  constexpr int kParameters = 8;
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  ASSERT_TRUE(ResumeAndWaitForConnection(effect, instrument));
  // The clock stands still while the test calls the host's entries: the
  // connection's last note-off, a frame into its block, falls due first, and
  // the notes below come at their block's start, so no note waits in the
  // link for a clock that does not move.
  testTime->Clock().Advance(1'000);

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (uint8_t note = 0; !stop; note = static_cast<uint8_t>((note + 1) & 0x7F)) {
      Play(effect, {{0x91, note, 90}, {0x81, note, 0}}, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::mt19937 random(kSeed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  std::vector<std::pair<std::string, int32_t>> taken;  // program chunks and their programs
  for (int call = 0; call < kCalls && !HasFailure(); ++call) {
    SCOPED_TRACE(call);
    switch (pick(6)) {
      case 0: {
        const int32_t program = pick(128);
        effect.Send(kEffSetProgram, 0, program);
        EXPECT_EQ(Program(effect), program);
        break;
      }
      case 1: {
        const int32_t index = pick(kParameters);
        const float value = static_cast<float>(pick(128)) / 127.0f;
        SetParameter(effect, index, value);
        EXPECT_FLOAT_EQ(Parameter(effect, index), value);
        break;
      }
      case 2:
      case 3: {
        const bool preset = pick(2) == 0;
        const std::string first = GetChunk(effect, preset);
        EXPECT_TRUE(GetChunk(effect, preset) == first) << preset;
        if (preset) taken.emplace_back(first, Program(effect));
        break;
      }
      case 4: {
        if (taken.empty()) break;
        const auto& [chunk, program] = taken[static_cast<size_t>(pick(static_cast<int>(taken.size())))];
        EXPECT_EQ(SetChunk(effect, chunk, true), 1);
        EXPECT_EQ(Program(effect), program);
        EXPECT_TRUE(GetChunk(effect, true) == chunk);
        break;
      }
      default:
        effect.Send(kEffEditIdle);
        break;
    }
  }
  stop = true;
  audio.join();
}

}  // namespace
