// The filter graphs: the point's layout and drag, the keys after a drag,
// the response curves drawn through a context that records the lines, the
// tables, and the records and values the graph refuses or holds.

#include "editor/controls/XBCtrlFilterGraph.h"

#include "editor/controls/XBFilterTables.h"
#include "editor/controls/XEControlCreater.h"
#include "tests/editor/controls/GraphFixtures.h"
#include "tests/editor/controls/GraphLineRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

using ctltest::Log;

using graphtest::CLineRecorder;

// Feeds samples of the test's own through the shared curve scheme.
class CSampledGraph : public CXBCtrlFilterGraph {
public:
  struct SSample {
    double level;
    float x, y;
  };
  void DrawCurve(CHfcDrawContext* ctx, int, int, int) override {
    // The state carries the previous sample from call to call. It is local, so each drawing starts
    // a new curve.
    SCurveState state;
    for (const SSample& s : samples) PlotSample(ctx, state, s.level, s.x, s.y);
  }
  std::vector<SSample> samples;
};

class XBCtrlFilterGraphTest : public graphtest::CGraphTest {
protected:
  // The page's graph at graph origin (10, 20): its rectangle starts at (8, 18).
  CXBCtrlRK07FilterGraph* Page(uint32_t colour = 0xff4e62db) {
    return Put(factory.CreateRK07FilterGraph(10, 20, colour, 1));
  }
  static tagXBCtrlFilterGraphParam Record() {
    // The sizes leave the 9-pixel point 62 - 9 = 53 pixels of travel for the cutoff and 39 - 9 =
    // 30 for the resonance.
    tagXBCtrlFilterGraphParam r = CXBCtrlFilterGraph::sm_mInitParam;
    r.x = 10, r.y = 20, r.width = 62, r.height = 39, r.pointSize = 9, r.minValue = 0, r.maxValue = 198;
    return r;
  }
  // Where the graph's point lies in the layer.
  static tagHfcPoint Over(const CXBCtrlFilterGraph* g) {
    return {g->mRect.left + g->GetPoint().x, g->mRect.top + g->GetPoint().y};
  }
  // The lines drawn with a pen of `width` by the graph with the point at
  // (cutoff, resonance) and the type.
  static std::vector<CLineRecorder::SLine> Curve(CXBCtrlFilterGraph* g, int cutoff, int resonance, int type,
                                                 float width = 0.5f) {
    // The fields are index, resonance and cutoff, so the arguments change places here. Slot 0 is
    // the one that is drawn.
    tagFilterValue v{0, resonance, cutoff};
    g->SetFilterValue(&v, false);
    g->SetFilterType(type, false);
    // Drawing goes straight into a new recorder, so the result holds the lines of this one drawing
    // and the setters need not ask for a redraw.
    CLineRecorder ctx;
    g->Draw(&ctx);
    return ctx.Width(width);
  }
};

TEST_F(XBCtrlFilterGraphTest, FactoryPlacesThePointFromItsValues) {
  CXBCtrlRK07FilterGraph* g = Page();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->mRect.left, 8);
  EXPECT_EQ(g->GetWidth(), 68);
  EXPECT_EQ(g->GetPoint().x, 4) << "cutoff 0";
  EXPECT_EQ(g->GetPoint().y, 19) << "resonance 99: 34 less 15";
  // Both values at 198 use the whole travel: x is 4 + 53 = 57 and y is 34 - 30 = 4.
  tagFilterValue v{0, 198, 198};
  g->SetFilterValue(&v, true);
  EXPECT_EQ(g->GetPoint().x, 57);
  EXPECT_EQ(g->GetPoint().y, 4);
}

