// The write dialog against the simulated instrument: what it offers, what
// Save writes and where, each failure's text, and the destinations and
// choices it must not take as they come (a typed number beyond 127, a
// dropdown without a choice, a name the instrument cannot show).

#include "tests/editor/browsers/SoundBrowserFixture.h"

#include "editor/browsers/InstrumentName.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "model/ISoundSection.h"
#include "editor/shell/XEUtilsSynth.h"
#include "model/XEUtils.h"
#include "platform/Alert.h"
#include "tests/support/TestTime.h"

#include <optional>
#include <string>

namespace {

using namespace browsertest;
using namespace Z52407::layout;

// Opens the write dialog in a simulated host, works its controls with clicks and typed keys, and
// checks the outcome in the controls, the synth's image, the alerts and the messages the
// instrument received. Setup brings the synth to a known program and empties the notice record, so
// a test counts what its own steps caused. Answers to menus and alerts are queued before the click
// that raises them, and where traffic is compared a trace mark is taken before that click. The
// constant is the parameter id that reads a sound's name; the cast makes it a negative number.
constexpr int32_t kName = static_cast<int32_t>(0xFFFF0000u);

using Bytes = std::vector<uint8_t>;

// The helpers look the dialog up in the host on each call instead of keeping a pointer. Those that
// fetch a control use Dialog() without checking it for null, so a test must assert that
// OpenWrite() succeeded before calling them.
class WriteBrowserTest : public SoundBrowserTest {
protected:
  void SetUp() override {
    SoundBrowserTest::SetUp();
    XEUtils::mProductName = "pocketVERSAL Editor";
    Synth().PutCurSound({1, 2});  // B002, a user program: its values are known
    // Whatever selecting the sound has queued is drained before the record is emptied. A later
    // count, such as the single "banks" notice after a save, then belongs to the save alone.
    f.FlushShortMessages();
    Tick();
    f.recorder.notices.clear();
  }
  WriteBrowser* OpenWrite(const char* title = "Write Program") {
    // A page the host refuses gives null, which is why callers assert on the result before they
    // touch any control.
    auto* page = new WriteBrowser(f.synth.get(), 0, title);
    if (!host.Open(page, {})) return nullptr;
    host.Tick();
    return page;
  }
  // A null page and a page of another type both come out as null.
  WriteBrowser* Dialog() const { return dynamic_cast<WriteBrowser*>(host.Page()); }
  XEDropdownList* Dropdown(int id) const { return dynamic_cast<XEDropdownList*>(Dialog()->GetControlById(id, 0)); }
  // An id the dialog has no control for gives null, and so does a control of another type.
  CHfcCtrlCharEditText* Field(int id) const {
    return dynamic_cast<CHfcCtrlCharEditText*>(Dialog()->GetControlById(id, 0));
  }
  // Reads the control's pointer value as a terminated C string, so it suits only controls whose
  // value is text. The copy stays valid after the control changes.
  static std::string Text(CHfcControl* control) { return static_cast<const char*>(control->GetPtrValue()); }
  // Types into the field and commits with Return, as the user does once
  // the field edits.
  void TypeInto(CHfcCtrlCharEditText* field, const std::string& text) {
    field->SetFocus(0);
    ASSERT_TRUE(field->EnterEdit(nullptr));
    // With the whole text selected, the typed characters replace the old content instead of
    // joining it. A failed assertion above leaves only this helper, not the test that called it.
    field->SetSelectionAll();
    host.Type(text);
    host.Key(13, platform::kHostKeyReturn);
  }
  void Choose(XEDropdownList* dropdown, int item) {
    // The choice has to be waiting before the click, because the click is what opens the menu.
    host.ChooseInMenus(item);
    host.ClickControl(dropdown);
  }
  // Save, answering "Are you sure?" with `answer`.
  void Save(int answer = 1) {
    // Queued before the click for the same reason as a menu choice: the question comes up while
    // the click is being handled. 1 goes ahead with the write and 2 declines it.
    f.alerts.QueueAnswer(answer);
    host.ClickControl(Dialog()->GetControlById(WriteBrowser::kIdSave, 0), 10, 8);
  }
  // The texts in the order they were raised, so a comparison with a whole list also proves that no
  // further alert appeared.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& r : f.alerts.Requests()) out.push_back(r.message);
    return out;
  }
  // Reads the instrument's own memory, not the editor's image, so a write that reached only one of
  // the two is noticed. Records lie bank after bank with 128 programs in each: bank 2, program 12
  // is record 2 * 128 + 12 = 268.
  Bytes StoredOnInstrument(int bank, int program) {
    return f.instrument->ReadImage(kProgramBankOffset + (static_cast<uint32_t>(bank) * 128 + static_cast<uint32_t>(program)) * kProgramSize,
                                   kProgramSize);
  }
  // Takes the fixed 24 bytes of the name without looking for a terminator. The result includes
  // whatever follows a short name, so the tests compare only its beginning.
  std::string Name(const uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), 24); }
};

