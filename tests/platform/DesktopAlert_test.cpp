// Alerts through the desktop's dialog program, played by a small script the
// test puts first on PATH.

#include <gtest/gtest.h>

#include "platform/Alert.h"
#include "platform/DesktopDialog.h"
#include "platform/FileDialog.h"
#include "platform/RunLoop.h"
#include "platform/X11TopLevelWindow.h"
#include "platform/X11WindowHost.h"
#include "tests/platform/X11WindowManager.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::EAlertKind;
using platform::EDialogProgram;
using platform::SAlertRequest;
using Args = std::vector<std::string>;

SAlertRequest Request(std::vector<std::string> buttons, int32_t defaultItem = 1, int32_t cancelItem = 0,
                      EAlertKind kind = EAlertKind::kNote) {
  SAlertRequest r;
  r.title = "pocketVERSAL Plug-In Editor";
  r.message = "Save <b>changes</b> & quit?";
  r.buttons = std::move(buttons);
  r.defaultItem = defaultItem;
  r.cancelItem = cancelItem;
  r.kind = kind;
  return r;
}

TEST(DesktopAlert, ZenityArguments) {
  const std::string text = "--text=pocketVERSAL Plug-In Editor\n\nSave <b>changes</b> & quit?";
  const std::string title = "--title=pocketVERSAL Plug-In Editor";
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"OK"}, 1, 0, EAlertKind::kStop)),
            (Args{"zenity", "--error", "--no-markup", title, text, "--ok-label=OK"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"OK"}, 1, 0, EAlertKind::kCaution)),
            (Args{"zenity", "--warning", "--no-markup", title, text, "--ok-label=OK"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"Yes", "No"}, 2, 2)),
            (Args{"zenity", "--question", "--icon-name=dialog-information", "--no-markup", title, text,
                  "--ok-label=Yes", "--cancel-label=No", "--default-cancel"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"OK", "Cancel", "Don't Save"}, 1, 2)),
            (Args{"zenity", "--question", "--icon-name=dialog-information", "--no-markup", title, text,
                  "--ok-label=OK", "--cancel-label=Cancel", "--extra-button=Don't Save"}));
  // The requested icon stays with two buttons; the dialog belongs to the editor's window.
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"Yes", "No"}, 1, 2, EAlertKind::kStop), 4242),
            (Args{"zenity", "--question", "--icon-name=dialog-error", "--no-markup", title, text, "--ok-label=Yes",
                  "--cancel-label=No", "--attach=4242"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"Yes", "No"}, 1, 2, EAlertKind::kCaution))[2],
            "--icon-name=dialog-warning");
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"Yes", "No"}, 1, 2, EAlertKind::kPlain))[2],
            "--no-markup");
}

// The framework's texts are Mac Roman; the programs read UTF-8. A word too
// long for the screen is broken after 60 characters.
TEST(DesktopAlert, TextsTravelAsUtf8AndLongWordsAreBroken) {
  SAlertRequest r = Request({"Caf\x8E", "Annuler"});
  r.title = "\xD2" "Bank\xD3";
  r.message = std::string(59, 'a') + " " + std::string(61, 'b') + " " + std::string(60, 'c') + "\x8E";
  const Args zenity = platform::AlertArguments(EDialogProgram::kZenity, r);
  EXPECT_EQ(zenity[4], "--title=\u201CBank\u201D");
  EXPECT_EQ(zenity[5], "--text=\u201CBank\u201D\n\n" + std::string(59, 'a') + " " + std::string(60, 'b') + "\nb " +
                           std::string(60, 'c') + "\n\u00E9");
  EXPECT_EQ(zenity[6], "--ok-label=Caf\u00E9");
  const Args kdialog = platform::AlertArguments(EDialogProgram::kKdialog, r, 7);
  EXPECT_EQ(kdialog, (Args{"kdialog", "--title", "\u201CBank\u201D", "--attach", "7", "--yesno", zenity[5].substr(7),
                           "--yes-label", "Caf\u00E9", "--no-label", "Annuler"}));
}

TEST(DesktopAlert, KdialogArguments) {
  const std::string text = "pocketVERSAL Plug-In Editor\n\nSave <b>changes</b> & quit?";
  const std::string title = "pocketVERSAL Plug-In Editor";
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kKdialog, Request({"OK"})),
            (Args{"kdialog", "--title", title, "--msgbox", text}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kKdialog, Request({"Yes", "No"})),
            (Args{"kdialog", "--title", title, "--yesno", text, "--yes-label", "Yes", "--no-label", "No"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kKdialog, Request({"OK", "Cancel", "Don't Save"})),
            (Args{"kdialog", "--title", title, "--yesnocancel", text, "--yes-label", "OK", "--no-label", "Cancel",
                  "--cancel-label", "Don't Save"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kKdialog, Request({"Yes", "No"}, 1, 2, EAlertKind::kCaution))[3],
            "--warningyesno");
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kKdialog, Request({"A", "B", "C"}, 1, 2, EAlertKind::kStop))[3],
            "--warningyesnocancel");
}

