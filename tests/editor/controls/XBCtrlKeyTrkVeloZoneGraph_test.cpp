// The key-track curve's segments and drawing, the velocity lanes' placing
// and bars, and the records both graphs refuse.

#include "editor/controls/XBCtrlKeyTrkGraph.h"
#include "editor/controls/XBCtrlVeloZoneGraph.h"

#include "editor/controls/XEControlCreater.h"
#include "tests/editor/controls/GraphFixtures.h"
#include "tests/editor/controls/GraphLineRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using graphtest::CLineRecorder;

// Fixture for the key-track tests. A test makes a graph at (10, 20), loads its four records
// through Set and reads the result back as segments, stored values or recorded lines.
class KeyTrkGraphTest : public graphtest::CGraphTest {
protected:
  // Slope type 1 is the default, where a level is keys × intensity ÷ 60; SteepDivisors asks for
  // type 2. The id matters only to the veil test, which passes one of the double-only ids.
  CXBCtrlKeyTrkGraph* Graph(int slopeType = 1, int id = 1) {
    return Put(factory.CreateKeyTrkGraph(10, 20, slopeType, id));
  }
  // Records 0-3: (low break, slope below), (centre, slope up to it), (high
  // break, slope from the centre), (-, slope above).
  static void Set(CXBCtrlKeyTrkGraph* g, int k0, int c, int k2, int i0, int i1, int i2, int i3, int osc = 0) {
    // The oscillator mode goes into record 0 alone and the others carry 0, so a mode read back
    // from another record must have come from record 0. Record 3 has no break key of its own,
    // hence its key of 0.
    const tagKeyTrkValue v[4] = {{0, k0, i0, osc}, {1, c, i1, 0}, {2, k2, i2, 0}, {3, 0, i3, 0}};
    g->SetKeyTrkAllValue(v, true);
  }
  using Seg = std::pair<tagHfcPoint, tagHfcPoint>;
  // Segment n as the graph computes it, in keys and levels and not in pixels, so the expectations
  // hold whatever size the image has.
  static Seg S(const CXBCtrlKeyTrkGraph* g, int n) { return {g->SegmentStart(n), g->SegmentEnd(n)}; }
  static Seg S(int k0, int l0, int k1, int l1) { return {{k0, l0}, {k1, l1}}; }
};

// Compares the ends of a segment. Segments must be compared end by end: the comparison of
// std::pair looks operators up by argument type and would not find this one in the unnamed
// namespace.
bool operator==(const tagHfcPoint& a, const tagHfcPoint& b) { return a.x == b.x && a.y == b.y; }

TEST_F(KeyTrkGraphTest, FactoryTakesTheImageSize) {
  CXBCtrlKeyTrkGraph* g = Graph(2, 5);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetWidth(), Image("Image_KeyTrk")->GetWidth());
  EXPECT_EQ(g->GetHeight(), Image("Image_KeyTrk")->GetHeight());
  // The spare value follows the image's height, so the factory must fill it in after it knows the
  // image.
  EXPECT_EQ(g->GetParam().spareValue, g->GetHeight());
  EXPECT_EQ(g->GetParam().slopeType, 2);
  EXPECT_EQ(g->GetParam().recordCount, 4);
  EXPECT_EQ(g->GetParam().lineColour, 0xff4e62dbu);
  EXPECT_EQ(g->mDisabledAlpha, 0.25f);
}

