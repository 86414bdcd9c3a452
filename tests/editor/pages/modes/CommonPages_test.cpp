// The Combination's and the SEQ's common pages as the main window makes
// them, over the real instrument object and the simulated instrument.

#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/pages/modes/CombiMultiCommonLayer.h"
#include "tests/editor/pages/modes/ModesPageFixture.h"

#include <list>
#include <ostream>
#include <vector>

namespace {

using modestest::ModesPageTest;
using CommonPage = CombiMultiCommonLayer;

// Each case describes one common page by its tab, its mode and the bases from which the tests
// compute parameter ids. A test brings its page up through the fixture, then checks ids against
// bound controls, or drives a control from the host or the panel and compares the editor's and the
// instrument's values.
struct SCommonPage {
  const char* name;
  int gui;
  eMode mode;   // the page's
  eMode play;   // the instrument's while the page is shown
  int arp;      // arpeggiator A's record
  int track;    // timbre or track 1's base
  int knob1;    // knob 1's B function
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of dumping the struct's bytes.
void PrintTo(const SCommonPage& page, std::ostream* out) { *out << page.name; }

// Arpeggiator records and timbres both lie 256 ids apart: the two records start at 0x300 and
// 0x400, and the timbres follow from 0x500.
const SCommonPage kCombiCommon{"Combination", Z52407BackgroundLayer::kGUICombi, eModeCombiPlay, eModeCombiEdit, 0x300, 0x500,
                         0x106};
const SCommonPage kSeqCommon{"SEQ", Z52407BackgroundLayer::kGUISeq, eModeMulti, eModeMulti, 0x200, 0x400, 0x003};

class CommonPagesTest : public ModesPageTest, public ::testing::WithParamInterface<SCommonPage> {
protected:
  const SCommonPage& P() const { return GetParam(); }
  // Null when the mode has no tab or its page 1 is of another type, so tests assert on the result
  // before using it.
  CombiMultiCommonLayer* Page() {
    CTabControl* tab = main.GetModeTab(P().gui);
    return tab ? dynamic_cast<CombiMultiCommonLayer*>(tab->GetTabPageLayer(1)) : nullptr;
  }
  CombiMultiCommonLayer* Shown() {
    InstrumentSelects(P().mode == eModeMulti ? eModeMulti : eModeCombiPlay);
    // Counted before the click, so that a notice the click brings about is still new to Settle.
    const size_t before = ModeNotices();
    ClickTabPage(P().gui, 1);
    if (P().mode != eModeMulti) {
      Settle(before);
    } else {
      Tick();
    }
    EXPECT_EQ(1, ShownPage(P().gui));
    return Page();
  }
  // The assertion leaves only this helper, so a missing control is reported with its id and the
  // calling loop goes on to the next one.
  void ExpectBound(int id) {
    CHfcControl* control = Page()->GetControlById(id, 0);
    ASSERT_NE(nullptr, control) << std::hex << id;
    const SParamIdInfo bound = Page()->GetParameterIdByControl(control);
    EXPECT_EQ(id, bound.paramId) << std::hex << id;
    EXPECT_NE(nullptr, bound.section) << std::hex << id;
  }
};

TEST_P(CommonPagesTest, EveryControlIsBoundToItsParameter) {
  ASSERT_NE(nullptr, Shown());
  EXPECT_EQ(P().mode, Page()->GetTargetMode());
  EXPECT_FALSE(Page()->UsesTrackShiftLists());
  // Offsets within an arpeggiator's record by type 1-15.
  const int offsets[] = {-1, 0xA, 0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x8, 0x7, 0x9, 0xB, 0xC, 0xD, 0xE};
  // For example, type 2 has offset 0x0, so arpeggiator B's id on the Combination page is 0x300 +
  // 0x0 + 256 = 0x400.
  for (int a = 0; a < 2; ++a) {
    for (int type = CommonPage::kArpRun; type <= CommonPage::kBottomVelocity; ++type) {
      const int id = P().arp + offsets[type] + 256 * a;
      EXPECT_EQ(id, Page()->GetParamId(type, 0, a)) << type;
      ExpectBound(id);
    }
  }
  // The last timbre's id on the Combination page is 0x500 + 9 + 256 * 15 = 0x1409.
  for (int t = 0; t < 16; ++t) {
    EXPECT_EQ(P().track + 9 + 256 * t, Page()->GetParamId(CommonPage::kArpAssign, 0, t));
    ExpectBound(P().track + 9 + 256 * t);
  }
  auto* sixteenth = dynamic_cast<XEDropdownList*>(Page()->GetControlById(P().track + 9 + 256 * 15, 0));
  ASSERT_NE(nullptr, sixteenth);
  std::vector<std::string> items;
  for (int i = 0; i < sixteenth->GetItemCount(); ++i) {
    std::string text;
    sixteenth->GetItemText(text, i);
    items.push_back(text);
  }
  EXPECT_EQ((std::vector<std::string>{"Off", "A", "B"}), items);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(P().knob1 + k, Page()->GetParamId(CommonPage::kKnobB + k, 0, 0));
    ExpectBound(P().knob1 + k);
  }
  EXPECT_EQ(P().mode == eModeMulti ? 0x300 : 0x400, Page()->GetParamId(CommonPage::kPattern, 0, 1));
  // Types on either side of the known ones must give -1, not an id computed from a base.
  for (int type : {-1, 16, 30, 35}) EXPECT_EQ(-1, Page()->GetParamId(type, 0, 0)) << type;
  EXPECT_EQ(18u, Page()->GetTrackIndicators().size() + 2);
}

TEST_P(CommonPagesTest, AChoiceIsSentAndThePanelMovesTheControl) {
  ASSERT_NE(nullptr, Shown());
  const int assign = P().track + 9 + 256 * 4;
  // Starting from 0 makes the choice of 2 below a real change.
  PanelSets(P().mode, assign, 0);
  auto* list = dynamic_cast<XEDropdownList*>(Page()->GetControlById(assign, 0));
  ASSERT_NE(nullptr, list);
  host.ChooseInMenus(2);
  host.ClickControl(list, 10, 6);
  host.menus.Play = nullptr;
  Tick();
  EXPECT_EQ(2, EditorValue(P().mode, assign));
  EXPECT_EQ(2, InstrumentValue(P().mode, assign));
  // The value must differ from the 2 now held, as PanelSets returns early on an equal value and
  // the list would not be tested.
  PanelSets(P().mode, assign, 1);
  EXPECT_EQ(1, list->GetIntValue());
}

TEST_P(CommonPagesTest, ATrackNumberChoosesTheTrackOnlyOnTheSeqPage) {
  ASSERT_NE(nullptr, Shown());
  const auto& lights = Page()->GetTrackIndicators();
  ASSERT_EQ(16u, lights.size());
  const size_t mark = f.Mark();
  host.ClickControl(lights[15]);
  Tick();
  // A track's container index is its light's index plus 2, so light 15 gives 17 and light 0 gives
  // 2.
  EXPECT_EQ(17, Page()->GetActiveContainerIndex());
  if (P().mode == eModeMulti) {
    EXPECT_EQ(15, InstrumentValue(eModeMulti, CombiMultiLayerBase::kCurrentTrackId));
    host.ClickControl(lights[0]);
    Tick();
    EXPECT_EQ(0, InstrumentValue(eModeMulti, CombiMultiLayerBase::kCurrentTrackId));
    // The page neither marks nor follows the current track.
    PanelSets(eModeMulti, CombiMultiLayerBase::kCurrentTrackId, 6);
    // Still light 0's container; following the panel to track 6 would give 8.
    EXPECT_EQ(2, Page()->GetActiveContainerIndex());
  } else {
    // Flushing first lets a message still in flight reach the trace, so an empty trace proves that
    // the click sent nothing.
    f.FlushShortMessages();
    EXPECT_EQ(std::vector<std::string>{}, f.TraceSince(mark));
  }
}

TEST_P(CommonPagesTest, TheUtilityMenuListsThePagesItems) {
  ASSERT_NE(nullptr, Page());
  std::list<MenuItemInfo> items;
  Page()->GetMenuItemInfoList(items);
  std::vector<int> ids;
  for (const MenuItemInfo& item : items) ids.push_back(item.id);
  const std::vector<int> combi = {1030, 1031, 1037, -1, 1007, 1008, -1, 1009, 1010,
                                  -1,   1011, 1012, 1020, 1021, 1024, 1025, 1022, 1023};
  const std::vector<int> seq = {1036, -1, 1067, 1070, 1019, 1037, -1, 1007, 1008, -1,
                                1009, 1010, -1, 1011, 1012, 1026, 1027, 1028, 1029};
  // Comparing whole vectors checks the order and the -1 entries too, not just which ids occur.
  EXPECT_EQ(P().mode == eModeMulti ? seq : combi, ids);
}

// The suffix comes from the mode, which differs between the two cases, because GoogleTest needs
// unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Pages, CommonPagesTest, ::testing::Values(kCombiCommon, kSeqCommon),
                         [](const auto& info) { return std::string(info.param.mode == eModeMulti ? "Seq" : "Combi"); });

}  // namespace
