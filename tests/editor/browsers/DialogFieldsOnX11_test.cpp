// The rename and write dialogs in an editor window that is a child of a
// host's window on a virtual X display of the test's own with a window
// manager running, which puts the keyboard's focus on the host's window when
// the user clicks into it. The user clicks once into a field, types and
// clicks OK, with no Return: the instrument gets what the field showed.
// Esc and Cancel take nothing. The older way, a double click, the name
// typed and Return, then Return again for OK, still renames.

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/WriteBrowser.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/IGlobalArraySection.h"
#include "model/ISound.h"
#include "model/XEUtils.h"
#include "platform/RunLoop.h"
#include "platform/X11WindowHost.h"
#include "synth/RemoteSynthImage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Last, with Xlib's event type renamed: the framework has an XEvent of its own.
#define XEvent XlibEvent
#include "tests/platform/X11WindowManager.h"

#include <X11/Xutil.h>

namespace {

using namespace browsertest;
using namespace Z52407::layout;

constexpr int kW = testsupport::CBrowserPageHost::kWidth;
constexpr int kH = testsupport::CBrowserPageHost::kHeight;
// The outer ring of a dialog field's focus frame, as the factory colours it.
constexpr uint32_t kFocusFrame = 0x4e62db;

class DialogFieldsOnX11 : public SoundBrowserTest {
protected:
  void SetUp() override {
    SoundBrowserTest::SetUp();
    if (HasFatalFailure()) return;
    XEUtils::mProductName = "pocketVERSAL Editor";
    if (!server.Ok()) GTEST_SKIP() << server.Why();
    if (!manager.Ok()) GTEST_SKIP() << manager.Why();
    d = server.Dpy();
    top = xtest::MakeManagedHostWindow(d, 30, 30, kW, kH);
    ASSERT_NE(0u, top);
    x11 = platform::CX11WindowHost::Create(top, kW, kH, server.Name());
    ASSERT_TRUE(x11);
    host.UseNativeWindow(x11.get());
  }
  void TearDown() override {
    host.Close();
    host.UseNativeWindow(nullptr);
    SoundBrowserTest::TearDown();
  }
  // The editor's run loop and idle ticks, each drawing to the display what
  // changed as the editor's idle does, at a user's pace until the condition
  // holds (10 s at most, which only a hang reaches).
  bool Within(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      platform::RunPending();
      host.Tick();
      host.window.FlushUpdateRect();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  void Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Within([&] { return std::chrono::steady_clock::now() >= end; });
  }
  bool Open(CTabPageLayer* page) {
    if (!host.Open(page, {})) return false;
    Pause(100);
    return true;
  }
  CHfcControl* Control(int id) const { return host.Page() ? host.Page()->GetControlById(id, 0) : nullptr; }
  CHfcCtrlCharEditText* Field(int id) const { return dynamic_cast<CHfcCtrlCharEditText*>(Control(id)); }
  // Without the blanks a stored name is padded with.
  static std::string Text(CHfcControl* field) {
    std::string text = static_cast<const char*>(field->GetPtrValue());
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // One click of the user at (dx, dy) of the control; the host then takes
  // the keyboard's focus for its own window, as hosts do on a click.
  void Click(const CHfcControl* control, int dx, int dy) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, dx, dy, &x, &y);
    xtest::MovePointerInto(d, top, x, y);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    Pause(60);
    XSetInputFocus(d, top, RevertToParent, CurrentTime);
    Pause(60);
  }
  // The user's keys, then time for the editor to take them.
  void Type(std::initializer_list<KeySym> keys) {
    xtest::TypeKeys(d, keys);
    Pause(100);
  }
  // What the display shows at (dx, dy) of the control.
  uint32_t ShownAt(const CHfcControl* control, int dx, int dy) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(control, dx, dy, &x, &y);
    XImage* img = XGetImage(d, x11->WindowId(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xFFFFFF;
    XDestroyImage(img);
    return pixel;
  }
  // The field's focus frame is shown.
  bool Framed(const CHfcControl* field) {
    XSync(d, False);
    return ShownAt(field, -2, field->GetHeight() / 2) == kFocusFrame;
  }

  // The item's record in the editor's image and on the instrument.
  static uint32_t SetupRecord(uint32_t item) { return kExtControlOffset + item * kExtControlSetSize; }
  std::string StoredSetupName(uint32_t item) {
    std::string name = Synth().GetExtControls()->GetNames()->GetAt(item)->GetName();
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }
  std::string InstrumentBytes(uint32_t offset, uint32_t size) {
    const auto bytes = f.instrument->ReadImage(offset, size);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string InstrumentProgramName(int bank, int program) {
    return InstrumentBytes(kProgramBankOffset + (static_cast<uint32_t>(bank) * 128 + static_cast<uint32_t>(program)) *
                                                    kProgramSize,
                           24);
  }
  RenameBrowser* OpenRenameSetup(uint32_t item, const std::string& name) {
    Name(Synth().Image().At(SetupRecord(item)), name);
    Synth().GetExtControls()->PutCurSel(item);
    auto* page = new RenameBrowser(f.synth.get(), RenameBrowser::kKindExtControl, "Rename External Setup");
    return Open(page) ? page : nullptr;
  }

  xtest::CXvfbServer server{kW + 100, kH + 100};
  xtest::CX11WindowManager manager{server};
  Display* d = nullptr;
  Window top = 0;
  std::unique_ptr<platform::CX11WindowHost> x11;
};

TEST_F(DialogFieldsOnX11, ADoubleClickTheNameAndReturnThenReturnForOKRename) {
  constexpr uint32_t kKit = 2;
  Synth().GetDrumKits()->PutCurSel(kKit);
  ASSERT_TRUE(Open(new RenameBrowser(f.synth.get(), RenameBrowser::kKindDrumKit, "Rename Drum Kit")));
  CHfcCtrlCharEditText* field = Field(RenameBrowser::kIdName);
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(field, 10, 5, &x, &y);
  xtest::MovePointerInto(d, top, x, y);
  for (int click = 0; click < 2; ++click) {
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    Pause(60);
  }
  ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
  XSetInputFocus(d, top, RevertToParent, CurrentTime);
  Pause(60);
  xtest::TypeKeys(d, {XK_k, XK_i, XK_t, XK_space, XK_2, XK_Return});
  EXPECT_TRUE(Within([&] { return !field->IsEditing(); }));
  EXPECT_EQ("kit 2", Text(field));
  xtest::TypeKeys(d, {XK_Return});  // OK
  EXPECT_TRUE(Within([&] {
    std::string name = Synth().GetDrumKits()->GetNames()->GetAt(kKit)->GetName();
    return name.rfind("kit 2 ", 0) == 0;
  }));
  EXPECT_EQ("kit 2", InstrumentBytes(kDrumKitOffset + kKit * kDrumKitSize, 5));
}

TEST_F(DialogFieldsOnX11, OneClickTypingAndAClickOnOKRenameTheSetup) {
  constexpr uint32_t kSetup = 3;
  ASSERT_NE(nullptr, OpenRenameSetup(kSetup, "Studio"));
  CHfcCtrlCharEditText* field = Field(RenameBrowser::kIdName);
  ASSERT_EQ("Studio", Text(field));
  ASSERT_TRUE(Within([&] { return ShownAt(field, 5, 5) != 0; })) << "the dialog is not shown";
  EXPECT_FALSE(Framed(field));
  Click(field, 10, 5);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); })) << "one click puts the keys into the field";
  EXPECT_TRUE(Within([&] { return Framed(field); })) << "with its focus frame";
  Type({XK_l, XK_i, XK_v, XK_e});
  EXPECT_STREQ("live", field->GetEngine()->GetText()) << "the typing replaced the name";
  Click(Control(RenameBrowser::kIdOK), 10, 8);
  EXPECT_TRUE(Within([&] { return !host.IsOpen(); }));
  EXPECT_EQ("live", StoredSetupName(kSetup));
  EXPECT_EQ("live  ", InstrumentBytes(SetupRecord(kSetup), 6));
}

