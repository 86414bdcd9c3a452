// The Combination and SEQ play pages as the main window makes them, over
// the real instrument object and the simulated instrument: what each
// control is bound to, what a click sends, what the panel's changes show,
// where the overview boxes lead, the number lights, the menus, and both
// pages as drawn.
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the references anew, on purpose only.

#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/browsers/ValueListBrowsers.h"
#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/PVQCtrlList.h"
#include "editor/controls/ResourceManager.h"
#include "gui/HfcBmp.h"
#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "editor/pages/modes/MultiPlayLayer.h"
#include "editor/pages/modes/PlayPageLayout.h"
#include "editor/pages/modes/Z52407CombiPlayLayer.h"
#include "editor/shell/XEControlContainer.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"
#include "tests/gui/SnapshotCheck.h"

#include <list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using modestest::ModesPageTest;
using namespace PlayPageLayout;

// What differs between the two pages.
struct SPlayPage {
  const char* name;
  int gui;            // the mode tab
  eMode mode;         // the page's, and the instrument's while it is played
  int track;          // program of timbre or track 1
  int ifxType, mfxType, tfxType, ifxSwitch, mfxSwitch, tfxSwitch;
  int arp;            // arpeggiator A's pattern
  int mixerForm;
  const char* reference;
};

const SPlayPage kCombi{"Combination", Z52407BackgroundLayer::kGUICombi, eModeCombiPlay, 0x500, 0x1500, 0x1B00, 0x1E00,
                       0x1505, 0x1B02, 0x1E01, 0x300, 0x430, "combi_play.png"};
const SPlayPage kMulti{"SEQ", Z52407BackgroundLayer::kGUISeq, eModeMulti, 0x400, 0x1400, 0x1A00, 0x1D00,
                       0x1405, 0x1A02, 0x1D01, 0x200, 0x43D, "seq_play.png"};

void PrintTo(const SPlayPage& page, std::ostream* out) { *out << page.name; }

class PlayPagesTest : public ModesPageTest, public ::testing::WithParamInterface<SPlayPage> {
protected:
  const SPlayPage& P() const { return GetParam(); }

  CombiMultiLayerBase* Page() {
    CTabControl* tab = main.GetModeTab(P().gui);
    return tab ? dynamic_cast<CombiMultiLayerBase*>(tab->GetTabPageLayer(0)) : nullptr;
  }
  // The user picks the second line below the current one in the picker and
  // answers OK; the value that line stands for.
  int PickAndKeep(ValuePickerFrame* picker, int id) {
    CPVQCtrlList* list = picker->GetList();
    const int value = list->GetItem(list->GetCurrentLine() + 2)->mUser1;
    EXPECT_NE(value, EditorValue(P().mode, id));
    int x = 0, y = 0;
    testsupport::CBrowserPageHost::WindowPoint(list, 20, (2 * 2 + 1) * list->GetHeight() / (2 * list->GetNumViewLines()),
                                               &x, &y);
    host.Click(x, y);
    host.ClickControl(picker->GetOKSwitch(), 20, 8);
    Tick();
    Tick();
    EXPECT_FALSE(main.IsModalBrowserOpen());
    return value;
  }
  // The instrument plays the page's sound and the page is shown.
  CombiMultiLayerBase* Shown() {
    InstrumentSelects(P().mode);
    if (ShownPage(P().gui) != 0) {
      ClickTabPage(P().gui, 0);
      Tick();
    }
    EXPECT_EQ(0, ShownPage(P().gui));
    return Page();
  }
  CHfcControl* Control(int id) { return Page()->GetControlById(id, 0); }
  // The control is bound to that parameter of the page's mode.
  void ExpectBound(int id) {
    CHfcControl* control = Control(id);
    ASSERT_NE(nullptr, control) << std::hex << id;
    const SParamIdInfo bound = Page()->GetParameterIdByControl(control);
    EXPECT_EQ(id, bound.paramId) << std::hex << id;
    EXPECT_EQ(Page()->GetParamSection(P().mode, id), bound.section) << std::hex << id;
    EXPECT_NE(nullptr, bound.section) << std::hex << id;
  }
  // The main window has carried out a box's click: from the Combination's
  // play mode the instrument goes into its edit mode first.
  void SettleBoxClick(size_t modeNotices) {
    if (P().mode == eModeMulti) {
      Tick();
      Tick();
    } else {
      Settle(modeNotices);
    }
  }
  // A click at (x, y) of the page, in the window.
  void ClickPage(int x, int y) { host.Click(Page()->GetRect().left + x, Page()->GetRect().top + y); }
};

