// The standalone program's start-up and main loop run in the test's process,
// where that is the real path: the plug-in it loads shares the test's
// virtual MIDI system, on which the simulated instrument and a keyboard of
// the test's are plugged in, and plays to the null audio device. The test
// owns its display (Xvfb), home, configuration folder and plug-in lock.

#include "tests/platform/XvfbServer.h"

#include "host/ApplicationShell.h"
#include "host/IdleTasks.h"
#include "host/MidiManagerEntries.h"
#include "host/ProgramMenus.h"
#include "host/ProgramStartUp.h"
#include "host/SettingsWindow.h"
#include "platform/Alert.h"
#include "platform/Clock.h"
#include "platform/VstMusicUnit.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "sections/RTCSectionImpl.h"
#include "tests/host/ProgramInProcess.h"
#include "tests/host/SimulatedController.h"
#include "tests/support/SimulatedInstrument.h"

#include <functional>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = CSimulatedInstrument::Bytes;
using testsupport::ItemWith;

class HostFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    const std::string failed = program.Prepare(server.Name(), 256);
    ASSERT_TRUE(failed.empty()) << failed;
    platform::VirtualMidiDeviceSpec spec;
    spec.name = "Keyboard";
    spec.sourceName = "Keys";
    spec.hasDestination = false;
    keyboard = platform::VirtualMidi::Instance().AddDevice(spec);
    // A notice of the program's (the null device's list settling after the
    // test set it up can bring "Device changed") is answered at once: shown on
    // the test's display it would wait for a user forever.
    platform::SetAlertPresenter(&alerts);
  }
  void TearDown() override {
    if (started) EndHostProgram();
    keyboard.reset();
    platform::SetAlertPresenter(nullptr);
  }

  void Start() {
    StartHostProgram();
    StartIdleTimers();
    started = true;
  }

  // What a user does: chooses the null output in the settings window, sets
  // it and plays.
  void Play() {
    Choose(kSettingsOutput, 0, ItemWith(grabCRef(kSettingsOutput), "Null Output"));
    SettingsControlHit(kSettingsSet, 0);
    SShellCommand play;
    play.commandId = kCommandPlay;
    commandHandler(play);
  }

  // The plug-in passes what the host gives it on once it has connected to
  // the instrument: until done holds, the test does again what it did, every
  // `everyMicros`, for up to two minutes of real time; false when it never held.
  static bool Again(const std::function<bool()>& done, const std::function<void()>& again, uint64_t everyMicros) {
    uint64_t last = 0;
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool reached = false;
    platform::RunUntil(
        [&] {
          reached = done();
          if (reached || std::chrono::steady_clock::now() > realEnd) return true;
          const uint64_t now = platform::MonotonicMicros();
          if (now - last > everyMicros) {
            again();
            last = now;
          }
          return false;
        },
        UINT64_MAX);
    return reached;
  }

  // What a user does in the settings window: chooses an item of a popup.
  static void Choose(uint32_t signature, int32_t id, int32_t item) {
    getSettingWindow().SetPopupItem(grabCRef(signature, id), item);
    SettingsControlHit(signature, id);
  }

  xtest::CXvfbServer server{1280, 1024};
  testsupport::CProgramInProcess program;
  std::unique_ptr<platform::CVirtualMidiDevice> keyboard;
  CSimulatedInstrument instrument;
  platform::CScriptedAlertPresenter alerts;
  bool started = false;
};

TEST_F(HostFlowTest, TheSettingsWindowListsTheDevicesAndTheMidiSources) {
  Start();
  const SettingsControl& output = grabCRef(kSettingsOutput);
  EXPECT_GT(ItemWith(output, "Null Output"), 1) << "the output popup lacks the device";
  for (int32_t input = 0; input < 3; ++input)
    EXPECT_GT(ItemWith(grabCRef(kSettingsMidi, input), "Keys"), 1) << "MIDI input " << input;
}

TEST_F(HostFlowTest, TheAboutBoxNamesTheProgramAndTheHostedPlugIn) {
  Start();
  EXPECT_EQ(VelmorAboutBoxText(), "Host: pocketVERSAL Editor version 1.0.0\nCore: pocketVERSAL Plug-In Editor version 1.0.2");
}

// At rest the program's loop wakes for nearly nothing (the view's slow idle),
// and work another thread queues (a device notice) is taken at once all the
// same: the tick is woken, not polled.
TEST_F(HostFlowTest, AtRestTheLoopSleepsAndAQueuedTaskWakesIt) {
  Start();
  // What the start brought (the windows' first drawing, the device list).
  platform::RunUntil([] { return false; }, 500'000);
  int32_t handled = 0;
  const uint64_t start = platform::MonotonicMicros();
  for (uint64_t now = start; now - start < 1'000'000; now = platform::MonotonicMicros()) {
    if (platform::WaitForWork(1'000'000 - (now - start))) handled += platform::RunPending();
  }
  EXPECT_LT(handled, 10) << "events and timers handled in a second at rest";
  std::thread([] { DemandIdleTask(kIdleTaskHardwareDevicesChanged); }).join();
  EXPECT_TRUE(platform::RunUntil([] { return !IdleTasksPending(); }, 2'000'000))
      << "the task queued by another thread is never taken";
}

// The program takes the first unit it finds, looking beside itself before
// VST_PATH: a test program placed beside the unit tests' small plug-ins hosts
// one of them, which keeps the keyboard's notes to itself. The flow is only
// the real one while nothing beside the test program answers as the editor's
// unit. (Only that folder is probed: probing the bundle here would start an
// instance of it in the test's process.)
TEST_F(HostFlowTest, NothingBesideTheTestProgramIsTakenForTheEditorsUnit) {
  const platform::SMusicUnitDescription editorUnit{platform::kMusicDeviceType, platform::FourCharCode("TQF8"),
                                                   platform::FourCharCode("TAVO")};
  const std::vector<std::string> folders = platform::MusicUnitSearchFolders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path().string(), folders.front());
  const std::vector<platform::SMusicUnitFound> beside = platform::FindMusicUnitsIn(editorUnit, {folders.front()});
  EXPECT_TRUE(beside.empty()) << beside.front().path;
}

