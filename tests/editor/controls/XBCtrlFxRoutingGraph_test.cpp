// The effect-routing graph read back as the lines and image cells it draws:
// sources into effect rows, chains, outputs with their bus marks, and the
// chain targets, buses and strips it must not trust.

#include "editor/controls/XBCtrlFxRoutingGraph.h"

#include "editor/controls/XEControlCreater.h"
#include "tests/editor/controls/GraphFixtures.h"
#include "tests/editor/controls/GraphLineRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using graphtest::CLineRecorder;
using Line = CLineRecorder::SLine;

// Slot i has two roles in these tests: its routing belongs to source i, while its fxType, chain,
// chainTo and busSelect belong to effect row i. Expected coordinates are layer positions, with
// rows 18 pixels apart.
class FxRoutingGraphTest : public graphtest::CGraphTest {
protected:
  // 500 wide at (10, 24): X0 10, Y0 24, W 500.
  void SetUp() override {
    graphtest::CGraphTest::SetUp();
    g = Put(factory.CreateFxRoutingGraph(10, 24, 500, 1, 1));
    ASSERT_NE(g, nullptr);
  }
  void Slot(int i, const std::function<void(tagFxRoutingValue&)>& change) {
    // The slot is read first and written back whole, so fields that a test does not change keep
    // their values, and the index read tells the setter where to write.
    tagFxRoutingValue v{};
    ASSERT_TRUE(g->GetFxRoutingValue(&v, i));
    change(v);
    g->SetFxRoutingValue(&v, true);
  }
  void OneSource(int routing) {
    // Mode 0 gives a single source column, where routing 1 is effect row 0. In the default mode -1
    // routing 2 is row 0.
    Slot(0, [routing](tagFxRoutingValue& v) { v.routingMode = 0, v.routing = routing; });
  }
  std::unique_ptr<CLineRecorder> Drawn() {
    auto ctx = std::make_unique<CLineRecorder>();
    g->Draw(ctx.get());
    return ctx;
  }
  static bool Has(const std::vector<Line>& lines, float x0, float y0, float x1, float y1) {
    // Exact comparison, direction included: a line drawn from the other end does not match.
    for (const Line& l : lines) {
      if (l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1) return true;
    }
    return false;
  }
  // The output drawn at effect row k, with the bus cell shown there (-1 none).
  int OutputBus(const CLineRecorder& ctx, int k) {
    // Row k's output leaves at y 37 + 18k and its bus mark sits 6 pixels higher. The mark's cells
    // are 10 pixels tall, so a source offset of 30 is bus 3.
    const float y = 24 + 13 + 18.0f * k;
    if (!Has(ctx.lines, 370, y, 492, y)) return -1;
    for (const auto& c : ctx.From(Image("FxBusSelect"))) {
      if (c.y == static_cast<int>(y) - 6) return c.sy / 10;
    }
    return -1;
  }
  bool Bracket(const CLineRecorder& ctx, int k, int t) {
    // Earlier rows reach further right so that brackets can nest: row 0 turns at x 420, row 1 at
    // 410. The bracket returns to row t at y 28 + 18t, above that row's own output.
    const float reach = 370 + 10.0f * (5 - k);
    return Has(ctx.lines, 370, 37 + 18.0f * k, reach, 37 + 18.0f * k) &&
           Has(ctx.lines, reach, 28 + 18.0f * t, 370, 28 + 18.0f * t);
  }

  CXBCtrlFxRoutingGraph* g = nullptr;
};

TEST_F(FxRoutingGraphTest, DefaultsDrawOnlyTheSourceStrip) {
  const auto ctx = Drawn();
  EXPECT_TRUE(ctx->lines.empty());
  const auto strip = ctx->From(Image("FxSrc"));
  // The source strip is drawn even when no source is routed; arrows and bus marks come only with a
  // routing.
  ASSERT_EQ(strip.size(), 1u);
  EXPECT_EQ(strip[0].x, 10);
  EXPECT_EQ(strip[0].y, 115) << "in the layer, not the graph";
  EXPECT_TRUE(ctx->From(Image("FxArrowB")).empty());
  EXPECT_TRUE(ctx->From(Image("FxBusSelect")).empty());
}

TEST_F(FxRoutingGraphTest, OneSourceIntoRowZeroAndAChainToRowOne) {
  OneSource(1);
  auto ctx = Drawn();
  EXPECT_TRUE(Has(ctx->lines, 17, 114, 17, 31)) << "up from the source";
  EXPECT_TRUE(Has(ctx->lines, 17, 31, 169, 31)) << "across to the effect";
  EXPECT_EQ(OutputBus(*ctx, 0), 0);
  const auto arrows = ctx->From(Image("FxArrowB"));
  ASSERT_FALSE(arrows.empty());
  EXPECT_EQ(arrows[0].x, 164);
  EXPECT_EQ(arrows[0].y, 28);
  // chainTo counts rows from 1, so 2 means row 1. The chain replaces row 0's output, and row 1
  // becomes an output although no source is routed to it.
  Slot(0, [](tagFxRoutingValue& v) { v.chain = 1, v.chainTo = 2; });
  Slot(1, [](tagFxRoutingValue& v) { v.busSelect = 3; });
  ctx = Drawn();
  EXPECT_TRUE(Bracket(*ctx, 0, 1));
  EXPECT_EQ(OutputBus(*ctx, 0), -1);
  EXPECT_EQ(OutputBus(*ctx, 1), 3) << "slot 1's bus mark";
}