TEST_F(XBCtrlFilterGraphTest, SlotOneIsKeptButNeverShown) {
  CXBCtrlRK07FilterGraph* g = Page();
  const tagHfcPoint before = g->GetPoint();
  // The values 150 differ from slot 0's 99 and 0, so the checks would notice if the write landed
  // in slot 0.
  tagFilterValue v{1, 150, 150};
  g->SetFilterValue(&v, true);
  EXPECT_EQ(g->GetPoint().x, before.x);
  tagFilterValue out{};
  EXPECT_FALSE(g->GetFilterValue(&out, 1));
  ASSERT_TRUE(g->GetFilterValue(&out, 0));
  EXPECT_EQ(out.resonance, 99);
  EXPECT_EQ(out.cutoff, 0);
  // Index 2 lies past the two slots and can be neither written nor read.
  v.index = 2;
  g->SetFilterValue(&v, true);
  EXPECT_FALSE(g->GetFilterValue(&out, 2));
}

TEST_F(XBCtrlFilterGraphTest, DragAndTheKeysAfterIt) {
  CXBCtrlRK07FilterGraph* g = Page();
  // Reported values are set back, so the keys after the drag continue from where it ended.
  values.apply = true;
  const tagHfcPoint at = Over(g);
  Down(at.x, at.y);
  EXPECT_EQ(values.Take(), (Log{"begin", "ptr 0 99 0"}));
  Move(at.x, at.y);
  EXPECT_EQ(values.Take(), Log{}) << "a move of no pixels";
  // With shift half a unit a pixel, whatever the drag scale: 0.5, 1.0, 1.5, 2.0.
  Move(at.x + 1, at.y, kHfcModShift);
  // The drag starts at 0.5, the middle of unit 0: one pixel gives 1.0, two give 1.5, which still
  // reads 1, and three give 2.0.
  EXPECT_EQ(values.Take(), Log{"ptr 0 99 1"});
  Move(at.x + 2, at.y, kHfcModShift);
  EXPECT_EQ(values.Take(), Log{});
  Move(at.x + 3, at.y, kHfcModShift);
  EXPECT_EQ(values.Take(), Log{"ptr 0 99 2"});
  Up(at.x + 3, at.y);
  // The release repeats the held value before the end. The lost hook comes with the point becoming
  // the focus point, which lets OnKeyDown work without a call to SetActivePoint.
  EXPECT_EQ(values.Take(), (Log{"ptr 0 99 2", "end", "hook lost"}));
  EXPECT_EQ(g->GetFocusPoint(), 0) << "the dragged point keeps the keys";
  EXPECT_TRUE(g->OnKeyDown(29, 0, 0));
  EXPECT_EQ(values.Take(), Log{"ptr 0 99 4"}) << "2 less keyStepAdjust 0";
  EXPECT_TRUE(g->OnKeyDown(28, 0, 0));
  EXPECT_EQ(values.Take(), Log{"ptr 0 99 2"});
  EXPECT_TRUE(g->OnKeyDown(30, 0, 0));
  EXPECT_EQ(values.Take(), Log{"ptr 0 100 2"});
  // The cutoff is put at its maximum from outside, which reports nothing itself. The next key
  // cannot raise it, but 100 and 198 differ from the last report of 100 and 2, so they are logged
  // once.
  tagFilterValue top{0, 100, 198};
  g->SetFilterValue(&top, true);
  EXPECT_TRUE(g->OnKeyDown(29, 0, 0));
  EXPECT_EQ(values.Take(), Log{"ptr 0 100 198"});
  EXPECT_TRUE(g->OnKeyDown(29, 0, 0));
  EXPECT_EQ(values.Take(), Log{}) << "at the limit nothing new";
  EXPECT_FALSE(g->OnKeyDown(65, 0, 0));
}

