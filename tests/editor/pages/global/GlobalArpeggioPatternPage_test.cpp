// The Global tab's arpeggio pattern editor: its controls bound to the
// arpeggiator settings and to the selected pattern, the grid's clicks sent as
// the pattern's parameter changes, the current step following the slider,
// the field and the last switched tone, the cells' look following the
// pattern, and presets that nothing on the page changes.

#include "tests/editor/pages/global/GlobalPageFixture.h"

#include "editor/controls/ResourceManager.h"
#include "editor/controls/XESlider.h"
#include "editor/pages/global/GlobalArpeggioPatternLayer.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "model/IGlobalArraySection.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/gui/SnapshotCheck.h"

namespace globalpagetest {
namespace {

using Strings = std::vector<std::string>;
using Page = GlobalArpeggioPatternLayer;

constexpr int kUserPattern = 5;

class GlobalArpeggioPatternPageTest : public GlobalPageTest {
protected:
  void SetUp() override {
    GlobalPageTest::SetUp();
    page = ShowPage<Page>(kArpPattern);
    ASSERT_NE(nullptr, page);
    patterns = f.synth->GetArpPatterns();
    ASSERT_NE(nullptr, patterns);
  }

  // The pattern chosen elsewhere (the browser, another page), shown at the tick.
  void Choose(uint32_t pattern) {
    patterns->Select(pattern, 0);
    Tick();
  }
  CHfcControl* Control(int id) { return page->GetControlById(id, 0); }
  CHfcCtrlSwitch* Cell(int step, int tone) { return dynamic_cast<CHfcCtrlSwitch*>(Control(Page::CellId(step, tone))); }
  CHfcCtrlCharEditText* Field(int id) { return dynamic_cast<CHfcCtrlCharEditText*>(Control(id)); }
  std::string StepText() { return static_cast<const char*>(Field(Page::kStepFieldId)->GetPtrValue()); }
  int BoundId(int id) { return page->GetParameterIdByControl(Control(id)).paramId; }
  static int StepControl(int p) { return eModeArpPattern << 16 | p; }
  // The step whose four values the page shows.
  void ExpectCurrentStep(int step) {
    EXPECT_EQ(Control(Page::kStepSliderId)->GetIntValue(), step);
    EXPECT_EQ(StepText(), std::to_string(step + 1));
    for (int p : {Page::kPitchOffset, Page::kGate, Page::kVelocity, Page::kFlam}) {
      EXPECT_EQ(BoundId(StepControl(p)), step << 8 | p) << p;
    }
    EXPECT_EQ(patterns->GetCurStep(), step);
  }
  // A press on the step slider over the column of the step.
  void PressSlider(int step) {
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(Control(Page::kStepSliderId), 7 * step + 3, 5, &x, &y);
    host.Click(x, y);
    Tick();
  }
  // The name of the picture a cell shows.
  static std::string CellLook(CHfcCtrlSwitch* cell) {
    static constexpr const char* kNames[] = {"Switch_Arp_SolidCircle", "Switch_Arp_SolidCircle_D",
                                             "Switch_Arp_SolidSquare", "Switch_Arp_SolidSquare_D",
                                             "Switch_Arp_FrameCircle", "Switch_Arp_FrameCircle_D",
                                             "Switch_Arp_FrameSquare", "Switch_Arp_FrameSquare_D"};
    ResourceManager* resources = ResourceManager::GetInstance();
    for (const char* name : kNames) {
      if (resources && cell->GetStrip() == resources->LoadImage(name)) return name;
    }
    return "?";
  }