TEST_F(KeyTrkGraphTest, Segments) {
  // A single graph serves all the cases, so each one also shows that nothing of the previous curve
  // is left in the segments. A case lists just the segments it is about; the others go unchecked.
  CXBCtrlKeyTrkGraph* g = Graph();
  struct {
    const char* what;
    int k0, c, k2, i0, i1, i2, i3;
    std::vector<std::pair<int, Seg>> segments;
  } const cases[] = {
      {"flat", 40, 60, 80, 0, 0, 0, 0,
       {{0, S(0, 0, 40, 0)}, {1, S(40, 0, 60, 0)}, {2, S(60, 0, 60, 0)}, {3, S(60, 0, 80, 0)}, {4, S(80, 0, 127, 0)}}},
      {"slopes of 60 units climb a level a key", 40, 60, 80, 30, 60, -60, 30,
       {{0, S(0, 40, 40, 20)}, {1, S(40, 20, 60, 0)}, {3, S(60, 0, 80, -20)}, {4, S(80, -20, 127, 3)}}},
      {"a step at the centre", 40, 60, 80, 0, 100, 0, 0, {{1, S(60, 0, 60, 100)}}},
      {"a step down from the high break", 40, 60, 80, 0, 0, 20, -100, {{3, S(60, 0, 80, 6)}, {4, S(80, 6, 80, -100)}}},
      {"a step at the low break takes the level held to 99", 40, 60, 80, 100, 0, 0, 0, {{0, S(40, 0, 40, 100)}}},
      {"the centre slope ends at the top", 0, 127, 127, 0, 99, 0, 0, {{1, S(67, 99, 127, 0)}}},
      {"the high slope ends at the top", 0, 60, 127, 0, 0, 99, 0, {{3, S(60, 0, 120, 99)}}},
      {"the top slope ends at the bottom", 0, 60, 60, 0, 0, 0, -99, {{4, S(60, 0, 120, -99)}}},
  };
  // Levels are worked outwards from the centre, which sits at level 0. In the second case the low
  // break gets 20 × 60 ÷ 60 = 20, and key 0 another 40 × 30 ÷ 60 on top, so 40. On the other side
  // the high break gets -20, and key 127 adds 47 × 30 ÷ 60 = 23.5, which ends at 3 in whole
  // levels. An intensity of 100 or -100 is no slope but a vertical step at the break. A slope that
  // reaches 99 or -99 before its last key stops there: at intensity 99 that takes 60 keys, so from
  // centre 127 it ends at key 67.
  for (const auto& c : cases) {
    Set(g, c.k0, c.c, c.k2, c.i0, c.i1, c.i2, c.i3);
    for (const auto& [n, seg] : c.segments) {
      const Seg got = S(g, n);
      EXPECT_TRUE(got.first == seg.first && got.second == seg.second)
          << c.what << ": S" << n << " (" << got.first.x << ", " << got.first.y << ") to (" << got.second.x << ", "
          << got.second.y << ")";
    }
  }
}

// The steep type: -99 to -96 divide by 2, 4, 6, 9, every other intensity by 13.
TEST_F(KeyTrkGraphTest, SteepDivisors) {
  CXBCtrlKeyTrkGraph* g = Graph(2);
  struct {
    int intensity, level;
  } const cases[] = {{-99, -49}, {-98, -24}, {-97, -16}, {-96, -10}, {-95, -7}, {13, 1}, {60, 4}};
  for (const auto& c : cases) {
    // The high break lies one key above the centre, so the end of segment 3 is the intensity
    // divided once, with the fraction dropped towards zero: -99 ÷ 2 gives -49, and 60 ÷ 13 gives
    // 4.
    Set(g, 40, 60, 61, 0, 0, c.intensity, 0);
    EXPECT_EQ(g->SegmentEnd(3).y, c.level) << c.intensity;
  }
}

