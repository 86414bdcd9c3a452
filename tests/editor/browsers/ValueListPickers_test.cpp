// The value-list pickers end to end: hosted as the main window hosts them,
// played through the window, against the simulated instrument. Opening shows
// the current value without writing; each pick is sent at once under an
// audition begun by the first; OK keeps, Cancel and its other ways restore.

#include "editor/browsers/CategoryBrowsers.h"
#include "editor/browsers/ParamBrowsers.h"
#include "editor/browsers/ValueListBrowsers.h"
#include "editor/shell/XEUtilsSynth.h"
#include "sections/SoundRecords.h"
#include "tests/editor/browsers/PickerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using pickertest::CPickerTest;
using pickertest::kArpPattern;
using pickertest::kKitLayerSwitch;
using pickertest::kKitSample;
using pickertest::kKitSampleKind;
using pickertest::kOsc1MonoStereo;
using pickertest::kOsc1Sample;
using pickertest::kOsc1SampleOn;
using pickertest::kOscMode;

constexpr int kRiff = 0x0112;        // program play, 0-383

// Both ends are included, so Range(57, 97) holds 41 values. The last must not be below the first,
// as the size is computed unsigned from their difference.
std::vector<int> Range(int first, int last) {
  std::vector<int> out(static_cast<size_t>(last - first + 1));
  std::iota(out.begin(), out.end(), first);
  return out;
}

// Adds to the picker fixture a count of the audition notices, with which a test can tell one
// audition from several.
class ValueListPickers : public CPickerTest {
protected:
  // The flag is compared as a number: true counts the notices whose value is 1, false those whose
  // value is 0.
  int AuditionNotices(bool on) {
    int n = 0;
    for (const auto& notice : f.recorder.Of("audition")) n += notice.a == on;
    return n;
  }
};

TEST_F(ValueListPickers, OpeningShowsTheCurrentValueScrolledFifteenRowsAheadWithoutWriting) {
  // (current riff, first shown line): the cell 15 rows below stays in view,
  // or the last cell when fewer follow.
  const struct {
    int riff, firstLine;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {100, 91}, {368, 359}, {383, 359}};
  for (const auto& c : cases) {
    Put(eModeProgPlay, kRiff, c.riff);
    // Pending work from Put is run before the mark is taken, so that the test's own write is not
    // mistaken for one made by opening the picker.
    platform::RunPending();
    const size_t before = f.Mark();
    f.recorder.notices.clear();
    ASSERT_TRUE(Open(new AuditionRiffBrowser(f.synth.get(), eModeProgPlay, kRiff, "Select Audition Riff")));
    EXPECT_EQ(384, List()->GetNumItems());
    EXPECT_EQ("000: Off", Captions().front());
    EXPECT_EQ(c.riff, Selected()) << c.riff;
    EXPECT_EQ(c.firstLine, List()->GetCurrentLine()) << c.riff;
    EXPECT_EQ(c.firstLine, picker->GetScrollBar()->GetIntValue()) << c.riff;
    EXPECT_EQ(384 - 25, picker->GetScrollBar()->GetMaxIntValue());
    EXPECT_FALSE(f.synth->GetAuditionState());
    EXPECT_TRUE(NothingSentSince(before)) << "nothing was written";
    // The page must be gone before the next round opens another. Cancel ends the picker and the
    // following tick closes it, which the assertion below confirms.
    ClickCancel();
    host.Tick();
    ASSERT_FALSE(host.IsOpen());
  }
}

