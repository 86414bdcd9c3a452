#pragma once
// What the standalone program needs around it to run in the process of a
// test or a benchmark, as it runs for a user: a home, configuration folder
// and PATH of its own, the display it is given, the virtual MIDI system, the
// plug-in's bundle found through VST_PATH and loaded once in the process with
// an instance lock of the caller's own, and the null audio system with one
// stereo output as the only sound card. The plug-in connects in real time,
// so the instrument's song is kept short: one bank and the current sound.
// The caller starts the program and ends it before this goes.

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/ApplicationShell.h"
#include "host/SettingsWindow.h"
#include "platform/AudioHardware.h"
#include "platform/NullAudio.h"
#include "platform/RunLoop.h"
#include "tests/plugin/TestInstanceLock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SetupSwitches.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

class CProgramInProcess {
public:
  CProgramInProcess() = default;
  CProgramInProcess(const CProgramInProcess&) = delete;
  CProgramInProcess& operator=(const CProgramInProcess&) = delete;
  ~CProgramInProcess() {
    platform::SetAudioHardwareForTesting(nullptr);
    if (mPlugin) dlclose(mPlugin);
  }

  // Puts it all in place for a program on that display, its output device
  // playing buffers of that many frames; empty when done, else what failed.
  std::string Prepare(const std::string& display, uint32_t bufferFrames) {
    std::filesystem::create_directories(folder / "bin");
    environment.Set("DISPLAY", display);
    environment.Set("HOME", folder.Path());
    environment.Set("XDG_CONFIG_HOME", folder / "config");
    environment.Set("PATH", folder / "bin");
    environment.Set("PV_MIDI", "virtual");
    environment.Set("VST_PATH", std::filesystem::path(PV_BUNDLE_DIR).parent_path().string());
    if (!StoreShortSong(false)) return "the instrument's song was not stored";
    mPlugin = dlopen(PV_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!mPlugin) return std::string("the bundle does not load: ") + dlerror();
    auto setLockName = reinterpret_cast<int (*)(const char*)>(dlsym(mPlugin, "QF8EditorSetInstanceLockName"));
    if (!setLockName || setLockName(lock.name.c_str()) != 1) return "the bundle takes no lock name";
    platform::SNullDeviceScript device;
    device.streams.push_back({false, {platform::NullPcmFormat(44100.0, 16, 2)}, 0});
    device.bufferFrameSize = bufferFrames;
    audio.AddDevice(device);
    platform::SetAudioHardwareForTesting(&audio);
    platform::SetMainThread();
    SetHostIdentity("pocketVERSAL Editor", "1.0.0");
    return {};
  }

  CTempFolder folder;
  CScopedEnvironment environment;
  CTestInstanceLock lock;
  platform::CNullAudioSystem audio;

private:
  void* mPlugin = nullptr;
};

// The item of a settings popup whose text holds that part, counted from 1;
// 0 when none does.
inline int32_t ItemWith(const SettingsControl& popup, const std::string& part) {
  for (size_t i = 0; i < popup.items.size(); ++i)
    if (popup.items[i].text.find(part) != std::string::npos) return static_cast<int32_t>(i) + 1;
  return 0;
}

}  // namespace testsupport