TEST_F(KeyTrkGraphTest, ValuesAndOscillatorMode) {
  CXBCtrlKeyTrkGraph* g = Graph();
  // Four different intensities, so that a record read from the wrong slot shows up.
  Set(g, 40, 60, 80, 1, 2, 3, 4, 2);
  tagKeyTrkValue v{};
  ASSERT_TRUE(g->GetKeyTrkValue(&v, 2));
  EXPECT_EQ(v.index, 2);
  EXPECT_EQ(v.key, 80);
  EXPECT_EQ(v.intensity, 3);
  EXPECT_EQ(v.oscMode, 2) << "record 0's";
  EXPECT_FALSE(g->GetKeyTrkValue(&v, 4));
  EXPECT_FALSE(g->GetKeyTrkValue(&v, -1));
  // The 9s are markers: the call fills in keys, intensities and modes but does not write the
  // index, so a caller cannot rely on it afterwards.
  tagKeyTrkValue out[4] = {{9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}};
  ASSERT_TRUE(g->GetKeyTrkAllValue(out));
  EXPECT_EQ(out[3].index, 9) << "left alone";
  EXPECT_EQ(out[3].intensity, 4);
  EXPECT_EQ(out[3].oscMode, 2);
  // Keys and intensities beyond their ranges are held to them.
  tagKeyTrkValue wild{1, 500, -1000, 0};
  // The untyped setter takes a single record, and its index field picks the slot. The intensity is
  // held to -100 and not -99, because -100 is the value that means a step.
  g->SetPtrValue(&wild, true);
  ASSERT_TRUE(g->GetKeyTrkValue(&v, 1));
  EXPECT_EQ(v.key, 127);
  EXPECT_EQ(v.intensity, -100);
}

TEST_F(KeyTrkGraphTest, DrawsBreakKeysAndTheCurve) {
  CXBCtrlKeyTrkGraph* g = Graph();
  Set(g, 40, 60, 80, 0, 0, 0, 0);
  CLineRecorder ctx;
  g->Draw(&ctx);
  const auto keys = ctx.Colour(0xffa0a0a0);
  ASSERT_EQ(keys.size(), 3u);
  // The graph stands at (10, 20) with a frame of one pixel, and one key is one pixel wide: key 40
  // is at x 51.
  EXPECT_EQ(keys[0].x0, 10 + 1 + 40.0f);
  EXPECT_EQ(keys[0].y0, 21.0f);
  EXPECT_EQ(keys[0].y1, 20 + 59.0f);
  const auto curve = ctx.Colour(0xff4e62db);
  ASSERT_EQ(curve.size(), 5u);
  // Levels 99 to -100 span 199 units over 60 pixels, with 99 at the top, so level 0 lies 99 units
  // down, at about y 50.8.
  const float level0 = 21 + 99.0f * 60 / 199;
  // Five lines even though segment 2 has no length here, as both its ends are at the centre key.
  for (const auto& l : curve) EXPECT_FLOAT_EQ(l.y0, level0);
  EXPECT_EQ(curve.front().x0, 11.0f);
  EXPECT_EQ(curve.back().x1, 11 + 127.0f);
  // A step at the centre: nothing below the low break.
  Set(g, 40, 60, 80, 0, 100, 0, 0);
  CLineRecorder step;
  g->Draw(&step);
  EXPECT_EQ(step.Colour(0xff4e62db).size(), 4u);
}

// The double-only graphs: background and keyboard under a white veil 11
// pixels taller than the graph, unless the program is a double one.
TEST_F(KeyTrkGraphTest, DoubleOnlyGraphIsVeiled) {
  CXBCtrlKeyTrkGraph* g = Graph(1, CXBCtrlKeyTrkGraph::kDoubleOnlyIds[1]);
  // Mode 1 is a double program, so this first picture is the unveiled one that the veiled picture
  // is compared with.
  Set(g, 40, 60, 80, 0, 0, 0, 0, 1);
  const int keysY = 20 + g->GetHeight();
  CHfcBmp* b = layer.GetBuffer()->GetBmp();
  // One row of pixels over the graph's width, starting at x 10; element 5 is therefore the pixel
  // at x 15 compared below.
  const auto rows = [&](int y) {
    std::vector<uint32_t> row;
    for (int x = 10; x < 10 + g->GetWidth(); ++x) row.push_back(b->GetPixel(x, y));
    return row;
  };
  Redraw(g);
  // Copied before the mode changes, since the second Redraw draws over the same buffer. The rows
  // are one in the field, the last one under the veil, and the first one beyond it.
  const std::vector<uint32_t> field = rows(25), keys = rows(keysY + 10), below = rows(keysY + 11);
  CLineRecorder lines;
  g->Draw(&lines);
  EXPECT_FALSE(lines.lines.empty());
  Set(g, 40, 60, 80, 0, 0, 0, 0, 0);
  Redraw(g);
  EXPECT_NE(rows(25), field) << "the field veiled";
  EXPECT_NE(rows(keysY + 10), keys) << "the keyboard's last row veiled";
  EXPECT_EQ(rows(keysY + 11), below) << "11 pixels, no more";
  EXPECT_GT(b->GetPixel(15, 25) & 0xff, field[5] & 0xff) << "lighter";
  CLineRecorder none;
  g->Draw(&none);
  // Under the veil the break-key lines are left out as well as the curve.
  EXPECT_TRUE(none.lines.empty());
}

