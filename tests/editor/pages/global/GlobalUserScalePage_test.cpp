// The Global tab's user scale page: the twelve octave fields follow the
// chosen octave scale, the twelve all-notes fields the chosen octave (the
// top octave's eight keys only, the other four fields bound to nothing), and
// a value typed into a field stays with the note it was typed for.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/controls/ResourceManager.h"
#include "gui/controls/HfcCtrlCharEditText.h"

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;
using ScalePage = GlobalUserScaleLayer;

// Drives the user scale page as a user does, by clicks and typed text, and then compares the
// parameter id behind each field with the id its note should have. The fixture shows the page in
// SetUp and every test works through that one pointer. A scale or octave change leaves the
// controls where they are and gives them other parameter ids, so tests find a field by its fixed
// control id and ask Bound what it edits now.
class GlobalUserScalePageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    page = ShowPage<GlobalUserScaleLayer>(kUserScale);
    ASSERT_NE(nullptr, page);
  }
  // What field k of a keyboard is bound to; -1 when nothing.
  int Bound(int firstId, int k) {
    return page->GetParameterIdByControl(page->GetControlById(firstId + k, 0)).paramId;
  }
  CHfcControl* Field(int firstId, int k) { return page->GetControlById(firstId + k, 0); }
  void Choose(CHfcControl* list, int item) {
    // The answer is laid down before the click, because the click is what opens the menu that
    // takes it.
    host.ChooseInMenus(item);
    Click(list);
  }
  // The user presses the octave selector at the octave's place.
  void PickOctave(int octave) {
    CHfcControl* selector = page->GetControlById(ScalePage::kOctaveSelectorId, 0);
    // Aims at the middle of the octave's cell: octave 3 gives the width times 7 / (2 *
    // kOctaveCount). Multiplying before dividing keeps integer rounding from drifting towards a
    // neighbouring cell.
    const int x = selector->GetWidth() * (2 * octave + 1) / (2 * ScalePage::kOctaveCount);
    int wx = 0, wy = 0;
    testsupport::CBrowserPageHost::WindowPoint(selector, x, selector->GetHeight() / 2, &wx, &wy);
    host.Click(wx, wy);
    Tick();
  }

  GlobalUserScaleLayer* page = nullptr;
};

TEST_F(GlobalUserScalePageTest, AtFirstScaleZeroAndOctaveZeroWithTheirNoteNames) {
  for (int k = 0; k < 12; ++k) {
    // With scale 0 and octave 0 the bound ids equal the controls' own ids; any other choice makes
    // the two differ.
    EXPECT_EQ(Bound(ScalePage::kFirstOctaveNote, k), ScalePage::kFirstOctaveNote + k) << k;
    EXPECT_EQ(Bound(ScalePage::kFirstAllNotesKey, k), ScalePage::kFirstAllNotesKey + k) << k;
  }
  EXPECT_EQ(TextOf(page, ScalePage::kOctaveLabelId), "C(Key)");
  EXPECT_EQ(TextOf(page, ScalePage::kOctaveLabelId + 11), "B");
  EXPECT_EQ(TextOf(page, ScalePage::kAllNotesLabelId), "C-1");
  EXPECT_EQ(At(Field(ScalePage::kFirstOctaveNote, 1)), std::make_pair(179 + 38 + 2, 61 + 30 + 2));  // inset 2
  EXPECT_TRUE(page->HasDumpSwitch());
}

TEST_F(GlobalUserScalePageTest, ChoosingScaleTwoBindsItsTwelveNotes) {
  Choose(page->GetControlById(ScalePage::kScaleListId, 0), 2);
  // Note k of scale s has the id 0x81000000 + 12 * s + k, so scale 2 starts 24 (0x18) further on.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(Bound(ScalePage::kFirstOctaveNote, k), 0x81000018 + k) << k;
  EXPECT_EQ(page->GetControlById(ScalePage::kScaleListId, 0)->GetIntValue(), 2);
}