// Across, one pixel is 199 / 53 units whatever the speed; up and down a
// slow move counts less.
TEST_F(XBCtrlFilterGraphTest, SlowDragsScaleOnlyTheResonance) {
  CXBCtrlRK07FilterGraph* g = Page();
  const tagHfcPoint at = Over(g);
  Down(at.x, at.y);
  values.Take();
  Wait(800);
  Move(at.x + 2, at.y);
  // Two pixels are 2 x 199 / 53 = 7.51, which gives 8.01 and reads 8. If the 800 counted here as
  // it does for the resonance, the cutoff would stay below 1 and nothing would be reported.
  EXPECT_EQ(values.Take(), Log{"ptr 0 99 8"}) << "0.5 + 7.51";
  Wait(800);
  Move(at.x + 2, at.y - 3);  // 3 x 199 / 30 x 50 / 800 = 1.24
  // The resonance goes from 99.5 to 100.74 and reads 100. Unslowed, the three pixels would be 19.9
  // units.
  EXPECT_EQ(values.Take(), Log{"ptr 0 100 8"});
  Up(at.x + 2, at.y - 3);
}

TEST_F(XBCtrlFilterGraphTest, PressBesideThePointAndThumbnails) {
  CXBCtrlRK07FilterGraph* g = Page();
  const tagHfcPoint p = g->GetPoint();
  // Reach 9 to the left and up, open at both ends: 19 wide.
  EXPECT_FALSE(g->OnHfcMouseLButtonDown(Mouse(), p.x - 9, p.y, 0));
  EXPECT_FALSE(g->OnHfcMouseLButtonDown(Mouse(), p.x + 10, p.y, 0));
  EXPECT_FALSE(g->OnHfcMouseLButtonDown(Mouse(), p.x, p.y + 10, 0));
  // The furthest accepted corner: 9 to the right and 8 up are both just within the reach.
  EXPECT_TRUE(g->OnHfcMouseLButtonDown(Mouse(), p.x + 9, p.y - 8, 0));
  g->ReleaseMouseCapture();
  values.Take();
  // The two factory calls return different types, so the first is cast to the shared base to let
  // both stand in one list.
  for (CXBCtrlFilterGraph* mini :
       {static_cast<CXBCtrlFilterGraph*>(Put(factory.CreateMiniRK07FilterGraph(100, 100, 2))),
        Put(factory.CreateMiniFilterGraph(200, 100, 3))}) {
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->mReadOnly);
    const tagHfcPoint m = Over(mini);
    Down(m.x, m.y);
    Move(m.x + 4, m.y);
    Up(m.x + 4, m.y);
  }
  // Checked once after both thumbnails: neither the hover, the press nor the release may have
  // logged anything.
  EXPECT_EQ(values.Take(), Log{});
}

TEST_F(XBCtrlFilterGraphTest, FactoryColoursOfThePage) {
  struct {
    // The fill takes the colour with its alpha replaced by 0x10, while line and point keep the
    // alpha given: 0x80000000 gives a fill of 0x10000000 and a point of 0x80000000.
    uint32_t colour, fill, point;
  } const cases[] = {
      {0xffffffff, 0x10ffffff, 0xff999999},
      {0xff4e62db, 0x104e62db, 0xff080099},
      {0x80000000, 0x10000000, 0x80000000},
  };
  for (const auto& c : cases) {
    CXBCtrlRK07FilterGraph* g = Page(c.colour);
    ASSERT_NE(g, nullptr);
    const tagXBCtrlFilterGraphParam& p = g->GetParam();
    EXPECT_EQ(p.lineColour, c.colour);
    EXPECT_EQ(p.fillColour, c.fill);
    EXPECT_EQ(p.pointFillColour, c.point);
    EXPECT_EQ(p.spareColour, c.colour);
    EXPECT_EQ(p.pointFrameColour, 0xff000000u);
  }
  // Drawn: the point square in its grey, framed in black.
  CXBCtrlRK07FilterGraph* g = Page(0xffffffff);
  Redraw(g);
  // The 9-pixel square starts 4 pixels left of and above the point. Its first column is frame, and
  // one pixel further in the fill begins.
  const int left = 10 + g->GetPoint().x - 4, top = 20 + g->GetPoint().y - 4;
  CHfcBmp* b = layer.GetBuffer()->GetBmp();
  EXPECT_EQ(b->GetPixel(left + 1, top + 1), 0xff999999u);
  EXPECT_EQ(b->GetPixel(left, top + 1), 0xff000000u);
  // The curve's lines: fill 4 pixels wide, the line half a pixel.
  CLineRecorder ctx;
  g->Draw(&ctx);
  ASSERT_FALSE(ctx.Width(4.0f).empty());
  EXPECT_EQ(ctx.Width(4.0f).front().colour, 0x10ffffffu);
  EXPECT_EQ(ctx.Width(0.5f).front().colour, 0xffffffffu);
  // A disabled graph draws the same lines with a quarter of the alpha: 0xff x 0.25 is 63.75, cut
  // to 0x3f.
  g->Disable(true);
  CLineRecorder veiled;
  g->Draw(&veiled);
  EXPECT_EQ(veiled.Width(0.5f).front().colour, 0x3fffffffu) << "alpha x 0.25";
}

