// The Program Filter page over the simulated instrument: its controls bound
// as the page's layout gives them, edits reaching the instrument, the
// instrument's changes reaching the controls, filter B usable only where the
// routing uses it, the graphs' drags stored as cutoff and resonance, the
// routing pictures drawn only for a routing that has one, and the filter
// key-track break keys kept in order whoever changes them.

#include "editor/controls/XBCtrlEnvelopeGraph.h"
#include "editor/controls/XBCtrlFilterGraph.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "platform/MenuTracker.h"
#include "platform/PopupMenu.h"
#include "tests/editor/controls/ReadableText.h"
#include "tests/editor/pages/program/ProgPageFixture.h"
#include "tests/gui/SnapshotCheck.h"

#include "editor/controls/ResourceManager.h"
#include "editor/shell/GraphManagers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using progpagetest::ProgOnePageTest;

constexpr int kOSC2 = 0x1000;
constexpr int kGraph = ProgFilterLayer::kFilterGraphId;

class ProgFilterLayerTest : public ProgOnePageTest<ProgFilterLayer, progpagetest::kFilterPage> {
protected:
  // Drags the point (relative to the graph's origin in the page) by (dx,
  // dy) pixels, as the window delivers it.
  void DragPoint(int originX, int originY, tagHfcPoint point, int dx, int dy) {
    const int x = page->GetRect().left + originX + point.x, y = page->GetRect().top + originY + point.y;
    host.Press(x, y);
    // The editor's ticks run between the moves, as they do while a user drags.
    for (int step = 1; step <= 4; ++step) {
      host.screen.Pointer({platform::EHostPointerEvent::kMoved, x + dx * step / 4, y + dy * step / 4, 0, 0, 1u});
      Tick();
    }
    host.Release(x + dx, y + dy);
  }
  tagFilterValue GraphPoint(int graph) {
    tagFilterValue v{};
    page->FilterGraph(graph)->GetFilterValue(&v, 0);
    return v;
  }
};

// The controls each oscillator's half shows, from the page's layout.
using progpagetest::SBindingRow;
constexpr SBindingRow kFilterBindings[] = {
    {0x700, 0x700, "Routing"},   {0x1700, 0x1700, "Routing"},   {0x800, 0x800, "Filter A"},
    {0x900, 0x900, "Filter B"},  {0x1800, 0x1800, "Filter A"},  {0x1900, 0x1900, "Filter B"},
    {0x19500, -1, "Filter1"},    {0x19501, -1, "Filter2"},      {0x19502, -1, "Filter A"},
    {0x19503, -1, "Filter B"},   {0x19504, -1, "Filter A"},     {0x19505, -1, "Filter B"},
};

TEST_F(ProgFilterLayerTest, EveryControlIsBoundAsTheLayoutGivesIt) {
  for (const SBindingRow& row : kFilterBindings) ExpectBound(row);
  const std::vector<std::string> texts = Texts();
  for (const char* caption : {"Filter1", "Filter2", "Routing", "Filter A", "Filter B"}) {
    EXPECT_EQ(caption == std::string("Filter1") || caption == std::string("Filter2") ? 1 : 2,
              std::count(texts.begin(), texts.end(), caption))
        << caption;
  }
  // The envelopes' points follow the filter EG parameters of their oscillator.
  ASSERT_EQ(2u, page->mEnvelopeGraphManagers.size());
  const EnvelopeGraphManager* osc2 = page->mEnvelopeGraphManagers.back();
  EXPECT_EQ((std::vector<int>{0x1A00, 0x1A02, 0x1A04, 0x1A06, -1, 0x1A08}), osc2->mLevelIds.ids);
  EXPECT_EQ((std::vector<int>{-1, 0x1A01, 0x1A03, 0x1A05, -1, 0x1A07}), osc2->mTimeIds.ids);
  // Eight form-built sub-pages in the page's mode.
  ExpectSubPages(8, eModeProgEdit);
}

TEST_F(ProgFilterLayerTest, TheMenuOffersTheProgramAndEGItemsThenTheProgramTail) {
  ExpectMenu({MenuItemInfo::kId_WriteProgram, MenuItemInfo::kId_CopyOscillator, MenuItemInfo::kId_SwapOscillator,
              MenuItemInfo::kId_CopyEG});
}

TEST_F(ProgFilterLayerTest, AChosenFilterTypeReachesTheInstrument) {
  ASSERT_TRUE(PanelChange(0x800, 0));
  Tick();
  Choose(0x800, 2);
  EXPECT_EQ(2, Value(0x800));
  EXPECT_EQ(2, InstrumentHolds(0x800, 2));
  EXPECT_EQ(2, page->FilterGraph(0)->GetFilterType()) << "the graph draws the new type at once";
}

