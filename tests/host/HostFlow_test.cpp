// The standalone program's start-up and main loop run in the test's process,
// where that is the real path: the plug-in it loads shares the test's
// virtual MIDI system, on which the simulated instrument and a keyboard of
// the test's are plugged in, and plays to the null audio device. The test
// owns its display (Xvfb), home, configuration folder and plug-in lock.

#include "tests/platform/XvfbServer.h"

#include "host/ApplicationShell.h"
#include "host/ProgramMenus.h"
#include "host/ProgramStartUp.h"
#include "host/SettingsWindow.h"
#include "platform/AudioHardware.h"
#include "platform/Clock.h"
#include "platform/VstMusicUnit.h"
#include "platform/NullAudio.h"
#include "platform/RunLoop.h"
#include "platform/VirtualMidi.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SimulatedInstrument.h"
#include "tests/support/TempFolder.h"
#include "tests/support/SetupSwitches.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = CSimulatedInstrument::Bytes;

int32_t ItemWith(const SettingsControl& popup, const std::string& part) {
  for (size_t i = 0; i < popup.items.size(); ++i)
    if (popup.items[i].text.find(part) != std::string::npos) return static_cast<int32_t>(i) + 1;
  return 0;
}

class HostFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    std::filesystem::create_directories(folder / "bin");
    environment.Set("DISPLAY", server.Name());
    environment.Set("HOME", folder.Path());
    environment.Set("XDG_CONFIG_HOME", folder / "config");
    environment.Set("PATH", folder / "bin");
    environment.Set("PV_MIDI", "virtual");
    environment.Set("VST_PATH", std::filesystem::path(PV_BUNDLE_DIR).parent_path().string());
    // The plug-in connects in real time: it receives no more of the
    // instrument's memory than one bank and the current sound.
    ASSERT_TRUE(testsupport::StoreShortSong(false));
    // The program's unit is this bundle, loaded once in the process: its
    // instances take the test's own lock.
    plugin = dlopen(PV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    auto setLockName = reinterpret_cast<int (*)(const char*)>(dlsym(plugin, "QF8EditorSetInstanceLockName"));
    ASSERT_NE(setLockName, nullptr);
    ASSERT_EQ(setLockName(lock.name.c_str()), 1);
    platform::SNullDeviceScript device;
    device.streams.push_back({false, {platform::NullPcmFormat(44100.0, 16, 2)}, 0});
    audio.AddDevice(device);
    platform::SetAudioHardwareForTesting(&audio);
    platform::VirtualMidiDeviceSpec spec;
    spec.name = "Keyboard";
    spec.sourceName = "Keys";
    spec.hasDestination = false;
    keyboard = platform::VirtualMidi::Instance().AddDevice(spec);
    platform::SetMainThread();
    SetHostIdentity("pocketVERSAL Editor", "1.0.0");
  }
  void TearDown() override {
    if (started) EndHostProgram();
    keyboard.reset();
    platform::SetAudioHardwareForTesting(nullptr);
    if (plugin) dlclose(plugin);
  }

  void Start() {
    StartHostProgram();
    StartIdleTimers();
    started = true;
  }

  // What a user does in the settings window: chooses an item of a popup.
  static void Choose(uint32_t signature, int32_t id, int32_t item) {
    getSettingWindow().SetPopupItem(grabCRef(signature, id), item);
    SettingsControlHit(signature, id);
  }

  xtest::CXvfbServer server{1280, 1024};
  testsupport::CTempFolder folder;
  testsupport::CScopedEnvironment environment;
  testsupport::CTestInstanceLock lock;
  void* plugin = nullptr;
  platform::CNullAudioSystem audio;
  std::unique_ptr<platform::CVirtualMidiDevice> keyboard;
  CSimulatedInstrument instrument;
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
  Choose(kSettingsOutput, 0, ItemWith(grabCRef(kSettingsOutput), "Null Output"));
  SettingsControlHit(kSettingsSet, 0);
  SShellCommand play;
  play.commandId = kCommandPlay;
  commandHandler(play);
  ASSERT_TRUE(MenuCommandEnabled(kCommandStop)) << "audio does not play";
  // The plug-in passes the host's notes on once it has connected to the
  // instrument; until then the test plays again.
  const Bytes on{0x90, 60, 100}, off{0x80, 60, 0};
  auto heard = [&] {
    const std::vector<Bytes> received = instrument.Received();
    return std::find(received.begin(), received.end(), on) != received.end() &&
           std::find(received.begin(), received.end(), off) != received.end();
  };
  uint64_t lastPlayed = 0;
  const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool reached = false;
  platform::RunUntil(
      [&] {
        reached = heard();
        if (reached || std::chrono::steady_clock::now() > realEnd) return true;
        const uint64_t now = platform::MonotonicMicros();
        if (now - lastPlayed > 200'000) {
          keyboard->Send(on.data(), on.size());
          keyboard->Send(off.data(), off.size());
          lastPlayed = now;
        }
        return false;
      },
      UINT64_MAX);
  EXPECT_TRUE(reached);
}

}  // namespace