// The curve scheme: the first sample starts, later ones draw a fill line
// down to the bottom and a line from the previous sample, a level below -90
// leaves a gap that no line crosses, samples off the field are not drawn.
TEST_F(XBCtrlFilterGraphTest, CurveSamplesGapsAndBounds) {
  auto* g = new CSampledGraph();
  tagXBCtrlFilterGraphParam r = Record();
  r.lineColour = 0xff0000ff, r.fillColour = 0x100000ff;
  ASSERT_TRUE(g->Create(&r, 1, 0));
  Put(g);
  // Five of the nine samples draw. The first only starts the curve and the third is the gap. The
  // samples at (15, 2) and (61, 9) lie off the field, yet each is the starting point of the line
  // that follows.
  g->samples = {{0, 10, 10}, {0, 11, 12}, {-90.5, 12, 30}, {0, 13, 12}, {-3, 14, 14},
                {0, 15, 2},  {0, 16, 9},  {0, 61, 9},      {0, 60.5f, 39.5f}};
  CLineRecorder ctx;
  g->Draw(&ctx);
  const float l = 8, t = 18;  // the rectangle's corner
  const std::vector<CLineRecorder::SLine> curve = ctx.Width(0.5f), fill = ctx.Width(4.0f);
  ASSERT_EQ(curve.size(), 5u);
  ASSERT_EQ(fill.size(), 5u);
  // Each row is one line from start to end. The second has no length: the sample after the gap
  // starts from itself, because joining it to (11, 12) would cross the gap.
  const float expected[5][4] = {
      {10, 10, 11, 12}, {13, 12, 13, 12}, {13, 12, 14, 14}, {15, 2, 16, 9}, {61, 9, 60.5f, 39.5f}};
  // Lines are recorded in layer coordinates, so the corner is added to the samples. The sums are
  // exact in float, which allows comparing for equality.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(curve[i].x0, l + expected[i][0]) << i;
    EXPECT_EQ(curve[i].y0, t + expected[i][1]) << i;
    EXPECT_EQ(curve[i].x1, l + expected[i][2]) << i;
    EXPECT_EQ(curve[i].y1, t + expected[i][3]) << i;
    EXPECT_EQ(fill[i].x0, fill[i].x1);
    EXPECT_EQ(fill[i].y1, t + 40) << "down to the bottom";
  }
  EXPECT_EQ(curve[3].x0, l + 15) << "a sample on the top edge is kept as the previous point";
}

