// The realtime controls of the panel: the knobs, their pages and labels,
// EXT CTRL, the arpeggiator switches, and what a turned knob tells the host.

#include "tests/editor/main/RealtimePanelFixture.h"

#include "foundation/Parameter.h"
#include "model/IGlobalArraySection.h"
#include "model/ISoundSection.h"
#include "model/SParamDesc.h"

namespace paneltest {
namespace {

using Labels = std::vector<std::string>;

// The text is cut at the first carriage return, line feed or NUL, then loses its dots and hash
// signs, then its trailing blanks; leading blanks stay. "A.B#C  \nrest" is cut to "A.B#C  ",
// becomes "ABC  " and ends as "ABC". The NUL case gives its length of 10, since a plain literal
// would end at the NUL and never test the cut.
TEST(KnobLabelText, TheAssignmentTextUpToItsLineBreakWithoutMarksOrTrailingSpaces) {
  const struct {
    std::string assignment, label;
  } cases[] = {
      {"Knob Mod.1 \r\r(CC#17)", "Knob Mod1"},
      {"Portamento Time \r(CC#05)", "Portamento Time"},
      {"Master Volume", "Master Volume"},
      {"Off", "Off"},
      {"", ""},
      {"    ", ""},
      {"#.#", ""},
      {"A.B#C  \nrest", "ABC"},
      {std::string("Pan \0later", 10), "Pan"},
      {"\r(CC#17)", ""},
      {" lead", " lead"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Z52407BackgroundLayer::KnobLabelText(c.assignment), c.label) << c.assignment;
  }
}

TEST_F(RealtimePanelTest, TheKnobsSwitchesAndLabelsStandWhereThePanelHasThem) {
  const struct {
    int id, subId, left, top, value;
    // False marks the controls that must have no listener at all, so that they report nothing to
    // the panel.
    bool listened;
  } cases[] = {
      {80155, 0, 36, 12, 1, true},  {80155, 1, 36, 25, 0, true},  {80155, 2, 36, 38, 0, true},
      {80158, 0, 34, 63, 0, true},  {80159, 0, 111, 23, -1, true}, {80160, 0, 173, 23, -1, true},
      {80161, 0, 235, 23, -1, true}, {80162, 0, 297, 23, -1, true}, {80146, 0, 93, 13, 0, false},
      {80149, 0, 279, 13, 0, false}, {80150, 0, 93, 49, 0, false}, {80153, 0, 279, 49, 0, false},
      {80167, 0, 232, 63, -1, true}, {80168, 0, 170, 63, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.id << "/" << c.subId);
    CHfcControl* control = Control(c.id, c.subId);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->mRect.left, c.left);
    EXPECT_EQ(control->mRect.top, c.top);
    EXPECT_TRUE(control->mVisible);
    EXPECT_EQ(control->mListener != nullptr, c.listened);
    // A value of -1 in the table means that the value is not checked here, as for the knobs, whose
    // position follows their parameter.
    if (c.value >= 0) {
      EXPECT_EQ(control->GetIntValue(), c.value);
    }
  }
  EXPECT_EQ(Knob(0)->GetStep(), 1);
  // The labels under the knobs stay empty on every page.
  EXPECT_EQ((Labels{Label(4), Label(5), Label(6), Label(7)}), (Labels{"", "", "", ""}));
}

TEST_F(RealtimePanelTest, PageAShowsItsFixedNamesAndTheKnobsTheirParameters) {
  ASSERT_EQ(Rtc().GetParamI(kPage), 0);
  EXPECT_EQ(KnobLabels(), (Labels{"CUTOFF", "RESONANCE", "EG INTENSITY", "EG RELEASE"}));
  // A knob counts from zero whatever its parameter's minimum is. A parameter from -10 to 10, for
  // example, gives a knob from 0 to 20, and the parameter value 0 stands at position 10.
  for (int k = 0; k < 4; ++k) {
    SParamDesc desc{};
    ASSERT_TRUE(Rtc().GetParamDesc(kKnobA + k, &desc));
    EXPECT_EQ(Knob(k)->GetMaxIntValue(), desc.max - desc.min) << k;
    EXPECT_EQ(Knob(k)->GetIntValue(), Rtc().GetParamI(kKnobA + k) - desc.min) << k;
    EXPECT_TRUE(Knob(k)->mEnabled) << k;
  }
}

TEST_F(RealtimePanelTest, TurningAKnobOnPageATellsTheHostItsParameterAsAFraction) {
  Z52407::ISection* automation = f.synth->GetAutomation();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int before = Rtc().GetParamI(kKnobA + k);
    // A negative drag is upward and raises the value by one unit a pixel, so -10 gives +10. The
    // starting value must lie at least 10 below the parameter's maximum, or clamping would break
    // the expectation.
    Drag(Knob(k), -10);
    const int after = Rtc().GetParamI(kKnobA + k);
    EXPECT_EQ(after, before + 10);
    SParamDesc desc{};
    ASSERT_TRUE(automation->GetParamDescByIndex(static_cast<uint32_t>(k), &desc));
    // Both ends of the range count as steps, hence the + 1: a range of 0 to 127 has 128.
    const int steps = desc.max - desc.min + 1;
    // The value is told twice inside one begin and end pair, first as it stood before the turn and
    // then as the turn left it. The order matters, as the host takes the values between begin and
    // end as one gesture.
    EXPECT_EQ(TakeHostCalls(),
              (std::vector<SHostCall>{Begin(k), Automate(k, CParameter::RegulateFromInt(before, steps, desc.min)),
                                      Automate(k, CParameter::RegulateFromInt(after, steps, desc.min)), End(k)}));
    Refresh();
    // The knob's position is compared with the parameter itself, without taking off a minimum, so
    // this holds for parameters that begin at 0.
    EXPECT_EQ(Knob(k)->GetIntValue(), after);
  }
}

