// The Program tab's play page over the simulated instrument: the overview's
// controls bound as the page's table gives them and only displaying (the
// arpeggio pattern's box opens its picker), its
// thumbnails drawn from the program, its click zones opening the edit pages,
// its five lower tabs and its utility menu.

#include "editor/browsers/ValueListBrowsers.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/Z52407ProgPlayLayer.h"
#include "editor/pages/program/Z52407QuickOSCTabPageLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "sections/IRemoteSynth.h"
#include "tests/editor/pages/program/ProgPlayFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using progpagetest::ProgPlayTest;
using Page = Z52407ProgPlayLayer;

struct SBound {
  int id;
  int subId;
  eMode mode;
};

// Every bound control of the overview.
std::vector<SBound> OverviewBindings() {
  std::vector<SBound> rows = {{2, 0, eModeProgEdit}, {12, 0, eModeProgEdit}};
  for (int n = 0; n < 2; ++n) {
    const int o = 0x1000 * n;
    for (int k = 0; k < 4; ++k) {
      for (int p = 0; p < 3; ++p) rows.push_back({0x300 + o + 6 * k + p, 1, eModeProgEdit});
    }
    rows.push_back({0x700 + o, 1, eModeProgEdit});
    rows.push_back({0x800 + o, 0, eModeProgEdit});
    rows.push_back({0x900 + o, 0, eModeProgEdit});
    for (int lfo : {0x400, 0x500}) {
      rows.push_back({lfo + o, 1, eModeProgEdit});
      // The frequency bars take the waveform's sub-id: OSC1 LFO1's 0x403 is
      // also the IFX4 type's id.
      rows.push_back({lfo + 3 + o, 1, eModeProgEdit});
    }
  }
  for (int id : {0x200, 0x202, 0x1000, 0x2000, 0x1100, 0x2100}) rows.push_back({id, 0, eModeProgEdit});
  for (int id : {0x300, 0x301, 0x302}) rows.push_back({id, 0, eModeProgPlay});
  for (int id : {0x400, 0x401, 0x402, 0x403, 0x404, 0xA00, 0xA01, 0xD00, 0x405, 0x406, 0x407, 0x408, 0x409, 0xA02,
                 0xA03, 0xD01}) {
    rows.push_back({id, 0, eModeProgPlay});
  }
  return rows;
}

class ProgPlayLayerTest : public ProgPlayTest {
protected:
  void SetUp() override {
    ProgPlayTest::SetUp();
    page = ProgPage<Page>(0);
    ASSERT_NE(nullptr, page);
  }
  XEControlContainer* Box(int zone) {
    XEControlContainer* box = page->GetZoneBox(zone);
    EXPECT_NE(nullptr, box) << "zone " << zone;
    return box;
  }
  Page* page = nullptr;
};

constexpr int kPatternBox = 0x300;

TEST_F(ProgPlayLayerTest, EveryOverviewControlIsBoundAsTheTableGivesAndOnlyDisplays) {
  for (const SBound& row : OverviewBindings()) {
    SCOPED_TRACE(testing::Message() << std::hex << "id 0x" << row.id << " sub " << row.subId);
    CHfcControl* control = page->GetControlById(row.id, row.subId);
    ASSERT_NE(nullptr, control);
    const SParamIdInfo bound = page->GetParameterIdByControlId(row.id, row.subId);
    EXPECT_EQ(row.id, bound.paramId);
    EXPECT_EQ(page->GetParamSection(row.mode, row.id), bound.section);
    EXPECT_NE(nullptr, bound.section);
    const bool patternBox = row.id == kPatternBox && row.mode == eModeProgPlay;
    EXPECT_EQ(patternBox ? page : nullptr, control->mListener) << "only the pattern box reports its press";
  }
  // The labels of the IFX rows and of MFX2 go with their on/off switches.
  for (int id : {0x10F05, 0x10F06, 0x10F07, 0x10F08, 0x10F09, 0x11503}) {
    EXPECT_NE(nullptr, dynamic_cast<XEStaticText*>(page->GetControlById(id, 0))) << std::hex << id;
  }
  // The page's own displays: heard, bound to nothing.
  for (int id : {Page::kOSCModeSwitchId, Page::kPitchEGGraphId, 80197, 80198, 80199, 80200, 80212, 80213, 80214,
                 80215}) {
    CHfcControl* control = page->GetControlById(id, 0);
    ASSERT_NE(nullptr, control) << id;
    EXPECT_EQ(page, control->mListener) << id;
    EXPECT_EQ(-1, page->GetParameterIdByControlId(id, 0).paramId) << id;
  }
}