TEST_P(PlayPagesTest, EveryControlIsBoundToItsTimbreOrSlot) {
  ASSERT_NE(nullptr, Shown());
  EXPECT_EQ(P().mode, Page()->GetTargetMode());
  for (int t = 0; t < 16; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(P().track + 0x100 * t, Page()->GetBaseId(t));
    ExpectBound(P().track + 0x100 * t);
    ExpectBound(P().track + 1 + 0x100 * t);
    ExpectBound(P().track + 2 + 0x100 * t);
    EXPECT_EQ(4u, dynamic_cast<XESoundSelector*>(Control(P().track + 0x100 * t))->GetKind());
  }
  for (int i = 0; i < 5; ++i) {
    ExpectBound(P().ifxType + i);
    ExpectBound(P().ifxSwitch + i);
    EXPECT_NE(nullptr, Control(P().ifxSwitch + i + kParamLabelIdOffset)) << "IFX" << i + 1 << " caption";
  }
  for (int j = 0; j < 2; ++j) {
    ExpectBound(P().mfxType + j);
    ExpectBound(P().mfxSwitch + j);
  }
  EXPECT_NE(nullptr, Control(P().mfxSwitch + 1 + kParamLabelIdOffset)) << "MFX2 caption";
  ExpectBound(P().tfxType);
  ExpectBound(P().tfxSwitch);
  for (int a = 0; a < 2; ++a) {
    for (int r = 0; r < 3; ++r) ExpectBound(P().arp + 0x100 * a + r);
  }
  // Only the rows' controls and the pattern boxes answer to the page.
  EXPECT_EQ(Page(), Control(P().track + 2)->mListener);
  EXPECT_EQ(nullptr, Control(P().ifxSwitch)->mListener);
  for (int a = 0; a < 2; ++a) {
    EXPECT_EQ(Page(), Control(P().arp + 0x100 * a)->mListener) << "pattern box " << a;
    EXPECT_EQ(nullptr, Control(P().arp + 0x100 * a + 1)->mListener) << "resolution box " << a;
    EXPECT_EQ(nullptr, Control(P().arp + 0x100 * a + 2)->mListener) << "octave box " << a;
  }
  // The mixer below, bound in the page's mode.
  ASSERT_NE(nullptr, Page()->mSublevelTab);
  ASSERT_EQ(1, Page()->mSublevelTab->GetNumberOfPages());
  CTabPageLayer* mixer = Page()->mSublevelTab->GetTabPageLayer(0);
  EXPECT_EQ(P().mode, mixer->GetTargetMode());
  EXPECT_NE(nullptr, mixer->GetControlById(P().track + 0x29, 0));
  EXPECT_NE(nullptr, mixer->GetControlById(P().track + 0x2A + 0x100 * 15, 0));
}

