// The standalone program's own dialogs and alerts as a user meets them: the
// program as a process of its own on a display of the test's with a window
// manager (openbox), its settings window made and kept out of sight. Each
// dialog and alert, whoever asks for it (the settings file at start-up, the
// File menu's dialogs and their error alerts, Audio > Play, the editor's
// UTILITY Load and Save), belongs to the editor's window: a click on the
// editor leaves it above the editor, and once it is answered the menus
// answer again. So it is with the desktop's
// dialog program (a stand-in of the tests' that shows its window transient
// for the window it is attached to, as the real one does for its message
// boxes), with the real zenity (whose file chooser names no window it
// belongs to, attached or not), without one (the alerts drawn by the
// program itself) and with one that fails.

#include "tests/platform/X11WindowManager.h"

#include "host/EditWindow.h"
#include "host/ProgramMenus.h"
#include "host/SettingsFile.h"
#include "platform/MenuTracker.h"
#include "platform/X11TopLevelWindow.h"
#include "tests/host/ProgramEnvironment.h"
#include "tests/host/ProgramProcess.h"
#include "tests/host/ProgramTurn.h"
#include "tests/support/TempFolder.h"

#include <X11/Xatom.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::Await;
using testsupport::CProgramProcess;

enum class EDialogProgram { kStandIn, kZenity, kNone, kFailing };

// Where the zenity package puts the program.
constexpr const char* kZenity = "/usr/bin/zenity";

struct SDialogCase {
  const char* name;
  EDialogProgram program;
};
void PrintTo(const SDialogCase& c, std::ostream* out) { *out << c.name; }

// The menus' places in the program's strip.
enum : size_t { kProgramMenu = 0, kFileMenu = 1, kAudioMenu = 2 };
enum : int { kOpenBankItem = 0, kSaveBankAsItem = 1, kImportPresetItem = 2, kExportPresetItem = 3, kPlayItem = 0 };
// The editor's UTILITY switch, a few pixels inside it, on the front panel.
constexpr int kUtilityX = 404 + 10, kUtilityY = 67 + 8;
// The middles of the file items in the utility menu of the page the editor
// opens with, the program page: Write Program, Copy Oscillator, Swap
// Oscillator, a separator, Load..., Save....
constexpr int kUtilityLoadY = platform::CMenuTracker::kBorder + 3 * platform::CMenuTracker::kItemHeight +
                              platform::CMenuTracker::kSeparatorHeight + platform::CMenuTracker::kItemHeight / 2;
constexpr int kUtilitySaveY = kUtilityLoadY + platform::CMenuTracker::kItemHeight;