TEST_F(ProgFilterLayerTest, RoutingDecidesWhetherFilterBIsUsable) {
  const struct {
    int routing;
    bool usesB;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routing);
    // Chosen by the user in the list ...
    Choose(0x700, c.routing);
    EXPECT_EQ(c.routing, InstrumentHolds(0x700, c.routing));
    EXPECT_EQ(c.usesB, Enabled(0x900));
    EXPECT_EQ(c.usesB, Enabled(kGraph + 1));
    EXPECT_TRUE(Enabled(0x800));
    // ... and after the idle replay, which alone would enable the type list.
    Tick();
    EXPECT_EQ(c.usesB, Enabled(0x900));
  }
  // From the instrument's panel: at once, before the tick.
  ASSERT_TRUE(PanelChange(0x700, 1));
  EXPECT_TRUE(Enabled(0x900));
  ASSERT_TRUE(PanelChange(0x700, 3));
  EXPECT_FALSE(Enabled(0x900));
  EXPECT_FALSE(Enabled(kGraph + 1));
  Tick();
  EXPECT_EQ(3, Control(0x700)->GetIntValue());
  // A type change of the unused filter B keeps it unusable.
  ASSERT_TRUE(PanelChange(0x900, 1));
  Tick();
  EXPECT_EQ(1, Control(0x900)->GetIntValue());
  EXPECT_FALSE(Enabled(0x900));
}

TEST_F(ProgFilterLayerTest, OSC2TakesPartOnlyInDoubleMode) {
  const int osc2[] = {0x19501, 0x1700, 0x1800, 0x1900, kGraph + 2, kGraph + 3};
  // OSC2's parameters take changes only in Double mode.
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x1700, 1));  // serial: filter B of OSC2 in use
  for (int mode : {0, 1, 2, 1, 0}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(PanelChange(0, mode));
    Tick();
    for (int id : osc2) EXPECT_EQ(mode == 1, Enabled(id)) << std::hex << id;
    EXPECT_TRUE(Enabled(0x700));
    EXPECT_TRUE(Enabled(0x19500));
  }
  // In Double mode OSC2's filter B follows its routing.
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x1700, 0));
  Tick();
  EXPECT_TRUE(Enabled(0x1800));
  EXPECT_FALSE(Enabled(0x1900));
  EXPECT_FALSE(Enabled(kGraph + 3));
}

TEST_F(ProgFilterLayerTest, AGraphReportIsStoredAsCutoffAndResonance) {
  // The worked values: a second value of 101 is cutoff 50, a first value of
  // 150 resonance 51; below the floor the resonance is 0 and the point is
  // given back at the floor.
  const struct {
    int graph;
    tagFilterValue report;
    int cutoff, resonance;
  } cases[] = {
      {0, {0, 150, 101}, 50, 51}, {1, {0, 99, 0}, 0, 0},    {2, {0, 98, 198}, 99, 0},
      {3, {0, 198, 100}, 50, 99}, {0, {0, 100, 1}, 0, 1},   {1, {0, 40, 197}, 98, 0},
  };
  // Both oscillators, filter B in use on both.
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x700, 1));
  ASSERT_TRUE(PanelChange(0x1700, 2));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "graph " << c.graph << " report " << c.report.resonance << "/" << c.report.cutoff);
    const int typeId = ProgFilterLayer::TypeIdOfGraph(c.graph);
    // Another value before, so that the report's is sent.
    ASSERT_TRUE(PanelChange(typeId + 6, 77));
    ASSERT_TRUE(PanelChange(typeId + 7, 77));
    tagFilterValue report = c.report;
    page->OnHfcCtrlPtrValueChanged(page->FilterGraph(c.graph), &report);
    EXPECT_EQ(c.cutoff, Value(typeId + 6));
    EXPECT_EQ(c.resonance, Value(typeId + 7));
    EXPECT_EQ(c.cutoff, InstrumentHolds(typeId + 6, c.cutoff));
    EXPECT_EQ(c.resonance, InstrumentHolds(typeId + 7, c.resonance));
    const tagFilterValue shown = GraphPoint(c.graph);
    EXPECT_EQ(std::max(99, c.report.resonance), shown.resonance);
    EXPECT_EQ(c.report.cutoff, shown.cutoff);
  }
}