  Page* page = nullptr;
  Z52407::IGlobalArraySection* patterns = nullptr;
};

TEST_F(GlobalArpeggioPatternPageTest, TheControlsAreBoundAsTheLayoutSays) {
  Z52407::ISection* global = f.synth->GetGlobal();
  const struct {
    int id;
    Z52407::ISection* section;
    int param;
  } bound[] = {{0x16, patterns, 0x16},      {0x100000, global, 0x5400}, {0x02, patterns, 0x02},
               {0x90002, patterns, 0x02},   {0x5401, global, 0x5401},   {0x5402, global, 0x5402},
               {0x65406, global, 0x5406},   {0x65407, global, 0x5407},  {0x65408, global, 0x5408},
               {0x65409, global, 0x5409},   {0x03, patterns, 0x03},     {0x00, patterns, 0x00},
               {0x01, patterns, 0x01},      {0x04, patterns, 0x04},     {0x005, patterns, 0x005},
               {0x605, patterns, 0x605},    {0xB05, patterns, 0xB05},   {0x90006, patterns, 0x006},
               {0x90007, patterns, 0x007},  {0x90008, patterns, 0x008}, {0x90009, patterns, 0x009},
               {0x000A, patterns, 0x000A},  {0x0015, patterns, 0x0015}, {0x2F0A, patterns, 0x2F0A},
               {0x2F15, patterns, 0x2F15}};
  for (const auto& b : bound) {
    SCOPED_TRACE(b.id);
    CHfcControl* control = Control(b.id);
    ASSERT_NE(nullptr, control);
    EXPECT_EQ(page->GetParameterIdByControl(control), (SParamIdInfo{b.section, b.param}));
  }
  for (int id : {Page::kStepSliderId, Page::kStepFieldId}) {
    ASSERT_NE(nullptr, Control(id));
    EXPECT_EQ(BoundId(id), -1) << id;
  }
  // 576 cells, top row tone 11, at the grid's 7-pixel pitch right of the tone
  // legend. The heading strip is 797 wide: the edit panel starts at half of
  // it (398) past 9, a quarter is 199.
  EXPECT_EQ(page->GridLeft(), 437);
  for (int step = 0; step < Page::kSteps; ++step) {
    for (int tone = 0; tone < Page::kTones; ++tone) {
      CHfcCtrlSwitch* cell = Cell(step, tone);
      ASSERT_NE(nullptr, cell) << step << " " << tone;
      EXPECT_EQ(At(cell), std::make_pair(437 + 7 * step, 157 + 7 * (11 - tone))) << step << " " << tone;
    }
  }
  EXPECT_EQ(At(Control(0x90002)), std::make_pair(437, 147));
  EXPECT_EQ(At(Control(Page::kStepSliderId)), std::make_pair(437, 241));
  for (const auto& [text, x, y] : {std::tuple{"Common", 14, 10}, {"Arpeggiator Select", 19, 34}, {"Pattern", 19, 52},
                                   {"Sort", 634, 34}, {"Latch", 634, 88}, {"Setup", 14, 123},
                                   {"Fixed Note", 213, 123}, {"Tone", 218, 165}, {"11", 248, 165},
                                   {"00", 248, 363}, {"Edit", 412, 123}, {"Step No.", 417, 257},
                                   {"Pitch Offset", 417, 293}, {"Flam", 417, 347}}) {
    EXPECT_TRUE(HasLabel(page, text, x, y)) << text;
  }
  EXPECT_FALSE(page->HasDumpSwitch());
  ExpectCurrentStep(0);
}

TEST_F(GlobalArpeggioPatternPageTest, ATonesClickSendsItAndMakesItsStepCurrent) {
  Choose(kUserPattern);
  ASSERT_EQ(patterns->GetParamI(0xA0D), 0);
  Click(Cell(10, 3));
  f.FlushShortMessages();
  EXPECT_EQ(patterns->GetParamI(0xA0D), 1);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.instrument->ArpPatternParamValue(0, 0x0D, 10).has_value(); }));
  EXPECT_EQ(f.instrument->ArpPatternParamValue(0, 0x0D, 10), 1);
  Tick();
  ExpectCurrentStep(10);
  EXPECT_EQ(Cell(10, 3)->GetIntValue(), 1);
  EXPECT_EQ(Control(Page::kStepSliderId)->mRect.left + 7 * 10,
            dynamic_cast<XESlider*>(Control(Page::kStepSliderId))->MarkerLeft());
  // A second click turns it off again.
  Click(Cell(10, 3));
  f.FlushShortMessages();
  EXPECT_EQ(patterns->GetParamI(0xA0D), 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.instrument->ArpPatternParamValue(0, 0x0D, 10) == 0; }));
}