TEST_F(FxRoutingGraphTest, DoubleSizeEffectTakesTheRowBelow) {
  // Type 121 in slot 0 also covers row 1. Routing 3 is row 1 in the default mode, so the source
  // leads into the second half, which gets a grey line and no output.
  Slot(0, [](tagFxRoutingValue& v) { v.fxType = 121, v.routing = 3; });
  auto ctx = Drawn();
  const auto shaded = ctx->Colour(0xffaaaaaa);
  EXPECT_TRUE(Has(shaded, 17, 114, 17, 49)) << "a grey line into row 1";
  EXPECT_FALSE(ctx->From(Image("FxArrowE")).empty());
  EXPECT_TRUE(ctx->From(Image("FxBusSelect")).empty()) << "no effect in use";
  // Now the source enters row 0 itself, but its chain points to row 1, its own second half, so it
  // is treated as ending there and the output stays at row 0.
  Slot(0, [](tagFxRoutingValue& v) { v.routing = 2, v.chain = 1, v.chainTo = 2; });
  ctx = Drawn();
  EXPECT_FALSE(Bracket(*ctx, 0, 1)) << "the chain into the effect's own second half";
  EXPECT_EQ(OutputBus(*ctx, 0), 0);
}

TEST_F(FxRoutingGraphTest, SlotThreeSwitchesTheModeOfTheWholeGraph) {
  // All sixteen sources go to row 0, and that row's input and output are drawn once however many
  // sources share it.
  for (int i = 0; i < 16; ++i) Slot(i, [](tagFxRoutingValue& v) { v.routing = 2; });
  // Sixteen source lines, one input into row 0 and its output.
  EXPECT_EQ(Drawn()->Colour(0xfff3f3f3).size(), 16u + 1 + 1);
  Slot(3, [](tagFxRoutingValue& v) { v.routingMode = 0; });
  tagFxRoutingValue v{};
  ASSERT_TRUE(g->GetFxRoutingValue(&v, 7));
  // Slot 7 was not written after the loop, so finding mode 0 there shows that slot 3 sets it for
  // the others.
  EXPECT_EQ(v.routingMode, 0);
  // One source column; routing 2 is effect row 1 there.
  const auto ctx = Drawn();
  EXPECT_TRUE(Has(ctx->lines, 17, 114, 17, 49));
  // The second source's column would be at x 36; in mode 0 it must be gone.
  EXPECT_FALSE(Has(ctx->lines, 36, 114, 36, 49));
}

TEST_F(FxRoutingGraphTest, JunctionWhereTwoChainsMeet) {
  Slot(0, [](tagFxRoutingValue& v) { v.routing = 2, v.chain = 1, v.chainTo = 3; });
  Slot(1, [](tagFxRoutingValue& v) { v.routing = 3, v.chain = 1, v.chainTo = 3; });
  const auto ctx = Drawn();
  EXPECT_TRUE(Bracket(*ctx, 0, 2));
  EXPECT_TRUE(Bracket(*ctx, 1, 2));
  EXPECT_EQ(OutputBus(*ctx, 2), 0);
  bool junction = false;
  // Row 1's bracket turns at x 410 and comes back to row 2 at y 64, where it meets the line from
  // row 0 that turns at 420. The 7-pixel-offset mark is replaced here by the arrow cell at source
  // offset 12, placed 3 left of and 2 above that meeting point.
  for (const auto& c : ctx->From(Image("FxArrowB"))) junction |= c.x == 407 && c.y == 62 && c.sy == 12;
  EXPECT_TRUE(junction);
}

TEST_F(FxRoutingGraphTest, DisabledGraphIsVeiled) {
  Redraw(g);
  CHfcBmp* b = layer.GetBuffer()->GetBmp();
  EXPECT_EQ(b->GetPixel(200, 70) >> 24, 0u) << "the page's own strip, untouched";
  // The same pixel is transparent before, so any alpha afterwards comes from the veil.
  g->Disable(true);
  Redraw(g);
  EXPECT_NE(b->GetPixel(200, 70) >> 24, 0u);
}

