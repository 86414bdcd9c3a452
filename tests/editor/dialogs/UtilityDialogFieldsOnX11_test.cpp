// A utility dialog's number field in an editor window that is a child of a
// host's window on a virtual X display of the test's own with a window
// manager running, which puts the keyboard's focus on the host's window when
// the user clicks into it. The number typed after one click stays when a
// click elsewhere in the dialog ends the typing, and OK's command takes it.

#include "tests/editor/dialogs/DialogFixture.h"

#include "editor/dialogs/CopyFromSoundDialogs.h"
#include "sections/SoundTables.h"

#include <string>

// Last: Xlib's macros follow it.
#include "tests/editor/FieldsOnX11.h"

namespace {

using namespace dialogtest;
using namespace Z52407::layout;

class UtilityDialogFieldsOnX11 : public fieldtest::CFieldsOnX11<DialogTest> {
protected:
  bool OpenDialog(CTabPageLayer* page) {
    if (!host.Open(page, {})) return false;
    Pause(100);
    return true;
  }
  // The bank and program of the current combination's timbre.
  Bytes Timbre(int timbre) { return Image(kCurrentCombiOffset + SOUND_TIMBRES_OFFSET + 44 * timbre, 2); }
  Bytes TimbreOnInstrument(int timbre) {
    return OnInstrument(kCurrentCombiOffset + SOUND_TIMBRES_OFFSET + 44 * timbre, 2);
  }
};

// Copy From Program in combination mode: program 17 typed over the current
// 3, then a click on the dialog's background, or on its timbre list to pick
// the timbre, then OK: program 17 (of bank A) goes into the timbre.
TEST_F(UtilityDialogFieldsOnX11, ANumberTypedThenAClickElsewhereIsWhatOKTakes) {
  struct SCase {
    const char* what;
    bool onTheList;
    int timbre;
  };
  for (const SCase& c : {SCase{"a click on the background", false, 0}, SCase{"a timbre picked from its list", true, 5}}) {
    SCOPED_TRACE(c.what);
    Synth().PutMode(eModeCombiPlay);
    Synth().PutCurSound({0, 3});
    f.FlushShortMessages();
    Tick();
    ASSERT_NE((Bytes{17, 0}), Timbre(c.timbre));
    ASSERT_TRUE(OpenDialog(new CopyFromProgramBrowser(f.synth.get(), "Copy From Program")));
    CHfcCtrlCharEditText* field = Field(CopyFromProgramBrowser::kIdProgram);
    ASSERT_EQ(3, field->GetIntValue());
    Click(field, 10, 5);
    ASSERT_TRUE(Within([&] { return field->IsEditing(); })) << "one click puts the keys into the field";
    Type({XK_1, XK_7});
    ASSERT_TRUE(Within([&] { return std::string(field->GetEngine()->GetText()) == "17"; })) << "the keys arrive";
    if (c.onTheList) {
      host.ChooseInMenus(c.timbre);
      Click(Control(CopyFromProgramBrowser::kIdTimbre), 10, 5);
      ASSERT_TRUE(Within([&] { return Value(CopyFromProgramBrowser::kIdTimbre) == c.timbre; })) << "the timbre picked";
    } else {
      Click(field, 10, 30);  // below the field, on the dialog
    }
    ASSERT_TRUE(Within([&] { return !field->IsEditing(); })) << "the click elsewhere ended the typing";
    EXPECT_EQ(17, field->GetIntValue()) << "the click elsewhere kept the typed number";
    const size_t first = f.Mark();
    Click(Control(UtilityCommandDialog::kIdOK), 10, 8);
    ASSERT_TRUE(Within([&] { return !host.IsOpen(); }));
    EXPECT_EQ(Messages{"cur combi"}, Sent(first));
    EXPECT_EQ((Bytes{17, 0}), Timbre(c.timbre)) << "the editor's image";
    EXPECT_EQ((Bytes{17, 0}), TimbreOnInstrument(c.timbre)) << "the instrument's image";
    EXPECT_TRUE(Alerts().empty());
  }
}

}  // namespace
