// The standalone program as a user starts it: a process of its own, with a
// home, a configuration folder and a PATH of the test's (no dialog program
// on it), on a display of the test's own or none.

#include "tests/platform/XvfbServer.h"

#include <X11/Xutil.h>

#include "host/EditWindow.h"
#include "host/SettingsWindow.h"
#include "platform/MenuTracker.h"
#include "platform/X11TopLevelWindow.h"
#include "tests/host/ProgramEnvironment.h"
#include "tests/host/ProgramProcess.h"
#include "tests/host/ProgramTurn.h"
#include "tests/plugin/PanelOnScreen.h"
#include "tests/plugin/WindowPixels.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>

namespace {

using testsupport::Await;
using testsupport::BuiltBundleFolder;
using testsupport::CProgramProcess;
using testsupport::CProgramTurn;
using testsupport::ProgramEnvironment;
using testsupport::SRgbImage;

constexpr const char* kUnitNotFound = "The plug-in pocketVERSAL.vst was not found";
constexpr const char* kSettingsTitle = "pocketVERSAL Editor Settings";
// The name of the user's own instance lock, which the program's plug-in takes.
constexpr const char* kUsersLockName = "com.tavo.pocketversal.plugin.lock";

// The shown top-level window with that title; 0 when none.
Window ShownWindow(Display* d, const std::string& title) {
  const xtest::CServerHeld held(d);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    char* name = nullptr;
    std::string text = xtest::WindowTitle(d, children[i]);
    if (text.empty() && XFetchName(d, children[i], &name) && name) text = name;
    if (name) XFree(name);
    if (text == title) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

class HostProgramTest : public ::testing::Test {
protected:
  testsupport::CTempFolder folder;
};

TEST_F(HostProgramTest, WithoutADisplayTheProgramEndsWithAnErrorAndSaysWhy) {
  CProgramProcess program(PV_PROGRAM_PATH, ProgramEnvironment(folder, "", BuiltBundleFolder()));
  ASSERT_TRUE(program.Wait());
  EXPECT_EQ(program.ExitStatus(), 1);
  EXPECT_NE(program.StandardError().find("could not be opened"), std::string::npos) << program.StandardError();
}

TEST_F(HostProgramTest, WithoutTheUnitOnADisplayTheAlertSaysWhyBeforeTheErrorEnd) {
  xtest::CXvfbServer server(1024, 768);
  if (!server.Ok()) GTEST_SKIP() << server.Why();
  Display* d = server.Dpy();
  CProgramProcess program(PV_PROGRAM_PATH, ProgramEnvironment(folder, server.Name(), folder / "nothing"));
  ASSERT_TRUE(Await(program, [&] { return !xtest::DialogWindows(d).empty(); })) << program.StandardError();
  EXPECT_TRUE(program.Running());
  const Window alert = xtest::DialogWindows(d).front();
  xtest::ClickAlertButton(d, alert, 1);
  ASSERT_TRUE(program.Wait());
  EXPECT_EQ(program.ExitStatus(), 1);
  EXPECT_NE(program.StandardError().find(kUnitNotFound), std::string::npos) << program.StandardError();
}

// Whether the window asks to stand above every other.
bool AsksToStandAbove(Display* d, Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
  bool found = false;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 16, False, XA_ATOM, &type, &format,
                         &count, &after, &data) == Success && data != nullptr) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == above;
  }
  if (data) XFree(data);
  return found;
}