// A chain target must be a later row below 5 before anything is looked up
// by it; otherwise the chain ends at its effect.
TEST_F(FxRoutingGraphTest, ChainTargetsOutsideTheLaterRowsEndTheChain) {
  OneSource(1);
  struct {
    int chainTo;
    int bracketTo;  // -1: the output at row 0
  } const cases[] = {{-5, -1}, {0, -1}, {1, -1}, {2, 1}, {5, 4}, {6, -1}, {127, -1}};
  // Counted from 1, target 1 is row 0 itself and 5 is row 4, the last row allowed. For 2 and 5 the
  // output moves to the target and shows that row's default bus 0.
  for (const auto& c : cases) {
    Slot(0, [&c](tagFxRoutingValue& v) { v.chain = 1, v.chainTo = c.chainTo; });
    const auto ctx = Drawn();
    if (c.bracketTo < 0) {
      EXPECT_EQ(OutputBus(*ctx, 0), 0) << c.chainTo;
    } else {
      EXPECT_TRUE(Bracket(*ctx, 0, c.bracketTo)) << c.chainTo;
      EXPECT_EQ(OutputBus(*ctx, c.bracketTo), 0) << c.chainTo;
    }
  }
}

TEST_F(FxRoutingGraphTest, BusMarksStayInTheStrip) {
  OneSource(1);
  struct {
    // The strip has cells 0 to 7; a bus outside takes the nearest end.
    int bus, cell;
  } const cases[] = {{-1, 0}, {0, 0}, {7, 7}, {8, 7}, {1000, 7}};
  for (const auto& c : cases) {
    Slot(0, [&c](tagFxRoutingValue& v) { v.busSelect = c.bus; });
    EXPECT_EQ(OutputBus(*Drawn(), 0), c.cell) << c.bus;
  }
}

TEST_F(FxRoutingGraphTest, MissingStripIsSkipped) {
  auto* bare = new CXBCtrlFxRoutingGraph();
  // The null pointer stands where the source strip belongs, with the background before it and the
  // background's position after it.
  tagXBCtrlFxRoutingGraphParam r{10, 24, 500, 90, background.get(), nullptr, 10, 24};
  ASSERT_TRUE(bare->Create(&r, 2, 0));
  Put(bare);
  tagFxRoutingValue v{};
  ASSERT_TRUE(bare->GetFxRoutingValue(&v, 0));
  v.routingMode = 0, v.routing = 1;
  bare->SetFxRoutingValue(&v, true);
  CLineRecorder ctx;
  bare->Draw(&ctx);
  // No cell may be drawn from a null image, while the lines do not depend on the strip.
  EXPECT_TRUE(ctx.From(nullptr).empty());
  EXPECT_FALSE(ctx.lines.empty()) << "the routing still drawn";
}

TEST_F(FxRoutingGraphTest, SlotsOutsideTheSixteenAreIgnored) {
  tagFxRoutingValue v{};
  // One past the last slot, with a routing that would draw lines if it were stored anywhere.
  v.index = 16, v.routing = 2;
  g->SetFxRoutingValue(&v, true);
  g->SetFxRoutingValue(-1, &v, true);
  EXPECT_FALSE(g->GetFxRoutingValue(&v, 16));
  EXPECT_FALSE(g->GetFxRoutingValue(&v, -1));
  EXPECT_TRUE(Drawn()->lines.empty());
  // The last slot still reads back its defaults. Its chainTo of 17 is the row after its own,
  // counted from 1, and -1 stands in the mode and drum fields.
  ASSERT_TRUE(g->GetFxRoutingValue(&v, 15));
  EXPECT_EQ(v.index, 15);
  EXPECT_EQ(v.chainTo, 17);
  EXPECT_EQ(v.drumFx[4], -1);
  EXPECT_EQ(v.routingMode, -1);
}

TEST_F(FxRoutingGraphTest, FactoryBySourceKind) {
  // A non-zero origin shows where the factory adds it: 20 + 3 = 23 across and 30 + 4 = 34 down,
  // for the rectangle and the background alike.
  factory.mOriginX = 3, factory.mOriginY = 4;
  struct {
    int kind;
    const char* strip;
  } const cases[] = {{-1, nullptr}, {0, "FxSrc_Prog"}, {1, "FxSrc"}, {2, "FxSrc"}, {3, nullptr}};
  for (const auto& c : cases) {
    CXBCtrlFxRoutingGraph* made = Own(factory.CreateFxRoutingGraph(20, 30, 400, c.kind, 9 + c.kind));
    if (!c.strip) {
      // Kinds outside 0 to 2 have no source strip, and the factory returns null instead of a graph
      // without one.
      EXPECT_EQ(made, nullptr) << c.kind;
      continue;
    }
    ASSERT_NE(made, nullptr) << c.kind;
    EXPECT_EQ(made->GetParam().sourceBmp, Image(c.strip));
    EXPECT_EQ(made->GetHeight(), 90);
    EXPECT_EQ(made->mRect.left, 23);
    EXPECT_EQ(made->GetParam().backX, 23) << "with the origin";
    EXPECT_EQ(made->GetParam().backY, 34);
    EXPECT_EQ(made->mDisabledAlpha, 0.25f);
  }
}

}  // namespace
