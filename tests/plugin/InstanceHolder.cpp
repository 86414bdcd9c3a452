// Holds one effect of the plug-in: loads the shared object named by its first
// argument, names the instance lock by the second, opens and resumes an
// effect, prints
// "ready" (or "refused" when it got none) and sleeps until it is killed.
// Tests kill it to show that the single-instance lock dies with it.
//
// With "exit" as its third argument it plays a host that ends its process
// without closing the effect (one that quits at once, a scanner): it resumes
// the effect, opens its editor in a window of its own where $DISPLAY names a
// display, sends audio blocks and idle calls for a while and calls exit with
// the effect still open and the library still loaded.
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/plugin/PluginHost.h"

namespace {

using namespace platform::vst2;

[[noreturn]] void PlayAndLeave(testsupport::CPluginInstance& effect) {
  effect.Send(kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect.Send(kEffSetBlockSize, 0, 64);
  effect.Send(kEffMainsChanged, 0, 1);
  Display* display = XOpenDisplay(nullptr);
  if (display != nullptr) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 812, 600, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    if (effect.Send(kEffEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))) != 1) std::exit(5);
  }
  float left[64], right[64];
  float* outputs[2] = {left, right};
  for (int block = 0; block < 300; ++block) {
    effect.effect->processReplacing(effect.effect, nullptr, outputs, 64);
    if (block % 10 == 0) effect.Send(kEffEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("leaving\n");
  std::fflush(stdout);
  // The host's own window goes with its connection; the effect stays open.
  if (display != nullptr) XCloseDisplay(display);
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  testsupport::CTestHost host;
  testsupport::CPluginLibrary library(argv[1]);
  if (!library.Loaded() || library.main == nullptr || library.setLockName == nullptr) return 3;
  if (library.setLockName(argv[2]) != 1) return 4;
  testsupport::CPluginInstance effect(library.main(testsupport::CTestHost::Callback));
  // Started, as a host starts a track's instance: it takes the instance lock.
  if (effect.effect != nullptr) effect.Send(kEffMainsChanged, 0, 1);
  std::printf("%s\n", effect.effect != nullptr ? "ready" : "refused");
  std::fflush(stdout);
  if (argc == 4 && std::strcmp(argv[3], "exit") == 0 && effect.effect != nullptr) PlayAndLeave(effect);
  for (;;) pause();
}
