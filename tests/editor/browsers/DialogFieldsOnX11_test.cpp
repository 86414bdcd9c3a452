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
#include "synth/RemoteSynthImage.h"

#include <string>

// Last: Xlib's macros follow it.
#include "tests/editor/FieldsOnX11.h"

namespace {

using namespace browsertest;
using namespace Z52407::layout;

class DialogFieldsOnX11 : public fieldtest::CFieldsOnX11<SoundBrowserTest> {
protected:
  void SetUp() override {
    CFieldsOnX11::SetUp();
    XEUtils::mProductName = "pocketVERSAL Editor";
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


// The dialog's own order: the name typed (its step 3), then the destination
// bank picked from its list (step 4) with a click, and Save. The click on
// the list ends the typing; what was typed stays and is written.
TEST_F(DialogFieldsOnX11, ANameTypedThenABankPickedIsWhatIsWritten) {
  Synth().PutCurSound({0, 0});
  f.FlushShortMessages();
  ASSERT_TRUE(Open(new WriteBrowser(f.synth.get(), 0, "Write Program")));
  CHfcCtrlCharEditText* field = Field(WriteBrowser::kIdName);
  Click(field, 10, 5);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
  Type({XK_k, XK_e, XK_e, XK_p});
  host.ChooseInMenus(1);  // bank B
  CHfcControl* bank = Control(WriteBrowser::kIdBank);
  Click(bank, 10, 5);
  ASSERT_TRUE(Within([&] { return bank->GetIntValue() == 1; })) << "bank B picked";
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ("keep", Text(field)) << "the click elsewhere kept the typed name";
  f.alerts.QueueAnswer(1);  // "Are you sure?"
  Click(Control(WriteBrowser::kIdSave), 10, 8);
  EXPECT_TRUE(Within([&] { return !host.IsOpen(); }));
  EXPECT_EQ("keep  ", InstrumentProgramName(1, 0).substr(0, 6));
  EXPECT_EQ("keep  ", std::string(reinterpret_cast<const char*>(Program(1, 0)), 6));
}

// The rename dialog: the name typed, a click on the dialog's background
// (which ends the typing), then OK.
TEST_F(DialogFieldsOnX11, ANameTypedThenAClickElsewhereInTheDialogIsWhatOKRenames) {
  constexpr uint32_t kSetup = 4;
  ASSERT_NE(nullptr, OpenRenameSetup(kSetup, "Studio"));
  CHfcCtrlCharEditText* field = Field(RenameBrowser::kIdName);
  Click(field, 10, 5);
  ASSERT_TRUE(Within([&] { return field->IsEditing(); }));
  Type({XK_s, XK_t, XK_a, XK_g, XK_e});
  Click(field, 10, 40);  // below the field, on the dialog
  ASSERT_TRUE(Within([&] { return !field->IsEditing(); })) << "the click elsewhere ended the typing";
  EXPECT_EQ("stage", Text(field));
  Click(Control(RenameBrowser::kIdOK), 10, 8);
  EXPECT_TRUE(Within([&] { return !host.IsOpen(); }));
  EXPECT_EQ("stage", StoredSetupName(kSetup));
  EXPECT_EQ("stage ", InstrumentBytes(SetupRecord(kSetup), 6));
}

}  // namespace
