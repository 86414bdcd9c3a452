// The parameter-value pickers end to end: the parameter skin with its list
// of 25 lines at the top, the modes they address and the auditions a pick is
// heard under, and the modulation sources a parameter does not accept shown
// but not pickable.

#include "editor/browsers/ParamBrowsers.h"
#include "model/StringConverter.h"
#include "tests/editor/browsers/PickerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pickertest::kArpPattern;
using pickertest::kParamLayout;

constexpr int kArpGate = 0x0303;          // program play
constexpr int kAmsSource = 0x0108;        // program edit: sources 0-2 and 8-46 valid
constexpr int kProtectPrograms = static_cast<int>(0x80000205u);  // global, off/on
constexpr int kExtChannel = 2;            // external-control set
constexpr int kGlobalArpPattern = 0x5400; // global: the pattern the arpeggio page shows

using ParamPickers = pickertest::CPickerTest;

TEST_F(ParamPickers, TheListShowsTwentyFiveLinesFromTheTopInTheParameterSkin) {
  ASSERT_TRUE(Open(new ParamBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Select Parameter"), kParamLayout));
  EXPECT_EQ(21, List()->mRect.top);
  EXPECT_EQ(350, List()->GetHeight());
  EXPECT_EQ(25, List()->GetNumViewLines());
  EXPECT_EQ(ValuePickerFrame::kScrollPage, picker->GetScrollBar()->GetPageSize());
  for (const CHfcControl* control : picker->GetControls()) {
    EXPECT_GE(control->mRect.top, 21) << "nothing but the background above the list: control " << control->mId;
  }
  SParamDesc desc{};
  ASSERT_TRUE(picker->GetParamDesc(&desc, eModeProgPlay, kArpPattern));
  ASSERT_EQ(desc.max - desc.min + 1, List()->GetNumItems());
  const std::string text = desc.converter->Format(desc.min);
  EXPECT_EQ(std::string(text.c_str()), Captions()[0]) << "the long text, unchanged";
  EXPECT_EQ(140, picker->GetOKSwitch()->mRect.left);
  EXPECT_EQ(49, picker->GetCancelSwitch()->mRect.left);
  EXPECT_EQ(385, picker->GetOKSwitch()->mRect.top);
}

// Cancel ends the audition without keeping it: the whole current sound
// returns, also what changed beside the picked parameter meanwhile.
TEST_F(ParamPickers, CancelReturnsTheWholeCurrentSound) {
  const int pattern = Value(eModeProgPlay, kArpPattern);
  const int gate = Value(eModeProgPlay, kArpGate);
  ASSERT_TRUE(Open(new ParamBrowser(f.synth.get(), eModeProgPlay, kArpPattern, "Select Parameter"), kParamLayout));
  ClickItem(pattern == 2 ? 3 : 2);
  EXPECT_TRUE(f.synth->GetAuditionState());
  EXPECT_NE(pattern, Value(eModeProgPlay, kArpPattern));
  EXPECT_EQ(Value(eModeProgPlay, kArpPattern), Received(eModeProgPlay, kArpPattern));
  Put(eModeProgPlay, kArpGate, gate == 40 ? 41 : 40);
  ClickCancel();
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(pattern, Value(eModeProgPlay, kArpPattern));
  EXPECT_EQ(gate, Value(eModeProgPlay, kArpGate));
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
}

TEST_F(ParamPickers, AGlobalPickStaysAfterCancel) {
  Put(eModeGlobal, kProtectPrograms, 0);
  ASSERT_TRUE(Open(new GlobalParamBrowser(f.synth.get(), kProtectPrograms, "Global Parameter"), kParamLayout));
  EXPECT_EQ(eModeGlobal, picker->GetTargetMode());
  ASSERT_EQ(2, List()->GetNumItems());
  EXPECT_EQ(0, Selected());
  ClickItem(1);
  EXPECT_FALSE(f.synth->GetAuditionState()) << "no audition for a global parameter";
  EXPECT_EQ(1, Value(eModeGlobal, kProtectPrograms));
  ClickCancel();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(1, Value(eModeGlobal, kProtectPrograms));
}

// Outside Global mode the instrument refuses the external-control audition,
// so Cancel takes nothing back.
TEST_F(ParamPickers, ARefusedExternalControlAuditionKeepsThePick) {
  const int before = Value(eModeExtControl, kExtChannel);
  ASSERT_GE(before, 0);
  ASSERT_TRUE(Open(new ExtCtrlParamBrowser(f.synth.get(), kExtChannel, "ExtCtrl Parameter"), kParamLayout));
  EXPECT_EQ(eModeExtControl, picker->GetTargetMode());
  const int pick = before == 4 ? 5 : 4;
  ClickItem(pick);
  EXPECT_FALSE(f.synth->GetAuditionState());
  host.Key(27);
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(pick, Value(eModeExtControl, kExtChannel));
}

// In Global mode the arpeggio-pattern audition runs: Cancel puts the pattern
// selection back.
TEST_F(ParamPickers, InGlobalModeTheArpeggioPatternAuditionRestoresThePattern) {
  ASSERT_EQ(eModeGlobal, f.synth->PutMode(eModeGlobal));
  const int before = Value(eModeGlobal, kGlobalArpPattern);
  ASSERT_GE(before, 0);
  ASSERT_TRUE(Open(new GlobalArpParamBrowser(f.synth.get(), kGlobalArpPattern, "User Arpeggio Parameter"), kParamLayout));
  EXPECT_EQ(645, List()->GetNumItems());
  const int pick = before == 9 ? 10 : 9;
  ClickItem(pick);
  EXPECT_TRUE(f.synth->GetAuditionState());
  EXPECT_EQ(pick, Value(eModeGlobal, kGlobalArpPattern));
  ClickCancel();
  EXPECT_FALSE(f.synth->GetAuditionState());
  EXPECT_EQ(before, Value(eModeGlobal, kGlobalArpPattern));
}

TEST_F(ParamPickers, SourcesTheParameterDoesNotAcceptAreShownButCannotBePicked) {
  Put(eModeProgEdit, kAmsSource, 1);
  ASSERT_EQ(1, Value(eModeProgEdit, kAmsSource));
  ASSERT_TRUE(Open(new ParamBrowserForAMSSource(f.synth.get(), eModeProgEdit, kAmsSource, "Select AMS Source"),
                   kParamLayout));
  ASSERT_EQ(51, List()->GetNumItems());
  std::vector<int> enabled;
  for (int i = 0; i < 51; ++i) {
    if (List()->GetItem(i)->mEnabled) enabled.push_back(i);
  }
  std::vector<int> valid{0, 1, 2};
  for (int s = 8; s <= 46; ++s) valid.push_back(s);
  EXPECT_EQ(valid, enabled);
  EXPECT_EQ(valid, EnabledValues());
  EXPECT_EQ(0, List()->GetItem(5)->mUser1) << "a disabled source keeps the default value";
  EXPECT_EQ(1, Selected());
  ClickItem(5);
  EXPECT_FALSE(f.synth->GetAuditionState()) << "nothing picked";
  EXPECT_EQ(1, Value(eModeProgEdit, kAmsSource));
  EXPECT_EQ(1, Selected());
  ClickItem(9);
  EXPECT_TRUE(f.synth->GetAuditionState());
  EXPECT_EQ(9, Value(eModeProgEdit, kAmsSource));
  EXPECT_EQ(9, Received(eModeProgEdit, kAmsSource));
  ClickOK();
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
}

// Stepping with the arrow keys picks each accepted source in turn and passes
// over the others.
TEST_F(ParamPickers, TheArrowKeysStepOverUnacceptedSources) {
  Put(eModeProgEdit, kAmsSource, 1);
  ASSERT_TRUE(Open(new ParamBrowserForAMSSource(f.synth.get(), eModeProgEdit, kAmsSource, "Select AMS Source"),
                   kParamLayout));
  ClickItem(2);
  EXPECT_EQ(2, Value(eModeProgEdit, kAmsSource));
  host.Key(31);  // down
  EXPECT_EQ(8, Value(eModeProgEdit, kAmsSource));
  EXPECT_EQ(8, Received(eModeProgEdit, kAmsSource));
  host.Key(30);  // up
  EXPECT_EQ(2, Value(eModeProgEdit, kAmsSource));
  host.Key(27);
  host.Tick();
  EXPECT_FALSE(host.IsOpen());
  EXPECT_EQ(1, Value(eModeProgEdit, kAmsSource)) << "Escape restored the sound";
}

TEST_F(ParamPickers, ACurrentSourceThatIsNotAcceptedShowsNoSelection) {
  Put(eModeProgEdit, kAmsSource, 5);
  ASSERT_EQ(5, Value(eModeProgEdit, kAmsSource));
  ASSERT_TRUE(Open(new ParamBrowserForAMSSource(f.synth.get(), eModeProgEdit, kAmsSource, "Select AMS Source"),
                   kParamLayout));
  EXPECT_EQ(-1, Selected());
  EXPECT_EQ(0, List()->GetCurrentLine());
}

// A parameter without a validity row offers every value.
TEST_F(ParamPickers, WithoutAValidityRowEverySourceIsOffered) {
  ASSERT_TRUE(Open(new ParamBrowserForAMSSource(f.synth.get(), eModeProgPlay, kArpPattern, "Select AMS Source"),
                   kParamLayout));
  EXPECT_EQ(645, List()->GetNumItems());
  EXPECT_EQ(645u, EnabledValues().size());
}

}  // namespace