TEST_F(GlobalUserScalePageTest, TheTopOctaveShowsEightKeysAndLeavesTheOtherFourUnbound) {
  PickOctave(10);
  ASSERT_EQ(page->GetControlById(ScalePage::kOctaveSelectorId, 0)->GetIntValue(), 10);
  for (int k = 0; k < 8; ++k) {
    // Octave 10 starts at note 120 (0x78) above 0x81000100, and its eighth key is note 127, the
    // last MIDI note.
    EXPECT_EQ(Bound(ScalePage::kFirstAllNotesKey, k), 0x81000178 + k) << k;
    EXPECT_TRUE(Field(ScalePage::kFirstAllNotesKey, k)->mVisible) << k;
  }
  for (int k = 8; k < 12; ++k) {
    EXPECT_EQ(Bound(ScalePage::kFirstAllNotesKey, k), -1) << k;
    EXPECT_FALSE(Field(ScalePage::kFirstAllNotesKey, k)->mVisible) << k;
    EXPECT_FALSE(page->GetControlById(ScalePage::kAllNotesLabelId + k, 0)->mVisible) << k;
  }
  EXPECT_EQ(TextOf(page, ScalePage::kAllNotesLabelId), "C9");
  EXPECT_EQ(TextOf(page, ScalePage::kAllNotesLabelId + 7), "G9");
  EXPECT_EQ(page->AllNotesKeyboard()->mBackBmp, ResourceManager::GetInstance()->LoadImage("Container_UserScale_Octave10"));

  // Coming back from the short octave has to undo all of it: the four hidden fields are bound and
  // visible again and the full picture returns. Octave 3 starts at note 36, and its last label is
  // B2 because the names begin at C-1.
  PickOctave(3);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(Bound(ScalePage::kFirstAllNotesKey, k), 0x81000100 + 36 + k) << k;
    EXPECT_TRUE(Field(ScalePage::kFirstAllNotesKey, k)->mVisible) << k;
  }
  EXPECT_EQ(TextOf(page, ScalePage::kAllNotesLabelId + 11), "B2");
  EXPECT_EQ(page->AllNotesKeyboard()->mBackBmp, ResourceManager::GetInstance()->LoadImage("Container_UserScale_Octave"));
}

TEST_F(GlobalUserScalePageTest, AValueBeingTypedStaysWithItsNoteWhenTheScaleChangesAndNothingIsSent) {
  const size_t mark = f.Mark();
  auto* field = dynamic_cast<CHfcCtrlCharEditText*>(Field(ScalePage::kFirstOctaveNote, 4));
  ASSERT_NE(nullptr, field);
  // Read before the edit, to show later that the typed value did not land on the same note of
  // scale 1.
  const int scale1Before = GlobalValue(0x81000000u + 12 + 4);
  field->SetFocus(0);
  ASSERT_TRUE(field->EnterEdit(nullptr));
  field->SetSelectionAll();
  host.Type("-17");
  // Return is never pressed, so the scale change itself must store the open text. It has to do so
  // under the old id, 0x81000004, before the field moves on to 0x81000010.
  page->OnUserOctaveChanged(1);
  EXPECT_EQ(GlobalValue(0x81000004u), -17);
  EXPECT_EQ(GlobalValue(0x81000000u + 12 + 4), scale1Before);
  EXPECT_EQ(Bound(ScalePage::kFirstOctaveNote, 4), 0x81000010);
  EXPECT_EQ(f.TraceSince(mark), Strings{});
}

TEST_F(GlobalUserScalePageTest, TheUtilityMenuOffersTheScaleCommandsInOrder) {
  EXPECT_EQ(MenuTexts(page), (Strings{"Write Global Setting", "Copy Scale", "-", "Load...", "Save...", "-", "Import...",
                            "Export...", "-", "Receive All", "Transmit All", "Receive Global Data",
                            "Transmit Global Data"}));
}

}  // namespace
}  // namespace globalpagetest
