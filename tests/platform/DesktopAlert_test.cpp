// Alerts through the desktop's dialog program, played by a small script the
// test puts first on PATH.

#include <gtest/gtest.h>

#include "platform/Alert.h"
#include "platform/DesktopDialog.h"
#include "platform/RunLoop.h"
#include "tests/platform/XvfbServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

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
            (Args{"zenity", "--question", "--no-markup", title, text, "--ok-label=Yes", "--cancel-label=No",
                  "--default-cancel"}));
  EXPECT_EQ(platform::AlertArguments(EDialogProgram::kZenity, Request({"OK", "Cancel", "Don't Save"}, 1, 2)),
            (Args{"zenity", "--question", "--no-markup", title, text, "--ok-label=OK", "--cancel-label=Cancel",
                  "--extra-button=Don't Save"}));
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
  ASSERT_EQ(args.size(), 7u);
  EXPECT_EQ(args[3], "--text=pocketVERSAL Plug-In Editor\n\nSave <b>changes</b> & quit?") << "one argument";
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

}  // namespace