TEST_F(KeyTrkGraphTest, RecordsRefused) {
  tagXBCtrlKeyTrkGraphParam r = CXBCtrlKeyTrkGraph::sm_mInitParam;
  struct {
    int count;
    bool made;
  } const cases[] = {{-1, false}, {0, true}, {3, true}, {4, true}, {5, false}};
  // Counts from 0 to 4 are accepted, as there are four slots; a smaller count just leaves the
  // upper ones unused.
  for (const auto& c : cases) {
    r.recordCount = c.count;
    CXBCtrlKeyTrkGraph g;
    EXPECT_EQ(g.Create(&r, 1, 0), c.made) << c.count;
  }
  r.recordCount = 2;
  CXBCtrlKeyTrkGraph g;
  ASSERT_TRUE(g.Create(&r, 1, 0));
  tagKeyTrkValue v{2, 50, 50, 0};
  // Index 2 is a valid slot but lies past this record's count of 2, so the value cannot be read
  // back.
  g.SetKeyTrkValue(&v, true);
  EXPECT_FALSE(g.GetKeyTrkValue(&v, 2)) << "beyond the count";
  r.width = 0;
  EXPECT_FALSE(g.Create(&r, 1, 0));
  EXPECT_FALSE(g.Create(nullptr, 1, 0));
}

// Fixture for the velocity lanes. Tests fill the lanes through Lanes, then read either the
// computed lane rectangles or the lines a recorder receives from Draw.
class VeloZoneGraphTest : public graphtest::CGraphTest {
protected:
  CXBCtrlVeloZoneGraph* Graph(int id = 1) { return Put(factory.CreateVeloZoneGraph(10, 20, id)); }
  // Lane i: on, its bottom velocity, crossfade range and curve.
  static void Lanes(CXBCtrlVeloZoneGraph* g, const std::vector<std::array<int, 4>>& lanes, int osc = 0) {
    for (int i = 0; i < static_cast<int>(lanes.size()); ++i) {
      tagVeloZoneValue v{};
      v.index = i, v.zoneOn = lanes[i][0], v.bottomVelocity = lanes[i][1];
      v.xfadeRange = lanes[i][2], v.xfadeCurve = lanes[i][3];
      v.graphTopVelocity = 127, v.graphBottomVelocity = 0, v.oscMode = osc;
      g->SetVeloZoneValue(&v, true);
    }
  }
};

TEST_F(VeloZoneGraphTest, FactoryAndDefaults) {
  CXBCtrlVeloZoneGraph* g = Graph();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetWidth(), 50);
  EXPECT_EQ(g->GetHeight(), 175);
  // A lane's 10 pixels are used up by its bar of 8 and its gap of 2.
  EXPECT_EQ(g->LaneWidth(), 10) << "(44 - 4) / 4";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g->Lane(i).bottomVelocity, 1);
    EXPECT_EQ(g->Lane(i).barWidth, 8);
    EXPECT_EQ(g->Lane(i).barGap, 2);
    EXPECT_EQ(g->Lane(i).laneRange, 128);
    EXPECT_EQ(g->Lane(i).xfadeCurve, i == 3 ? 2 : 0);
  }
  EXPECT_EQ(g->Lane(0).graphTopVelocity, 127);
  // Pixels run downwards, so the highest velocity has the smallest y. Values outside 0 to 127 are
  // held to the range before scaling.
  EXPECT_EQ(g->VerticalScaler(127), 6);
  EXPECT_EQ(g->VerticalScaler(0), 168);
  EXPECT_EQ(g->VerticalScaler(500), 6) << "held to the range";
}

