// The envelope graph: its layout with the factory's values, the drag from
// press to the loss of the capture, the keys, and the records and values it
// refuses or holds to its range.

#include "editor/controls/XBCtrlEnvelopeGraph.h"

#include "editor/controls/XEControlCreater.h"
#include "tests/editor/controls/GraphFixtures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using ctltest::Log;

// Each test builds a graph, sends it mouse or key events and compares what the value listener
// logged. An entry such as "ptr 1 99 198" gives the point index, the level and the time in that
// order. Take hands over the entries and empties the log, so a bare Take() drops what an earlier
// step reported.
class XBCtrlEnvelopeGraphTest : public graphtest::CGraphTest {
protected:
  // The filter envelope at graph origin (10, 20): its rectangle starts at (8, 18).
  CXBCtrlEnvelopeGraph* Filter() { return Put(factory.CreateEnvelopeGraph(10, 20, 1, 1)); }
  // A layer point over a graph point (events arrive relative to the
  // rectangle's corner and are compared with the point unconverted).
  static tagHfcPoint Over(const CXBCtrlEnvelopeGraph* g, int i) {
    // The point is relative to the graph, so adding the rectangle's corner makes the event arrive
    // with the point's own numbers: point 1 at (30, 32) is pressed at layer (38, 50) and received
    // as (30, 32).
    const tagHfcPoint p = g->GetPoint(i);
    return {g->mRect.left + p.x, g->mRect.top + p.y};
  }
  static tagXBCtrlEnvelopeGraphParam Record() {
    // The record carries only a pointer to the flags, so the array is static and outlives this
    // function. The 0 at index 4 makes that point fixed.
    static const char flags[6] = {1, 1, 1, 1, 0, 1};
    tagXBCtrlEnvelopeGraphParam r = CXBCtrlEnvelopeGraph::sm_mInitParam;
    // These sizes leave (140 - 11) / 5 = 25 whole pixels for each of the five segments and 65 - 11
    // = 54 pixels for the level.
    r.x = 10, r.y = 20, r.width = 140, r.height = 65, r.pointCount = 6, r.pointSize = 11;
    r.minValue = 0, r.maxValue = 198, r.enablePoints = flags;
    return r;
  }
};

TEST_F(XBCtrlEnvelopeGraphTest, FactoryLayoutPutsATimeOf198At25Pixels) {
  CXBCtrlEnvelopeGraph* g = Filter();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mRect.left, 8);
  EXPECT_EQ(g->mRect.top, 18);
  EXPECT_EQ(g->GetWidth(), 146);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g->GetPoint(i).x, 5 + 25 * i) << i;
    EXPECT_EQ(g->GetPoint(i).y, 32) << "level 99 of 198 lies halfway: " << i;
  }
  // The fields are index, level and time. Level 198 lies at y 5 and level 0 at y 59, 54 pixels
  // lower.
  tagEnvelopeValue v{2, 198, 0};
  g->SetEnvelopeValue(&v, true);
  EXPECT_EQ(g->GetPoint(2).x, g->GetPoint(1).x) << "a time of 0 puts the point on the previous one";
  EXPECT_EQ(g->GetPoint(2).y, 5) << "the top: half a point below the edge";
  // Point 0 has no previous point to be offset from, so only its level can show.
  v = {0, 0, 0};
  g->SetEnvelopeValue(&v, true);
  EXPECT_EQ(g->GetPoint(0).x, 5) << "point 0's time never moves it";
  EXPECT_EQ(g->GetPoint(0).y, 59);
}

// Points, line and fill read back from the drawn pixels.
TEST_F(XBCtrlEnvelopeGraphTest, DrawsPointsLabelsAndZone) {
  // Raising point 1 to the top gives the envelope a slope, so that there is a zone to tell from
  // the background. Pixels are read at graph origin (10, 20) plus the point, not at the
  // rectangle's corner (8, 18).
  CXBCtrlEnvelopeGraph* g = Filter();
  tagEnvelopeValue v{1, 198, 198};
  g->SetEnvelopeValue(&v, true);
  Redraw(g);
  CHfcBmp* b = layer.GetBuffer()->GetBmp();
  const int ox = 10, oy = 20;
  const tagHfcPoint p1 = g->GetPoint(1), p3 = g->GetPoint(3), p4 = g->GetPoint(4);
  // The square is 11 pixels wide, so it spans 5 to either side of the point: offset 5 is the frame
  // and offset 3 lies within the fill.
  EXPECT_EQ(b->GetPixel(ox + p3.x - 3, oy + p3.y), 0xff000099u) << "the square's fill";
  EXPECT_EQ(b->GetPixel(ox + p3.x - 5, oy + p3.y), 0xff000000u) << "its frame";
  EXPECT_EQ(b->GetPixel(ox + p4.x - 2, oy + p4.y - 2), 0xff000099u) << "the fixed point's 5 x 5 dot";
  EXPECT_NE(b->GetPixel(ox + p4.x - 4, oy + p4.y - 4), 0xff000099u) << "no square around it";
  // Between point 0 and the raised point 1 the zone reaches down to the middle.
  const int zx = ox + p1.x - 6;
  // At x 24, just left of point 1's square, the line from (5, 32) to (30, 5) passes at about y
  // 11.5. So y 6 lies above the line and y 28 between the line and the middle at 32.
  const uint32_t above = b->GetPixel(zx, oy + 6), inside = b->GetPixel(zx, oy + 28);
  EXPECT_NE(above, inside);
  EXPECT_GT(inside & 0xff, (inside >> 16) & 0xff) << "blue fill";
}