TEST_F(ProgFilterLayerTest, DraggingAGraphPointWritesTheFilterAndTheInstrumentFollows) {
  ASSERT_TRUE(PanelChange(0x806, 40));
  ASSERT_TRUE(PanelChange(0x807, 20));
  CXBCtrlRK07FilterGraph* graph = page->FilterGraph(0);
  EXPECT_EQ(80, GraphPoint(0).cutoff) << "the instrument's values move the graph at once";
  EXPECT_EQ(119, GraphPoint(0).resonance);
  DragPoint(graph->GetParam().x, graph->GetParam().y, graph->GetPoint(), 12, -6);
  const int cutoff = Value(0x806), resonance = Value(0x807);
  EXPECT_GT(cutoff, 40);
  EXPECT_GT(resonance, 20);
  EXPECT_EQ(cutoff, InstrumentHolds(0x806, cutoff));
  EXPECT_EQ(resonance, InstrumentHolds(0x807, resonance));
  EXPECT_EQ(cutoff, GraphPoint(0).cutoff / 2);
  EXPECT_EQ(resonance + 99, GraphPoint(0).resonance);
}

TEST_F(ProgFilterLayerTest, TheFilterEGsPointsWriteTheirOscillatorsEG) {
  ASSERT_TRUE(PanelChange(0, 1));
  // Point 1 is the attack: its level and its time; point 5 the release.
  const struct {
    int graph;
    tagEnvelopeValue report;
    int levelId, level, timeId, time;
  } cases[] = {
      {0x19500, {1, 150, 100}, 0xA02, 51, 0xA01, 50},
      {0x19501, {1, 40, 7}, 0x1A02, -59, 0x1A01, 3},
      {0x19501, {5, 99, 198}, 0x1A08, 0, 0x1A07, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "graph 0x" << c.graph << " point " << c.report.index);
    tagEnvelopeValue report = c.report;
    page->OnHfcCtrlPtrValueChanged(Control(c.graph), &report);
    EXPECT_EQ(c.level, Value(c.levelId));
    EXPECT_EQ(c.time, Value(c.timeId));
    EXPECT_EQ(c.level, InstrumentHolds(c.levelId, c.level));
    EXPECT_EQ(c.time, InstrumentHolds(c.timeId, c.time));
  }
}

TEST_F(ProgFilterLayerTest, DraggingAFilterEGPointWritesItsLevelAndTime) {
  ASSERT_TRUE(PanelChange(0xA05, 10));
  ASSERT_TRUE(PanelChange(0xA06, 0));
  Tick();
  auto* eg = static_cast<CXBCtrlEnvelopeGraph*>(Control(0x19500));
  ASSERT_NE(nullptr, eg);
  // The sustain point: its level is the sustain, its time the slope.
  DragPoint(eg->GetParam().x, eg->GetParam().y, eg->GetPoint(3), 16, -10);
  const int time = Value(0xA05), level = Value(0xA06);
  EXPECT_GT(time, 10);
  EXPECT_GT(level, 0);
  EXPECT_TRUE(Settles(0xA05, time));
  EXPECT_TRUE(Settles(0xA06, level));
}

TEST_F(ProgFilterLayerTest, AChangeOnTheInstrumentMovesTheControlsAtTheNextTick) {
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x700, 1));
  ASSERT_TRUE(PanelChange(0x1800, 0));
  Tick();
  ASSERT_TRUE(PanelChange(0x1800, 3));
  EXPECT_EQ(0, Control(0x1800)->GetIntValue()) << "not before the tick";
  EXPECT_EQ(3, page->FilterGraph(2)->GetFilterType()) << "the graph at once";
  Tick();
  EXPECT_EQ(3, Control(0x1800)->GetIntValue());
  // A cutoff of filter B moves its graph before the replay.
  ASSERT_TRUE(PanelChange(0x906, 77));
  EXPECT_EQ(154, GraphPoint(1).cutoff);
}

TEST_F(ProgFilterLayerTest, KeyTrackBreakKeysStayInOrder) {
  ASSERT_TRUE(PanelChange(0, 1));  // OSC2's keys take changes only in Double mode
  // The worked values: with center 60 and high 80 a low key of 70 is 60;
  // with low 40 and high 80 a center key of 90 is 80. Each limit from both
  // sides.
  ExpectKeyTracksKeepOrder(0xB00, 0x1B00, {{0, 70, 60}, {0, 61, 60}, {0, 60, 60}, {0, 59, 59}, {1, 90, 80},
                                           {1, 81, 80}, {1, 80, 80}, {1, 39, 40}, {1, 40, 40}, {1, 41, 41},
                                           {2, 50, 60}, {2, 59, 60}, {2, 61, 61}});
}