// Without an item of the current value nothing is scrolled: an empty list
// (no section owns the parameter) keeps its first line at 0, not -1.
TEST_F(ValueListPickers, WithoutAnItemOfTheCurrentValueTheListIsNotScrolled) {
  // A mode and parameter without an owning section, so the picker finds neither items nor a
  // current value. It is opened with the parameter picker's own layout.
  ASSERT_TRUE(Open(new ParamBrowser(f.synth.get(), static_cast<eMode>(5), 0x0300, "Select Parameter"), pickertest::kParamLayout));
  // -1 is the mark for no current value. Taken as a row to scroll to, it would give the negative
  // first line that the checks below rule out.
  EXPECT_EQ(-1, picker->GetInitialValue());
  EXPECT_EQ(0, List()->GetNumItems());
  EXPECT_EQ(0, List()->GetCurrentLine());
  EXPECT_EQ(0, picker->GetScrollBar()->GetIntValue());
  // Clicking OK with nothing picked must leave the page open even after a tick. Cancel still works
  // on an empty list.
  ClickOK();
  host.Tick();
  EXPECT_TRUE(host.IsOpen()) << "OK needs a pick";
  ClickCancel();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(ValueListPickers, ThePicksAreSentAtOnceUnderOneAuditionAndOKKeepsTheLast) {
  const int before = Value(eModeProgPlay, kArpPattern);
  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  EXPECT_EQ(645, List()->GetNumItems());
  // The pick has to differ from the current value; otherwise the value would match even if the
  // click had sent nothing.
  const int first = before == 7 ? 8 : 7;
  ClickItem(first);
  // Checked right after the click, without a tick or OK: the pick itself sends the value.
  EXPECT_EQ(first, Received(eModeProgPlay, kArpPattern));
  EXPECT_TRUE(f.synth->GetAuditionState());
  EXPECT_EQ(first, Selected());
  ClickItem(first + 3);
  EXPECT_EQ(first + 3, Received(eModeProgPlay, kArpPattern));
  // Pending work is run before counting, so that a second notice still waiting in the queue would
  // show up.
  platform::RunPending();
  EXPECT_EQ(1, AuditionNotices(true)) << "later picks do not begin it again";
  ClickOK();
  // OK ends the audition at once, whereas the page stays until the next tick. The two are
  // therefore checked on either side of it.
  EXPECT_FALSE(f.synth->GetAuditionState());
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(first + 3, Value(eModeProgPlay, kArpPattern));
}

TEST_F(ValueListPickers, CancelRestoresTheSoundFromBeforeTheFirstPick) {
  const int before = Value(eModeProgPlay, kArpPattern);
  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  ClickItem(20);
  // The second pick shows that Cancel goes back to the value from before the picker opened and not
  // to the previous pick, 20.
  ClickItem(30);
  EXPECT_EQ(30, Received(eModeProgPlay, kArpPattern));
  // Taken after both picks, so the trace holds just what Cancel sends.
  const size_t mark = f.Mark();
  ClickCancel();
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(before, Value(eModeProgPlay, kArpPattern));
  const auto trace = f.TraceSince(mark);
  // Looking at the value alone would not show that the instrument was told. The trace must also
  // contain the entry for the whole current program.
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Cur " + std::to_string(Z52407::kCurProgram)), trace.end())
      << "the saved program goes back to the instrument";
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(ValueListPickers, EscapeOnceTheListWasClickedAndAPressOnTheVeilCancelToo) {
  const int before = Value(eModeProgPlay, kArpPattern);
  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  ClickItem(40);
  ASSERT_EQ(40, Value(eModeProgPlay, kArpPattern));
  // Escape is sent as a key below and needs the focus, which the list gets from the click on an
  // item.
  EXPECT_TRUE(List()->IsFocused()) << "the list took the keys when it was clicked";
  host.Key(27);
  EXPECT_TRUE(picker->IsCancelDone());
  EXPECT_EQ(before, Value(eModeProgPlay, kArpPattern));
  host.Tick();
  EXPECT_FALSE(host.IsOpen());

  // The first round restored the value, so `before` is still the right reference for this second
  // round, which cancels by a press outside the picker.
  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  ClickItem(41);
  ASSERT_EQ(41, Value(eModeProgPlay, kArpPattern));
  ClickVeil();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(before, Value(eModeProgPlay, kArpPattern));
}

TEST_F(ValueListPickers, ADoubleClickOrReturnPicksAndEndsAsOKDoes) {
  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  // The second argument is the click count. The one double-click both picks item 12 and finishes,
  // without a press on OK.
  ClickItem(12, 2);
  EXPECT_TRUE(picker->IsOKDone());
  EXPECT_FALSE(f.synth->GetAuditionState());
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(12, Value(eModeProgPlay, kArpPattern));

  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  // The click picks 14 and gives the list the focus. The down key then moves to 15 and sends it,
  // and Return (13) keeps that last pick.
  ClickItem(14);
  host.Key(31);  // down: the next pattern is picked in turn
  EXPECT_EQ(15, Value(eModeProgPlay, kArpPattern));
  host.Key(13);
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(15, Value(eModeProgPlay, kArpPattern));
}

TEST_F(ValueListPickers, TheWheelMovesTwoLinesANotchUpForAPositiveTurn) {
  // Pattern 0 makes the list open at its first line, so the line numbers below count from a known
  // start.
  Put(eModeProgPlay, kArpPattern, 0);
  ASSERT_TRUE(Open(new ArpeggioPatternBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Load ArpeggioPattern")));
  ASSERT_EQ(0, List()->GetCurrentLine());
  Wheel(1);
  EXPECT_EQ(0, List()->GetCurrentLine()) << "clamped at the top";
  Wheel(-1);
  Wheel(-1);
  // Two notches down at two lines each. The turn against the top edge before them left nothing to
  // make up for, or the list would now stand at 2.
  EXPECT_EQ(4, List()->GetCurrentLine());
  EXPECT_EQ(4, picker->GetScrollBar()->GetIntValue());
  Wheel(1);
  EXPECT_EQ(2, List()->GetCurrentLine());
  // 400 notches would be 800 lines, well past the last first line of 645 - 25 = 620.
  for (int i = 0; i < 400; ++i) Wheel(-1);
  EXPECT_EQ(645 - 25, List()->GetCurrentLine()) << "clamped at the end";
}

TEST_F(ValueListPickers, AnArrowKeyPastTheLastShownLineScrollsTheListAndItsBar) {
  Put(eModeProgPlay, kRiff, 0);
  ASSERT_TRUE(Open(new AuditionRiffBrowser(f.synth.get(), eModeProgPlay, kRiff, "Select Audition Riff")));
  // With the first line at 0 and 25 lines shown, item 24 is the last one in view, and a click on
  // it does not scroll.
  ClickItem(24);
  ASSERT_EQ(0, List()->GetCurrentLine());
  host.Key(31);
  // Moving with the key also picks: riff 25 is written, and the list scrolls by just the one line
  // needed to show it.
  EXPECT_EQ(25, Value(eModeProgPlay, kRiff));
  EXPECT_EQ(1, List()->GetCurrentLine());
  EXPECT_EQ(1, picker->GetScrollBar()->GetIntValue());
}

TEST_F(ValueListPickers, TheRiffPickerPutsTheRiffBackOnCancel) {
  Put(eModeProgPlay, kRiff, 5);
  ASSERT_TRUE(Open(new AuditionRiffBrowser(f.synth.get(), eModeProgPlay, kRiff, "Select Audition Riff")));
  ClickItem(9);
  EXPECT_EQ(9, Received(eModeProgPlay, kRiff));
  // As this audition has no saved sound to go back to, Cancel has to write the old riff itself, as
  // the checks below show.
  EXPECT_TRUE(f.synth->GetAuditionState()) << "its audition saves nothing but runs";
  ClickCancel();
  EXPECT_EQ(5, Received(eModeProgPlay, kRiff)) << "put back and sent";
  EXPECT_EQ(5, Value(eModeProgPlay, kRiff));
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
}

// Outside Global mode the instrument refuses a drum-kit audition: the pick
// stays applied and Cancel takes nothing back.
TEST_F(ValueListPickers, ARefusedAuditionKeepsThePicks) {
  // These two settings come first because the same oscillator parameter holds a multisample or a
  // drum kit depending on the oscillator mode. Mode 2 is the one in which it lists drum kits.
  Put(eModeProgEdit, kOsc1SampleOn, 1);
  Put(eModeProgEdit, kOscMode, 2);
  ASSERT_TRUE(Open(new DrumKitBrowser(f.synth.get(), eModeProgEdit, kOsc1Sample, "Select Drum Kit")));
  EXPECT_EQ(57, List()->GetNumItems());
  // A find result of 0 means that the caption begins with this text; the kit's name may follow.
  EXPECT_EQ(0, Captions()[0].find("000  (INT)")) << Captions()[0];
  EXPECT_EQ(0, Captions()[40].find("040  (USER)")) << Captions()[40];
  EXPECT_EQ(0, Captions()[56].find("056  (GM)")) << Captions()[56];
  const int before = Value(eModeProgEdit, kOsc1Sample);
  const int pick = before == 3 ? 4 : 3;
  ClickItem(pick);
  // The value is sent although the audition is refused, so the audition state has to be checked
  // separately.
  EXPECT_EQ(pick, Received(eModeProgEdit, kOsc1Sample));
  EXPECT_FALSE(f.synth->GetAuditionState());
  ClickCancel();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  // Without an audition there is no saved state for Cancel to restore, so the pick stays while the
  // page closes as usual.
  EXPECT_EQ(pick, Value(eModeProgEdit, kOsc1Sample));
}

TEST_F(ValueListPickers, TheDrumSampleMenuListsOneCategoryOfTheMonoSet) {
  // The layer is switched on and the sample kind set to 0 before opening, because the picker lists
  // the set that this kind selects.
  Put(eModeDrumKit, kKitLayerSwitch, 1);
  Put(eModeDrumKit, kKitSampleKind, 0);
  ASSERT_TRUE(Open(new DrumSampleBrowser(f.synth.get(), eModeDrumKit, kKitSample, "Select DrumSample")));
  XEDropdownList* menu = Menu(ValuePickerFrame::kIdCategoryMenu);
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(15, menu->GetItemCount());
  const int all = List()->GetNumItems();
  // A lower bound and not an exact count: the categories tested here reach up to sample 482, so at
  // least 483 must be listed.
  EXPECT_GE(all, 483);
  EXPECT_EQ(Range(0, all - 1), Values());
  EXPECT_EQ(51, List()->mRect.top) << "the top area holds the menu";
  Choose(menu, 3);  // "SD Normal"
  // The menu's value is one below the chosen position, because the entry for all samples takes
  // position 0.
  EXPECT_EQ(2, menu->GetIntValue());
  EXPECT_EQ(Range(57, 97), Values());
  // The menu at the top leaves room for 23 lines instead of 25. The 41 samples from 57 to 97
  // therefore scroll by at most 18.
  EXPECT_EQ(41 - 23, picker->GetScrollBar()->GetMaxIntValue());
  Choose(menu, 14);  // "SE"
  EXPECT_EQ(Range(425, 482), Values());
  EXPECT_EQ(58 - 23, picker->GetScrollBar()->GetMaxIntValue());
  Choose(menu, 0);
  EXPECT_EQ(all, List()->GetNumItems());
}

TEST_F(ValueListPickers, WithTheStereoSetACategoryListsNothing) {
  Put(eModeDrumKit, kKitLayerSwitch, 1);
  Put(eModeDrumKit, kKitSampleKind, 1);
  // Makes sure that kind 1 was really stored; with the mono set still active, the empty list
  // expected below would be the wrong result.
  ASSERT_EQ(1, Value(eModeDrumKit, kKitSampleKind));
  ASSERT_TRUE(Open(new DrumSampleBrowser(f.synth.get(), eModeDrumKit, kKitSample, "Select DrumSample")));
  const int all = List()->GetNumItems();
  EXPECT_GT(all, 0);
  Choose(Menu(ValuePickerFrame::kIdCategoryMenu), 3);
  // An empty category must not stick: choosing all again brings back the full list.
  EXPECT_EQ(0, List()->GetNumItems());
  Choose(Menu(ValuePickerFrame::kIdCategoryMenu), 0);
  EXPECT_EQ(all, List()->GetNumItems());
}

TEST_F(ValueListPickers, EachEffectSlotListsTheTypesItAccepts) {
  // The ids cover slots with different type ranges and different rows of accepted types, so the
  // expected lists are worked out for each slot and not written down.
  for (int id : {0x400, 0x401, 0x404, 0xA00, 0xA01, 0xD00}) {
    ASSERT_TRUE(Open(new EffectBrowser(f.synth.get(), eModeProgPlay, id, "Select Effect")));
    SParamDesc desc{};
    ASSERT_TRUE(picker->GetParamDesc(&desc, eModeProgPlay, id));
    const Z52407::SFxTypeList* row = Z52407::GetFxTypeList(eModeProgPlay, id);
    ASSERT_NE(nullptr, row);
    std::vector<int> accepted;
    // The parameter's range comes first and the slot's row second: a type is expected if it lies
    // between min and max and its flag is 1.
    for (int t = desc.min; t <= desc.max; ++t) {
      if (row->valid[t] == 1) accepted.push_back(t);
    }
    EXPECT_EQ(accepted, Values()) << std::hex << id;
    XEDropdownList* menu = Menu(ValuePickerFrame::kIdCategoryMenu);
    ASSERT_NE(nullptr, menu);
    // The highest menu value depends on the slot's range: 11 with the extra entry, 10 without it.
    EXPECT_EQ(desc.max > 119 ? 11 : 10, menu->mIntMax) << "Double Size offered only above 119";
    Choose(menu, 9);  // "Delay": 88-104
    std::vector<int> delays;
    for (int t : accepted) {
      // The category narrows what the slot accepts and does not replace it. If a slot accepts no
      // type from 88 to 104, the expected list is empty.
      if (t >= 88 && t <= 104) delays.push_back(t);
    }
    EXPECT_EQ(delays, Values()) << std::hex << id;
    ClickCancel();
    host.Tick();
    ASSERT_FALSE(host.IsOpen());
  }
}

TEST_F(ValueListPickers, ChangingTheCategoryKeepsThePickOnlyWhileItIsListed) {
  Put(eModeDrumKit, kKitLayerSwitch, 1);
  Put(eModeDrumKit, kKitSampleKind, 0);
  ASSERT_TRUE(Open(new DrumSampleBrowser(f.synth.get(), eModeDrumKit, kKitSample, "Select DrumSample")));
  XEDropdownList* menu = Menu(ValuePickerFrame::kIdCategoryMenu);
  Choose(menu, 3);  // "SD Normal": 57-97
  ClickItem(3);     // sample 60
  // mUser1 holds the sample number, not the row: row 3 of a list that starts at 57 is sample 60.
  // This number is what identifies the pick when the list is built anew.
  ASSERT_EQ(60, List()->GetSelectedItem()->mUser1);
  Choose(menu, 0);  // all again: still listed, still picked
  ASSERT_NE(nullptr, List()->GetSelectedItem());
  EXPECT_EQ(60, List()->GetSelectedItem()->mUser1);
  EXPECT_EQ(1, picker->GetOKSwitch()->GetIntValue());
  Choose(menu, 1);  // "BD Normal": the pick is gone
  // Sample 60 is not in this category, so the selection is cleared, and OK goes back to disabled
  // and unlit as before a first pick.
  EXPECT_EQ(nullptr, List()->GetSelectedItem());
  EXPECT_FALSE(picker->GetOKSwitch()->mEnabled);
  EXPECT_EQ(0, picker->GetOKSwitch()->GetIntValue());
  EXPECT_TRUE(picker->GetCancelSwitch()->mEnabled);
  ClickOK();
  host.Tick();
  EXPECT_TRUE(host.IsOpen()) << "OK is disabled";
}

TEST_F(ValueListPickers, TheMultisampleMenuFiltersUnlessTheOscillatorPlaysDrums) {
  // Oscillator mode, sample switch and mono/stereo setting decide which multisamples are listed,
  // so they are set before the picker opens.
  Put(eModeProgEdit, kOscMode, 0);
  Put(eModeProgEdit, kOsc1SampleOn, 1);
  Put(eModeProgEdit, kOsc1MonoStereo, 0);
  ASSERT_TRUE(Open(new MultisampleBrowser(f.synth.get(), eModeProgEdit, kOsc1Sample, "Select Multisample", false)));
  XEDropdownList* menu = Menu(ValuePickerFrame::kIdCategoryMenu);
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(17, menu->GetItemCount());
  Choose(menu, 16);  // "Drum Wave"
  EXPECT_EQ(Range(325, 359), Values());
  ClickCancel();
  host.Tick();

  // In mode 2 the same parameter chooses a drum kit. The picker then offers the 57 kits and has no
  // category menu, so the lookup of the menu gives null.
  Put(eModeProgEdit, kOscMode, 2);
  ASSERT_TRUE(Open(new MultisampleBrowser(f.synth.get(), eModeProgEdit, kOsc1Sample, "Select Drumkit", true)));
  EXPECT_EQ(nullptr, Menu(ValuePickerFrame::kIdCategoryMenu));
  EXPECT_EQ(57, List()->GetNumItems());
  EXPECT_EQ(0, Captions()[33].find("033  (USER)")) << Captions()[33];
}

TEST_F(ValueListPickers, TheExternalControlSetsAreListedByNumberAndName) {
  ASSERT_TRUE(Open(new ExtCtrlBrowser(f.synth.get(), eModeProgPlay, 0, "Select External Controllers")));
  // The picker is opened for program play, yet it works on the external-control mode: the target
  // mode is its own and not the one passed in.
  EXPECT_EQ(eModeExtControl, picker->GetTargetMode());
  ASSERT_EQ(128, List()->GetNumItems());
  EXPECT_EQ(XEUtils::GetExternalControlName(f.synth.get(), 0), Captions()[0]);
  EXPECT_EQ(XEUtils::GetExternalControlName(f.synth.get(), 127), Captions()[127]);
  // The names come from the same helper as the expected captions, so this line checks
  // independently that the number stands in front.
  EXPECT_EQ(0, Captions()[127].find("127:"));
}

}  // namespace