TEST_F(XBCtrlEnvelopeGraphTest, DragReportsFromBeginToOneEndEdit) {
  CXBCtrlEnvelopeGraph* g = Filter();
  // The listener does not write values back here, so the graph keeps 99 and 198 throughout the
  // drag while the reports follow the mouse.
  const tagHfcPoint at = Over(g, 1);
  Down(at.x, at.y);
  EXPECT_EQ(values.Take(), (Log{"begin", "ptr 1 99 198"}));
  EXPECT_EQ(g->GetActivePoint(), 1);
  // 199 values over a 25-pixel segment: one pixel is 7.96 units.
  Move(at.x - 1, at.y);
  // The drag counts from the middle of the unit, 198.5, and drops the fraction: 198.5 - 7.96 =
  // 190.54 gives 190.
  EXPECT_EQ(values.Take(), Log{"ptr 1 99 190"});
  Move(at.x - 1, at.y);
  EXPECT_EQ(values.Take(), Log{}) << "no movement, nothing new";
  Move(at.x - 1, at.y - 2);  // 199 values over 54 pixels
  // Two pixels up are 2 x 199 / 54 = 7.37, and 99.5 + 7.37 = 106.87 gives 106. The time keeps the
  // 190 reached before.
  EXPECT_EQ(values.Take(), Log{"ptr 1 106 190"});
  Up(at.x - 1, at.y - 2);
  EXPECT_EQ(values.Take(), (Log{"ptr 1 99 198", "end"})) << "the value held, then the end";
  EXPECT_EQ(g->GetActivePoint(), CXBCtrlEnvelopeGraph::kNone) << "the range band is gone";
  // With the capture gone the same movement is only a hover, reported with its position in the
  // graph, and the extra release adds nothing.
  Move(at.x, at.y);
  Up(at.x, at.y);
  EXPECT_EQ(values.Take(), (Log{"move 30 32"})) << "no second end";
}

TEST_F(XBCtrlEnvelopeGraphTest, ShiftMovesAHalfUnitPerPixelAndSlowDragsLess) {
  CXBCtrlEnvelopeGraph* g = Filter();
  const tagHfcPoint at = Over(g, 1);
  Down(at.x, at.y);
  values.Take();
  // 0.05 a pixel from 198.5: ten pixels leave 198.0, eleven 197.95.
  Move(at.x - 10, at.y, kHfcModShift);
  // Reports go out only when the whole number changes: 198.0 is still 198, while 197.95 becomes
  // 197.
  EXPECT_EQ(values.Take(), Log{});
  Move(at.x - 11, at.y, kHfcModShift);
  EXPECT_EQ(values.Take(), Log{"ptr 1 99 197"});
  Up(at.x - 11, at.y);
  values.Take();
  // The stored time is still 198 since nothing was applied, so the second drag starts from 198.5
  // again.
  Down(at.x, at.y);
  values.Take();
  // Two pixels are 15.92 units; times 50 / 400 and halved that is about 0.995, so 198.5 falls to
  // 197.505 and reads 197. Without the halving it would read 196.
  Wait(400);  // a slow move: 50 / 400, halved
  Move(at.x - 2, at.y);
  EXPECT_EQ(values.Take(), Log{"ptr 1 99 197"}) << "two pixels slowly: 1.0 less";
}