// A turned knob shows its new position with the input that turned it, as
// the window host ends the input's batch, not at the panel's next refresh.
TEST_F(RealtimePanelTest, ATurnedKnobShowsItsNewPositionWithTheInputBeforeAnyRefresh) {
  CHfcCtrlKnob* knob = Knob(0);
  ASSERT_NE(knob, nullptr);
  int left = 0, top = 0, x = 0, y = 0;
  // The knob's corner and its middle are both turned into window coordinates: the corner frames
  // the pixels to compare, the middle is where the pointer presses.
  testsupport::CBrowserPageHost::WindowPoint(knob, 0, 0, &left, &top);
  testsupport::CBrowserPageHost::WindowPoint(knob, knob->GetWidth() / 2, knob->GetHeight() / 2, &x, &y);
  // Copies the knob's rectangle out of the whole screen's pixels, row by row, so that a change
  // elsewhere on the panel cannot make the comparison pass.
  const auto shown = [&] {
    const std::vector<uint32_t> screen = host.screen.Snapshot();
    std::vector<uint32_t> pixels;
    for (int row = top; row < top + knob->GetHeight(); ++row) {
      for (int column = left; column < left + knob->GetWidth(); ++column) {
        pixels.push_back(screen[static_cast<size_t>(row) * host.screen.ClientWidth() + column]);
      }
    }
    return pixels;
  };
  // The window host ends each batch of input with the window's flush.
  host.Press(x, y);
  // Flushing after the press puts anything the press itself redraws into the first picture. What
  // differs afterwards comes from the move.
  host.window.FlushUpdateRect();
  const std::vector<uint32_t> before = shown();
  // Moves 20 pixels up with the button held. Neither a tick nor a refresh follows, just the
  // window's flush, so the new picture must come from the input itself.
  host.screen.Pointer({platform::EHostPointerEvent::kMoved, x, y - 20, 0, 1, 1u});
  host.window.FlushUpdateRect();
  EXPECT_EQ(knob->GetIntValue(), Rtc().GetParamI(kKnobA));
  EXPECT_NE(shown(), before);
  host.Release(x, y - 20);
}