TEST(DesktopAlert, StatusesNoDialogAnswersWithAreFailures) {
  for (const int32_t status : {-1, 0, 1, 2, 3, 5, 255}) {
    EXPECT_EQ(platform::AlertProgramFailed(EDialogProgram::kZenity, status), status < 0 || status > 1) << status;
    EXPECT_EQ(platform::AlertProgramFailed(EDialogProgram::kKdialog, status), status < 0 || status > 2) << status;
  }
}

TEST(DesktopAlert, ItemsFromTheExit) {
  struct Case {
    EDialogProgram program;
    size_t buttons;
    int32_t cancelItem;
    int32_t status;
    const char* output;
    int32_t item;
  };
  const Case cases[] = {
      {EDialogProgram::kZenity, 1, 0, 0, "", 1},
      {EDialogProgram::kZenity, 1, 0, 1, "", 1},    // closed: the default
      {EDialogProgram::kZenity, 2, 2, 0, "", 1},
      {EDialogProgram::kZenity, 2, 2, 1, "", 2},
      {EDialogProgram::kZenity, 3, 2, 1, "", 2},
      {EDialogProgram::kZenity, 3, 2, 1, "Third\n", 3},
      {EDialogProgram::kZenity, 3, 2, 1, "Other\n", 2},  // closed: the cancel item
      {EDialogProgram::kZenity, 2, 2, -1, "", 2},       // killed
      {EDialogProgram::kZenity, 2, 0, 5, "", 1},
      {EDialogProgram::kKdialog, 2, 2, 1, "", 2},
      {EDialogProgram::kKdialog, 3, 2, 2, "", 3},
      {EDialogProgram::kKdialog, 2, 2, 2, "", 2},
      {EDialogProgram::kKdialog, 1, 0, 1, "", 1},
  };
  const std::vector<std::string> names = {"First", "Second", "Third"};
  for (const Case& c : cases) {
    const SAlertRequest r = Request({names.begin(), names.begin() + static_cast<std::ptrdiff_t>(c.buttons)}, 1,
                                    c.cancelItem);
    EXPECT_EQ(platform::AlertItemFromExit(c.program, r, c.status, c.output), c.item)
        << static_cast<int>(c.program) << " " << c.buttons << " buttons, status " << c.status << " " << c.output;
  }
  // The program says the label in UTF-8, whatever bytes the framework's
  // label was made of.
  const SAlertRequest accented = Request({"Save", "Cancel", "Don\xD5t Save"}, 1, 2);
  EXPECT_EQ(platform::AlertItemFromExit(EDialogProgram::kZenity, accented, 1, "Don\u2019t Save\n"), 3);
  EXPECT_EQ(platform::AlertItemFromExit(EDialogProgram::kZenity, accented, 1, "Don\xD5t Save\n"), 2);
}

// The test's own environment: its dialog program alone on PATH and a display
// it started.
class DesktopAlertRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    platform::SetMainThread();
    environment.Set("PATH", bin.Path());
    environment.Set("DISPLAY", server.Name());
    environment.Unset("WAYLAND_DISPLAY");
  }
  // A dialog program that keeps its arguments, NUL after each, prints the
  // output and exits with the status.
  void FakeProgram(const std::string& name, const std::string& output, int status) {
    const std::string script = "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + bin.Path() + "/args'\nprintf '%s' '" +
                               output + "'\nexit " + std::to_string(status) + "\n";
    chmod(bin.Put(name, script).c_str(), 0755);
  }
  Args Arguments() {
    std::ifstream in(bin / "args", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    Args out;
    std::string one;
    for (const char c : all) {
      if (c) one += c;
      else out.push_back(one), one.clear();
    }
    return out;
  }

  xtest::CXvfbServer server;
  testsupport::CTempFolder bin;
  testsupport::CScopedEnvironment environment;
};