class ProgramDialogs : public ::testing::TestWithParam<SDialogCase> {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    if (!manager.Ok()) GTEST_SKIP() << manager.Why();
    d = server.Dpy();
    // The dialog program of the case goes on the program's PATH.
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "files");
    switch (GetParam().program) {
      case EDialogProgram::kStandIn:
        Script("zenity", "exec '" + std::string(PV_STANDIN_DIALOG_PROGRAM) + "' \"$@\"");
        break;
      case EDialogProgram::kZenity:
        if (access(kZenity, X_OK) != 0) GTEST_SKIP() << "the zenity package is not installed";
        std::filesystem::create_symlink(kZenity, folder / "bin/zenity");
        break;
      case EDialogProgram::kFailing:
        Script("zenity", "exit 255");
        break;
      case EDialogProgram::kNone:
        break;
    }
    // The strip's titles where the program lays them out.
    auto strip = platform::CX11TopLevelWindow::Create(kEditWindowTitle, 100, 100, ProgramMenus(), server.Name());
    ASSERT_TRUE(strip);
    for (size_t menu = 0; menu < ProgramMenus().size(); ++menu) {
      int32_t left = 0, width = 0;
      strip->GetMenuTitleBounds(menu, &left, &width);
      titles.push_back(left + width / 2);
    }
  }

  void Script(const std::string& name, const std::string& body) {
    chmod(folder.Put("bin/" + name, "#!/bin/sh\n" + body + "\n").c_str(), 0755);
  }

  // The program as the user starts it, with a home and a configuration
  // folder of its own, the null audio output, the virtual MIDI system.
  bool Start() {
    std::map<std::string, std::string> environment =
        testsupport::ProgramEnvironment(folder, server.Name(), testsupport::BuiltBundleFolder());
    environment["PV_AUDIO"] = "null";
    environment["PV_STANDIN_LOG"] = folder / "dialogs.log";
    environment["PV_STANDIN_ANSWER"] = folder / "answer";
    program = std::make_unique<CProgramProcess>(PV_PROGRAM_PATH, environment);
    return program->Started();
  }

  // The program started with the settings it would make itself (which bind
  // no output), its editor shown.
  void StartWithDefaultSettings() {
    const std::vector<uint8_t> settings = EncodeSaveData(SaveData{});
    folder.Put("config/TAVO pocketVERSAL Editor Preferences", std::string(settings.begin(), settings.end()));
    ASSERT_TRUE(Start());
    AwaitEditor();
  }

  // The user closes the editor's window: the program ends well.
  void CloseTheProgram() {
    xtest::AskToClose(d, editor);
    ASSERT_TRUE(program->Wait());
    EXPECT_EQ(program->ExitStatus(), 0) << program->StandardError();
  }

  // Whether the case's dialog program shows the file dialogs, rather than
  // the alert that says why none is shown.
  static bool ShowsFileDialogs() {
    return GetParam().program == EDialogProgram::kStandIn || GetParam().program == EDialogProgram::kZenity;
  }

  // The editor's window once the window manager shows it; the case is
  // skipped while a plug-in of the user's is open elsewhere.
  void AwaitEditor() {
    const bool shown = Await(*program, [&] { return (editor = xtest::ShownClient(d, kEditWindowTitle)) != 0; });
    if (!shown && program->StandardError().find("stays inert") != std::string::npos)
      GTEST_SKIP() << "a plug-in of the user's is open elsewhere: " << program->StandardError();
    ASSERT_TRUE(shown) << "the editor's window did not open\n" << program->StandardError();
  }

  // The one dialog shown; 0 when none comes.
  Window AwaitDialog() {
    std::vector<Window> shown;
    if (!Await(*program, [&] { return (shown = xtest::ShownDialogClients(d)).size() == 1; })) return 0;
    return shown.front();
  }

  // The dialog belongs to the editor's window, and a click on the editor
  // leaves it above the editor. The program may say so only once the window
  // is shown: the window manager has then heard it before the click. A
  // dialog that covers the place of the click is first moved aside.
  void ExpectAboveTheEditor(Window dialog, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Await(*program, [&] { return xtest::TransientFor(d, dialog) == editor; }))
        << "the dialog belongs to " << xtest::TransientFor(d, dialog) << ", the editor's window is " << editor;
    // On the strip beside the menus' titles, where a click opens nothing.
    const int x = 790, y = platform::CX11TopLevelWindow::kMenuStripHeight / 2;
    if (ShownAt(x, y) != FrameOf(editor)) MoveBelowTheStrip(dialog);
    ASSERT_EQ(ShownAt(x, y), FrameOf(editor)) << "the click lands on the editor, the dialog moved aside";
    ClickInEditor(x, y);
    ASSERT_TRUE(xtest::WindowManagerCaughtUp(d)) << "the window manager took the click";
    const std::vector<Window> stacking = xtest::ClientStacking(d);
    const auto above = std::find(stacking.begin(), stacking.end(), dialog);
    const auto below = std::find(stacking.begin(), stacking.end(), editor);
    ASSERT_NE(above, stacking.end());
    ASSERT_NE(below, stacking.end());
    EXPECT_GT(above - stacking.begin(), below - stacking.begin()) << "the dialog went behind the editor";
  }

  // The user answers with a key once the dialog is in front; the dialog
  // goes. The window manager first finishes what it does with the new
  // window (a focus it gives lands before the key, not after it).
  void Answer(Window dialog, KeySym key, int line = __builtin_LINE()) {
    SCOPED_TRACE(line);
    const std::string title = xtest::WindowTitle(d, dialog);
    const long shower = WindowPid(dialog);
    ASSERT_TRUE(xtest::WindowManagerCaughtUp(d)) << "the window manager took the dialog \"" << title << "\"";
    xtest::PressKeyIn(d, dialog, key);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    const std::string why = "the dialog \"" + title + "\" (" + std::to_string(dialog) +
                            ") went; the keyboard's focus was on " + std::to_string(focus) +
                            " as the key was pressed, the editor is " + std::to_string(editor);
    if (shower > 0 && shower != program->Pid()) {
      // A dialog program's window goes before the program has taken in its
      // answer, and a menu chosen in between would find the dialog still
      // open; its next window may even have the same id. The dialog
      // program's process is there until the program takes in its end.
      const std::string process = "/proc/" + std::to_string(shower);
      EXPECT_TRUE(Await(*program, [&] { return !std::filesystem::exists(process); }))
          << why << ", and the program took in its answer\n" << Describe();
    } else {
      EXPECT_TRUE(Await(*program, [&] {
        const std::vector<Window> shown = xtest::ShownDialogClients(d);
        return std::find(shown.begin(), shown.end(), dialog) == shown.end();
      })) << why << "\n" << Describe();
    }
  }

  // The root's child that holds the window: the window manager's frame.
  Window FrameOf(Window w) {
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned n = 0;
      if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
      if (children) XFree(children);
      if (parent == root) return w;
      w = parent;
    }
  }

  // The root's child the screen shows at (x, y) of the editor's window.
  Window ShownAt(int x, int y) {
    const Window root = DefaultRootWindow(d);
    int rx = 0, ry = 0, ignored = 0;
    Window child = 0;
    XTranslateCoordinates(d, editor, root, x, y, &rx, &ry, &child);
    XTranslateCoordinates(d, root, root, rx, ry, &ignored, &ignored, &child);
    return child;
  }

  // The user drags the dialog by its title bar until its frame's top lies
  // below the editor's menu strip, as one moves a dialog aside that covers
  // what one wants to click.
  void MoveBelowTheStrip(Window dialog) {
    const Window root = DefaultRootWindow(d);
    const Window frame = FrameOf(dialog);
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d, frame, &a));
    int clientX = 0, clientY = 0, editorX = 0, editorY = 0;
    Window child = 0;
    XTranslateCoordinates(d, dialog, frame, 0, 0, &clientX, &clientY, &child);
    XTranslateCoordinates(d, editor, root, 0, 0, &editorX, &editorY, &child);
    ASSERT_GT(clientY, 2) << "the dialog's frame has a title bar";
    const int fromX = a.x + a.width / 2, fromY = a.y + clientY / 2;
    const int dx = editorX + 40 - a.x, dy = editorY + 2 * platform::CX11TopLevelWindow::kMenuStripHeight - a.y;
    XTestFakeMotionEvent(d, DefaultScreen(d), fromX, fromY, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    for (int step = 1; step <= 8; ++step) {
      XTestFakeMotionEvent(d, DefaultScreen(d), fromX + dx * step / 8, fromY + dy * step / 8, CurrentTime);
      XSync(d, False);
      ASSERT_TRUE(xtest::WindowManagerCaughtUp(d)) << "the window manager took the drag";
    }
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(xtest::WindowManagerCaughtUp(d)) << "the window manager took the drag's end";
  }

  void ClickInEditor(int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(d, editor, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rx, ry, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
  }

  // The user opens the menu in the strip and chooses its item; false when
  // the menu does not open.
  bool Choose(size_t menu, int item) {
    ClickInEditor(titles.at(menu), platform::CX11TopLevelWindow::kMenuStripHeight / 2);
    std::vector<XWindowAttributes> open;
    if (!Await(*program, [&] { return (open = xtest::MenuWindows(d)).size() == 1; })) return false;
    const int x = open.front().x + 30;
    const int y = open.front().y + platform::CMenuTracker::kBorder + item * platform::CMenuTracker::kItemHeight +
                  platform::CMenuTracker::kItemHeight / 2;
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return Await(*program, [&] { return xtest::MenuWindows(d).empty(); });
  }

  // The user clicks the editor's UTILITY switch and, in its menu, the item
  // whose middle lies that far below the menu's top; false when the menu
  // does not open.
  bool ChooseInUtilityMenu(int itemY) {
    ClickInEditor(kUtilityX, platform::CX11TopLevelWindow::kMenuStripHeight + kUtilityY);
    std::vector<XWindowAttributes> open;
    if (!Await(*program, [&] { return (open = xtest::MenuWindows(d)).size() == 1; })) return false;
    XTestFakeMotionEvent(d, DefaultScreen(d), open.front().x + 30, open.front().y + itemY, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    return Await(*program, [&] { return xtest::MenuWindows(d).empty(); });
  }

  // The process that shows the window (_NET_WM_PID); 0 when it does not say.
  long WindowPid(Window w) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &actual, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
      pid = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return pid;
  }

  // A file of the test's folder, a line each.
  std::vector<std::string> Lines(const std::string& name) {
    std::ifstream in(folder / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // What a failure shows: the dialogs on the screen, what the dialog program
  // was asked and how each of its runs ended, the program's own words.
  std::string Describe() {
    std::string text = "shown:";
    for (const Window w : xtest::ShownDialogClients(d))
      text += " " + std::to_string(w) + " \"" + xtest::WindowTitle(d, w) + "\"";
    text += "\nasked:\n";
    for (const std::string& line : Lines("dialogs.log")) text += line + "\n";
    text += "ended:\n";
    for (const std::string& line : Lines("dialogs.log.ends")) text += line + "\n";
    return text + program->StandardError();
  }

  xtest::CXvfbServer server{1280, 1024};
  xtest::CX11WindowManager manager{server};
  Display* d = nullptr;
  testsupport::CTempFolder folder;
  std::unique_ptr<CProgramProcess> program;
  Window editor = 0;
  std::vector<int> titles;  // each menu title's middle in the strip
};

INSTANTIATE_TEST_SUITE_P(Desktop, ProgramDialogs,
                         ::testing::Values(SDialogCase{"StandInDialogProgram", EDialogProgram::kStandIn},
                                           SDialogCase{"Zenity", EDialogProgram::kZenity},
                                           SDialogCase{"NoDialogProgram", EDialogProgram::kNone},
                                           SDialogCase{"FailingDialogProgram", EDialogProgram::kFailing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ProgramDialogs, EveryDialogBelongsToTheEditorAndStaysAboveIt) {
  const testsupport::CProgramTurn turn;
  // A settings file that cannot be read: the start-up says so.
  folder.Put("config/TAVO pocketVERSAL Editor Preferences", std::string(100, 'x'));
  ASSERT_TRUE(Start());
  AwaitEditor();
  if (HasFatalFailure() || IsSkipped()) return;
  Window dialog = AwaitDialog();
  ASSERT_NE(0u, dialog) << program->StandardError();
  ExpectAboveTheEditor(dialog, "the settings file's note");
  Answer(dialog, XK_Return);

  const bool standIn = GetParam().program == EDialogProgram::kStandIn;
  const bool chooser = ShowsFileDialogs();
  const std::pair<int, const char*> fileCommands[] = {{kOpenBankItem, "Open Bank"},
                                                      {kSaveBankAsItem, "Save Bank As"},
                                                      {kImportPresetItem, "Import Preset"},
                                                      {kExportPresetItem, "Export Preset"}};
  for (const auto& [item, title] : fileCommands) {
    ASSERT_TRUE(Choose(kFileMenu, item)) << "the File menu answers before " << title;
    dialog = AwaitDialog();
    ASSERT_NE(0u, dialog) << title << "\n" << Describe();
    ExpectAboveTheEditor(dialog, title);
    if (chooser) {
      EXPECT_EQ(xtest::WindowTitle(d, dialog), title);
    }
    // The file dialog is cancelled; without a working dialog program the
    // alert that says why none showed is answered.
    Answer(dialog, chooser ? XK_Escape : XK_Return);
  }

  if (standIn) {
    // A file that is no bank: the error alert.
    folder.Put("files/damaged.pvbank", "no bank");
    folder.Put("answer", folder / "files/damaged.pvbank");
    ASSERT_TRUE(Choose(kFileMenu, kOpenBankItem));
    dialog = AwaitDialog();
    ASSERT_NE(0u, dialog);
    Answer(dialog, XK_Return);
    dialog = AwaitDialog();
    ASSERT_NE(0u, dialog) << "the file's refusal\n" << program->StandardError();
    ExpectAboveTheEditor(dialog, "the refusal of the bank");
    Answer(dialog, XK_Return);
    const std::vector<std::string> asked = Lines("dialogs.log");
    for (const std::string& line : asked) {
      EXPECT_NE(line.find("--attach=" + std::to_string(editor)), std::string::npos) << line;
    }
  }
  // The menus answer once the alert is answered.
  ASSERT_TRUE(Choose(kFileMenu, kOpenBankItem)) << "the File menu answers";
  dialog = AwaitDialog();
  ASSERT_NE(0u, dialog) << "Open Bank answers";
  Answer(dialog, chooser ? XK_Escape : XK_Return);
  CloseTheProgram();
}

// The editor's own file dialogs, UTILITY's Load and Save, in the program's
// window: they belong to that window as the program's own do.
TEST_P(ProgramDialogs, TheEditorsUtilityFileDialogsBelongToTheEditorAndStayAboveIt) {
  const testsupport::CProgramTurn turn;
  StartWithDefaultSettings();
  if (HasFatalFailure() || IsSkipped()) return;
  const bool chooser = ShowsFileDialogs();
  const std::pair<int, const char*> items[] = {{kUtilityLoadY, "Load"}, {kUtilitySaveY, "Save"}};
  for (const auto& [itemY, title] : items) {
    ASSERT_TRUE(ChooseInUtilityMenu(itemY)) << "the utility menu answers before " << title;
    const Window dialog = AwaitDialog();
    ASSERT_NE(0u, dialog) << title << "\n" << Describe();
    ExpectAboveTheEditor(dialog, title);
    if (chooser) {
      EXPECT_EQ(xtest::WindowTitle(d, dialog), title);
    }
    Answer(dialog, chooser ? XK_Escape : XK_Return);
  }
  ASSERT_TRUE(ChooseInUtilityMenu(kUtilityLoadY)) << "the utility menu answers once the dialogs are answered";
  const Window dialog = AwaitDialog();
  ASSERT_NE(0u, dialog) << "Load answers";
  Answer(dialog, chooser ? XK_Escape : XK_Return);
  CloseTheProgram();
}

// Settings that bind no output: Play says it cannot play.
TEST_P(ProgramDialogs, PlayWithoutAnOutputSaysSoAboveTheEditor) {
  const testsupport::CProgramTurn turn;
  StartWithDefaultSettings();
  if (HasFatalFailure() || IsSkipped()) return;
  for (int time = 0; time < 2; ++time) {
    ASSERT_TRUE(Choose(kAudioMenu, kPlayItem)) << "the Audio menu answers, time " << time;
    const Window dialog = AwaitDialog();
    ASSERT_NE(0u, dialog) << program->StandardError();
    ExpectAboveTheEditor(dialog, "Can not play Audio");
    Answer(dialog, XK_Return);
  }
  CloseTheProgram();
}

}  // namespace