TEST_F(WriteBrowserTest, InProgramModeItOffersCategoryNameAndADestinationOutsideTheGMBanks) {
  // Parameters 256 and 257 are the category and the sub-category. They are set in the edit buffer
  // before the dialog opens, and the values 3 and 5 must then show in its dropdowns.
  Synth().GetEditBuffer(eModeProgPlay)->PutParamIEx(256, 3, 0, eChgSourceEditor);
  Synth().GetEditBuffer(eModeProgPlay)->PutParamIEx(257, 5, 0, eChgSourceEditor);
  ASSERT_NE(nullptr, OpenWrite());
  XEDropdownList* category = Dropdown(WriteBrowser::kIdCategory);
  ASSERT_NE(nullptr, category);
  EXPECT_EQ(8, category->GetItemCount());
  EXPECT_EQ(3, category->GetIntValue());
  std::string name;
  ASSERT_TRUE(category->GetItemText(name, 0));
  EXPECT_EQ("Keyboard", name);
  EXPECT_EQ(5, Dropdown(WriteBrowser::kIdSubCategory)->GetIntValue());
  EXPECT_EQ("P1-2", Text(Field(WriteBrowser::kIdName)).substr(0, 4));
  XEDropdownList* bank = Dropdown(WriteBrowser::kIdBank);
  EXPECT_EQ(15, bank->GetItemCount());
  EXPECT_EQ(1, bank->GetIntValue());
  EXPECT_EQ(2, Field(WriteBrowser::kIdNumber)->GetIntValue());
  EXPECT_EQ("002 P1-2", Text(Field(WriteBrowser::kIdNumber)).substr(0, 8));
  // The GM banks are shown but cannot be chosen.
  host.ChooseInMenus(-1);
  host.ClickControl(bank);
  ASSERT_EQ(15u, host.menuItems.size());
  // Items 0 to 3 are the enabled ones; from index 4 on the item is listed but disabled.
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(i < 4, host.menuItems[i].enabled) << i;
  EXPECT_TRUE(Dialog()->GetControlById(WriteBrowser::kIdSave, 0)->mEnabled);
  // No control may reach past the dialog's right or bottom edge.
  for (const CHfcControl* control : Dialog()->GetControls()) {
    EXPECT_LE(control->mRect.right, Dialog()->GetWidth()) << control->mId;
    EXPECT_LE(control->mRect.bottom, Dialog()->GetHeight()) << control->mId;
  }
}

// The numbered steps read whole: the dialog has the room for each.
TEST_F(WriteBrowserTest, EveryStepIsNamedWhole) {
  ASSERT_NE(nullptr, OpenWrite());
  int steps = 0;
  for (CHfcControl* control : Dialog()->GetControls()) {
    const auto* label = dynamic_cast<const XEStaticText*>(control);
    if (!label) continue;
    // The label's full value against the text it actually shows; a label too narrow for its text
    // would differ here.
    EXPECT_EQ(Text(control), label->ShownText());
    ++steps;
  }
  // Without this the test would pass on a dialog that has no labels at all.
  EXPECT_GT(steps, 0);
}