TEST_F(RealtimePanelTest, AutomationGoesToHostParameters0To7OfPageAOnly) {
  Z52407::ISection* automation = f.synth->GetAutomation();
  // The host index is the control id less 80159: 80163 gives 4 and 80166 gives 7. The ids just
  // outside that run, 80158 and 80167, must tell the host nothing.
  const struct {
    int id, index;  // index -1: nothing told
  } cases[] = {{80158, -1}, {80159, 0}, {80162, 3}, {80163, 4}, {80166, 7}, {80167, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    main.SetAutomation(c.id);
    if (c.index < 0) {
      EXPECT_TRUE(TakeHostCalls().empty());
      continue;
    }
    SParamDesc desc{};
    ASSERT_TRUE(automation->GetParamDescByIndex(static_cast<uint32_t>(c.index), &desc));
    const float value = CParameter::RegulateFromInt(automation->GetParamI(desc.id), desc.max - desc.min + 1, desc.min);
    EXPECT_EQ(TakeHostCalls(), (std::vector<SHostCall>{Automate(c.index, value)}));
  }
  for (int page : {1, 2}) {
    // The page is written straight into the section with no refresh after it, so the result
    // depends on the page parameter and not on which page switch is lit.
    Rtc().PutParamI(kPage, page);
    main.SetAutomation(80159);
    EXPECT_TRUE(TakeHostCalls().empty()) << page;
  }
}

TEST_F(RealtimePanelTest, TheKnobsOfPagesBAndArpTellTheHostNothing) {
  // A gesture without a value would erase what a host in touch or latch mode
  // recorded for the filter cutoff.
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    host.ClickControl(PageSwitch(page));
    Refresh();
    ASSERT_EQ(Rtc().GetParamI(kPage), page);
    // Drops whatever the page click and the refresh may have told the host, so that the check
    // below covers the drags alone.
    TakeHostCalls();
    for (int k = 0; k < 4; ++k) Drag(Knob(k), -3);
    EXPECT_TRUE(TakeHostCalls().empty());
  }
  // Back on page A the same drag is the host parameter's gesture again.
  host.ClickControl(PageSwitch(0));
  Refresh();
  TakeHostCalls();
  Drag(Knob(0), -3);
  const std::vector<SHostCall> calls = TakeHostCalls();
  // Begin, at least one value and end. The number of values is left open, since this test is about
  // the gesture being back and not about its exact content.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), Begin(0));
  EXPECT_EQ(calls[1].opcode, platform::vst2::kHostAutomate);
  EXPECT_EQ(calls.back(), End(0));
}

