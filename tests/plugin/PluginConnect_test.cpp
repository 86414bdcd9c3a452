// The plug-in's connection in a test host, against the simulated instrument:
// the host's calls answer promptly while the plug-in connects and
// synchronises, and closing the plug-in ends a connection in progress, also
// one that waits for the user's answer to a question.
#include "tests/plugin/PluginHostFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/PreferencesStore.h"
#include "sections/SetupSectionImpl.h"
#include "tests/plugin/CapturedStandardError.h"
#include "tests/plugin/HostDisplay.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadSanitizer.h"

namespace {

using namespace platform::vst2;
using testsupport::CPluginInstance;
using testsupport::Eventually;
using Clock = std::chrono::steady_clock;

// A call that waited on the instrument would sit through the connection's
// four-second pause; a call that waits for nothing waits at most for the
// message thread's step in progress, which takes tens of milliseconds alone
// and several times that on a busy machine under a sanitizer (up to 0.4 s
// seen under the address sanitizer, 0.6 s under the thread sanitizer, which
// slows each step several times over). How promptly the calls answer is
// measured in bench/pluginstate_bench.cpp (BM_HostCallsWhileConnecting).
constexpr auto kHostCallBound = std::chrono::milliseconds(testsupport::kUnderThreadSanitizer ? 3000 : 2000);
constexpr auto kCloseBound = std::chrono::milliseconds(testsupport::kUnderThreadSanitizer ? 1000 : 500);

class PluginConnect : public testsupport::PluginHostTest {
protected:
  static void Resume(CPluginInstance& effect) {
    effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect.Send(kEffSetBlockSize, 0, 64);
    effect.Send(kEffMainsChanged, 0, 1);
  }
  // The calls a host makes from its user interface, each taking the model's
  // state; answers the slowest.
  static Clock::duration SlowestHostCall(CPluginInstance& effect) {
    Clock::duration slowest{};
    const auto time = [&](auto call) {
      const auto start = Clock::now();
      call();
      slowest = std::max(slowest, Clock::now() - start);
    };
    time([&] { effect.Text(kEffGetProgramName); });
    time([&] { effect.Text(kEffGetParamDisplay, 0); });
    time([&] { effect.Send(kEffGetProgram); });
    time([&] {
      char name[kProgramNameBytes];
      effect.Send(kEffGetProgramNameIndexed, 3, 0, name);
    });
    return slowest;
  }
  // How many messages the instrument has received.
  static size_t Heard(const CSimulatedInstrument& instrument) { return instrument.Received().size(); }
};

TEST_F(PluginConnect, HostCallsAnswerPromptlyWhileThePlugInConnects) {
  UseRealTime();  // one whole connection with its real pauses
  CSimulatedInstrument instrument;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  Resume(effect);
  // Through the start-up sequence and the whole synchronisation: connected
  // once a note of the host's reaches the instrument.
  Clock::duration slowest{};
  int calls = 0;
  ASSERT_TRUE(Eventually([&] {
    slowest = std::max(slowest, SlowestHostCall(effect));
    ++calls;
    Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    return ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
  }));
  std::fprintf(stderr, "slowest host call while connecting: %.1f ms over %d rounds\n",
               std::chrono::duration<double, std::milli>(slowest).count(), calls);
  EXPECT_LT(slowest, kHostCallBound);
}

TEST_F(PluginConnect, AnInstrumentSwitchedOnLaterIsFoundAtTheNextResume) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  Resume(effect);  // nothing to find yet
  CSimulatedInstrument instrument;
  ASSERT_TRUE(Eventually([&] {
    effect.Send(kEffMainsChanged, 0, 0);
    effect.Send(kEffMainsChanged, 0, 1);
    Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    return ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
  }));
}

TEST_F(PluginConnect, AnInstrumentSwitchedOnLaterIsFoundWhenItsPortAppears) {
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  {
    // The first attempt has ended, finding nothing: no attempt that runs
    // sees the port come.
    testsupport::CCapturedStandardError error;
    Resume(effect);
    ASSERT_TRUE(Eventually([&] { return error.SoFar().find("no instrument connected") != std::string::npos; }))
        << "the first attempt's end; it said: " << error.Text();
  }
  CSimulatedInstrument instrument;
  // No further resume: the new port's notice alone makes the plug-in connect.
  ASSERT_TRUE(Eventually([&] {
    Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    return ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
  }));
}