TEST_F(XBCtrlEnvelopeGraphTest, ValuePressedAgainstItsLimitIsNotReportedAgain) {
  CXBCtrlEnvelopeGraph* g = Filter();
  const tagHfcPoint at = Over(g, 1);
  Down(at.x, at.y);
  values.Take();
  Move(at.x + 3, at.y);
  EXPECT_EQ(values.Take(), Log{}) << "198 is the maximum already";
  // From 3 pixels right to 30 left is 33 x 7.96 = 263 units, more than the whole range, so the
  // time stops at 0. The next ten pixels keep it there and report nothing.
  Move(at.x - 30, at.y);
  EXPECT_EQ(values.Take(), Log{"ptr 1 99 0"});
  Move(at.x - 40, at.y);
  EXPECT_EQ(values.Take(), Log{});
  Up(at.x - 40, at.y);
}

TEST_F(XBCtrlEnvelopeGraphTest, HoverPressBesideAndFixedPointsStartNoDrag) {
  CXBCtrlEnvelopeGraph* g = Filter();
  // Point 2 lies at 5 + 25 x 2 = 55. The presses below call the handler directly with such graph
  // coordinates, so they need no conversion through Over.
  const tagHfcPoint at = Over(g, 2);
  Move(at.x, at.y);
  EXPECT_EQ(values.Take(), Log{"move 55 32"});
  // The hit square runs from 8 left of the point to 9 right of it, open at both ends.
  EXPECT_FALSE(g->OnHfcMouseLButtonDown(Mouse(), 55 + 9, 32, 0));
  EXPECT_TRUE(g->OnHfcMouseLButtonDown(Mouse(), 55 + 8, 32, 0));
  // An accepted press holds the capture. It is released and its reports dropped before the next
  // press, so that each edge is tried without a drag running.
  g->ReleaseMouseCapture();
  values.Take();
  EXPECT_FALSE(g->OnHfcMouseLButtonDown(Mouse(), 55 - 8, 32, 0));
  EXPECT_TRUE(g->OnHfcMouseLButtonDown(Mouse(), 55 - 7, 32, 0));
  g->ReleaseMouseCapture();
  values.Take();
  EXPECT_FALSE(g->OnHfcMouseLButtonDown(Mouse(), 105, 32, 0)) << "point 4 is not draggable";
  EXPECT_EQ(values.Take(), Log{});
  EXPECT_EQ(Mouse()->GetCapture(), nullptr);
}

TEST_F(XBCtrlEnvelopeGraphTest, CommandPressAsksForTheDefault) {
  CXBCtrlEnvelopeGraph* g = Filter();
  // The listener's answer to the question for a default is 7. It is asked before the drag begins;
  // the report still carries the point's own level and time, and the answer shows up in
  // GetIntValue.
  values.hasDefault = true, values.defaultValue = 7;
  const tagHfcPoint at = Over(g, 3);
  Down(at.x, at.y, kHfcModCommand);
  EXPECT_EQ(values.Take(), (Log{"default?", "begin", "ptr 3 99 198"}));
  EXPECT_EQ(g->GetIntValue(), 7);
  Up(at.x, at.y);
}

TEST_F(XBCtrlEnvelopeGraphTest, ThumbnailIgnoresTheMouse) {
  CXBCtrlEnvelopeGraph* g = Put(factory.CreateMiniEnvelopeGraph(10, 20, 0, 2));
  ASSERT_NE(g, nullptr);
  const tagHfcPoint at = Over(g, 1);
  Down(at.x, at.y);
  Move(at.x + 5, at.y);
  Up(at.x + 5, at.y);
  // Not even a hover is logged, although the same movement over the full graph reports "move".
  EXPECT_EQ(values.Take(), Log{});
}