TEST_F(RealtimePanelTest, PageBShowsTheSoundsKnobAssignmentsShortened) {
  Z52407::ISoundSection* program = f.synth->GetEditBuffer(f.synth->GetSoundMode());
  ASSERT_NE(program, nullptr);
  // The four knob assignments have consecutive ids, beginning at 3 in multi mode and at 0x106 in
  // the other sound modes.
  const int32_t firstAssign = f.synth->GetSoundMode() == eModeMulti ? 3 : 0x106;
  program->PutParamI(firstAssign, 1);      // Knob Mod.1
  program->PutParamI(firstAssign + 1, 5);  // Master Volume
  program->PutParamI(firstAssign + 2, 6);  // Portamento Time
  program->PutParamI(firstAssign + 3, 0);  // Off
  host.ClickControl(PageSwitch(1));
  Refresh();
  EXPECT_EQ(PageSwitchValues(), (std::vector<int>{0, 1, 0}));
  // "Portamento Time" fills its plate to the ends: the display's short form.
  EXPECT_EQ(KnobLabels(), (Labels{"Knob Mod1", "Master Volume", "Porta Time", "Off"}));
  host.ClickControl(PageSwitch(2));
  Refresh();
  EXPECT_EQ(PageSwitchValues(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(KnobLabels(), (Labels{"ARP GATE", "ARP VELOCITY", "ARP SWING", "TEMPO"}));
}

// A label keeps two blank columns at each end of its plate: "Portamento
// Time" is 59 wide in the labels' face, "Pitch LFO1 Dly" 49.
TEST_F(RealtimePanelTest, ALabelTooWideForItsPlateShortensItsLongWordsThenEndsWithAnEllipsis) {
  // Two blank columns at each end take 4 off the plate. "Portamento Time" needs 59 + 4 = 63, so it
  // is whole at 63 and shortened at 62. "Pitch LFO1 Dly" needs 49 + 4 = 53; at 52 it has no
  // shorter word form to fall back on and is cut with an ellipsis.
  const struct {
    const char* name;
    int plate;
    const char* shown;
  } cases[] = {
      {"Portamento Time", 64, "Portamento Time"}, {"Portamento Time", 63, "Portamento Time"},
      {"Portamento Time", 62, "Porta Time"},      {"Portamento Time", 60, "Porta Time"},
      {"Pitch LFO1 Dly", 54, "Pitch LFO1 Dly"},   {"Pitch LFO1 Dly", 53, "Pitch LFO1 Dly"},
      {"Pitch LFO1 Dly", 52, "Pitch LFO1 D..."},   {"", 60, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Z52407BackgroundLayer::FittedKnobLabel(c.name, c.plate), c.shown) << c.name << " on " << c.plate;
  }
}

TEST_F(RealtimePanelTest, OnPageArpTheFourthKnobMovesAHundredUnitsAPixel) {
  host.ClickControl(PageSwitch(2));
  Refresh();
  EXPECT_EQ(Knob(3)->GetStep(), 100);
  EXPECT_EQ(Knob(2)->GetStep(), 1);
  const int before = Rtc().GetParamI(kKnobA + 3);
  Drag(Knob(3), -2);
  // Two pixels up at 100 units each make 200. The start value must leave that much room below the
  // maximum.
  EXPECT_EQ(Rtc().GetParamI(kKnobA + 3), before + 200);
  // Any other page, or EXT CTRL, puts the step back.
  host.ClickControl(PageSwitch(0));
  Refresh();
  EXPECT_EQ(Knob(3)->GetStep(), 1);
  host.ClickControl(PageSwitch(2));
  Refresh();
  // Makes sure the large step is set again, as otherwise the check after EXT CTRL would pass
  // without EXT CTRL having done anything.
  ASSERT_EQ(Knob(3)->GetStep(), 100);
  host.ClickControl(ExtCtrlSwitch());
  Refresh();
  EXPECT_EQ(Knob(3)->GetStep(), 1);
}

TEST_F(RealtimePanelTest, ExtCtrlHandsTheKnobsToTheExternalControlsAndOffSelectsPageA) {
  Z52407::IGlobalArraySection* sets = f.synth->GetExtControls();
  // Gives the four knobs the controllers 17 to 20, which the labels further down show as CC#017 to
  // CC#020.
  for (int k = 0; k < 4; ++k) sets->PutParamI(6 + k, 17 + k);
  host.ClickControl(PageSwitch(1));
  Refresh();
  host.ClickControl(ExtCtrlSwitch());
  EXPECT_EQ(Rtc().GetParamI(kExtCtrl), 1);
  EXPECT_EQ(ExtCtrlSwitch()->GetIntValue(), 1);
  // Checked both before and after a refresh: the click itself must clear the page switches, and
  // the refresh must not light the one of the page parameter again.
  EXPECT_EQ(PageSwitchValues(), (std::vector<int>{0, 0, 0}));
  Refresh();
  EXPECT_EQ(PageSwitchValues(), (std::vector<int>{0, 0, 0}));
  // The set's texts as they stand (each up to its end).
  EXPECT_EQ(KnobLabels(), (Labels{"CC#017", "CC#018", "CC#019", "CC#020"}));
  // A page switch pressed meanwhile is cleared at once and leaves the page.
  const int page = Rtc().GetParamI(kPage);
  host.ClickControl(PageSwitch(2));
  EXPECT_EQ(PageSwitchValues(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Rtc().GetParamI(kPage), page);
  host.ClickControl(ExtCtrlSwitch());
  EXPECT_EQ(Rtc().GetParamI(kExtCtrl), 0);
  // Page B was chosen before EXT CTRL went on, so a 0 here shows that turning it off selects page
  // A and does not return to the earlier page.
  EXPECT_EQ(Rtc().GetParamI(kPage), 0);
  EXPECT_EQ(PageSwitchValues(), (std::vector<int>{1, 0, 0}));
  Refresh();
  EXPECT_EQ(ExtCtrlSwitch()->GetIntValue(), 0);
  EXPECT_EQ(KnobLabels(), (Labels{"CUTOFF", "RESONANCE", "EG INTENSITY", "EG RELEASE"}));
}

}  // namespace
}  // namespace paneltest

namespace paneltest {
namespace {

// The arpeggiator's on/off and latch of the sound mode's edit buffer.
struct SArpCase {
  eMode mode;
  // Program and combination buffers share one pair of ids, while the multi buffer has its own. A
  // wrong pairing with the mode would write to some other parameter.
  int32_t onPid, latchPid;
};
const SArpCase kArpCases[] = {
    {eModeProgPlay, 0x201, 0x202}, {eModeCombiPlay, 0x201, 0x202}, {eModeMulti, 0x101, 0x102}};

TEST_F(RealtimePanelTest, TheArpSwitchesToggleOnThePressAndIgnoreTheRelease) {
  for (const SArpCase& c : kArpCases) {
    f.synth->PutMode(c.mode);
    Refresh();
    Z52407::ISoundSection* sound = f.synth->GetEditBuffer(f.synth->GetSoundMode());
    ASSERT_NE(sound, nullptr);
    for (int latch = 0; latch < 2; ++latch) {
      SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << (latch ? " latch" : " on/off"));
      const int32_t pid = latch ? c.latchPid : c.onPid;
      const int32_t other = latch ? c.onPid : c.latchPid;
      sound->PutParamI(pid, 0);
      // The other switch's parameter starts at 0 too and is checked again after the press, so a
      // press that toggles both is caught.
      sound->PutParamI(other, 0);
      // The parameters were written behind the panel's back; the refresh brings the switch to 0
      // before the press is tried.
      Refresh();
      CHfcControl* arp = Control(latch ? Z52407BackgroundLayer::kArpLatchSwitchId : Z52407BackgroundLayer::kArpSwitchId);
      ASSERT_NE(arp, nullptr);
      ASSERT_EQ(arp->GetIntValue(), 0);
      int x = 0, y = 0;
      testsupport::CBrowserPageHost::WindowPoint(arp, 4, 4, &x, &y);
      // The press alone takes the parameter from 0 to 1 and the release leaves it there. The full
      // click further down then toggles once, back to 0; if the release toggled as well, it would
      // end at 1.
      host.Press(x, y);
      EXPECT_EQ(sound->GetParamI(pid), 1);
      EXPECT_EQ(arp->GetIntValue(), 1);
      host.Release(x, y);
      EXPECT_EQ(sound->GetParamI(pid), 1);
      EXPECT_EQ(arp->GetIntValue(), 1);
      EXPECT_EQ(sound->GetParamI(other), 0);
      host.ClickControl(arp);
      EXPECT_EQ(sound->GetParamI(pid), 0);
      EXPECT_EQ(arp->GetIntValue(), 0);
      // The instrument's value shows on the next refresh.
      sound->PutParamI(pid, 1);
      Refresh();
      EXPECT_EQ(arp->GetIntValue(), 1);
    }
  }
}

TEST_F(RealtimePanelTest, AKnobWithoutParameterShowsTheMiddleOfThreeStepsGreyedAndIgnoresValues) {
  host.ClickControl(ExtCtrlSwitch());
  Refresh();
  SParamDesc desc{};
  // With EXT CTRL on, the section has no description for the knob's parameter, and this is what
  // puts the knobs into the state checked below.
  ASSERT_FALSE(Rtc().GetParamDesc(kKnobA, &desc));
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Knob(k)->GetMinIntValue(), 0) << k;
    EXPECT_EQ(Knob(k)->GetMaxIntValue(), 2) << k;
    EXPECT_EQ(Knob(k)->GetIntValue(), 1) << k;
    EXPECT_FALSE(Knob(k)->mEnabled) << k;
    EXPECT_TRUE(Knob(k)->mVisible) << k;
  }
  // A value that reaches it anyway has no minimum to count from: nothing is
  // written, sent or told to the host.
  const size_t mark = f.Mark();
  const int knobA = Rtc().GetParamI(0x8001);
  TakeHostCalls();
  // Calls the listener method directly, because the knob is disabled and the case is about a value
  // that arrives all the same.
  main.OnHfcCtrlIntValueChanged(Knob(0), 2);
  EXPECT_EQ(Rtc().GetParamI(0x8001), knobA);
  EXPECT_TRUE(TakeHostCalls().empty());
  EXPECT_TRUE(f.TraceSince(mark).empty());
  // Turning EXT CTRL off gives the knobs their parameters back.
  host.ClickControl(ExtCtrlSwitch());
  // The descriptions exist again after the click, and the refresh lets the knobs take up their
  // ranges and become enabled.
  Refresh();
  ASSERT_TRUE(Rtc().GetParamDesc(kKnobA, &desc));
  EXPECT_EQ(Knob(0)->GetMaxIntValue(), desc.max - desc.min);
  EXPECT_TRUE(Knob(0)->mEnabled);
}