TEST_P(PlayPagesTest, TheRowsLieInTwoColumnsOfEight) {
  ASSERT_NE(nullptr, Shown());
  const struct {
    int t, x, y;
  } rows[] = {{0, 9, 6}, {2, 9, 36}, {7, 9, 111}, {8, 279, 6}, {15, 279, 111}};
  for (const auto& r : rows) {
    const XEControlContainer* row = Page()->GetContainerByIndex(r.t);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(r.x, row->mX) << r.t;
    EXPECT_EQ(r.y, row->mY) << r.t;
    EXPECT_EQ(kTrackRowTag, row->mId);
    ASSERT_EQ(1u, row->mControls.size());
    EXPECT_EQ(Page()->GetTrackIndicators()[static_cast<size_t>(r.t)], row->mControls[0]);
    const tagHfcRect& program = Control(P().track + 0x100 * r.t)->mRect;
    EXPECT_EQ(r.x + 16, program.left) << r.t;
    EXPECT_EQ(r.y, program.top) << r.t;
  }
  EXPECT_EQ(kArpBoxTag, Page()->GetContainerByIndex(16)->mId);
  EXPECT_EQ(kArpBoxTag, Page()->GetContainerByIndex(17)->mId);
  EXPECT_EQ(kEffectBoxTag, Page()->GetContainerByIndex(18)->mId);
  EXPECT_EQ(nullptr, Page()->GetContainerByIndex(19));
}

TEST_P(PlayPagesTest, AClickOnAVolumeBarSendsTheValueAndThePanelMovesTheBar) {
  ASSERT_NE(nullptr, Shown());
  const int volume = P().track + 2 + 0x100 * 4;
  PanelSets(P().mode, volume, 0);
  CHfcControl* bar = Control(volume);
  ASSERT_NE(nullptr, bar);
  host.ClickControl(bar, bar->GetWidth() - 3, bar->GetHeight() / 2);
  Tick();
  const int sent = EditorValue(P().mode, volume);
  EXPECT_GT(sent, 100);
  EXPECT_EQ(sent, InstrumentValue(P().mode, volume));
  EXPECT_EQ(sent, bar->GetIntValue());
  PanelSets(P().mode, volume, 37);
  EXPECT_EQ(37, bar->GetIntValue());
  // The pan of 0 is random, drawn so at the bar's minimum.
  const int pan = P().track + 1 + 0x100 * 9;
  PanelSets(P().mode, pan, 0);
  auto* panBar = dynamic_cast<CXBCtrlHorizontalValueBar*>(Control(pan));
  ASSERT_NE(nullptr, panBar);
  EXPECT_EQ(0, panBar->GetIntValue());
  EXPECT_EQ(0, panBar->GetMinIntValue());
}

TEST_P(PlayPagesTest, AProgramBoxOpensTheProgramPickerAndAPickPlaysOnTheInstrument) {
  ASSERT_NE(nullptr, Shown());
  const int t = 6, program = P().track + 0x100 * t;
  host.ClickControl(Control(program));
  Tick();
  ASSERT_TRUE(main.IsModalBrowserOpen());
  auto* picker = dynamic_cast<LoadProgramBrowser*>(main.GetModalPage());
  ASSERT_NE(nullptr, picker);
  EXPECT_EQ(program, picker->GetParameterId());
  EXPECT_EQ(P().mode, picker->GetTargetMode());
  const int value = PickAndKeep(picker, program);
  EXPECT_EQ(value, EditorValue(P().mode, program));
  EXPECT_EQ(value, InstrumentValue(P().mode, program));
}

// The pattern boxes of both arpeggiators open the arpeggio-pattern picker
// for their own parameter; the resolution box beside them only shows.
TEST_P(PlayPagesTest, APatternBoxOpensTheArpeggioPatternPickerAndAPickReachesTheInstrument) {
  ASSERT_NE(nullptr, Shown());
  host.ClickControl(Control(P().arp + 1), 5, 5);
  Tick();
  EXPECT_FALSE(main.IsModalBrowserOpen()) << "the resolution box";
  for (int a = 0; a < 2; ++a) {
    const int pattern = P().arp + 0x100 * a;
    host.ClickControl(Control(pattern), 5, 5);
    Tick();
    ASSERT_TRUE(main.IsModalBrowserOpen()) << "arpeggiator " << a;
    auto* picker = dynamic_cast<ArpeggioPatternBrowser*>(main.GetModalPage());
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ(pattern, picker->GetParameterId());
    EXPECT_EQ(P().mode, picker->GetTargetMode());
    EXPECT_EQ("Load ArpeggioPattern", picker->mCaption);
    const int value = PickAndKeep(picker, pattern);
    EXPECT_EQ(value, EditorValue(P().mode, pattern));
    EXPECT_EQ(value, InstrumentValue(P().mode, pattern));
  }
}

