// A host that loads the plug-in's shared object, uses an effect, closes it
// and unloads the library, again and again, as hosts do when they scan
// plug-ins or close a session. A host may unload the library as soon as the
// effect's close returns, so from then on no thread that the plug-in or its
// MIDI system started may run: each run compares the process's threads after
// the close with those it had before the load, and fails naming each one
// left over; then it unloads and fails when anything of the plug-in is still
// mapped, since a library that stays loaded hides whatever would run in it
// and hands the host's next load the old library with its old state.
//   plugin_unload_loop <pocketVERSAL.so> <plugin_unload_instrument.so> <lock name> <runs> <panel picture>
// Odd runs play to the simulated instrument (the second module): they
// connect, give the effect a bank and close it while the bank is on its way.
// Even runs have no instrument: the bank waits and the close comes at once.
// The third and fourth of every four runs open the editor as well, in a
// window of the host's on the display $DISPLAY names, on the host's thread:
// the editor draws its panel (the panel picture's frame shows in the window)
// and, without the instrument, stays open while the bank is given; the host
// closes it before the effect. Nothing the drawing leaves on the host's
// thread may keep the library loaded, as a destructor of the library's own
// registered to run at the thread's end does until the thread ends.
// Prints "unloaded <runs> times" and exits 0, or says what failed and exits 1.
#include <cairo.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "tests/plugin/PluginHost.h"
#include "tests/support/ProcessThreads.h"
// Xlib's macros come last: they would break the headers above.
#include "tests/platform/X11TestWindow.h"
#include "tests/plugin/WindowPixels.h"

namespace {

using namespace platform::vst2;

// The files of ours still mapped into the process.
std::string StillMapped() {
  std::ifstream maps("/proc/self/maps");
  std::map<std::string, bool> files;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.rfind("pocketVERSAL", 0) == 0 || name.rfind("libpocketVERSAL", 0) == 0 ||
        name.rfind("plugin_unload_instrument", 0) == 0) {
      files[path] = true;
    }
  }
  std::string names;
  for (const auto& [path, mapped] : files) names += (names.empty() ? "" : ", ") + path;
  return names;
}

// Waits for a state another thread brings about, looking every millisecond;
// only a hang reaches the bound.
bool Within(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(120)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The instrument's module, loaded, and the instrument planted until the
// object goes or Uproot is called.
class CInstrumentModule {
public:
  CInstrumentModule(const char* path, uint32_t seed) : mHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (mHandle == nullptr) return;
    auto plant = reinterpret_cast<void* (*)(uint32_t)>(dlsym(mHandle, "PlantInstrument"));
    mHeard = reinterpret_cast<int (*)(void*, uint8_t, uint8_t, uint8_t)>(dlsym(mHandle, "InstrumentHeard"));
    mTakesABank = reinterpret_cast<int (*)(void*)>(dlsym(mHandle, "InstrumentTakesABank"));
    mUproot = reinterpret_cast<void (*)(void*)>(dlsym(mHandle, "UprootInstrument"));
    if (plant != nullptr && mHeard != nullptr && mTakesABank != nullptr && mUproot != nullptr) mPlanted = plant(seed);
  }
  ~CInstrumentModule() {
    Uproot();
    if (mHandle != nullptr) dlclose(mHandle);
  }
  CInstrumentModule(const CInstrumentModule&) = delete;
  CInstrumentModule& operator=(const CInstrumentModule&) = delete;

  bool Planted() const { return mPlanted != nullptr; }
  bool Heard(uint8_t status, uint8_t data1, uint8_t data2) const { return mHeard(mPlanted, status, data1, data2) != 0; }
  bool TakesABank() const { return mTakesABank(mPlanted) != 0; }
  void Uproot() {
    if (mPlanted != nullptr) mUproot(mPlanted);
    mPlanted = nullptr;
  }

private:
  void* mHandle;
  void* mPlanted = nullptr;
  int (*mHeard)(void*, uint8_t, uint8_t, uint8_t) = nullptr;
  int (*mTakesABank)(void*) = nullptr;
  void (*mUproot)(void*) = nullptr;
};

// The host's connection to the display and the picture whose frame the
// editor's panel shows.
struct SHostScreen {
  Display* display;
  testsupport::SRgbImage panel;
};

// A top-level window of the host's, for the editor, while the object lives.
class CHostWindow {
public:
  CHostWindow(Display* display, int w, int h)
      : mDisplay(display), mWindow(xtest::MakeHostWindow(display, 0, 0, w, h)) {}
  ~CHostWindow() {
    XDestroyWindow(mDisplay, mWindow);
    XSync(mDisplay, False);
  }
  CHostWindow(const CHostWindow&) = delete;
  CHostWindow& operator=(const CHostWindow&) = delete;

  void* Id() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow)); }
  // Whether the window shows the panel's frame.
  bool ShowsPanel(const testsupport::SRgbImage& panel) const {
    const testsupport::SRgbImage shown = testsupport::WindowPixels(mDisplay, mWindow, 0, 0, panel.width, panel.height);
    return testsupport::FrameMatch(shown, 0, 0, panel) > 0.9;
  }

private:
  Display* mDisplay;
  Window mWindow;
};