TEST_F(ProgPlayLayerTest, EffectBoxIdsByKind) {
  const struct {
    int kind, index, id;
  } cases[] = {{0, 0, 0x400}, {0, 4, 0x404}, {1, 0, 0xA00}, {1, 1, 0xA01}, {2, 0, 0xD00},   {3, 0, 0x405},
               {3, 4, 0x409}, {4, 0, 0xA02}, {4, 1, 0xA03}, {5, 0, 0xD01}, {6, 0, 0x10F05}, {6, 4, 0x10F09},
               {7, 0, 0x11503}, {8, 0, -1},  {-1, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(c.id, page->GetParamId(c.kind, c.index)) << c.kind << " " << c.index;
}

TEST_F(ProgPlayLayerTest, BoxesStandWhereTheLayoutPutsThem) {
  const struct {
    int zone, x, y, w, h;
  } boxes[] = {{0, 10, 6, 70, 57},    {1, 10, 66, 70, 57},   {3, 83, 6, 13, 13},    {6, 83, 51, 13, 13},
               {7, 83, 66, 13, 13},   {10, 83, 111, 13, 13}, {11, 203, 6, 90, 57},  {12, 203, 66, 90, 57},
               {13, 296, 6, 70, 57},  {15, 369, 6, 71, 57},  {17, 443, 6, 104, 57}, {18, 443, 66, 104, 57},
               {19, 550, 6, 56, 57},  {20, 609, 6, 64, 57},  {21, 550, 66, 124, 57}, {22, 677, 6, 124, 121}};
  for (const auto& b : boxes) {
    XEControlContainer* box = Box(b.zone);
    if (!box) continue;
    EXPECT_EQ(b.x, box->mX) << b.zone;
    EXPECT_EQ(b.y, box->mY) << b.zone;
    EXPECT_EQ(b.w, box->mWidth) << b.zone;
    EXPECT_EQ(b.h, box->mHeight) << b.zone;
  }
  // The voice assignment's box stays inside the Basic box's frame (its last
  // column, 79), a column clear of it.
  CHfcControl* assign = page->GetControlById(2, 0);
  ASSERT_NE(nullptr, assign);
  EXPECT_EQ(47, assign->mRect.left);
  EXPECT_EQ(78, assign->mRect.right);
}

TEST_F(ProgPlayLayerTest, ZoneTargets) {
  using T = Page::STarget;
  const struct {
    int zone, dx, dy;
    T target;
  } cases[] = {
      {0, 0, 0, {1, 0}},    {1, 0, 0, {2, 5}},   {3, 0, 0, {2, 0}},    {6, 0, 0, {2, 0}},   {7, 0, 0, {2, 2}},
      {10, 0, 0, {2, 2}},   {11, 0, 0, {3, 0}},  {12, 0, 0, {3, 4}},   {13, 0, 0, {3, 3}},  {14, 0, 0, {3, 7}},
      // The Amp EG boxes open the Amp page's EG tabs, the AMS mixer its page's
      // first tab, the arpeggiator the Basic page's arpeggiator tab.
      {15, 0, 0, {4, 1}},   {16, 0, 0, {4, 3}},  {20, 0, 0, {6, 0}},   {21, 0, 0, {1, 2}},
      {17, 50, 0, {5, 0}},  {17, 51, 0, {5, 0}}, {17, 52, 0, {5, 1}},  {18, 51, 0, {5, 2}}, {18, 52, 0, {5, 3}},
      {19, 0, 0, {5, 4}},
      {22, 0, 0, {7, 2}},   {22, 0, 13, {7, 2}}, {22, 0, 14, {7, 3}},  {22, 0, 67, {7, 6}}, {22, 0, 68, {7, 6}},
      {22, 0, 69, {7, 0}},  {22, 0, 70, {7, 0}}, {22, 0, 72, {7, 0}},  {22, 0, 73, {8, 1}}, {22, 0, 86, {8, 1}},
      {22, 0, 87, {8, 2}},  {22, 0, 98, {8, 2}}, {22, 0, 99, {8, 0}},  {22, 0, 104, {8, 0}},
      {22, 0, 105, {8, 3}}, {22, 0, 117, {8, 3}},
      {2, 0, 0, {}},        {23, 0, 0, {}},      {-1, 0, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.target, Page::ZoneTarget(c.zone, c.dx, c.dy)) << c.zone << " " << c.dx << " " << c.dy;
  }
}

TEST_F(ProgPlayLayerTest, AClickIntoABoxOpensItsPageOnlyInProgramEditMode) {
  ShowProgPage(0);
  InstrumentSelects(eModeProgPlay);
  size_t mark = f.Mark();
  ClickPage(page, 40, 10);  // the Basic box, on its title
  EXPECT_EQ(0, ShownPage(kGUIProg));
  EXPECT_TRUE(ModesAskedSince(mark).empty());

  InstrumentSelects(eModeProgEdit);
  const struct {
    int x, y, page;
  } clicks[] = {
      {40, 10, 1},     // Basic, on its title
      {80, 20, 1},     // its right edge
      {96, 8, 2},      // OSC1's first multisample row, its right edge
      {443 + 51, 8, 5}, {443 + 52, 8, 5},  // the OSC1 LFO box either side of its middle
      {678, 6 + 68, 7}, {678, 6 + 70, 7}, {678, 6 + 105, 8},  // the effect box
  };
  for (const auto& c : clicks) {
    ProgTab()->SetActivePageByIndex(0, true);
    Tick();
    ClickPage(page, c.x, c.y);
    EXPECT_EQ(c.page, ShownPage(kGUIProg)) << c.x << ", " << c.y;
  }
  // Between the boxes nothing opens.
  ProgTab()->SetActivePageByIndex(0, true);
  Tick();
  ClickPage(page, 5, 3);
  EXPECT_EQ(0, ShownPage(kGUIProg));
}

TEST_F(ProgPlayLayerTest, NothingIsWrittenFromTheOverview) {
  ShowProgPage(0);
  const size_t sent = Sent();
  for (const SBound& row : OverviewBindings()) {
    CHfcControl* control = page->GetControlById(row.id, row.subId);
    if (!control || !control->mVisible || (row.id == kPatternBox && row.mode == eModeProgPlay)) continue;
    const int before = page->GetParamValue(row.mode, row.id);
    const int x = (control->mRect.left + control->mRect.right) / 2;
    const int y = (control->mRect.top + control->mRect.bottom) / 2;
    // A click, a double click, and a drag across the control.
    ClickPage(page, x, y);
    host.DoubleClick(page->GetRect().left + x, page->GetRect().top + y);
    host.Press(page->GetRect().left + control->mRect.left + 1, page->GetRect().top + y);
    host.screen.Pointer({platform::EHostPointerEvent::kMoved, page->GetRect().left + control->mRect.right - 1,
                         page->GetRect().top + y});
    host.Release(page->GetRect().left + control->mRect.right - 1, page->GetRect().top + y);
    Tick();
    EXPECT_EQ(before, page->GetParamValue(row.mode, row.id)) << std::hex << row.id;
    // A control that does not take the press (disabled, or a display that
    // ignores it) leaves it to its box, which may open an edit page.
    ProgTab()->SetActivePageByIndex(0, true);
    Tick();
  }
  EXPECT_EQ(sent, Sent());
}

// A click on the arpeggio pattern's box opens the pattern picker for it, in
// any mode of the Program tab; a pick reaches the instrument and the box.
TEST_F(ProgPlayLayerTest, ThePatternBoxOpensTheArpeggioPatternPicker) {
  ShowProgPage(0);
  CHfcControl* box = page->GetControlById(kPatternBox, 0);
  ASSERT_NE(nullptr, box);
  host.ClickControl(box, 5, 5);
  Tick();
  ASSERT_TRUE(main.IsModalBrowserOpen());
  auto* picker = dynamic_cast<ArpeggioPatternBrowser*>(main.GetModalPage());
  ASSERT_NE(nullptr, picker);
  EXPECT_EQ(kPatternBox, picker->GetParameterId());
  EXPECT_EQ(eModeProgPlay, picker->GetTargetMode());
  EXPECT_EQ("Load ArpeggioPattern", picker->mCaption);
  CPVQCtrlList* list = picker->GetList();
  const int value = list->GetItem(list->GetCurrentLine() + 2)->mUser1;
  ASSERT_NE(value, page->GetParamValue(eModeProgPlay, kPatternBox));
  int x = 0, y = 0;
  testsupport::CBrowserPageHost::WindowPoint(list, 20, 5 * list->GetHeight() / (2 * list->GetNumViewLines()), &x, &y);
  host.Click(x, y);
  host.ClickControl(picker->GetOKSwitch(), 20, 8);
  Tick();
  Tick();
  EXPECT_FALSE(main.IsModalBrowserOpen());
  EXPECT_EQ(value, page->GetParamValue(eModeProgPlay, kPatternBox));
  EXPECT_EQ(value, InstrumentValue(eModeProgPlay, kPatternBox));
  EXPECT_EQ(0, ShownPage(kGUIProg)) << "the click opens no edit page";
}

TEST_F(ProgPlayLayerTest, ThumbnailsAreScaledFromTheProgram) {
  ShowProgPage(0);
  PanelChange(eModeProgEdit, 0, 1, page);  // Double
  PanelChange(eModeProgEdit, 0x100, -40, page);  // pitch EG start level
  PanelChange(eModeProgEdit, 0x101, 30, page);   // its attack time
  PanelChange(eModeProgEdit, 0x1D02, 77, page);  // OSC2 amp EG attack level
  PanelChange(eModeProgEdit, 0x1D07, 10, page);  // its release time
  PanelChange(eModeProgEdit, 0xA08, 60, page);   // OSC1 filter EG release level
  PanelChange(eModeProgEdit, 0x700, 1, page);    // Serial: filter B in use
  PanelChange(eModeProgEdit, 0x906, 50, page);   // OSC1 filter B frequency
  PanelChange(eModeProgEdit, 0x907, 20, page);   // and resonance
  PanelChange(eModeProgEdit, 0x900, 2, page);    // and type
  page->Hide(false);
  page->Show(false);

  auto envelope = [&](int id, int point) {
    tagEnvelopeValue v{};
    auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(page->GetControlById(id, 0));
    EXPECT_NE(nullptr, graph);
    if (graph) graph->GetEnvelopeValue(&v, point);
    return v;
  };
  EXPECT_EQ(-40 + 99, envelope(Page::kPitchEGGraphId, 0).level);
  EXPECT_EQ(0, envelope(Page::kPitchEGGraphId, 0).time);
  EXPECT_EQ(60, envelope(Page::kPitchEGGraphId, 1).time);
  // The pitch envelope's sustain lies on the centre line, its hold is the longest.
  EXPECT_EQ(99, envelope(Page::kPitchEGGraphId, 3).level);
  EXPECT_EQ(99, envelope(Page::kPitchEGGraphId, 4).level);
  EXPECT_EQ(198, envelope(Page::kPitchEGGraphId, 4).time);
  EXPECT_EQ(154, envelope(80215, 1).level);
  EXPECT_EQ(20, envelope(80215, 5).time);
  EXPECT_EQ(0, envelope(80215, 5).level) << "the amp envelope ends silent";
  EXPECT_EQ(60 + 99, envelope(80199, 5).level);

  auto* filterB = dynamic_cast<CXBCtrlFilterGraph*>(page->GetControlById(80198, 0));
  ASSERT_NE(nullptr, filterB);
  tagFilterValue v{};
  ASSERT_TRUE(filterB->GetFilterValue(&v, 0));
  EXPECT_EQ(20 + 99, v.resonance);
  EXPECT_EQ(100, v.cutoff);
  EXPECT_EQ(2, filterB->GetFilterType());
  EXPECT_TRUE(filterB->mEnabled);
  // OSC2's thumbnails in Double mode, but its filter B only in its serial
  // and parallel routings.
  for (int id : {80212, 80214, 80215}) EXPECT_TRUE(page->GetControlById(id, 0)->mEnabled) << id;
  EXPECT_EQ(page->GetParamValue(eModeProgEdit, 0x1700) == 1 || page->GetParamValue(eModeProgEdit, 0x1700) == 2,
            page->GetControlById(80213, 0)->mEnabled);
}

TEST_F(ProgPlayLayerTest, ThumbnailsFollowOnlyOnShowAndWholeProgramNotices) {
  ShowProgPage(0);
  auto cutoff = [&] {
    tagFilterValue v{};
    static_cast<CXBCtrlFilterGraph*>(page->GetControlById(80197, 0))->GetFilterValue(&v, 0);
    return v.cutoff;
  };
  const int before = cutoff();
  const int frequency = page->GetParamValue(eModeProgEdit, 0x806) == 33 ? 34 : 33;
  PanelChange(eModeProgEdit, 0x806, frequency, page);
  Tick();
  EXPECT_EQ(before, cutoff());
  page->Hide(false);
  page->Show(false);
  EXPECT_EQ(2 * frequency, cutoff());
}

TEST_F(ProgPlayLayerTest, FilterTypePicturesStandByRoutingAndSingleModeDisablesOSC2) {
  ShowProgPage(0);
  PanelChange(eModeProgEdit, 0, 0, page);  // Single
  XEControlContainer* box = page->GetZoneBox(Page::kZoneFilter);
  ASSERT_NE(nullptr, box);
  const struct {
    int routing;
    bool bShown;
    int ax, ay, bx, by;
  } cases[] = {{0, false, 18, 9, 0, 0}, {1, true, 9, 9, 28, 9}, {2, true, 18, 5, 18, 13}, {3, false, 18, 9, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routing);
    PanelChange(eModeProgEdit, 0x700, c.routing, page);
    page->Hide(false);
    page->Show(false);
    CHfcControl* a = page->GetControlById(0x800, 0);
    CHfcControl* b = page->GetControlById(0x900, 0);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->mVisible);
    EXPECT_EQ(box->mX + 40 + c.ax, a->mRect.left);
    EXPECT_EQ(box->mY + 3 + c.ay, a->mRect.top);
    EXPECT_EQ(c.bShown, b->mVisible);
    if (c.bShown) {
      EXPECT_EQ(box->mX + 40 + c.bx, b->mRect.left);
      EXPECT_EQ(box->mY + 3 + c.by, b->mRect.top);
    }
    EXPECT_EQ(c.bShown, page->GetControlById(80198, 0)->mEnabled) << "filter B's thumbnail";
  }
  for (int id = 80212; id <= 80215; ++id) EXPECT_FALSE(page->GetControlById(id, 0)->mEnabled) << id;
  EXPECT_EQ(0, page->GetControlById(Page::kOSCModeSwitchId, 0)->GetIntValue());
}

TEST_F(ProgPlayLayerTest, WithoutAProgramTheFilterTypePicturesAreNotPlaced) {
  // A page whose instrument has no program edit buffer reads every value as
  // -1: no routing picks a placement.
  Page lone(nullptr);
  ASSERT_TRUE(lone.Create(&host.window));
  for (int id : {0x800, 0x900, 0x1800, 0x1900}) {
    CHfcControl* picture = lone.GetControlById(id, 0);
    ASSERT_NE(nullptr, picture);
    EXPECT_FALSE(picture->mVisible) << std::hex << id;
  }
  lone.Destroy();
}

TEST_F(ProgPlayLayerTest, LowerTabsAreTheFiveFormPagesInTheirModes) {
  ASSERT_NE(nullptr, page->mSublevelTab);
  ASSERT_EQ(5, page->mSublevelTab->GetNumberOfPages());
  const eMode modes[5] = {eModeProgEdit, eModeProgEdit, eModeProgEdit, eModeProgEdit, eModeProgPlay};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(modes[i], page->mSublevelTab->GetTabPageLayer(i)->GetTargetMode()) << i;
  EXPECT_NE(nullptr, dynamic_cast<Z52407QuickOSCTabPageLayer*>(page->mSublevelTab->GetTabPageLayer(2)));
  EXPECT_NE(nullptr, dynamic_cast<Z52407QuickOSCTabPageLayer*>(page->mSublevelTab->GetTabPageLayer(3)));
  auto* mixer = dynamic_cast<CProgPlayMixerTabPageLayer*>(page->mSublevelTab->GetTabPageLayer(4));
  ASSERT_NE(nullptr, mixer);
  // The mixer tab hears the oscillator section although it binds the play data.
  EXPECT_TRUE(mixer->IsAdvisedOn(mixer->GetParamSection(eModeProgEdit, 0)));
}

TEST_F(ProgPlayLayerTest, QuickOscillatorTabsBindPlayVolumeAndSoloToThePlayData) {
  for (int tab : {2, 3}) {
    CTabPageLayer* quick = page->mSublevelTab->GetTabPageLayer(tab);
    int play = 0, edit = 0;
    for (CHfcControl* control : quick->GetControls()) {
      const SParamIdInfo bound = quick->GetParameterIdByControl(control);
      if (bound.paramId == -1) continue;
      const bool playId = bound.paramId >= 0x10B && bound.paramId <= 0x110;
      const eMode mode = playId ? eModeProgPlay : eModeProgEdit;
      EXPECT_EQ(quick->GetParamSection(mode, bound.paramId), bound.section) << std::hex << bound.paramId;
      (playId ? play : edit)++;
    }
    EXPECT_EQ(3, play) << "volume, play and solo of tab " << tab;
    EXPECT_GT(edit, 0);
  }
}

TEST_F(ProgPlayLayerTest, AQuickOscillatorSwitchSendsItsPlayParameter) {
  ShowProgPage(0);
  page->SetActiveSublevelTabIndex(2, true);
  Tick();
  CTabPageLayer* quick = page->mSublevelTab->GetTabPageLayer(2);
  for (int id : {0x10D, 0x10F}) {
    CHfcControl* sw = nullptr;
    for (CHfcControl* control : quick->GetControls()) {
      if (quick->GetParameterIdByControl(control).paramId == id) sw = control;
    }
    ASSERT_NE(nullptr, sw) << std::hex << id;
    const int before = quick->GetParamValue(eModeProgPlay, id);
    host.ClickControl(sw);
    Tick();
    EXPECT_EQ(1 - before, quick->GetParamValue(eModeProgPlay, id)) << std::hex << id;
    f.FlushShortMessages();
    EXPECT_EQ(1 - before, f.instrument->ParamValue(eModeProgPlay, id).value_or(-1)) << std::hex << id;
    // And back from the instrument's panel at the next tick.
    f.instrument->PanelParamChange(eModeProgPlay, id, before);
    ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return quick->GetParamValue(eModeProgPlay, id) == before; }));
    Tick();
    EXPECT_EQ(before, sw->GetIntValue());
  }
}

TEST_F(ProgPlayLayerTest, UtilityMenuItems) {
  const std::vector<std::pair<int, std::string>> wanted = {
      {1000, "Write Program..."}, {1001, "Copy Oscillator"}, {1002, "Swap Oscillator"}, {-1, "-"},
      {1007, "Load..."}, {1008, "Save..."}, {-1, "-"}, {1009, "Import..."}, {1010, "Export..."}, {-1, "-"},
      {1011, "Receive All"}, {1012, "Transmit All"}, {1013, "Receive All Prog"}, {1014, "Transmit All Prog"},
      {1017, "Receive Current Prog Bank"}, {1018, "Transmit Current Prog Bank"}, {1015, "Receive Current Prog"},
      {1016, "Transmit Current Prog"}};
  EXPECT_EQ(wanted, MenuItemsOf(page));
}

}  // namespace