TEST_F(VeloZoneGraphTest, LanesStackAndCollapse) {
  CXBCtrlVeloZoneGraph* g = Graph();
  struct {
    const char* what;
    std::vector<std::array<int, 4>> lanes;
    int osc;
    int tops[4], bottoms[4];
  } const cases[] = {
      {"four equal lanes", {{1, 96, 0, 2}, {1, 64, 0, 2}, {1, 32, 0, 2}, {1, 1, 0, 2}}, 0,
       {6, 47, 88, 128}, {47, 88, 128, 168}},
      {"a lane above the one before collapses", {{1, 64, 0, 2}, {1, 96, 0, 2}, {1, 32, 0, 2}, {1, 1, 0, 2}}, 0,
       {6, 169, 88, 128}, {88, 169, 128, 168}},
      {"one lane reaches velocity 1", {{1, 96, 0, 2}, {1, 64, 0, 2}, {1, 32, 0, 2}, {1, 1, 0, 2}}, 2,
       {6, 168, 168, 168}, {168, 168, 168, 168}},
  };
  // Each lane starts where the last visible one ended. In the second case lane 1's bottom velocity
  // of 96 is above lane 0's 64, so it gets 169 for both edges and no height, and lane 2 continues
  // from lane 0's bottom at 88. In mode 2 lane 0 takes the whole 6 to 168 and the others shrink to
  // nothing at 168.
  for (const auto& c : cases) {
    Lanes(g, c.lanes, c.osc);
    g->CalculateClientRect();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g->Lane(i).laneTop, c.tops[i]) << c.what << " " << i;
      EXPECT_EQ(g->Lane(i).laneBottom, c.bottoms[i]) << c.what << " " << i;
      EXPECT_EQ(g->Lane(i).laneX, 10 * i + 6);
    }
  }
}

TEST_F(VeloZoneGraphTest, BarsAndCrossfades) {
  CXBCtrlVeloZoneGraph* g = Graph();
  Lanes(g, {{1, 96, 10, 0}, {1, 64, 0, 2}, {0, 32, 0, 2}, {0, 1, 0, 2}});
  CLineRecorder ctx;
  g->Draw(&ctx);
  const float L = 10, T = 20;
  // Lane 0's bar: eight columns from its top down to its crossfade shape
  // (linear over 20 velocity units: 12, 8, 4 and 0 pixels, mirrored).
  const auto first = ctx.Where([&](const CLineRecorder::SLine& l) {
    return l.x0 >= L + 6 && l.x0 < L + 14 && l.colour != 0xffa00000;
  });
  ASSERT_EQ(first.size(), 8u);
  // Lane 0 ends at 47, so its last row is 46; the outer columns stop 12 pixels short of it, at 34,
  // and the two middle ones reach it.
  const float ends[8] = {34, 38, 42, 46, 46, 42, 38, 34};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(first[j].x0, L + 6 + j);
    EXPECT_EQ(first[j].y0, T + 6);
    EXPECT_EQ(first[j].y1, T + ends[j]) << j;
    EXPECT_EQ(first[j].colour, CXBCtrlVeloZoneGraph::sm_normalLineColorArray[j]);
  }
  // The shape's lower part in the next lane's columns, up to lane 0's bottom.
  const auto handover = ctx.Where([&](const CLineRecorder::SLine& l) {
    return l.x0 >= L + 16 && l.x0 < L + 24 && l.y1 == T + 46;
  });
  ASSERT_EQ(handover.size(), 8u);
  // The counterpart of lane 0's shape: the outer column has no height where lane 0 stops 12 pixels
  // short, and the middle one rises 12 pixels, from 46 to 34, where lane 0 is full.
  EXPECT_EQ(handover[0].y0, T + 46);
  EXPECT_EQ(handover[3].y0, T + 34);
  // The red lane bottoms.
  EXPECT_EQ(ctx.Colour(0xffa00000).size(), 4u);
}