TEST_F(XBCtrlFilterGraphTest, RK07Coefficients) {
  // Inputs and expected results of GenMMFCoef, with both ends of x and a case with q at 1. The
  // second x stops just short of 1, where g and k both come out as 1 within the tolerance.
  struct {
    double x, q, g, k;
  } const cases[] = {
      {0.3, 0, 0.033668449202, 1.809023826080},
      {0.999999999999, 0, 1.0, 1.0},
      {0.0, 1.0, 0.004280815760, 0.002028116851},
      {0.5, 0.5, 0.134422892613, 0.482238214199},
  };
  for (const auto& c : cases) {
    double g, k;
    CXBCtrlRK07FilterGraph::GenMMFCoef(c.x, c.q, &g, &k);
    EXPECT_NEAR(g, c.g, 1e-9) << c.x;
    EXPECT_NEAR(k, c.k, 1e-9) << c.x;
  }
  struct {
    int type;
    double b0, b1, b2;
  } const numerators[] = {{0, 0.25, 0, 0},  {1, 1, -2, 1}, {2, 0.5, -0.5, 0},
                          {3, 1, -1.75, 1}, {4, 0, 0, 0},  {-1, 0, 0, 0}};
  for (const auto& n : numerators) {
    // The outputs start at 9, so the zeros expected for types 4 and -1 prove that GetBXCoef writes
    // all three even for a type it does not know.
    double b0 = 9, b1 = 9, b2 = 9;
    CXBCtrlRK07FilterGraph::GetBXCoef(n.type, 0.5, &b0, &b1, &b2);
    EXPECT_EQ(b0, n.b0) << n.type;
    EXPECT_EQ(b1, n.b1) << n.type;
    EXPECT_EQ(b2, n.b2) << n.type;
  }
}

TEST_F(XBCtrlFilterGraphTest, RK07Curves) {
  CXBCtrlRK07FilterGraph* g = Page(0xffffffff);
  // Low-pass open, no resonance: flat, reaching the right edge.
  const auto open = Curve(g, 198, 99, 0);
  ASSERT_GT(open.size(), 50u);
  const auto [lo, hi] = std::minmax_element(open.begin(), open.end(), [](const auto& a, const auto& b) {
    return a.y1 < b.y1;
  });
  EXPECT_LT(hi->y1 - lo->y1, 3.0f) << "nearly flat";
  EXPECT_GT(open.back().x1, 8 + 59.0f) << "up to the right edge";
  // The wide x mapping: the first column lies at (log10(0.0005 x 62) + 1.6) x 20.
  EXPECT_NEAR(open.front().x0 - 8, (std::log10(0.0005000000237487257 * 62) + 1.6) * 20, 1e-3);
  // Low-pass closed: the curve falls to the right.
  const auto closed = Curve(g, 40, 99, 0);
  ASSERT_FALSE(closed.empty());
  // y grows downwards, so an end with a larger y than the start means a falling level.
  EXPECT_GT(closed.back().y1, closed.front().y0);
  // Band-pass open: columns 0-11 fall below -90 and leave a gap (at x 12.6
  // and less); no line reaches into it.
  const auto band = Curve(g, 198, 99, 2);
  ASSERT_FALSE(band.empty());
  // Both ends are checked, since a line drawn across the gap could end at a visible column while
  // starting inside it.
  for (const auto& line : band) EXPECT_GT(std::min(line.x0, line.x1) - 8, 12.7f);
  // Types outside 0-3 draw no curve.
  for (const int type : {4, 5, -1}) {
    // The fill is checked along with the line, as the two use different pens and could appear
    // separately.
    EXPECT_TRUE(Curve(g, 100, 99, type).empty()) << type;
    EXPECT_TRUE(Curve(g, 100, 99, type, 4.0f).empty()) << type;
  }
}

TEST_F(XBCtrlFilterGraphTest, NarrowThumbnailUsesItsOwnMapping) {
  CXBCtrlRK07FilterGraph* g = Put(factory.CreateMiniRK07FilterGraph(100, 100, 2));
  ASSERT_NE(g, nullptr);
  // 40 pixels of graph and the same 6 extra as on the page, where 62 became 68.
  EXPECT_EQ(g->GetWidth(), 46);
  const auto open = Curve(g, 198, 99, 0);
  ASSERT_FALSE(open.empty());
  // Narrow: (log10(f x 40) + 2.05) x 12; the first sample only starts the curve.
  const double f1 = std::pow(1000.0, 1.0 / 39) * 0.0005000000237487257;
  EXPECT_NEAR(open.front().x1 - g->mRect.left, (std::log10(f1 * 40) + 2.05) * 12, 1e-3);
}