TEST_F(WriteBrowserTest, AProgramOfAGMBankStartsOnTheFirstBank) {
  // Bank 4 is the first one that cannot be written to. The dialog falls back to bank 0 but keeps
  // program number 9, and the number field names the sound at that new place, "P0-9".
  Synth().PutCurSound({4, 9});
  f.FlushShortMessages();
  ASSERT_NE(nullptr, OpenWrite());
  EXPECT_EQ(0, Dropdown(WriteBrowser::kIdBank)->GetIntValue());
  EXPECT_EQ("009 P0-9", Text(Field(WriteBrowser::kIdNumber)).substr(0, 8));
}

TEST_F(WriteBrowserTest, SaveWritesCategoryNameAndSoundToTheChosenPlace) {
  ASSERT_NE(nullptr, OpenWrite());
  Choose(Dropdown(WriteBrowser::kIdCategory), 4);
  Choose(Dropdown(WriteBrowser::kIdSubCategory), 2);
  // The bank is chosen before the number, and the number field then names the sound in bank 2,
  // "P2-12".
  Choose(Dropdown(WriteBrowser::kIdBank), 2);
  TypeInto(Field(WriteBrowser::kIdNumber), "12");
  EXPECT_EQ(12, Field(WriteBrowser::kIdNumber)->GetIntValue());
  EXPECT_EQ("012 P2-12", Text(Field(WriteBrowser::kIdNumber)).substr(0, 9));
  TypeInto(Field(WriteBrowser::kIdName), "Brass Wall");
  const size_t first = f.Mark();
  Save();
  EXPECT_EQ((std::vector<std::string>{"Are you sure?"}), Messages());
  EXPECT_EQ("pocketVERSAL Editor", f.alerts.Requests()[0].title);
  const Trace sent = Since(first);
  EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), std::string("Write 0"))) << ::testing::PrintToString(sent);
  // Stored in the image and on the instrument, with its category byte.
  EXPECT_EQ("Brass Wall", Name(Program(2, 12)).substr(0, 10));
  // The category sits in the low five bits and the sub-category in the upper three. The shift
  // binds tighter than the or, so this is 4 + 64 = 68.
  EXPECT_EQ(4 | 2 << 5, Program(2, 12)[kProgramCategoryByte]);
  const Bytes there = StoredOnInstrument(2, 12);
  EXPECT_EQ("Brass Wall", Name(there.data()).substr(0, 10));
  EXPECT_EQ(4 | 2 << 5, there[kProgramCategoryByte]);
  EXPECT_EQ(1u, f.recorder.Of("banks").size()) << "the bank lists changed";
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

struct SFailure {
  const char* what;
  uint8_t status;  // 0: the instrument keeps silent
  const char* text;
};

TEST_F(WriteBrowserTest, EachFailureShowsItsText) {
  const SFailure failures[] = {
      {"protected", 0x02, "Write Error!\nWrite Protected."},
      {"bank type", 0x04, "Write Error!\nProgram bank type is wrong.\nPlease synchronize the program bank before writing."},
      {"other", 0x03, "Write Error!"},
      {"timeout", 0, "Write Error!\nTimeout."},
  };
  for (const SFailure& failure : failures) {
    SCOPED_TRACE(failure.what);
    // The dialog still holds the name of bank 1, program 2, so a store that went through by
    // mistake would change the name at this destination.
    const std::string before = Name(Program(0, 0));
    ASSERT_NE(nullptr, OpenWrite());
    Choose(Dropdown(WriteBrowser::kIdBank), 0);
    TypeInto(Field(WriteBrowser::kIdNumber), "0");
    std::optional<testsupport::CPassingTimeouts> passing;
    if (failure.status) {
      f.instrument->FailNextRequest(failure.status);
    } else {
      f.instrument->SetSilent(true);
      // Stands on the fixture's clock, so that the wait for a silent instrument can run out within
      // the test.
      passing.emplace(f.testTime->Clock());
    }
    const size_t alerts = f.alerts.Requests().size();
    Save();
    // Clock and instrument are put back before the next round, which needs an answering instrument
    // again.
    passing.reset();
    f.instrument->SetSilent(false);
    // Two new alerts: the question and then the error.
    ASSERT_EQ(alerts + 2, f.alerts.Requests().size());
    EXPECT_EQ(failure.text, f.alerts.Requests().back().message);
    EXPECT_EQ(platform::EAlertKind::kStop, f.alerts.Requests().back().kind);
    EXPECT_EQ(before, Name(Program(0, 0))) << "nothing stored";
    Tick();
    EXPECT_FALSE(host.IsOpen());
  }
}