TEST_F(PluginConnect, AnInstrumentWhosePortAppearsDuringAnAttemptIsFoundAfterIt) {
  // A unit of the same model that never answers keeps the first attempt
  // waiting.
  CSimulatedInstrument::Config other;
  other.deviceName = "pocketVERSAL 2";
  other.answersIdentity = false;
  CSimulatedInstrument silent(other);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  Resume(effect);
  ASSERT_TRUE(Eventually([&] { return Heard(silent) >= 1; }));  // the attempt asks it
  CSimulatedInstrument instrument;
  // No further resume and no later port change: the attempt that missed the
  // port is followed by another.
  ASSERT_TRUE(Eventually([&] {
    Play(effect, {{0x9F, 1, 1}, {0x8F, 1, 0}});
    return ReceivedInOrder(instrument, {{0x9F, 1, 1}, {0x8F, 1, 0}});
  }));
}

// The host closes the plug-in while it asks a unit that never answers who it
// is: the attempt the close cuts short is no failure to tell of.
TEST_F(PluginConnect, ClosingDuringTheSearchSaysNothingOfAFailedAttempt) {
  passing.reset();  // the unit's silence never times out: the search lasts until the close
  CSimulatedInstrument::Config mute;
  mute.answersIdentity = false;
  CSimulatedInstrument unit(mute);
  testsupport::CCapturedStandardError error;
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  Resume(effect);
  const bool asked = Eventually([&] { return Heard(unit) >= 1; });
  effect.Close();
  const std::string said = error.Text();
  ASSERT_TRUE(asked) << "the search's question to the instrument";
  EXPECT_EQ(said.find("no instrument connected"), std::string::npos) << said;
}

struct CloseCase {
  const char* name;
  size_t heard;  // messages the instrument has received when the host closes
};

class PluginConnectClose : public PluginConnect, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PluginConnectClose, EndsTheConnectionInProgressAndReturnsPromptly) {
  // The bound is one of real time: so are the pauses the close cuts short.
  UseRealTime();
  CSimulatedInstrument instrument;
  // Slow answers keep the synchronisation going for a long while.
  instrument.SetAnswerDelay(20);
  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  Resume(effect);
  ASSERT_TRUE(Eventually([&] { return Heard(instrument) >= GetParam().heard; }));
  const auto start = Clock::now();
  effect.Close();
  const auto took = Clock::now() - start;
  std::fprintf(stderr, "close after %zu messages: %.1f ms\n", GetParam().heard,
               std::chrono::duration<double, std::milli>(took).count());
  EXPECT_LT(took, kCloseBound);
  // Nothing goes on talking to the instrument: a new instance may take over.
  CPluginInstance next(Open());
  EXPECT_NE(next.effect, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PluginConnectClose,
                         ::testing::Values(CloseCase{"DuringTheStartUpSequence", 3},
                                           CloseCase{"DuringTheSynchronisation", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ports the plug-in remembers from last time are gone, so it asks the
// user whether to look for the instrument everywhere. The desktop's dialog
// program shows the question and the user has not answered when the host
// closes the plug-in: the close ends the question as Cancel, with no search.
TEST_F(PluginConnect, ClosingWhileTheRescanQuestionIsOpenEndsItAsCancelAndReturnsPromptly) {
  UseRealTime();  // the bound is one of real time
  testsupport::CHostDisplay display{320, 240};
  if (!display.Ok()) GTEST_SKIP() << display.Why();
  testsupport::CTempFolder programs;
  const std::string shown = programs / "shown";
  const std::string dialog = programs.Put("zenity", "#!/bin/sh\n: > '" + shown + "'\nexec /bin/sleep 600\n");
  ASSERT_EQ(chmod(dialog.c_str(), 0755), 0);
  testsupport::CScopedEnvironment environment;
  environment.Set("DISPLAY", display.Name());
  environment.Set("PATH", programs.Path());
  platform::CPreferencesStore setup(CSetupSectionImpl::kPreferencesDomain);
  setup.Set("MIDIInName", std::string("Gone:Port 1"));
  setup.Set("MIDIOutName", std::string("Gone:Port 1"));
  ASSERT_TRUE(setup.Synchronize());
  // A search would find it, and ask it who it is.
  CSimulatedInstrument instrument;

  CPluginInstance effect(Open());
  ASSERT_NE(effect.effect, nullptr);
  Resume(effect);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(shown); }));
  const auto start = Clock::now();
  effect.Close();
  const auto took = Clock::now() - start;
  std::fprintf(stderr, "close with the question open: %.1f ms\n",
               std::chrono::duration<double, std::milli>(took).count());
  EXPECT_LT(took, kCloseBound);
  EXPECT_TRUE(instrument.Received().empty());
}

}  // namespace