TEST_F(GlobalArpeggioPatternPageTest, TheInstrumentsChangesMoveTheControls) {
  Choose(kUserPattern);
  // A tone switched on the panel makes its step current.
  f.instrument->PanelArpPatternParamChange(0, 0x0A + 5, 20, 1, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return patterns->GetParamI(20 << 8 | 0x0F) == 1; }));
  Tick();
  EXPECT_EQ(Cell(20, 5)->GetIntValue(), 1);
  ExpectCurrentStep(20);
  // The length set on the panel: the columns from it on look off the pattern.
  f.instrument->PanelArpPatternParamChange(0, Page::kLength, 0, 8, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return patterns->GetParamI(Page::kLength) == 8; }));
  Tick();
  EXPECT_EQ(Control(0x90002)->GetIntValue(), 8);
  EXPECT_EQ(Control(Page::kLength)->GetIntValue(), 8);
  EXPECT_EQ(CellLook(Cell(7, 0)), "Switch_Arp_SolidCircle");
  EXPECT_EQ(CellLook(Cell(8, 0)), "Switch_Arp_SolidCircle_D");
  EXPECT_EQ(CellLook(Cell(47, 11)), "Switch_Arp_SolidCircle_D");
  // A legato gate makes its column square; the step stays.
  f.instrument->PanelArpPatternParamChange(0, Page::kGate, 4, Page::kLegatoGate, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return patterns->GetParamI(4 << 8 | Page::kGate) == Page::kLegatoGate; }));
  Tick();
  for (int tone = 0; tone < Page::kTones; ++tone) EXPECT_EQ(CellLook(Cell(4, tone)), "Switch_Arp_SolidSquare") << tone;
  EXPECT_EQ(CellLook(Cell(3, 0)), "Switch_Arp_SolidCircle");
  ExpectCurrentStep(20);
  // Fixed notes: every column hollow, the fixed-note controls usable.
  f.instrument->PanelArpPatternParamChange(0, Page::kToneMode, 0, 1, 0);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return patterns->GetParamI(Page::kToneMode) == 1; }));
  Tick();
  EXPECT_EQ(CellLook(Cell(0, 0)), "Switch_Arp_FrameCircle");
  EXPECT_EQ(CellLook(Cell(4, 0)), "Switch_Arp_FrameSquare");
  EXPECT_EQ(CellLook(Cell(9, 0)), "Switch_Arp_FrameCircle_D");
  EXPECT_TRUE(Control(Page::kFixedNoteMode)->mEnabled);
  EXPECT_TRUE(Control(0xB05)->mEnabled);
}