TEST_F(WriteBrowserTest, WithoutTheInstrumentItSaysSoAndWritesNothing) {
  ASSERT_NE(nullptr, OpenWrite());
  // The connection is cut only after the dialog has opened. Save then reports this at once: the
  // single message shows that the question was never asked.
  Synth().Disconnect();
  Save();
  EXPECT_EQ((std::vector<std::string>{"Write Error! (no connect)"}), Messages());
  EXPECT_EQ(platform::EAlertKind::kNote, f.alerts.Requests()[0].kind);
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(WriteBrowserTest, ADeclinedQuestionWritesNothing) {
  const std::string before = Name(Program(1, 2));
  ASSERT_NE(nullptr, OpenWrite());
  TypeInto(Field(WriteBrowser::kIdName), "Not Kept");
  const size_t first = f.Mark();
  Save(2);
  EXPECT_EQ(Trace{}, Since(first));
  EXPECT_EQ(before, Name(Program(1, 2)));
  // The typed name must not have reached the edit buffer either, not just the stored program.
  EXPECT_EQ("P1-2", Synth().GetEditBuffer(eModeProgPlay)->GetParamS(kName).substr(0, 4));
  Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(WriteBrowserTest, ATypedNumberBeyond127IsHeldAt127NotWrappedOntoAnotherSound) {
  ASSERT_NE(nullptr, OpenWrite());
  Choose(Dropdown(WriteBrowser::kIdBank), 0);
  // Text without a leading number counts as 0, and "7th" gives 7 because reading stops at the
  // first character that is no digit.
  for (const auto& [typed, held] : {std::pair{"126", 126}, {"127", 127}, {"128", 127}, {"300", 127}, {"-4", 0},
                                    {"x", 0}, {"7th", 7}}) {
    TypeInto(Field(WriteBrowser::kIdNumber), typed);
    EXPECT_EQ(held, Field(WriteBrowser::kIdNumber)->GetIntValue()) << typed;
  }
  TypeInto(Field(WriteBrowser::kIdNumber), "300");
  EXPECT_EQ("127 P0-127", Text(Field(WriteBrowser::kIdNumber)).substr(0, 10)) << "shown as it will be written";
  // Cut to seven or eight bits, 300 would become 44 (300 - 256), so the sound at 44 is the one a
  // wrapped number would overwrite.
  const std::string sound44 = Name(Program(0, 44));
  TypeInto(Field(WriteBrowser::kIdName), "Three Hundred");
  Save();
  EXPECT_EQ("Three Hundred", Name(Program(0, 127)).substr(0, 13));
  EXPECT_EQ(sound44, Name(Program(0, 44)));
}

TEST_F(WriteBrowserTest, TheNameKeeps24PrintableCharacters) {
  ASSERT_NE(nullptr, OpenWrite());
  TypeInto(Field(WriteBrowser::kIdName), "ABCDEFGHIJKLMNOPQRSTUVWXYZa");  // 27
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWX", Text(Field(WriteBrowser::kIdName)));
  // Typing cannot bring such bytes; a text committed by other means may.
  char committed[] = "Caf\xE9 Bar";
  // Calls the dialog's change handler directly, as though the field had committed this text. The
  // byte outside the printable range becomes one question mark, so the length stays the same.
  Dialog()->OnHfcCtrlPtrValueChanged(Field(WriteBrowser::kIdName), committed);
  EXPECT_EQ("Caf? Bar", Text(Field(WriteBrowser::kIdName)));
  Choose(Dropdown(WriteBrowser::kIdBank), 3);
  TypeInto(Field(WriteBrowser::kIdNumber), "5");
  Save();
  EXPECT_EQ("Caf? Bar", Name(Program(3, 5)).substr(0, 8)) << "the rest of the name survives";
}

TEST_F(WriteBrowserTest, InstrumentNamesAreAtMost24PrintableBytes) {
  EXPECT_EQ("", browsers::InstrumentName(nullptr));
  EXPECT_EQ("", browsers::InstrumentName(""));
  EXPECT_EQ(std::string(23, 'a'), browsers::InstrumentName(std::string(23, 'a').c_str()));
  EXPECT_EQ(std::string(24, 'a'), browsers::InstrumentName(std::string(24, 'a').c_str()));
  EXPECT_EQ(std::string(24, 'a'), browsers::InstrumentName(std::string(25, 'a').c_str()));
  // Space and tilde are the two ends of the printable range and stay; 0x7F just above it is
  // replaced.
  EXPECT_EQ(" ~?", browsers::InstrumentName(" ~\x7F"));
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ("a?b", browsers::InstrumentName("a\x1F" "b"));
  EXPECT_EQ("Trailing  ", browsers::InstrumentName("Trailing  "));
}

TEST_F(WriteBrowserTest, ACategoryWithoutAChoiceIsLeftAsItIs) {
  // A stored category above 7 has no item in the dropdown.
  Synth().Image().At(kCurrentProgramOffset)[kProgramCategoryByte] = 29 | 6 << 5;
  ASSERT_NE(nullptr, OpenWrite());
  // Category 29 is beyond the eight items, so the dropdown reports no choice, while the upper
  // three bits still give sub-category 6.
  EXPECT_EQ(XEDropdownList::kNoItem, Dropdown(WriteBrowser::kIdCategory)->GetIntValue());
  EXPECT_EQ(6, Dropdown(WriteBrowser::kIdSubCategory)->GetIntValue());
  Choose(Dropdown(WriteBrowser::kIdSubCategory), 1);
  Choose(Dropdown(WriteBrowser::kIdBank), 0);
  TypeInto(Field(WriteBrowser::kIdNumber), "3");
  const size_t first = f.Mark();
  Save();
  // Parameter changes still waiting in the queue must reach the instrument before its received
  // messages are read.
  f.FlushShortMessages();
  std::vector<int32_t> changed;
  const auto received = f.instrument->Received();
  for (size_t i = first; i < received.size(); ++i) {
    uint8_t kind = 0;
    int32_t id = 0, value = 0;
    // Messages that are not parameter changes fail to parse and are passed over. The ids left must
    // be 0x101 alone, which is 257; a 0x100 would mean that the missing choice had been written as
    // a category.
    if (Z52407::ParseParamChange(received[i].data(), static_cast<uint32_t>(received[i].size()), 0, &kind, &id, &value)) {
      changed.push_back(id);
    }
  }
  EXPECT_EQ(std::vector<int32_t>{0x101}, changed) << "the sub-category only";
  EXPECT_EQ(1, Program(0, 3)[kProgramCategoryByte] >> 5);
}

TEST_F(WriteBrowserTest, ANewCategoryRenamesTheSubCategoriesAndKeepsThePosition) {
  ASSERT_NE(nullptr, OpenWrite());
  // The sub-category is chosen first, so that the change of category has a position to keep.
  Choose(Dropdown(WriteBrowser::kIdSubCategory), 4);
  Choose(Dropdown(WriteBrowser::kIdCategory), 6);
  XEDropdownList* sub = Dropdown(WriteBrowser::kIdSubCategory);
  EXPECT_EQ(4, sub->GetIntValue());
  std::string shown, expected;
  sub->GetItemText(shown, 4);
  XEUtils::GetSubCategoryName(expected, &Synth(), eModeProgPlay, 6, 4, true);
  EXPECT_EQ(expected, shown);
}

// One click opens the number field's typing with its whole text selected;
// the dialog takes the field's double click, which leaves it so.
TEST_F(WriteBrowserTest, TheNumberFieldTypesAfterAClickOrADoubleClick) {
  for (const int clicks : {1, 2}) {
    SCOPED_TRACE(clicks);
    ASSERT_NE(nullptr, OpenWrite());
    CHfcCtrlCharEditText* number = Field(WriteBrowser::kIdNumber);
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(number, 10, 5, &x, &y);
    if (clicks == 2) {
      host.DoubleClick(x, y);
    } else {
      host.Click(x, y);
    }
    ASSERT_TRUE(number->IsEditing());
    // The selection has to run from 0 to the end of the text, so that the typed "7" replaces it
    // all.
    EXPECT_EQ(0, number->GetEngine()->GetSelectionStart());
    EXPECT_EQ(number->GetEngine()->GetLength(), number->GetEngine()->GetSelectionEnd());
    host.Type("7");
    host.Key(13, platform::kHostKeyReturn);
    EXPECT_EQ(7, number->GetIntValue());
    EXPECT_EQ("007 P1-7", Text(number).substr(0, 8));
    // The next round opens a dialog of its own with the original number.
    host.Close();
  }
}

TEST_F(WriteBrowserTest, CancelWritesNothing) {
  ASSERT_NE(nullptr, OpenWrite());
  const size_t first = f.Mark();
  host.ClickControl(Dialog()->GetControlById(WriteBrowser::kIdCancel, 0));
  Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(Trace{}, Since(first));
  EXPECT_TRUE(f.alerts.Requests().empty());
}

TEST_F(WriteBrowserTest, InMultiModeTheSongIsWrittenToItsOwnPlaceUnderBank0) {
  Synth().SetMultiEmptyStat(6);
  Synth().PutMode(eModeMulti);
  Synth().PutCurSound({0, 6});
  f.FlushShortMessages();
  Tick();
  // The change of mode and sound may leave notices of its own; they are dropped so that the final
  // count of one covers only the save.
  f.recorder.notices.clear();
  ASSERT_NE(nullptr, OpenWrite("Write Seq"));
  EXPECT_EQ(nullptr, Dialog()->GetControlById(WriteBrowser::kIdCategory, 0));
  EXPECT_EQ(nullptr, Dialog()->GetControlById(WriteBrowser::kIdSubCategory, 0));
  XEDropdownList* bank = Dropdown(WriteBrowser::kIdBank);
  EXPECT_EQ(0, bank->GetItemCount());
  EXPECT_EQ(XEDropdownList::kNoItem, bank->GetIntValue()) << "no bank chosen: counted as bank 0";
  EXPECT_FALSE(bank->mEnabled);
  EXPECT_FLOAT_EQ(0.3f, bank->mDisabledAlpha);
  EXPECT_FALSE(Field(WriteBrowser::kIdNumber)->mEnabled);
  EXPECT_EQ(nullptr, Field(WriteBrowser::kIdNumber)->mListener);
  // The field is disabled and has no listener, so the number can come only from the current song,
  // 6, which is also where the save must land.
  EXPECT_EQ("006", Text(Field(WriteBrowser::kIdNumber)).substr(0, 3));
  TypeInto(Field(WriteBrowser::kIdName), "My Song");
  Save();
  EXPECT_EQ((std::vector<std::string>{"Are you sure?"}), Messages());
  EXPECT_EQ("My Song", std::string(reinterpret_cast<const char*>(Synth().Image().Song(6)), 7));
  EXPECT_EQ(1u, f.recorder.Of("banks").size());
}

}  // namespace