// What one run found wrong; empty when nothing. `screen` is null for a run
// without the editor. A run with the instrument gives the bank an earlier
// one read of its instrument (`carried`, whose memory was another), so that
// the instrument lacks it and it goes on its way; and carries its own on.
std::string OneRun(const char* plugin, const char* instrumentModule, const char* lockName, bool withInstrument,
                   const SHostScreen* screen, uint32_t seed, std::string& carried) {
  const std::map<int, std::string> before = testsupport::ProcessThreads();
  {
    testsupport::CPluginLibrary library(plugin);
    if (!library.Loaded() || library.main == nullptr || library.setLockName == nullptr) {
      return std::string("the plug-in does not load: ") + dlerror();
    }
    if (library.setLockName(lockName) != 1) return "the instance lock cannot be named";
    {
      std::optional<CInstrumentModule> module;
      if (withInstrument) {
        module.emplace(instrumentModule, seed);
        if (!module->Planted()) return std::string("the instrument does not load: ") + dlerror();
      }
      testsupport::CTestHost host;
      testsupport::CPluginInstance effect(library.main(testsupport::CTestHost::Callback));
      if (effect.effect == nullptr) return "the plug-in gave no effect";
      effect.Send(kEffOpen);
      const std::string song = effect.Chunk(false);
      if (song.empty()) return "the effect gave no bank";
      // A fresh instance's own bank changes nothing on the instrument.
      std::string given;
      effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
      effect.Send(kEffSetBlockSize, 0, 64);
      effect.Send(kEffMainsChanged, 0, 1);
      if (withInstrument) {
        // The link sends nothing of the host's while it connects, so the
        // first note heard marks the end of the connection.
        const bool connected = Within([&] {
          effect.Play({{0x9F, 1, 1}, {0x8F, 1, 0}});
          return module->Heard(0x8F, 1, 0);
        });
        if (!connected) return "the instrument never heard the host's note: no connection";
        given = carried;
        carried = effect.Chunk(false);
        if (carried.empty()) return "the connected effect gave no bank";
      } else {
        effect.Play({{0x90, 60, 100}, {0x80, 60, 0}});
      }
      std::optional<CHostWindow> window;
      if (screen != nullptr) {
        window.emplace(screen->display, screen->panel.width, screen->panel.height);
        if (effect.Send(kEffEditOpen, 0, 0, window->Id()) != 1) return "the editor did not open";
        // The host's idle calls, as hosts send them, until the panel is drawn.
        const bool drawn = Within([&] {
          effect.Send(kEffEditIdle);
          return window->ShowsPanel(screen->panel);
        });
        if (!drawn) return "the editor's window never showed the panel";
      }
      // The instrument's test time would pass the transmission's timeouts at
      // once while the editor's progress on the panel waits in real time:
      // with the instrument the editor closes before the bank is given.
      const auto closeEditor = [&] {
        if (!window) return;
        effect.Send(kEffEditClose);
        window.reset();
      };
      if (withInstrument) closeEditor();
      if (effect.SetChunk(given.empty() ? song : given, false) != 1) return "the effect refused a bank";
      if (!given.empty() && !Within([&] { return module->TakesABank(); })) {
        return "the bank never went on its way to the instrument";
      }
      effect.Play({{0x90, 61, 100}, {0x80, 61, 0}});
      if (window) effect.Send(kEffEditIdle);
      closeEditor();
      effect.Close();
      if (!withInstrument) {
        const std::string unstopped = testsupport::ThreadsSince(before);
        if (!unstopped.empty()) return "after the effect's close these threads still run: " + unstopped;
      }
      // The instrument's device and its test time keep threads of their own
      // until it leaves; nothing else may run on.
      if (module) module->Uproot();
    }
    const std::string unstopped = testsupport::ThreadsSince(before);
    if (!unstopped.empty()) return "after the effect's close these threads still run: " + unstopped;
  }
  const std::string mapped = StillMapped();
  if (!mapped.empty()) return "unloaded, these stay mapped: " + mapped;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <pocketVERSAL.so> <instrument module> <lock name> <runs> <panel picture>\n",
                 argv[0]);
    return 2;
  }
  SHostScreen screen = {XOpenDisplay(nullptr), testsupport::ReadPngRgb(argv[5])};
  if (screen.display == nullptr) {
    std::printf("no display for the editor: $DISPLAY must name one\n");
    return 1;
  }
  if (screen.panel.width == 0) {
    std::printf("the panel picture %s cannot be read\n", argv[5]);
    return 1;
  }
  // The host's own drawing library, loaded before the plug-in.
  if (cairo_version() == 0) return 2;
  // A host has run threads of its own before it loads a plug-in. The first
  // thread a process starts may start a thread of its runtime as well (the
  // thread sanitizer's), which stays to the end and is none of the plug-in's.
  std::thread([] {}).join();
  const int runs = std::atoi(argv[4]);
  int status = 0;
  std::string carried;
  for (int run = 1; run <= runs && status == 0; ++run) {
    const bool withInstrument = run % 2 == 1;
    const bool withEditor = (run - 1) % 4 >= 2;
    const std::string failure = OneRun(argv[1], argv[2], argv[3], withInstrument, withEditor ? &screen : nullptr,
                                       56 + static_cast<uint32_t>(run), carried);
    if (!failure.empty()) {
      std::printf("run %d of %d (%s%s): %s\n", run, runs, withInstrument ? "with the instrument" : "alone",
                  withEditor ? ", the editor opened" : "", failure.c_str());
      status = 1;
    }
  }
  XCloseDisplay(screen.display);
  if (status == 0) std::printf("unloaded %d times\n", runs);
  return status;
}