TEST_F(ProgFilterLayerTest, EachRoutingHasItsPictureAndNoSectionDrawsNone) {
  const int width = page->GetBuffer()->GetBmp()->GetWidth();
  CHfcBmp* base = ResourceManager::GetInstance()->LoadImage("Container_Base");
  ASSERT_NE(nullptr, base);
  // The part of OSC1's filter group the picture lies over where no control is.
  const auto uncovered = [&](int x, int y) {
    if (x < 170 || x >= 286 || y < 5 || y >= 45) return false;
    for (CHfcControl* c : page->GetControls()) {
      if (c->mVisible && x >= c->mRect.left && x < c->mRect.right && y >= c->mRect.top && y < c->mRect.bottom) return false;
    }
    return true;
  };
  const auto differsFromGroup = [&](const std::vector<uint32_t>& pixels) {
    int differ = 0;
    for (int y = 5; y < 45; ++y) {
      for (int x = 170; x < 286; ++x) {
        differ += uncovered(x, y) && pixels[static_cast<size_t>(y * width + x)] != base->GetPixel(x - 170, y - 5);
      }
    }
    return differ;
  };
  std::vector<std::vector<uint32_t>> pictures;
  for (int routing = 0; routing < 4; ++routing) {
    ASSERT_TRUE(PanelChange(0x700, routing));
    pictures.push_back(Rendered());
    EXPECT_GT(differsFromGroup(pictures.back()), 0) << "routing " << routing << " shows a picture";
    for (int other = 0; other < routing; ++other) EXPECT_NE(pictures[other], pictures.back()) << routing;
  }
  // Without a section every value reads -1: no picture, only the group.
  page->SetTargetMode(static_cast<eMode>(5));
  ASSERT_EQ(-1, page->GetParamValue(page->GetTargetMode(), 0x700));
  EXPECT_EQ(0, differsFromGroup(Rendered()));
  page->SetTargetMode(eModeProgEdit);
}

TEST_F(ProgFilterLayerTest, OSC2sRoutingPictureIsFadedOutsideDoubleMode) {
  // The parallel picture's input line runs down OSC2's picture at x 3, over
  // the right edge of OSC2's EG group, where no control lies.
  constexpr int kX = 566 + 3, kY = 5 + 46;
  const int width = page->GetBuffer()->GetBmp()->GetWidth();
  const auto pixel = [&](const std::vector<uint32_t>& pixels) { return pixels[static_cast<size_t>(kY * width + kX)]; };
  ASSERT_TRUE(PanelChange(0, 1));
  ASSERT_TRUE(PanelChange(0x1700, 2));
  Tick();
  const uint32_t full = pixel(Rendered());
  EXPECT_EQ(0xFF2A303Cu, full) << std::hex << full;
  ASSERT_TRUE(PanelChange(0, 0));
  Tick();
  const uint32_t faded = pixel(Rendered());
  CHfcBmp* base = ResourceManager::GetInstance()->LoadImage("Container_Base");
  ASSERT_NE(nullptr, base);
  const uint32_t ground = base->GetPixel(kX - 410, kY - 45);
  EXPECT_NE(full, faded);
  EXPECT_NE(ground, faded);
  // Three tenths of the way from the ground to the ink, channel by channel.
  for (int shift : {0, 8, 16}) {
    const int g = (ground >> shift) & 0xFF, i = (full >> shift) & 0xFF, f = (faded >> shift) & 0xFF;
    EXPECT_NEAR(g + (i - g) * 0.3, f, 3) << shift;
  }
}

TEST_F(ProgFilterLayerTest, SnapshotOverAFixedProgram) {
  const struct {
    int id, value;
  } program[] = {{0, 1},      {0x700, 1},  {0x1700, 2},  {0x800, 0},   {0x900, 2},   {0x1800, 1},  {0x1900, 3},
                 {0x806, 60}, {0x807, 30}, {0x906, 45},  {0x907, 70},  {0x1806, 80}, {0x1807, 10}, {0x1906, 30},
                 {0x1907, 50}, {0xA00, 0}, {0xA01, 20},  {0xA02, 99},  {0xA03, 40},  {0xA04, 60},  {0xA05, 50},
                 {0xA06, 40}, {0xA07, 30}, {0xA08, 0}};
  for (const auto& p : program) {
    ASSERT_TRUE(PanelChange(p.id, p.value)) << std::hex << p.id;
    if (p.id >= 0xA00 && p.id <= 0xA08) {
      ASSERT_TRUE(PanelChange(p.id + kOSC2, p.value));
    }
  }
  Tick();
  Tick();
  const int width = page->GetBuffer()->GetBmp()->GetWidth();
  const int height = page->GetBuffer()->GetBmp()->GetHeight();
  const auto graphs = [&](int x, int y) {
    for (int id : {0x19500, 0x19501, kGraph, kGraph + 1, kGraph + 2, kGraph + 3}) {
      const CHfcControl* c = Control(id);
      if (c && x >= c->mRect.left && x < c->mRect.right && y >= c->mRect.top && y < c->mRect.bottom) return true;
    }
    return false;
  };
  guitest::ExpectMatchesReference(Rendered(), width, height, PV_PAGES_REFERENCE_DIR "/prog_filter_page.png", graphs);
  texttest::ExpectLegibleText([this] { return Rendered(); }, width);
  texttest::ExpectTextsFit(page);
}

}  // namespace