// A host of the user's has the plug-in live (a process holds an instance of
// it, started): the program started beside it shows an alert above
// everything that names that program and what to do, and ends with an error
// once the user answers it.
TEST_F(HostProgramTest, WithThePlugInLiveInAnotherProgramAnAlertNamesItAndTheProgramEndsWithAnError) {
  xtest::CXvfbServer server(1024, 768);
  if (!server.Ok()) GTEST_SKIP() << server.Why();
  Display* d = server.Dpy();
  const CProgramTurn turn;
  std::map<std::string, std::string> environment = ProgramEnvironment(folder, server.Name(), BuiltBundleFolder());
  environment["PV_AUDIO"] = "null";
  // The holder takes the user's own lock, as a host's instance does: it
  // says "ready" once its instance is started, and what it writes to
  // standard error goes into a file.
  const std::string holderErrors = folder / "holder.err";
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int err = open(holderErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out[1], 1);
    dup2(err, 2);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(PV_INSTANCE_HOLDER_PATH, PV_INSTANCE_HOLDER_PATH, PV_PLUGIN_PATH, kUsersLockName,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  struct SEnd {
    pid_t pid;
    int fd;
    ~SEnd() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(fd);
    }
  } end{holder, out[0]};
  char line[16] = {};
  pollfd ready{out[0], POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 60'000), 1) << "the holder said nothing within 60 s";
  ASSERT_GT(read(out[0], line, sizeof line - 1), 0);
  ASSERT_EQ(std::string(line), "ready\n");
  std::ifstream errorsFile(holderErrors);
  const std::string holderSaid((std::istreambuf_iterator<char>(errorsFile)), {});
  if (holderSaid.find("stays inert") != std::string::npos)
    GTEST_SKIP() << "a plug-in of the user's is open elsewhere: " << holderSaid;
  const std::string holderName = "plugin_instance_holder (process " + std::to_string(holder) + ")";

  CProgramProcess program(PV_PROGRAM_PATH, environment);
  ASSERT_TRUE(Await(program, [&] { return !xtest::DialogWindows(d).empty(); })) << program.StandardError();
  const Window alert = xtest::DialogWindows(d).front();
  EXPECT_TRUE(AsksToStandAbove(d, alert));
  XWindowAttributes shown;
  ASSERT_TRUE(XGetWindowAttributes(d, alert, &shown));
  // Kept once drawn: more than one colour in it.
  testsupport::SRgbImage shot;
  const bool drawn = Await(program, [&] {
    shot = testsupport::WindowPixels(d, alert, 0, 0, shown.width, shown.height);
    return std::any_of(shot.pixels.begin(), shot.pixels.end(), [&](uint32_t p) { return p != shot.pixels.front(); });
  });
  testsupport::WritePngRgb(std::string(PV_SHOT_DIR) + "/program_instrument_held_alert.png", shot);
  ASSERT_TRUE(drawn) << "the alert drawn";
  // It waits for the user.
  EXPECT_TRUE(program.Running());
  xtest::ClickAlertButton(d, alert, 1);
  ASSERT_TRUE(program.Wait());
  EXPECT_EQ(program.ExitStatus(), 1);
  const std::string error = program.StandardError();
  EXPECT_NE(error.find("Another program holds the instrument: The pocketVERSAL plug-in is live in " + holderName +
                       ", and one instance at a time talks to the instrument. Close the plug-in there"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("Mac"), std::string::npos) << error;
  EXPECT_EQ(error.find(".component"), std::string::npos) << error;
}

// Whether the process has ended: gone, or ended and not yet waited for.
bool ProcessEnded(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  const size_t name = stat.rfind(')');
  return name == std::string::npos || stat.compare(name, 3, ") Z") == 0 || stat.compare(name, 3, ") X") == 0;
}

// A test killed at its time bound takes the program it started with it: left
// running, the program would hold the user's plug-in lock, and every program
// test after it would find the plug-in taken.
TEST_F(HostProgramTest, AProgramATestStartedEndsWhenTheTestIsKilled) {
  xtest::CXvfbServer server(1024, 768);
  if (!server.Ok()) GTEST_SKIP() << server.Why();
  Display* d = server.Dpy();
  // Without its unit, the program waits for the user to answer the alert
  // that says so.
  std::map<std::string, std::string> environment =
      ProgramEnvironment(folder, server.Name(), folder / "nothing");
  environment["PV_STARTED_PROGRAM"] = PV_PROGRAM_PATH;
  CProgramProcess test(PV_PROGRAM_STARTER, environment);
  ASSERT_TRUE(Await(test, [&] { return !xtest::DialogWindows(d).empty(); }))
      << "the program's alert did not show\n" << test.StandardError();
  const std::string said = test.StandardError();
  const size_t at = said.find("program ");
  ASSERT_NE(at, std::string::npos) << said;
  const pid_t program = static_cast<pid_t>(std::stol(said.substr(at + 8)));
  ASSERT_GT(program, 0) << said;
  ASSERT_FALSE(ProcessEnded(program));

  kill(test.Pid(), SIGKILL);
  ASSERT_TRUE(test.Wait());
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ProcessEnded(program) && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(ProcessEnded(program)) << "the program (" << program << ") outlived the test that started it by 30 s";
  if (!ProcessEnded(program)) kill(program, SIGKILL);
}

// The user's own plug-ins lie beside ours in ~/.vst, one of which aborts as
// it starts: the program never runs them, and opens with its editor.
TEST_F(HostProgramTest, AnotherPluginThatAbortsBesideOursInTheUsersFolderIsNeverRun) {
  xtest::CXvfbServer server(1280, 1024);
  if (!server.Ok()) GTEST_SKIP() << server.Why();
  Display* d = server.Dpy();
  const CProgramTurn turn;
  std::filesystem::create_directories(folder / ".vst");
  std::filesystem::create_directory_symlink(PV_BUNDLE_DIR, folder / ".vst/pocketVERSAL.vst");
  for (const char* name : {"aborts.so", "zz-aborts.so"})
    std::filesystem::create_symlink(PV_FAKE_UNIT_ABORT, folder / (std::string(".vst/") + name));
  std::map<std::string, std::string> environment = ProgramEnvironment(folder, server.Name(), "");
  environment["PV_AUDIO"] = "null";
  CProgramProcess program(PV_PROGRAM_PATH, environment);
  Window editor = 0;
  const bool shown = Await(program, [&] { return (editor = ShownWindow(d, kEditWindowTitle)) != 0; });
  if (!shown && program.StandardError().find("stays inert") != std::string::npos)
    GTEST_SKIP() << "a plug-in of the user's is open elsewhere: " << program.StandardError();
  ASSERT_TRUE(shown) << "the editor's window did not open (exit status " << program.ExitStatus() << ")\n"
                      << program.StandardError();
  xtest::AskToClose(d, editor);
  ASSERT_TRUE(program.Wait());
  EXPECT_EQ(program.ExitStatus(), 0) << program.StandardError();
}

// Run on the null audio device (PV_AUDIO=null) and on the sound system of a
// machine without a sound card; the screenshots are named after the case.
class HostProgramOnADisplay : public HostProgramTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Audio, HostProgramOnADisplay, ::testing::Values("null", "alsa"));

TEST_P(HostProgramOnADisplay, TheProgramOpensWithTheEditorInItsWindowAndEndsWellWhenItCloses) {
  xtest::CXvfbServer server(1280, 1024);
  if (!server.Ok()) GTEST_SKIP() << server.Why();
  Display* d = server.Dpy();
  const CProgramTurn turn;
  std::map<std::string, std::string> environment = ProgramEnvironment(folder, server.Name(), BuiltBundleFolder());
  environment["PV_AUDIO"] = GetParam();
  CProgramProcess program(PV_PROGRAM_PATH, environment);
  const std::string shots = std::string(PV_SHOT_DIR) + "/program_" + GetParam();
  // The editor's front panel shows in the program's window.
  const SRgbImage reference =
      testsupport::ReadPngRgb(std::string(PV_BUNDLE_DIR) + "/Contents/Resources/Background_Base.png");
  ASSERT_GT(reference.width, 0);
  SRgbImage shot;
  int left = 0, top = 0;
  double match = 0;
  const bool seen = Await(program, [&] {
    shot = testsupport::ScreenPixels(d);
    return testsupport::FindFrame(shot, reference, 0.95, &left, &top, &match);
  });
  testsupport::WritePngRgb(shots + "_window.png", shot);
  if (!seen && program.StandardError().find("stays inert") != std::string::npos)
    GTEST_SKIP() << "a plug-in of the user's is open elsewhere: " << program.StandardError();
  ASSERT_TRUE(seen) << "the front panel is not on the screen: " << shots << "_window.png\n"
                    << program.StandardError();
  const Window editor = ShownWindow(d, kEditWindowTitle);
  ASSERT_NE(editor, 0u);
  XWindowAttributes window;
  ASSERT_TRUE(XGetWindowAttributes(d, editor, &window));
  // The panel lies right under the menu strip.
  EXPECT_EQ(left, window.x);
  EXPECT_EQ(top, window.y + platform::CX11TopLevelWindow::kMenuStripHeight);

  // The user opens the program's menu in the strip and chooses Settings...
  XTestFakeMotionEvent(d, DefaultScreen(d), window.x + 20, window.y + 11, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  std::vector<XWindowAttributes> menus;
  ASSERT_TRUE(Await(program, [&] { return !(menus = xtest::MenuWindows(d)).empty(); })) << program.StandardError();
  const int settingsItem = 1;
  XTestFakeMotionEvent(d, DefaultScreen(d), menus.front().x + 30,
                       menus.front().y + platform::CMenuTracker::kBorder +
                           settingsItem * platform::CMenuTracker::kItemHeight + platform::CMenuTracker::kItemHeight / 2,
                       CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  // The window lists the devices (without a sound card it says so).
  Window settings = 0;
  ASSERT_TRUE(Await(program, [&] { return (settings = ShownWindow(d, kSettingsTitle)) != 0; }))
      << program.StandardError();
  // The user opens the output popup: it lists the devices. Where it lies is
  // the settings window's own layout.
  createSettingWindow();
  const tagHfcRect popup = grabCRef(kSettingsOutput).bounds;
  XWindowAttributes frame;
  ASSERT_TRUE(XGetWindowAttributes(d, settings, &frame));
  XTestFakeMotionEvent(d, DefaultScreen(d), frame.x + (popup.left + popup.right) / 2,
                       frame.y + (popup.top + popup.bottom) / 2, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(Await(program, [&] { return !xtest::MenuWindows(d).empty(); })) << program.StandardError();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  testsupport::WritePngRgb(shots + "_settings.png", testsupport::ScreenPixels(d));
  // A click beside the menu closes it, choosing nothing.
  XTestFakeMotionEvent(d, DefaultScreen(d), 5, 5, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  ASSERT_TRUE(Await(program, [&] { return xtest::MenuWindows(d).empty(); }));
  xtest::AskToClose(d, settings);
  ASSERT_TRUE(Await(program, [&] { return ShownWindow(d, kSettingsTitle) == 0; }));

  // Closing the edit window ends the program well.
  xtest::AskToClose(d, editor);
  ASSERT_TRUE(program.Wait());
  EXPECT_EQ(program.ExitStatus(), 0) << program.StandardError();
}

}  // namespace