// An instrument object without a realtime-control section.
class CNoRealtimeSynth : public CTestRemoteSynth {
public:
  Z52407::ISection* GetRealtimeControl() override { return nullptr; }
};

TEST_F(RealtimePanelTest, WithoutARealtimeSectionTheKnobsAndTheirSwitchesDoNothing) {
  CNoRealtimeSynth synth;
  // The panel has its own synth but shares the fixture's effect and host window, so anything it
  // tells the host would still show up in TakeHostCalls.
  Z52407BackgroundLayer bare(&effect, &synth);
  main.Hide(false);
  ASSERT_TRUE(bare.Create(&host.window));
  bare.Show(false);
  Tick();
  // Called directly as well as through the ticks, since it has to cope with a null section in
  // either case.
  bare.UpdateRealtimeControllers();
  auto* knob = dynamic_cast<CHfcCtrlKnob*>(bare.GetControlById(Z52407BackgroundLayer::kRealtimeKnobFirstId, 0));
  ASSERT_NE(knob, nullptr);
  host.ClickControl(bare.GetControlById(Z52407BackgroundLayer::kRTSelectSwitchId, 2));
  host.ClickControl(bare.GetControlById(Z52407BackgroundLayer::kExtCtrlSwitchId, 0));
  Drag(knob, -5);
  bare.SetAutomation(Z52407BackgroundLayer::kRealtimeKnobFirstId);
  Tick();
  for (int page = 0; page < 3; ++page) {
    // Page switch 2 was clicked above, yet the first must still be the lit one: without a section
    // there is no page to change to.
    EXPECT_EQ(bare.GetControlById(Z52407BackgroundLayer::kRTSelectSwitchId, page)->GetIntValue(), page == 0 ? 1 : 0);
  }
  EXPECT_EQ(bare.GetControlById(Z52407BackgroundLayer::kExtCtrlSwitchId, 0)->GetIntValue(), 0);
  // A knob that moves nothing tells the host nothing.
  EXPECT_TRUE(TakeHostCalls().empty());
  // Takes the panel off the host window while the window and the local synth still exist.
  bare.Destroy();
}

}  // namespace
}  // namespace paneltest
