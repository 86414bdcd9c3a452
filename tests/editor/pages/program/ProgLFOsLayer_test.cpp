// The Program LFO page over the simulated instrument: every control bound as
// the page's table gives it, a value bar's drag and a panel change carried
// both ways, the five LFO sub-pages and the utility menu.

#include "editor/controls/XBCtrlHorizontalValueBar.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/pages/program/ProgLFOsLayer.h"
#include "tests/editor/pages/program/ProgPlayFixture.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using progpagetest::ProgPlayTest;

constexpr int kLFOPage = 5;

// Parameter ids of one LFO, in the order its controls stand from top to bottom; the position test
// relies on that order. In the table below, two neighbouring entries share a group, so entry 2 * g
// + col is column col of group g, and the last entry stands alone in its group.
struct SColumn {
  int waveform, frequency, phase, shape;
};
// The five LFOs' parameters, in the page's order.
constexpr SColumn kColumns[] = {
    {0x400, 0x403, 0x404, 0x405}, {0x500, 0x503, 0x504, 0x505}, {0x1400, 0x1403, 0x1404, 0x1405},
    {0x1500, 0x1503, 0x1504, 0x1505}, {0x200, 0x202, 0x203, 0x204},
};

class ProgLFOsLayerTest : public ProgPlayTest {
protected:
  // The base fixture must be set up first, since ShowPage works on what it prepares. A failed
  // assertion here keeps the test body from running, so the tests use page without checking it
  // again.
  void SetUp() override {
    ProgPlayTest::SetUp();
    page = ShowPage<ProgLFOsLayer>(kLFOPage);
    ASSERT_NE(nullptr, page);
  }
  ProgLFOsLayer* page = nullptr;
};

TEST_F(ProgLFOsLayerTest, EveryControlIsBoundInProgramEditMode) {
  for (const SColumn& c : kColumns) {
    for (int id : {c.waveform, c.frequency, c.phase, c.shape}) {
      SCOPED_TRACE(testing::Message() << std::hex << "0x" << id);
      CHfcControl* control = page->GetControlById(id, 0);
      ASSERT_NE(nullptr, control);
      const SParamIdInfo bound = page->GetParameterIdByControlId(id, 0);
      EXPECT_EQ(id, bound.paramId);
      EXPECT_EQ(page->GetParamSection(eModeProgEdit, id), bound.section);
      EXPECT_EQ(page, control->mListener);
      const bool waveform = id == c.waveform;
      // typeid compares the exact dynamic class, so a control of a derived class would fail here
      // where a dynamic_cast would let it pass.
      EXPECT_EQ(waveform, typeid(*control) == typeid(XESoundSelector));
      EXPECT_EQ(!waveform, typeid(*control) == typeid(CXBCtrlHorizontalValueBar));
    }
  }
  // The common group has one column only.
  for (int id : {0x201, 0x205, 0x206}) EXPECT_EQ(nullptr, page->GetControlById(id, 0)) << std::hex << id;
}

TEST_F(ProgLFOsLayerTest, ControlsStandInTheirGroupsColumns) {
  for (int g = 0; g < 3; ++g) {
    // The third group stops after one column: g = 2, col = 0 reads entry 4, the last one, and a
    // second column would read past the end of the table.
    for (int col = 0; col < (g == 2 ? 1 : 2); ++col) {
      const SColumn& c = kColumns[2 * g + col];
      // For example, the second column of the second group (g = 1, col = 1) starts at 9 + 307 + 70
      // + 119 = 505. The rows run from 43 to 97 in steps of 18.
      const int x = 9 + 307 * g + 70 + 119 * col;
      const int ids[4] = {c.waveform, c.frequency, c.phase, c.shape};
      for (int r = 0; r < 4; ++r) {
        CHfcControl* control = page->GetControlById(ids[r], 0);
        ASSERT_NE(nullptr, control);
        EXPECT_EQ(x, control->mRect.left) << std::hex << ids[r];
        EXPECT_EQ(25 + 18 + 18 * r, control->mRect.top) << std::hex << ids[r];
      }
    }
  }
}