// The plug-in connects to the instrument first: while it does, its link takes
// no host MIDI (a refused note-on is dropped, a refused note-off sent again),
// so the keyboard plays until both are heard.
TEST_F(HostFlowTest, NotesFromAKeyboardReachTheInstrumentThroughTheHostedPlugIn) {
  Start();
  Choose(kSettingsMidi, 0, ItemWith(grabCRef(kSettingsMidi, 0), "Keys"));
  Play();
  ASSERT_TRUE(MenuCommandEnabled(kCommandStop)) << "audio does not play";
  // The plug-in passes the host's notes on once it has connected to the
  // instrument; until then the test plays again.
  const Bytes on{0x90, 60, 100}, off{0x80, 60, 0};
  auto heard = [&] {
    const std::vector<Bytes> received = instrument.Received();
    return std::find(received.begin(), received.end(), on) != received.end() &&
           std::find(received.begin(), received.end(), off) != received.end();
  };
  EXPECT_TRUE(Again(heard,
                    [&] {
                      keyboard->Send(on.data(), on.size());
                      keyboard->Send(off.data(), off.size());
                    },
                    200'000));
}

// A hardware controller attached in its exclusive mode drives the hosted
// plug-in: a knob turned on it changes the parameter on the instrument, and a
// program chosen on the instrument shows on the controller's display and
// lights.
TEST_F(HostFlowTest, AControllersKnobReachesTheInstrumentAndAProgramChangeReachesTheController) {
  testsupport::CSimulatedController controller({.name = "Controller"});
  Start();
  // The plug-in plays (the settings set first: they set the MIDI inputs
  // too), then the controller is attached.
  Play();
  ASSERT_TRUE(MenuCommandEnabled(kCommandStop)) << "audio does not play";
  // Each request to the controller waits 100 ms for its answer: on a busy
  // machine an attempt may run out, and the slot is tried again.
  int32_t attached = -1;
  for (int attempt = 0; attempt < 20 && attached != 0; ++attempt) {
    attached = VelmorHostMIDIManager_SetSource(0, controller.SysExSource(), true);
    if (attached != 0) VelmorHostMIDIManager_SetSource(0, 0, false);
  }
  ASSERT_EQ(0, attached) << "the controller was not attached in 20 attempts";
  const uint8_t channel = controller.Channel();
  // Knob 1 turns the plug-in's first parameter, the filter's cutoff, which
  // the instrument takes as its controller. The plug-in passes the turns on
  // once it has connected to the instrument; until then the test turns
  // again, one way then back.
  auto parameterChanges = [&] {
    size_t count = 0;
    for (const Bytes& m : instrument.Received())
      count += m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == Z52407::rtc::RTCKNOBTABLE_PAGEA_CC[0];
    return count;
  };
  const size_t before = parameterChanges();
  int turns = 0;
  EXPECT_TRUE(Again([&] { return parameterChanges() > before; },
                      [&] {
                        const uint8_t delta = ++turns % 2 ? 0x05 : 0x7B;  // +5, then -5
                        controller.Send({0xF0, 0x42, static_cast<uint8_t>(0x40 | channel), 0x6E, 0x00, 0x03, 0x00,
                                         delta, 0xF7});
                      },
                      300'000))
      << "no parameter change reached the instrument after " << turns << " turns of knob 1";

  // The instrument's panel chooses program 5: the display says so.
  auto shows = [&](const Bytes& message) {
    const std::vector<Bytes> received = controller.Received();
    return std::find(received.begin(), received.end(), message) != received.end();
  };
  const uint8_t header = static_cast<uint8_t>(0x40 | controller.Channel());
  const Bytes number = {0xF0, 0x42, header, 0x6E, 0x00, 0x22, 0x09, 0x03, 'P', 'r', 'o', 'g', ' ', '0', '0', '5', 0xF7};
  EXPECT_TRUE(Again([&] { return shows(number); }, [&] { instrument.PanelSend({0xC0, 0x05}); }, 300'000))
      << "the controller's display does not show program 5";
  size_t lights = 0;
  for (const Bytes& m : controller.Received()) lights += m.size() == 9 && m[5] == 0x01 && m[6] < 8;
  EXPECT_GE(lights, 8u) << "the knobs' lights were not sent";
}

}  // namespace