TEST_F(DesktopAlertRun, TheProgramsAnswerIsTheItem) {
  FakeProgram("zenity", "Discard\n", 1);
  EXPECT_EQ(platform::RunAlert(Request({"OK", "Cancel", "Discard"}, 1, 2)), 3);
  const Args args = Arguments();
  ASSERT_EQ(args.size(), 8u);
  EXPECT_EQ(args[4], "--text=pocketVERSAL Plug-In Editor\n\nSave <b>changes</b> & quit?") << "one argument";
  FakeProgram("zenity", "Don\u2019t Save\n", 1);
  EXPECT_EQ(platform::RunAlert(Request({"Save", "Cancel", "Don\xD5t Save"}, 1, 2)), 3);
  EXPECT_EQ(Arguments()[7], "--extra-button=Don\u2019t Save");
  FakeProgram("zenity", "", 1);
  EXPECT_EQ(platform::RunAlert(Request({"Yes", "No"}, 1, 2)), 2);
  std::filesystem::remove(bin / "zenity");
  FakeProgram("kdialog", "", 0);
  EXPECT_EQ(platform::RunAlert(Request({"Yes", "No"}, 1, 2)), 1);
  EXPECT_EQ(Arguments()[2], "--yesno");
}

TEST_F(DesktopAlertRun, WithoutADisplayTheHeadlessDefaultAnswers) {
  FakeProgram("zenity", "", 1);
  unsetenv("DISPLAY");
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunAlert(Request({"Yes", "No"}, 1, 2)), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no display"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(bin / "args")) << "the program was not run";
}

// Without a dialog program, or with one that fails and so showed the user
// nothing (which is said on standard error), our own alert asks, belonging
// to the editor's top window as the program's dialog would: a question is
// never answered by itself.
TEST_F(DesktopAlertRun, WithoutAWorkingProgramOurOwnAlertAsks) {
  Display* d = server.Dpy();
  const Window top = xtest::MakeHostWindow(d, 10, 10, 300, 200);
  auto editor = platform::CX11WindowHost::Create(top, 200, 100, server.Name());
  ASSERT_TRUE(editor);
  struct SCase {
    const char* program;  // "" for none on PATH
    int status;
    KeySym key;   // NoSymbol: the user clicks
    int button;   // the button the user clicks
    int32_t item;
  };
  const SCase cases[] = {
      {"zenity", 255, XK_Return, 0, 1}, {"zenity", 3, XK_Escape, 0, 2}, {"kdialog", 254, XK_Return, 0, 1},
      {"", 0, XK_Escape, 0, 2},         {"", 0, XK_Return, 0, 1},       {"", 0, NoSymbol, 2, 2},
      {"", 0, NoSymbol, 1, 1},
  };
  for (const SCase& c : cases) {
    const std::string program = c.program;
    std::filesystem::remove(bin / "zenity");
    std::filesystem::remove(bin / "kdialog");
    std::filesystem::remove(bin / "args");
    if (!program.empty()) FakeProgram(program, "", c.status);
    // The user answers the alert once it is shown, and notes what it belongs to.
    Window transientFor = 0;
    std::string title;
    int ticks = 0;
    const uint64_t user = platform::AddTimer(5000, 5000, [&](uint64_t) {
      // An alert the user cannot answer would hang the test: after ten
      // seconds its run ends and the case fails.
      if (++ticks == 2000) platform::EndModalRunsFrom(0);
      const std::vector<Window> shown = xtest::DialogWindows(d);
      if (transientFor || shown.size() != 1) return;
      XGetTransientForHint(d, shown[0], &transientFor);
      title = xtest::WindowTitle(d, shown[0]);
      if (c.key != NoSymbol) xtest::PressKeyIn(d, shown[0], c.key);
      else xtest::ClickAlertButton(d, shown[0], c.button);
    });
    // A press in the editor opened the alert: the editor holds the pointer.
    editor->GrabPointer();
    testing::internal::CaptureStderr();
    const int32_t item = platform::RunAlert(Request({"Save", "Cancel"}, 1, 2));
    const std::string said = testing::internal::GetCapturedStderr();
    platform::RemoveTimer(user);
    const std::string label = program + " " + std::to_string(c.status) + " " + std::to_string(c.button);
    EXPECT_EQ(item, c.item) << label;
    EXPECT_LT(ticks, 2000) << label;
    EXPECT_EQ(transientFor, top) << label;
    EXPECT_EQ(title, "pocketVERSAL Plug-In Editor") << label;
    EXPECT_TRUE(xtest::DialogWindows(d).empty()) << label;
    if (program.empty()) {
      EXPECT_EQ(said, "") << "no program is no fault";
      continue;
    }
    EXPECT_NE(said.find("failed (status " + std::to_string(c.status) + ")"), std::string::npos) << said;
    const Args args = Arguments();
    EXPECT_NE(std::find(args.begin(), args.end(),
                        program == "zenity" ? "--attach=" + std::to_string(top) : std::to_string(top)),
              args.end());
  }
}


