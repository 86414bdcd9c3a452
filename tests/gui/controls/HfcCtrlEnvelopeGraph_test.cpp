/*
 * Drives a CHfcCtrlEnvelopeGraph with simulated mouse input and checks where its points lie, which
 * point a position hits and what a drag tells the listener. Make creates, places and fills the
 * graph from param, so a test that needs other parameters changes param before calling it. Mouse
 * calls pass through the window fixture to the graph, and its reports come back to log as text
 * that is compared in order. The recorder only logs, so a drag leaves the values stored in the
 * graph as they were.
 */
#include "gui/controls/HfcCtrlEnvelopeGraph.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::Log;
using Value = CHfcCtrlEnvelopeGraph::tagEnvelopeValue;

class CEnvelopeRecorder : public ctltest::CRecorder {
public:
  void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override {
    const auto* v = static_cast<const Value*>(p);
    Add("point " + std::to_string(v->index) + " " + std::to_string(v->level) + " " + std::to_string(v->time));
  }
};

// 250 x 100 at (0, 0), 4 points of 5 pixels, range 0..127.
class CEnvelopeTest : public ctltest::CWindowTest {
protected:
  void SetUp() override {
    CWindowTest::SetUp();
    param = CHfcCtrlEnvelopeGraph::sm_mInitParam;
    param.points = 4;
  }
  void Make() {
    ASSERT_TRUE(graph.Create(&param, 1, 0));
    Place(&graph);
    // Set after Place, so that log is the listener in force when the mouse calls begin.
    graph.mListener = &log;
    // Full level and time put the points at the top and (250 - 5) / 3 = 81 pixels apart, so point
    // k lies at x = 2 + 81 k.
    Value all{0, 127, 127};
    graph.SetEnvelopeAllValue(&all, true);
  }
  tagHfcCtrlEnvelopeGraphParam param{};
  CHfcCtrlEnvelopeGraph graph;
  CEnvelopeRecorder log;
};

TEST_F(CEnvelopeTest, CreateRefusesUnusableRecords) {
  EXPECT_FALSE(graph.Create(nullptr, 1, 0));
  struct SCase {
    const char* name;
    void (*change)(tagHfcCtrlEnvelopeGraphParam&);
    bool ok;
  };
  const SCase cases[] = {
      {"w 0", [](tagHfcCtrlEnvelopeGraphParam& p) { p.w = 0; }, false},
      {"h 0", [](tagHfcCtrlEnvelopeGraphParam& p) { p.h = 0; }, false},
      {"one point", [](tagHfcCtrlEnvelopeGraphParam& p) { p.points = 1; }, false},
      {"two points", [](tagHfcCtrlEnvelopeGraphParam& p) { p.points = 2; }, true},
      {"max 0", [](tagHfcCtrlEnvelopeGraphParam& p) { p.max = 0; }, false},
      {"w - s below n - 1", [](tagHfcCtrlEnvelopeGraphParam& p) { p.w = 7; }, false},
      {"w - s at n - 1", [](tagHfcCtrlEnvelopeGraphParam& p) { p.w = 8; }, true},
      {"h at s", [](tagHfcCtrlEnvelopeGraphParam& p) { p.h = 5; }, false},
      {"h above s", [](tagHfcCtrlEnvelopeGraphParam& p) { p.h = 6; }, true},
  };
  for (const SCase& c : cases) {
    auto p = param;
    c.change(p);
    CHfcCtrlEnvelopeGraph g;
    EXPECT_EQ(g.Create(&p, 1, 0), c.ok) << c.name;
  }
}

TEST_F(CEnvelopeTest, PointPositions) {
  Make();
  const int xs[] = {2, 83, 164, 245};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(graph.GetPoint(k).x, xs[k]) << k;
    EXPECT_EQ(graph.GetPoint(k).y, 2) << k;
  }
  // Level 0 lowers the point by the whole travel of 100 - 5 = 95 pixels, from y 2 to y 97.
  Value low{2, 0, 127};
  graph.SetEnvelopeValue(&low, true);
  EXPECT_EQ(graph.GetPoint(2).y, 97);
  // Index 4 is one past the last point: the write is ignored and the read returns false.
  Value bad{4, 0, 0};
  graph.SetEnvelopeValue(&bad, true);
  EXPECT_FALSE(graph.GetEnvelopeValue(&bad, 4));
  Value read{};
  ASSERT_TRUE(graph.GetEnvelopeValue(&read, 2));
  EXPECT_EQ(read.level, 0);
  EXPECT_EQ(Pixel(&graph, 245, 2), 0xFF000000u) << "the last point's square";
}

TEST_F(CEnvelopeTest, HitsPreferTheHigherIndex) {
  Make();
  Value zero{0, 127, 0};
  graph.SetEnvelopeAllValue(&zero, false);  // every point at x 2
  tagHfcPoint p{2, 2};
  EXPECT_EQ(graph.GetPointNumberFromPosition(&p), 3);
  const std::pair<int, int> hits[] = {{-3, -2}, {-2, 3}, {7, 3}, {8, -2}};  // strictly inside -3 .. 8
  for (auto [x, want] : hits) {
    p = {x, 2};
    EXPECT_EQ(graph.GetPointNumberFromPosition(&p), want) << x;
    p = {2, x};
    EXPECT_EQ(graph.GetPointNumberFromPosition(&p), want) << x;
  }
}

TEST_F(CEnvelopeTest, DragReportsAndTheOwnerSetsBack) {
  param.min = 3;
  Make();
  Down(83, 2);
  // x 60 is 58 pixels right of point 0, and 58 x 127 / 81 gives time 90. The level stops at 127
  // above the graph and at the minimum of 3 below it.
  Move(60, -50);
  Move(60, 200);
  // The release reports the stored pair 127 and 127, because nobody set the dragged values in the
  // graph.
  Up(60, 200);
  EXPECT_EQ(log.Take(), (Log{"begin", "point 1 127 127", "point 1 127 90", "point 1 3 90", "point 1 127 127", "end"}));
  Down(2, 2);
  // 48 of the 95 pixels down take 48 x 127 / 95 = 64 off the level of 127, which leaves 63.
  Move(40, 50);
  Up(40, 50);
  EXPECT_EQ(log.Take(), (Log{"begin", "point 0 127 127", "point 0 63 3", "point 0 127 127", "end"}))
      << "point 0 has no time: it reports the minimum";
  Down(120, 50);
  EXPECT_EQ(log.Take(), Log{}) << "no point there";
}

}  // namespace