TEST_P(PlayPagesTest, TheOverviewBoxesLeadToTheirEditPages) {
  ASSERT_NE(nullptr, Shown());
  const struct {
    int x, y, page, subPage;
  } boxes[] = {{677 + 110, 6 + 0, 4, 2},  {677 + 110, 6 + 68, 4, 6},  {677 + 110, 6 + 69, 4, 0},
               {677 + 110, 6 + 72, 4, 0}, {677 + 110, 6 + 73, 5, 1},  {677 + 110, 6 + 87, 5, 2},
               {677 + 110, 6 + 98, 5, 2}, {677 + 110, 6 + 99, 5, 0},  {677 + 110, 6 + 104, 5, 0},
               {677 + 110, 6 + 105, 5, 3}, {677 + 110, 6 + 121, 5, 3}, {677 + 124, 6 + 50, 4, 5},
               {551, 7, 1, 1},            {560, 66 + 56, 1, 1}};
  for (const auto& b : boxes) {
    int page = -1, subPage = -1;
    EXPECT_TRUE(BoxTarget(Page(), b.x, b.y, &page, &subPage)) << b.x << "," << b.y;
    EXPECT_EQ(b.page, page) << b.x << "," << b.y;
    EXPECT_EQ(b.subPage, subPage) << b.x << "," << b.y;
  }
  int page = -1, subPage = -1;
  EXPECT_FALSE(BoxTarget(Page(), 677 + 110, 6 + 122, &page, &subPage)) << "below the box";
  EXPECT_FALSE(BoxTarget(Page(), 676, 20, &page, &subPage)) << "between the boxes";
  EXPECT_FALSE(BoxTarget(Page(), 12, 40, &page, &subPage)) << "a track row";

  // A real click on the MFX2 row, the instrument playing: it goes into the
  // edit mode and the master-effect page is shown.
  const size_t before = ModeNotices();
  ClickPage(677 + 110, 6 + 87);
  SettleBoxClick(before);
  EXPECT_EQ(P().mode == eModeMulti ? eModeMulti : eModeCombiEdit, f.synth->GetMode());
  EXPECT_EQ(5, ShownPage(P().gui));
}

TEST_P(PlayPagesTest, ACaptionLeadsLikeItsBoxButTheSwitchesAndNamesOnlyShow) {
  ASSERT_NE(nullptr, Shown());
  // The IFX3 switch and name box take the click and change nothing.
  const size_t mark = f.Mark();
  const int before = EditorValue(P().mode, P().ifxSwitch + 2);
  host.ClickControl(Control(P().ifxSwitch + 2), 3, 3);
  host.ClickControl(Control(P().ifxType + 2), 10, 5);
  Tick();
  EXPECT_EQ(before, EditorValue(P().mode, P().ifxSwitch + 2));
  EXPECT_FALSE(main.IsModalBrowserOpen());
  EXPECT_EQ(0, ShownPage(P().gui));
  EXPECT_EQ(std::vector<std::string>{}, f.TraceSince(mark));
  // The IFX3 caption lets the click through to the box.
  const size_t notices = ModeNotices();
  host.ClickControl(Control(P().ifxSwitch + 2 + kParamLabelIdOffset), 10, 5);
  SettleBoxClick(notices);
  EXPECT_EQ(4, ShownPage(P().gui));
}