TEST_F(ProgLFOsLayerTest, OSC2LFOsFollowOnlyTheirDescriptorsInSingleMode) {
  PanelChange(eModeProgEdit, 0, 0, page);
  Tick();
  for (int id : {0x1400, 0x1403, 0x1404, 0x1405, 0x1500, 0x1503, 0x1504, 0x1505}) {
    SParamDesc desc{};
    ASSERT_TRUE(page->GetParamDesc(&desc, eModeProgEdit, id));
    // The expectation comes from the descriptor as it stands after the mode change: a control is
    // enabled exactly when both low flag bits are clear.
    EXPECT_EQ((desc.flags & 3) == 0, page->GetControlById(id, 0)->mEnabled) << std::hex << id;
  }
}

TEST_F(ProgLFOsLayerTest, ADragSendsTheFrequencyAndAPanelChangeMovesTheBar) {
  CHfcControl* bar = page->GetControlById(0x403, 0);
  ASSERT_NE(nullptr, bar);
  const int before = page->GetParamValue(eModeProgEdit, 0x403);
  // The drag runs from 2 pixels inside the left edge to 2 inside the right. The check for a
  // changed value needs a starting value other than the one the drag ends on.
  Drag(bar, 2, 4, bar->GetWidth() - 2, 4);
  const int after = page->GetParamValue(eModeProgEdit, 0x403);
  EXPECT_NE(before, after);
  // If the instrument yields no value, -1 stands in, so a missing answer shows up as a mismatch.
  EXPECT_EQ(after, InstrumentValue(eModeProgEdit, 0x403).value_or(-1));

  const int wanted = after == 40 ? 41 : 40;
  PanelChange(eModeProgEdit, 0x204, wanted, page);
  CHfcControl* shape = page->GetControlById(0x204, 0);
  EXPECT_NE(wanted, shape->GetIntValue()) << "not before the tick";
  Tick();
  EXPECT_EQ(wanted, shape->GetIntValue());
}

TEST_F(ProgLFOsLayerTest, AWaveformBoxAsksForTheParameterBrowser) {
  CHfcControl* box = page->GetControlById(0x500, 0);
  ASSERT_NE(nullptr, box);
  host.ClickControl(box);
  Tick();
  Tick();
  // Checked two ticks after the click, so the test does not require the browser to open within the
  // click itself.
  EXPECT_TRUE(main.IsModalBrowserOpen());
}

TEST_F(ProgLFOsLayerTest, FiveSubPagesOfTheLFOForms) {
  ASSERT_NE(nullptr, page->mSublevelTab);
  // Fatal on purpose, because the code below dereferences sub-pages by index.
  ASSERT_EQ(5, page->mSublevelTab->GetNumberOfPages());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(eModeProgEdit, page->mSublevelTab->GetTabPageLayer(i)->GetTargetMode());
  // Each sub-page edits its own LFO: OSC1 LFO1's fade on the first, the
  // common LFO's key sync on the last.
  auto binds = [](CTabPageLayer* sub, int id) {
    // Searches by bound parameter rather than by control id, so it finds the control whatever id
    // the form gave it.
    for (CHfcControl* control : sub->GetControls()) {
      if (sub->GetParameterIdByControl(control).paramId == id) return true;
    }
    return false;
  };
  EXPECT_TRUE(binds(page->mSublevelTab->GetTabPageLayer(0), 0x401));
  EXPECT_TRUE(binds(page->mSublevelTab->GetTabPageLayer(2), 0x1401));
}

TEST_F(ProgLFOsLayerTest, UtilityMenuItems) {
  // The whole list is compared, so order, ids and wording all count. Entries of -1 with "-" are
  // separators, and the ids do not simply ascend: 1017 and 1018 come before 1015 and 1016.
  const std::vector<std::pair<int, std::string>> wanted = {
      {1000, "Write Program..."}, {1004, "Copy LFO"}, {1005, "Swap LFO 1&2 of OSC1"}, {1006, "Swap LFO 1&2 of OSC2"},
      {-1, "-"}, {1007, "Load..."}, {1008, "Save..."}, {-1, "-"}, {1009, "Import..."}, {1010, "Export..."}, {-1, "-"},
      {1011, "Receive All"}, {1012, "Transmit All"}, {1013, "Receive All Prog"}, {1014, "Transmit All Prog"},
      {1017, "Receive Current Prog Bank"}, {1018, "Transmit Current Prog Bank"}, {1015, "Receive Current Prog"},
      {1016, "Transmit Current Prog"}};
  EXPECT_EQ(wanted, MenuItemsOf(page));
}

}  // namespace