// Esc ends the typing, and OK then renames to the name shown, the old one;
// Cancel ends the dialog with the typing.
TEST_F(DialogFieldsOnX11, EscAndCancelTakeNothingOfWhatWasTyped) {
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc, then OK" : "Cancel");
    constexpr uint32_t kSetup = 5;
    ASSERT_NE(nullptr, OpenRenameSetup(kSetup, "Studio"));
    CHfcCtrlCharEditText* field = Field(RenameBrowser::kIdName);
    Click(field, 10, 5);
    ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
    Type({XK_l, XK_i, XK_v, XK_e});
    const size_t first = f.Mark();
    if (esc) {
      Type({XK_Escape});
      EXPECT_FALSE(field->IsEditing());
      EXPECT_TRUE(host.IsOpen()) << "Esc ended the typing only";
      EXPECT_EQ("Studio", Text(field));
      Click(Control(RenameBrowser::kIdOK), 10, 8);
    } else {
      Click(Control(RenameBrowser::kIdCancel), 10, 8);
    }
    EXPECT_TRUE(Within([&] { return !host.IsOpen(); }));
    EXPECT_EQ("Studio", StoredSetupName(kSetup));
    EXPECT_EQ("Studio", InstrumentBytes(SetupRecord(kSetup), 6));
    if (!esc) {
      EXPECT_EQ(Trace{}, Since(first)) << "Cancel sends nothing";
    }
  }
}

// The name, or the destination number, typed after one click; Save writes
// the sound under the name shown to the number shown.
TEST_F(DialogFieldsOnX11, OneClickTypingAndAClickOnSaveWriteWhatTheFieldShows) {
  struct SCase {
    int field;
    std::initializer_list<KeySym> keys;
    int program;       // where the sound is written
    const char* name;  // under which name
  };
  const SCase cases[] = {
      {WriteBrowser::kIdNumber, {XK_5}, 5, "P1-2  "},
      {WriteBrowser::kIdName, {XK_n, XK_o, XK_r, XK_e, XK_t}, 2, "noret "},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.field);
    Synth().PutCurSound({1, 2});
    f.FlushShortMessages();
    ASSERT_TRUE(Open(new WriteBrowser(f.synth.get(), 0, "Write Program")));
    CHfcCtrlCharEditText* field = Field(c.field);
    Click(field, 10, 5);
    ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
    EXPECT_TRUE(Within([&] { return Framed(field); }));
    Type(c.keys);
    f.alerts.QueueAnswer(1);  // "Are you sure?"
    Click(Control(WriteBrowser::kIdSave), 10, 8);
    EXPECT_TRUE(Within([&] { return !host.IsOpen(); }));
    EXPECT_EQ(c.name, InstrumentProgramName(1, c.program).substr(0, 6));
    EXPECT_EQ(c.name, std::string(reinterpret_cast<const char*>(Program(1, c.program)), 6));
  }
  for (const auto& request : f.alerts.Requests()) EXPECT_EQ("Are you sure?", request.message);
}

}  // namespace