TEST_P(PlayPagesTest, OutsideItsPlayModeTheBoxesLeadNowhere) {
  ASSERT_NE(nullptr, Shown());
  const eMode other = P().mode == eModeMulti ? eModeCombiPlay : eModeCombiEdit;
  f.instrument->PanelModeChange(other);
  ASSERT_TRUE(RemoteSynthFixture::Pump([&] { return f.synth->GetMode() == other; }));
  // The page's own click, as it comes when the instrument left the play mode
  // on its own panel while the page still lay under the pointer.
  const size_t mark = f.Mark();
  Page()->OnHfcMouseLButtonDown(nullptr, 677 + 110, 6 + 87, 0);
  Tick();
  EXPECT_EQ(std::vector<std::string>{}, f.TraceSince(mark));
  EXPECT_EQ(other, f.synth->GetMode());
}

TEST_P(PlayPagesTest, ANoteFromTheInstrumentLightsTheNumbersOfItsChannel) {
  ASSERT_NE(nullptr, Shown());
  for (int t = 0; t < 16; ++t) PanelSets(P().mode, P().track + 4 + 0x100 * t, t == 3 || t == 11 ? 5 : 0);
  InstrumentPlays({0x95, 64, 90});
  std::vector<int> lit;
  for (int t = 0; t < 16; ++t) {
    if (Page()->GetTrackIndicators()[static_cast<size_t>(t)]->GetCountdown() > 0) lit.push_back(t);
  }
  EXPECT_EQ((std::vector<int>{3, 11}), lit);
  // The light fades out frame by frame.
  CPVQCtrlFlash* light = Page()->GetTrackIndicators()[3];
  Tick(20);
  const int first = light->GetFrame();
  EXPECT_GT(first, 0);
  for (int i = 0; i < 30; ++i) Tick(20);
  EXPECT_EQ(0, light->GetFrame());
}

TEST_P(PlayPagesTest, TheUtilityMenuListsThePagesItems) {
  ASSERT_NE(nullptr, Shown());
  std::list<MenuItemInfo> items;
  Page()->GetMenuItemInfoList(items);
  std::vector<int> ids;
  for (const MenuItemInfo& item : items) ids.push_back(item.id);
  const std::vector<int> combi = {1030, -1, 1031, 1072, -1, 1007, 1008, -1, 1009, 1010,
                                  -1,   1011, 1012, 1020, 1021, 1024, 1025, 1022, 1023};
  const std::vector<int> seq = {1036, -1, 1070, 1067, 1019, 1072, 1071, -1, 1007, 1008, -1,
                                1009, 1010, -1, 1011, 1012, 1026, 1027, 1028, 1029};
  EXPECT_EQ(P().mode == eModeMulti ? seq : combi, ids);
}

TEST_P(PlayPagesTest, ThePageAsDrawn) {
  ASSERT_NE(nullptr, Shown());
  // Known values where the page shows them.
  for (int t = 0; t < 16; ++t) {
    PanelSets(P().mode, P().track + 1 + 0x100 * t, t == 0 ? 0 : 8 * t);
    PanelSets(P().mode, P().track + 2 + 0x100 * t, 127 - 6 * t);
  }
  if (P().mode == eModeMulti) PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 8);
  for (int i = 0; i < 3; ++i) Tick();
  const std::vector<uint32_t> window = host.Snapshot();
  const tagHfcRect& r = Page()->GetRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<uint32_t> pixels;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) pixels.push_back(window[static_cast<size_t>(y) * testsupport::CBrowserPageHost::kWidth + x]);
  }
  guitest::ExpectMatchesReference(pixels, w, h, std::string(PV_PAGES_REFERENCE_DIR "/") + P().reference,
                                  [](int, int) { return false; });
}

INSTANTIATE_TEST_SUITE_P(Pages, PlayPagesTest, ::testing::Values(kCombi, kMulti),
                         [](const auto& info) { return std::string(info.param.mode == eModeMulti ? "Seq" : "Combi"); });

class SeqPlayPageTest : public PlayPagesTest {};