TEST_F(XBCtrlFilterGraphTest, PlainGraphDrawsTheTableCurve) {
  CXBCtrlFilterGraph* g = Put(factory.CreateMiniFilterGraph(100, 100, 3));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->ConvertCutoffValue(0), 3) << "the narrow table";
  // Resonance 150 lies above the middle value of 99. The loop holds the line ends below 39 pixels
  // in a graph 40 wide.
  const auto curve = Curve(g, 198, 150, 0);
  EXPECT_FALSE(curve.empty());
  for (const auto& line : curve) EXPECT_LT(line.x1 - g->mRect.left, 39.0f);
}

// A graph of a range wider than 0-199 must not read past the tables.
TEST_F(XBCtrlFilterGraphTest, CutoffTablesAndTheirBounds) {
  EXPECT_EQ(kConvertCutoffRealWave.front(), 6);
  EXPECT_EQ(kConvertCutoffRealWave[50], 51);
  EXPECT_EQ(kConvertCutoffRealWave.back(), 95);
  EXPECT_EQ(kConvertCutoffRoutingJumpWave.front(), 3);
  EXPECT_EQ(kConvertCutoffRoutingJumpWave[50], 34);
  EXPECT_EQ(kConvertCutoffRoutingJumpWave.back(), 60);
  EXPECT_TRUE(std::is_sorted(kConvertCutoffRealWave.begin(), kConvertCutoffRealWave.end()));
  EXPECT_TRUE(std::is_sorted(kConvertCutoffRoutingJumpWave.begin(), kConvertCutoffRoutingJumpWave.end()));
  CXBCtrlFilterGraph wide;
  tagXBCtrlFilterGraphParam r = Record();
  // At a width of 100 the first table is used and at 99 the second, so these two widths pin down
  // where the choice changes.
  r.width = 100;
  ASSERT_TRUE(wide.Create(&r, 1, 0));
  EXPECT_EQ(wide.ConvertCutoffValue(0), 6);
  EXPECT_EQ(wide.ConvertCutoffValue(99), 95);
  // Indexes past the last entry take the last value and negative ones the first, so the lookup
  // stays within the table.
  EXPECT_EQ(wide.ConvertCutoffValue(100), 95);
  EXPECT_EQ(wide.ConvertCutoffValue(-1), 6);
  r.width = 99;
  CXBCtrlFilterGraph narrow;
  ASSERT_TRUE(narrow.Create(&r, 1, 0));
  EXPECT_EQ(narrow.ConvertCutoffValue(99), 60);
  // The largest int must be held as well, not just an index slightly past the end.
  EXPECT_EQ(narrow.ConvertCutoffValue(INT_MAX), 60);
}

TEST_F(XBCtrlFilterGraphTest, CoefficientTableRows) {
  struct {
    size_t row;
    // Sample rows spread over the table. Row 87 is included because p0 and p1 first differ there;
    // by row 99 they are 0.056 and 0.178.
    double p0, p1, p2;
  } const quoted[] = {
      {0, 0.998358011, 0.998358011, -0.00039999999},   {25, 0.989428997, 0.989428997, -0.00266400003},
      {50, 0.933620989, 0.933620989, -0.0174850002},   {75, 0.645654976, 0.645654976, -0.126038998},
      {87, 0.369727999, 0.369767994, -0.368102014},    {99, 0.0563319996, 0.178479001, -0.954657018},
  };
  for (const auto& q : quoted) {
    EXPECT_EQ(kFilterCoefTBLHighPassWave[q.row].p0, q.p0) << q.row;
    EXPECT_EQ(kFilterCoefTBLHighPassWave[q.row].p1, q.p1) << q.row;
    EXPECT_EQ(kFilterCoefTBLHighPassWave[q.row].p2, q.p2) << q.row;
  }
  // Each row is compared with the one before, so the loop starts at 1. All three columns fall
  // strictly, which would reveal a swapped or repeated row between the quoted ones.
  for (size_t i = 1; i < 100; ++i) {
    const SFilterCoefRow &a = kFilterCoefTBLHighPassWave[i - 1], &b = kFilterCoefTBLHighPassWave[i];
    EXPECT_LT(b.p0, a.p0) << i;
    EXPECT_LT(b.p1, a.p1) << i;
    EXPECT_LT(b.p2, a.p2) << i;
    if (i <= 86) {
      EXPECT_EQ(b.p0, b.p1) << i;
    }
  }
}