// The standalone program's windows on a desktop with a window manager: the
// editor's window shown, and the settings window made after it and kept out
// of sight until asked for. An alert belongs to the window the user sees,
// the editor's, and stands above it, whether the dialog program shows it or
// (the program failing) our own alert does.
class AlertOnADesktop : public DesktopAlertRun {
protected:
  void SetUp() override {
    DesktopAlertRun::SetUp();
    if (IsSkipped()) return;
    if (!manager.Ok()) GTEST_SKIP() << manager.Why();
    d = server.Dpy();
    editorTop = xtest::MakeManagedHostWindow(d, 40, 40, 320, 240);
    ASSERT_NE(0u, editorTop);
    editor = platform::CX11WindowHost::Create(editorTop, 300, 200, server.Name());
    ASSERT_TRUE(editor);
    settings = platform::CX11TopLevelWindow::Create("Settings", 200, 150, {}, server.Name());
    ASSERT_TRUE(settings);
    settingsView = platform::CX11WindowHost::Create(settings->ContentWindowId(), 200, 150, server.Name());
    ASSERT_TRUE(settingsView);
  }
  void TearDown() override {
    settingsView.reset();
    settings.reset();
    editor.reset();
  }
  xtest::CX11WindowManager manager{server};
  Display* d = nullptr;
  Window editorTop = 0;
  std::unique_ptr<platform::CX11WindowHost> editor;
  std::unique_ptr<platform::CX11TopLevelWindow> settings;
  std::unique_ptr<platform::CX11WindowHost> settingsView;
};

TEST_F(AlertOnADesktop, TheDialogProgramIsAttachedToTheEditorsWindow) {
  FakeProgram("zenity", "", 0);
  EXPECT_EQ(platform::RunAlert(Request({"OK"})), 1);
  const Args args = Arguments();
  EXPECT_NE(std::find(args.begin(), args.end(), "--attach=" + std::to_string(editorTop)), args.end())
      << "the alert belongs to the editor's window, not to " << settings->WindowId();
}

TEST_F(AlertOnADesktop, TheFileDialogIsAttachedToTheEditorsWindow) {
  struct CEvents : platform::IFileDialogEvents {
    void OnFileDialogTypeChosen(int32_t) override {}
    void OnFileDialogEnd(const platform::SFileDialogAnswer&) override { ended = true; }
    bool ended = false;
  } events;
  FakeProgram("zenity", "", 1);
  platform::SFileDialogRequest request;
  request.title = "Load";
  auto run = platform::ShowFileDialog(request, &events);
  ASSERT_TRUE(run);
  EXPECT_TRUE(platform::RunUntil([&] { return events.ended; }, xtest::kWait)) << "waited for the dialog to end";
  const Args args = Arguments();
  EXPECT_NE(std::find(args.begin(), args.end(), "--attach=" + std::to_string(editorTop)), args.end())
      << "the dialog belongs to the editor's window, not to " << settings->WindowId();
}

TEST_F(AlertOnADesktop, OurOwnAlertIsTransientForTheEditorsWindowAndAboveIt) {
  FakeProgram("zenity", "", 255);  // the program fails: our own alert asks
  Window transientFor = 0;
  bool above = false, answered = false;
  std::string seen;
  int ticks = 0;
  const uint64_t user = platform::AddTimer(5000, 5000, [&](uint64_t) {
    // An alert the user cannot answer would hang the test: after ten
    // seconds its run ends and the case fails.
    if (++ticks == 2000) platform::EndModalRunsFrom(0);
    const std::vector<Window> shown = xtest::ShownDialogClients(d);
    if (answered || shown.size() != 1) return;
    const std::vector<Window> stacking = xtest::ClientStacking(d);
    const auto alert = std::find(stacking.begin(), stacking.end(), shown[0]);
    const auto owner = std::find(stacking.begin(), stacking.end(), editorTop);
    // The window manager stacks it as it maps it; the first look after
    // that tells where it stands.
    if (owner == stacking.end() || alert == stacking.end()) return;
    above = alert > owner;
    XGetTransientForHint(d, shown[0], &transientFor);
    seen = "alert at " + std::to_string(alert - stacking.begin()) + ", editor at " +
           std::to_string(owner - stacking.begin()) + " of " + std::to_string(stacking.size());
    answered = true;
    xtest::PressKeyIn(d, shown[0], XK_Return);
  });
  testing::internal::CaptureStderr();
  const int32_t item = platform::RunAlert(Request({"OK"}));
  testing::internal::GetCapturedStderr();
  platform::RemoveTimer(user);
  EXPECT_LT(ticks, 2000) << "waited for the alert to be shown and answered";
  EXPECT_EQ(item, 1);
  EXPECT_EQ(transientFor, editorTop) << "not the hidden settings window " << settings->WindowId();
  EXPECT_TRUE(above) << seen;
}

}  // namespace