// With one lane (drums) only lane 0's bar is drawn, down to velocity 1,
// without crossfades.
TEST_F(VeloZoneGraphTest, SingleLaneDrawsLaneZeroOnly) {
  CXBCtrlVeloZoneGraph* g = Graph();
  // Lanes 0 and 1 are given a crossfade range on purpose, so that a crossfade still drawn in mode
  // 2 would shorten the bar or add lines in lane 1.
  Lanes(g, {{1, 96, 10, 0}, {1, 64, 10, 0}, {1, 32, 0, 2}, {1, 1, 0, 2}}, 2);
  CLineRecorder ctx;
  g->Draw(&ctx);
  const auto bars = ctx.Where([](const CLineRecorder::SLine& l) { return l.colour != 0xffa00000; });
  ASSERT_EQ(bars.size(), 8u);
  for (const auto& l : bars) {
    EXPECT_LT(l.x0, 10 + 14.0f);
    EXPECT_EQ(l.y1, 20 + 167.0f) << "a line above the lane bottom at 168: no crossfade";
  }
}

TEST_F(VeloZoneGraphTest, ValuesAndGreying) {
  CXBCtrlVeloZoneGraph* g = Graph(CXBCtrlVeloZoneGraph::kDoubleOnlyId);
  tagVeloZoneValue v{};
  v.index = 0, v.graphTopVelocity = 120, v.graphBottomVelocity = 3, v.oscMode = 0, v.zoneOn = 1, v.bottomVelocity = 1;
  g->SetVeloZoneValue(&v, true);
  tagVeloZoneValue out{};
  // Only lane 0 was set, so lane 3 can have 120 and 3 just by taking them from lane 0, while its
  // bottom velocity is still the default of 1.
  ASSERT_TRUE(g->GetVeloZoneValue(&out, 3));
  EXPECT_EQ(out.index, 3);
  EXPECT_EQ(out.graphTopVelocity, 120) << "lane 0's";
  EXPECT_EQ(out.graphBottomVelocity, 3);
  EXPECT_EQ(out.bottomVelocity, 1);
  CLineRecorder greyed;
  g->Draw(&greyed);
  EXPECT_TRUE(greyed.lines.empty()) << "no bars unless double";
  v.oscMode = 1;
  g->SetVeloZoneValue(&v, true);
  CLineRecorder shown;
  g->Draw(&shown);
  EXPECT_FALSE(shown.lines.empty());
  EXPECT_FALSE(g->GetVeloZoneValue(&out, 4));
  // Disabling the graph clears the lanes' flags and keeps them for later.
  g->DisableClient(2);
  g->EnableGraph(false);
  EXPECT_EQ(g->Lane(0).laneEnabled, 0);
  g->EnableGraph(true);
  EXPECT_EQ(g->Lane(0).laneEnabled, 1);
  EXPECT_EQ(g->Lane(2).laneEnabled, 0);
}

TEST_F(VeloZoneGraphTest, RecordsRefused) {
  tagXBCtrlVeloZoneGraphParam r = CXBCtrlVeloZoneGraph::sm_mInitParam;
  struct {
    int count, min, max;
    bool made;
  } const cases[] = {{4, 0, 127, true}, {5, 0, 127, false}, {-1, 0, 127, false}, {4, 5, 5, true}, {4, 5, 4, false}};
  for (const auto& c : cases) {
    r.recordCount = c.count, r.minValue = c.min, r.maxValue = c.max;
    CXBCtrlVeloZoneGraph g;
    EXPECT_EQ(g.Create(&r, 1, 0), c.made) << c.count << " " << c.min << ".." << c.max;
  }
}

}  // namespace