// Stored values stay in the range, so the point stays in the graph.
TEST_F(XBCtrlFilterGraphTest, ValuesAreHeldToTheRange) {
  CXBCtrlRK07FilterGraph* g = Page();
  struct {
    int resonance, cutoff, heldResonance, heldCutoff;
  } const cases[] = {
      {-1, -1, 0, 0}, {0, 0, 0, 0}, {198, 198, 198, 198}, {199, 199, 198, 198}, {INT_MIN, INT_MAX, 0, 198}};
  for (const auto& c : cases) {
    tagFilterValue v{0, c.resonance, c.cutoff};
    g->SetFilterValue(&v, true);
    tagFilterValue out{};
    ASSERT_TRUE(g->GetFilterValue(&out, 0));
    EXPECT_EQ(out.resonance, c.heldResonance) << c.resonance;
    EXPECT_EQ(out.cutoff, c.heldCutoff) << c.cutoff;
    EXPECT_GE(g->GetPoint().x, 0);
    EXPECT_LE(g->GetPoint().x, 62);
    EXPECT_GE(g->GetPoint().y, 0);
    EXPECT_LE(g->GetPoint().y, 39);
  }
}

TEST_F(XBCtrlFilterGraphTest, RecordsItCannotLayOutAreRefused) {
  struct {
    const char* what;
    void (*change)(tagXBCtrlFilterGraphParam&);
    bool made;
  } const cases[] = {
      {"the record as it is", [](tagXBCtrlFilterGraphParam&) {}, true},
      {"no width", [](tagXBCtrlFilterGraphParam& r) { r.width = 0; }, false},
      {"no height", [](tagXBCtrlFilterGraphParam& r) { r.height = -1; }, false},
      {"maxValue 0", [](tagXBCtrlFilterGraphParam& r) { r.maxValue = 0; }, false},
      {"maxValue 1", [](tagXBCtrlFilterGraphParam& r) { r.maxValue = 1; }, true},
      {"minimum above maximum", [](tagXBCtrlFilterGraphParam& r) { r.minValue = 199; }, false},
      {"as wide as the point", [](tagXBCtrlFilterGraphParam& r) { r.width = 9; }, false},
      {"a pixel wider", [](tagXBCtrlFilterGraphParam& r) { r.width = 10; }, true},
      {"as high as the point", [](tagXBCtrlFilterGraphParam& r) { r.height = 9; }, false},
      {"a pixel higher", [](tagXBCtrlFilterGraphParam& r) { r.height = 10; }, true},
      {"no drag scale", [](tagXBCtrlFilterGraphParam& r) { r.dragScale = -1; }, false},
      {"a small drag scale", [](tagXBCtrlFilterGraphParam& r) { r.dragScale = 0.01f; }, true},
  };
  for (const auto& c : cases) {
    tagXBCtrlFilterGraphParam r = Record();
    c.change(r);
    CXBCtrlRK07FilterGraph g;
    EXPECT_EQ(g.Create(&r, 1, 0), c.made) << c.what;
  }
  CXBCtrlFilterGraph g;
  EXPECT_FALSE(g.Create(nullptr, 1, 0));
  tagFilterValue out{};
  // Without a successful Create there are no values to hand out, so both getters must report
  // failure.
  EXPECT_FALSE(g.GetFilterValue(&out, 0)) << "before Create";
  EXPECT_FALSE(g.GetFilterAllValue(&out));
}

}  // namespace