// Every look of a cell, on and off, within the length and beyond it, stands
// out from the grid, its mark drawn whole (as high as it is wide).
TEST_F(GlobalArpeggioPatternPageTest, EveryCellsLookStandsOutWhole) {
  Choose(kUserPattern);
  const auto change = [&](int id, int step, int value) {
    f.instrument->PanelArpPatternParamChange(0, id, step, value, 0);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return patterns->GetParamI(step << 8 | id) == value; })) << id;
    Tick();
  };
  change(Page::kLength, 0, 8);
  change(Page::kGate, 4, Page::kLegatoGate);
  change(Page::kGate, 12, Page::kLegatoGate);
  // On: a circle and a square within the length, and beyond it.
  for (int step : {0, 4, 10, 12}) change(0x0A, step, 1);
  const int w = testsupport::CBrowserPageHost::kWidth;
  // Solid looks as the pattern starts, then hollow ones: a change sent only
  // where it changes something, so that no late echo redraws the grid.
  ASSERT_EQ(patterns->GetParamI(Page::kToneMode), 0);
  for (int toneMode : {0, 1}) {
    if (toneMode == 1) change(Page::kToneMode, 0, toneMode);
    for (int step : {0, 4, 10, 12}) {
      for (int tone : {0, 1}) {
        CHfcCtrlSwitch* cell = Cell(step, tone);
        ASSERT_TRUE(cell->mEnabled);
        ASSERT_EQ(cell->GetIntValue(), tone == 0 ? 1 : 0) << step;
        SCOPED_TRACE(CellLook(cell) + (cell->GetIntValue() ? " on" : " off"));
        const std::vector<uint32_t> shown = RedrawnWindow();
        cell->Hide(false);
        const std::vector<uint32_t> behind = RedrawnWindow();
        cell->Show(false);
        const tagHfcRect& r = cell->mRect;
        const tagHfcRect onWindow{r.left + page->GetRect().left, r.top + page->GetRect().top,
                                  r.right + page->GetRect().left, r.bottom + page->GetRect().top};
        EXPECT_GE(texttest::MarksContrast(shown, behind, w, onWindow), texttest::kGraphicStandsOut);
        int left = w, right = -1, top = INT32_MAX, bottom = -1;
        for (int y = onWindow.top; y < onWindow.bottom; ++y) {
          for (int x = onWindow.left; x < onWindow.right; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (((shown[i] ^ behind[i]) & 0xFFFFFF) == 0) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          }
        }
        EXPECT_EQ(right - left, bottom - top) << "ink " << left << "," << top << "-" << right << "," << bottom;
      }
    }
  }
}