TEST_F(XBCtrlEnvelopeGraphTest, ArrowKeysMoveOnlyTheFocusPoint) {
  CXBCtrlEnvelopeGraph* g = Filter();
  EXPECT_FALSE(g->OnKeyDown(28, 0, 0)) << "no focus point yet";
  // The second argument true also makes the point the focus point, without which OnKeyDown
  // declines the arrows.
  g->SetActivePoint(2, true);
  EXPECT_EQ(values.Take(), Log{"hook lost"});
  EXPECT_EQ(g->GetFocusPoint(), 2);
  struct {
    int key;
    // Keys 28 and 29 step the time by 2, keys 30 and 31 the level by 1. Each step starts from the
    // stored 99 and 198, not from the previous report: after the report of 100, key 31 gives 98
    // and not 99.
    const char* report;
  } const cases[] = {{28, "ptr 2 99 196"}, {29, "ptr 2 99 198"}, {30, "ptr 2 100 198"}, {31, "ptr 2 98 198"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(g->OnKeyDown(c.key, 0, 0));
    EXPECT_EQ(values.Take(), Log{c.report}) << c.key;
  }
  EXPECT_FALSE(g->OnKeyDown(13, 0, 0));
  // The time is stopped at 198, but the last report was level 98, so "99 198" counts as new. A
  // repeat of the key then matches the last report and stays silent.
  EXPECT_TRUE(g->OnKeyDown(29, 0, 0)) << "at the maximum already";
  EXPECT_EQ(values.Take(), Log{"ptr 2 99 198"}) << "the level differs from the last report";
  EXPECT_TRUE(g->OnKeyDown(29, 0, 0));
  EXPECT_EQ(values.Take(), Log{}) << "nothing changed";
}

// Owners set the reported values back; the drawn point follows.
TEST_F(XBCtrlEnvelopeGraphTest, AppliedDragMovesThePoint) {
  CXBCtrlEnvelopeGraph* g = Filter();
  // The listener now sets each reported value back into the graph, so the stored time follows the
  // drag.
  values.apply = true;
  const tagHfcPoint at = Over(g, 1);
  Down(at.x, at.y);
  Move(at.x - 3, at.y);
  Up(at.x - 3, at.y);
  tagEnvelopeValue v{};
  ASSERT_TRUE(g->GetEnvelopeValue(&v, 1));
  // Three pixels are 23.88 units: 198.5 - 23.88 = 174.62 gives 174. The point then lies at 5 + 21
  // = 26, since the division drops the fraction.
  EXPECT_EQ(v.time, 174);
  EXPECT_EQ(g->GetPoint(1).x, 5 + 25 * 174 / 198);
}

// Stored values stay in the range: a negative or huge time cannot throw a
// point out of the graph (nor make the fill draw a line per pixel of it).
TEST_F(XBCtrlEnvelopeGraphTest, ValuesAreHeldToTheRange) {
  CXBCtrlEnvelopeGraph* g = Filter();
  struct {
    tagEnvelopeValue set;
    int level, time;
  } const cases[] = {
      {{1, 99, -5}, 99, 0},      {{1, 99, -1}, 99, 0},   {{1, 99, 0}, 99, 0},         {{1, 198, 198}, 198, 198},
      {{1, 199, 199}, 198, 198}, {{1, -1, 50}, 0, 50},   {{1, INT_MIN, INT_MAX}, 0, 198},
  };
  // The order of the points is checked as well: a time held to 0 or more cannot put point 1 left
  // of point 0.
  for (const auto& c : cases) {
    g->SetEnvelopeValue(&c.set, true);
    tagEnvelopeValue v{};
    ASSERT_TRUE(g->GetEnvelopeValue(&v, 1));
    EXPECT_EQ(v.level, c.level) << c.set.level;
    EXPECT_EQ(v.time, c.time) << c.set.time;
    EXPECT_GE(g->GetPoint(1).x, g->GetPoint(0).x);
    EXPECT_LE(g->GetPoint(1).x, 140);
  }
  // One value is handed over for the whole graph and its index 3 does not limit it. Point 5
  // reaches x 5 only when the times of points 1 to 5 are all 0.
  tagEnvelopeValue negative{3, 99, -100000};
  g->SetEnvelopeAllValue(&negative, true);
  Redraw(g);
  EXPECT_EQ(g->GetPoint(5).x, 5);
}

TEST_F(XBCtrlEnvelopeGraphTest, BadIndexesAreIgnored) {
  CXBCtrlEnvelopeGraph* g = Filter();
  // Index 6 is one past the last point. The value's time of 0 differs from the stored 198, so a
  // write to a wrong point would show in the loop below.
  tagEnvelopeValue v{6, 0, 0};
  g->SetEnvelopeValue(&v, true);
  // This overload takes the index from its argument instead of the value's own field.
  g->SetEnvelopeValue(-1, &v, true);
  tagEnvelopeValue out{};
  EXPECT_FALSE(g->GetEnvelopeValue(&out, 6));
  EXPECT_FALSE(g->GetEnvelopeValue(&out, -1));
  tagEnvelopeValue all[6]{};
  ASSERT_TRUE(g->GetEnvelopeAllValue(all));
  for (const tagEnvelopeValue& a : all) EXPECT_EQ(a.time, 198);
  CXBCtrlEnvelopeGraph fresh;
  EXPECT_FALSE(fresh.GetEnvelopeValue(&out, 0)) << "before Create";
  EXPECT_FALSE(fresh.GetEnvelopeAllValue(all));
}

// Only real points become active: -1 or a point past the end would be read
// when the capture is lost.
TEST_F(XBCtrlEnvelopeGraphTest, SetActivePointTakesOnlyRealPoints) {
  CXBCtrlEnvelopeGraph* g = Filter();
  for (const int bad : {-3, -2, -1, 6, 7}) {
    g->SetActivePoint(bad, true);
    EXPECT_EQ(g->GetActivePoint(), CXBCtrlEnvelopeGraph::kNone) << bad;
    EXPECT_EQ(g->GetFocusPoint(), CXBCtrlEnvelopeGraph::kNone) << bad;
  }
  // The loss of the capture is still handled when no point is active, but there is no value to
  // report and no end.
  EXPECT_TRUE(g->OnHfcMouseLostCapture(Mouse()));
  EXPECT_EQ(values.Take(), Log{}) << "nothing to report";
  for (const int good : {0, 5}) {
    g->SetActivePoint(good, false);
    EXPECT_EQ(g->GetActivePoint(), good);
  }
  values.Take();
  // With an active point, losing the capture reports that point's held value and then the end,
  // even though no press came before.
  g->OnHfcMouseLostCapture(Mouse());
  EXPECT_EQ(values.Take(), (Log{"ptr 5 99 198", "end"}));
}

TEST_F(XBCtrlEnvelopeGraphTest, RecordsItCannotLayOutAreRefused) {
  struct {
    const char* what;
    void (*change)(tagXBCtrlEnvelopeGraphParam&);
    bool made;
  } const cases[] = {
      {"the record as it is", [](tagXBCtrlEnvelopeGraphParam&) {}, true},
      {"no width", [](tagXBCtrlEnvelopeGraphParam& r) { r.width = 0; }, false},
      {"no height", [](tagXBCtrlEnvelopeGraphParam& r) { r.height = 0; }, false},
      {"one point", [](tagXBCtrlEnvelopeGraphParam& r) { r.pointCount = 1; }, false},
      {"two points", [](tagXBCtrlEnvelopeGraphParam& r) { r.pointCount = 2; }, true},
      {"no point flags", [](tagXBCtrlEnvelopeGraphParam& r) { r.enablePoints = nullptr; }, false},
      {"maxValue 0", [](tagXBCtrlEnvelopeGraphParam& r) { r.maxValue = 0; }, false},
      {"maxValue -1", [](tagXBCtrlEnvelopeGraphParam& r) { r.maxValue = -1, r.minValue = -5; }, false},
      {"maxValue 1", [](tagXBCtrlEnvelopeGraphParam& r) { r.maxValue = 1; }, true},
      {"minimum above maximum", [](tagXBCtrlEnvelopeGraphParam& r) { r.minValue = 199; }, false},
      {"segments of 0 pixels", [](tagXBCtrlEnvelopeGraphParam& r) { r.width = 15; }, false},
      {"segments of 1 pixel", [](tagXBCtrlEnvelopeGraphParam& r) { r.width = 16; }, true},
      {"as high as the point", [](tagXBCtrlEnvelopeGraphParam& r) { r.height = 11; }, false},
      {"a pixel higher", [](tagXBCtrlEnvelopeGraphParam& r) { r.height = 12; }, true},
      {"no drag scale", [](tagXBCtrlEnvelopeGraphParam& r) { r.dragScale = 0; }, false},
      {"a small drag scale", [](tagXBCtrlEnvelopeGraphParam& r) { r.dragScale = 0.01f; }, true},
  };
  // Each case changes a fresh copy of the record and uses a new graph, so a refusal cannot affect
  // the next case. mCreated must agree with what Create returned.
  for (const auto& c : cases) {
    tagXBCtrlEnvelopeGraphParam r = Record();
    c.change(r);
    CXBCtrlEnvelopeGraph g;
    EXPECT_EQ(g.Create(&r, 1, 0), c.made) << c.what;
    EXPECT_EQ(g.mCreated, c.made) << c.what;
  }
  CXBCtrlEnvelopeGraph g;
  EXPECT_FALSE(g.Create(nullptr, 1, 0));
}

TEST_F(XBCtrlEnvelopeGraphTest, DestroyReturnsToTheDefaultRecord) {
  CXBCtrlEnvelopeGraph g;
  tagXBCtrlEnvelopeGraphParam r = Record();
  ASSERT_TRUE(g.Create(&r, 1, 0));
  // Width 250 and maximum 127 come from the default record and differ from the 140 and 198 used
  // here, so finding them proves that the old record was dropped.
  g.Destroy();
  EXPECT_FALSE(g.mCreated);
  EXPECT_EQ(g.GetParam().width, 250);
  EXPECT_EQ(g.GetParam().maxValue, 127);
  tagEnvelopeValue v{};
  EXPECT_FALSE(g.GetEnvelopeValue(&v, 0));
}

}  // namespace