TEST_P(SeqPlayPageTest, TheCurrentTracksRowIsFramedAndATrackNumberChoosesIt) {
  ASSERT_NE(nullptr, Shown());
  PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 8);
  const XEControlContainer* ninth = Page()->GetContainerByIndex(8);
  EXPECT_TRUE(ninth->mActive && ninth->mFrame);
  EXPECT_EQ(279, ninth->mX);
  EXPECT_EQ(6, ninth->mY);
  host.ClickControl(Page()->GetTrackIndicators()[2]);
  Tick();
  EXPECT_EQ(2, InstrumentValue(eModeMulti, CombiMultiLayerBase::kCurrentTrackId));
  const XEControlContainer* third = Page()->GetContainerByIndex(2);
  EXPECT_TRUE(third->mActive);
  EXPECT_FALSE(ninth->mActive);
  EXPECT_EQ(9, third->mX);
  EXPECT_EQ(36, third->mY);
  EXPECT_TRUE(Page()->UsesTrackShiftLists());
}

INSTANTIATE_TEST_SUITE_P(Pages, SeqPlayPageTest, ::testing::Values(kMulti),
                         [](const auto&) { return std::string("Seq"); });

}  // namespace

namespace {

// The lower strip's picture: one 76-pixel tab, its active and inactive
// faces in two rows of 34.
TEST_P(PlayPagesTest, TheLowerStripHasOneTabOfTheMixer) {
  ASSERT_NE(nullptr, Shown());
  CHfcBmp* strip = ResourceManager::GetInstance()->LoadImage(P().mode == eModeMulti ? "Tab_Low_Seq_Play"
                                                                                      : "Tab_Low_Combi_Play");
  ASSERT_NE(nullptr, strip);
  EXPECT_EQ(68, strip->GetHeight());
  EXPECT_GE(strip->GetWidth(), 2 + 76);
  EXPECT_LT(strip->GetWidth(), 2 + 76 + 5 + 76);
  ASSERT_NE(nullptr, Page()->mSublevelTab);
  EXPECT_EQ(7, Page()->mSublevelTab->mRect.left);
  EXPECT_EQ(130, Page()->mSublevelTab->mRect.top);
}

// The utility switch shows the play page's items first, as the user sees them.
TEST_P(PlayPagesTest, TheUtilitySwitchShowsThePagesItems) {
  ASSERT_NE(nullptr, Shown());
  CHfcControl* utility = main.GetControlById(Z52407BackgroundLayer::kUtilitySwitchId, 0);
  ASSERT_NE(nullptr, utility);
  host.ChooseInMenus(-1);
  host.ClickControl(utility, 4, 4);
  host.menus.Play = nullptr;
  Tick();
  std::vector<std::string> shown;
  for (const platform::SPopupItem& item : host.menuItems) shown.push_back(item.separator ? "-" : item.text);
  const std::vector<std::string> combi = {
      "Write Combination...", "-", "Initialize Combination", "Copy From Program", "-", "Load...", "Save...", "-",
      "Import...", "Export...", "-", "Receive All", "Transmit All", "Receive All Combi", "Transmit All Combi",
      "Receive Current Combi Bank", "Transmit Current Combi Bank", "Receive Current Combi", "Transmit Current Combi"};
  const std::vector<std::string> seq = {
      "Write SEQ...", "-", "GM Initialize", "Copy From Song", "Copy From Combi", "Copy From Program", "Delete Song",
      "-", "Load...", "Save...", "-", "Import...", "Export...", "-", "Receive All", "Transmit All",
      "Receive All SEQ", "Transmit All SEQ", "Receive 1 SEQ", "Transmit 1 SEQ"};
  const std::vector<std::string>& wanted = P().mode == eModeMulti ? seq : combi;
  ASSERT_GE(shown.size(), wanted.size());
  EXPECT_EQ(wanted, std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(wanted.size())));
}

}  // namespace