TEST_F(GlobalArpeggioPatternPageTest, ATypedStepNumberIsKeptToTheGrid) {
  Choose(kUserPattern);
  const struct {
    const char* typed;
    int step;
  } cases[] = {{"12", 11}, {"1", 0}, {"0", 0}, {"-3", 0}, {"48", 47}, {"49", 47}, {"400", 47}, {"2", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeInto(Field(Page::kStepFieldId), c.typed);
    Tick();
    ExpectCurrentStep(c.step);
  }
}

TEST_F(GlobalArpeggioPatternPageTest, AValueBeingTypedGoesToTheStepItWasTypedFor) {
  Choose(kUserPattern);
  const int stepZero = patterns->GetParamI(Page::kGate);
  const int stepTen = patterns->GetParamI(10 << 8 | Page::kGate);
  const int typed = stepZero == 50 ? 51 : 50;
  TypeInto(Field(StepControl(Page::kGate)), std::to_string(typed), false);
  // Another step chosen while the gate is being typed.
  Click(Cell(10, 3));
  f.FlushShortMessages();
  Tick();
  ExpectCurrentStep(10);
  EXPECT_EQ(patterns->GetParamI(Page::kGate), typed);
  EXPECT_EQ(patterns->GetParamI(10 << 8 | Page::kGate), stepTen);
}

TEST_F(GlobalArpeggioPatternPageTest, DraggingTheLengthBarToItsLeftEndGivesOneStep) {
  Choose(kUserPattern);
  CHfcControl* bar = Control(0x90002);
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(bar, bar->GetWidth() / 2, 5, &x, &y);
  host.Press(x, y);
  host.screen.Pointer({platform::EHostPointerEvent::kMoved, x - bar->GetWidth(), y, 1, 1, 1u});
  host.Release(x - bar->GetWidth(), y);
  f.FlushShortMessages();
  Tick();
  EXPECT_EQ(patterns->GetParamI(Page::kLength), 1);
  EXPECT_EQ(Control(Page::kLength)->GetIntValue(), 1) << "the other length bar follows";
  EXPECT_EQ(CellLook(Cell(0, 0)), "Switch_Arp_SolidCircle");
  EXPECT_EQ(CellLook(Cell(1, 0)), "Switch_Arp_SolidCircle_D");
  // A cell off the pattern still switches.
  const int before = patterns->GetParamI(30 << 8 | 0x0A);
  Click(Cell(30, 0));
  f.FlushShortMessages();
  EXPECT_EQ(patterns->GetParamI(30 << 8 | 0x0A), 1 - before);
}

TEST_F(GlobalArpeggioPatternPageTest, APresetCannotBeChangedFromThePage) {
  Choose(3);
  EXPECT_EQ(Control(Page::kPatternBoxId)->GetIntValue(), 3);
  for (int id : {Page::CellId(0, 0), Page::CellId(47, 11), 0x00, 0x01, 0x03, 0x02, 0x90002, StepControl(6),
                 StepControl(7), StepControl(8), StepControl(9), Page::kStepSliderId, Page::kStepFieldId}) {
    EXPECT_FALSE(Control(id)->mEnabled) << std::hex << id;
  }
  const int before = patterns->GetParamI(0xA0D);
  Click(Cell(10, 3));
  f.FlushShortMessages();
  EXPECT_EQ(patterns->GetParamI(0xA0D), before);
  Choose(kUserPattern);
  for (int id : {Page::CellId(0, 0), 0x03, 0x90002, StepControl(7), Page::kStepSliderId, Page::kStepFieldId}) {
    EXPECT_TRUE(Control(id)->mEnabled) << std::hex << id;
  }
}

TEST_F(GlobalArpeggioPatternPageTest, TheSliderChoosesAStepAndAnArpeggiatorSettingMovesNothing) {
  Choose(kUserPattern);
  PressSlider(10);
  ExpectCurrentStep(10);
  PressSlider(47);
  ExpectCurrentStep(47);
  PressSlider(10);
  const std::string look = CellLook(Cell(7, 0));
  // Latch's id ends in 07, the low byte of a step's gate: it is no step's.
  for (int latch : {1, 0}) {
    f.synth->GetGlobal()->PutParamI(0x5407, latch);
    Tick();
    ExpectCurrentStep(10);
    EXPECT_EQ(CellLook(Cell(7, 0)), look);
  }
}

TEST_F(GlobalArpeggioPatternPageTest, TheUtilityMenuOffersThePatternAndStepCommandsInOrder) {
  EXPECT_EQ(MenuTexts(page),
            (Strings{"Write Arpeggio Patterns", "Rename Arpeggio Pattern", "Copy Arpeggio Pattern", "-", "Load...",
                     "Save...", "-", "Import...", "Export...", "-", "Initialize Steps", "Copy Step", "Delete Step",
                     "Insert Step", "Rotate Step", "-", "Receive All", "Transmit All", "Receive Arpeggio Pattern",
                     "Transmit Arpeggio Pattern", "Receive Current Arpeggio Pattern",
                     "Transmit Current Arpeggio Pattern"}));
}

}  // namespace
}  // namespace globalpagetest

// The editor as the user sees it on a user pattern: a few tones on, the
// length, a legato step and step 10 current. Compared with its stored picture
// (written anew with PV_UPDATE_GUI_SNAPSHOTS=1, on purpose only).
namespace globalpagetest {
namespace {

TEST_F(GlobalArpeggioPatternPageTest, TheEditorAsTheUserSeesIt) {
  Choose(kUserPattern);
  for (int id : {0x000A, 0x010E, 0x0211, 0x0315, 0x0A0D}) patterns->PutParamI(id, 1);
  patterns->PutParamI(Page::kLength, 16);
  patterns->PutParamI(5 << 8 | Page::kGate, Page::kLegatoGate);
  for (int i = 0; i < 3; ++i) Tick();
  PressSlider(10);
  guitest::ExpectMatchesReference(host.Snapshot(), testsupport::CBrowserPageHost::kWidth,
                                  testsupport::CBrowserPageHost::kHeight, PV_PAGES_REFERENCE_DIR "/arpeggio_pattern_page.png",
                                  [](int, int) { return false; });
}

}  // namespace
}  // namespace globalpagetest
