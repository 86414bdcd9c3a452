#pragma once
// The fixture of the tests that load the plug-in's shared object: test time,
// an instance lock of the test's own, a fresh configuration folder, the test
// host and the loaded library.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "midilink/SysExMessages.h"
#include "model/SectionTypes.h"
#include "tests/plugin/PluginHost.h"
#include "tests/plugin/PluginRouterDoubles.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempConfigFolder.h"
#include "tests/support/TestTime.h"

namespace testsupport {

// Waits for a condition another thread makes true; only a hang reaches the limit.
template <typename Done>
bool Eventually(Done done, int seconds = 120) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// The plug-in's pauses, timeouts and timers run in test time (the shared
// object shares the test's clock), unless a test asks for real time.
class PluginHostTest : public ::testing::Test {
protected:
  using AEffect = platform::vst2::AEffect;

  PluginHostTest() : testTime(std::in_place), passing(std::in_place, testTime->Clock()) {}

  void SetUp() override {
    ASSERT_TRUE(library.Loaded()) << dlerror();
    ASSERT_NE(library.main, nullptr);
    ASSERT_NE(library.setLockName, nullptr);
    ASSERT_EQ(library.setLockName(lock.name.c_str()), 1);
  }
  AEffect* Open() { return library.main(CTestHost::Callback); }
  // For a test that keeps the real pauses honest; called before anything
  // waits on the clock.
  void UseRealTime() {
    passing.reset();
    testTime.reset();
  }

  // One block of the host's audio thread with these events, `apart` frames
  // apart.
  static void Play(CPluginInstance& effect, const std::vector<Msg>& messages, int32_t apart = 1) {
    effect.Play(messages, apart);
  }
  static std::string GetChunk(CPluginInstance& effect, bool preset) { return effect.Chunk(preset); }
  static intptr_t SetChunk(CPluginInstance& effect, const std::string& bytes, bool preset) {
    return effect.SetChunk(bytes, preset);
  }
  // Whether the instrument received these messages one after another.
  static bool ReceivedInOrder(const CSimulatedInstrument& instrument,
                              const std::vector<CSimulatedInstrument::Bytes>& wanted) {
    const auto received = instrument.Received();
    return std::search(received.begin(), received.end(), wanted.begin(), wanted.end()) != received.end();
  }
  // Whether the instrument received a message of the function whose byte 7
  // is type: a program bank's dump request while a synchronisation receives,
  // its dump while a transmission runs.
  static bool ReceivedSysEx(const CSimulatedInstrument& instrument, uint8_t function, uint8_t type) {
    for (const CSimulatedInstrument::Bytes& m : instrument.Received()) {
      if (m.size() > 7 && m[0] == 0xF0 && m[6] == function && m[7] == type) return true;
    }
    return false;
  }
  // How many dumps of this type (byte 7) the instrument received.
  static size_t Dumps(const CSimulatedInstrument& instrument, uint8_t type) {
    size_t count = 0;
    for (const CSimulatedInstrument::Bytes& m : instrument.Received()) {
      count += m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXDump && m[7] == type;
    }
    return count;
  }
  static bool IsModeChange(const CSimulatedInstrument::Bytes& m) {
    return m.size() > 7 && m[0] == 0xF0 && m[6] == Z52407::kSXModeChange;
  }
  // The program of the last program change the instrument received in
  // program mode; -1 none.
  static int LastProgramChange(const CSimulatedInstrument& instrument) {
    int mode = -1;
    int last = -1;
    for (const auto& m : instrument.Received()) {
      if (IsModeChange(m)) mode = m[7];
      if (m.size() == 2 && (m[0] & 0xF0) == 0xC0 && mode == eModeProgPlay) last = m[1];
    }
    return last;
  }
  static bool AskedForAProgramBank(const CSimulatedInstrument& instrument) {
    return ReceivedSysEx(instrument, Z52407::kSXDumpRequest, Z52407::kDumpProgramBank);
  }
  // Resumes the effect and waits until its connection to the instrument has
  // ended its synchronisation. The link sends nothing of the host's while it
  // transfers, so the first note of the host's that reaches the instrument
  // marks the end.
  static bool ResumeAndWaitForConnection(CPluginInstance& effect, const CSimulatedInstrument& instrument) {
    Resume(effect);
    return PlayUntilHeard(effect, instrument, 1);
  }
  // The host starts processing: the plug-in connects.
  static void Resume(CPluginInstance& effect) {
    effect.Send(platform::vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect.Send(platform::vst2::kEffSetBlockSize, 0, 64);
    effect.Send(platform::vst2::kEffMainsChanged, 0, 1);
  }
  // Resumes and waits until the connection's start-up has put the instrument
  // into multi mode, where it pauses for seconds (in real time).
  static bool ResumeUntilTheStartUpPausesInMulti(CPluginInstance& effect, const CSimulatedInstrument& instrument) {
    Resume(effect);
    return Eventually([&] { return ModeChangesTo(instrument, eModeMulti) > 0; }, 20);
  }
  static size_t ModeChangesTo(const CSimulatedInstrument& instrument, uint8_t mode) {
    size_t count = 0;
    for (const auto& m : instrument.Received()) {
      if (IsModeChange(m) && m[7] == mode) ++count;
    }
    return count;
  }
  // Plays a short note of this key until the instrument has heard it: what
  // the link sends of its own (a connection's, a transmission's) goes first.
  static bool PlayUntilHeard(CPluginInstance& effect, const CSimulatedInstrument& instrument, uint8_t key) {
    return Eventually([&] {
      Play(effect, {{0x9F, key, 1}, {0x8F, key, 0}});
      return ReceivedInOrder(instrument, {{0x9F, key, 1}, {0x8F, key, 0}});
    });
  }

  std::optional<CTestTime> testTime;
  std::optional<CPassingTimeouts> passing;
  CTempConfigFolder config;
  CTestInstanceLock lock;
  CTestHost host;
  CPluginLibrary library{PV_PLUGIN_PATH};
};

}  // namespace testsupport
