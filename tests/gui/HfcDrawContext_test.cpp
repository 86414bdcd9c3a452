/*
 * Checks drawing by reading single pixels back from small bitmaps. A context comes in two forms:
 * over a pixel buffer it draws shapes, text and bitmap copies, while over a graphics object handed
 * in it draws bitmap copies only. Most tests set a colour, draw once on a transparent bitmap and
 * compare what was covered with a computed expectation, including the pixels that must stay
 * untouched. Text is tested in three ways: fixed cells of a strip, proportional glyphs with
 * advances and tab stops, and the system font.
 */
#include "gui/HfcDrawContext.h"

#include "gui/HfcBmp.h"
#include "gui/HfcOffscreenContext.h"
#include "tests/gui/BmpFixtures.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

using guitest::Coded;
using guitest::Filled;
using guitest::MakeBmp;

// Curves and lines have soft edges, so a pixel counts as inked from half coverage on. Blank asks
// for exactly 0; a faintly touched pixel is neither.
bool Inked(CHfcBmp* bmp, int x, int y) { return (bmp->GetPixel(x, y) >> 24) >= 0x80; }
bool Blank(CHfcBmp* bmp, int x, int y) { return bmp->GetPixel(x, y) == 0; }

// A port-mode context over a bitmap of its own.
struct SPortContext {
  // Each member is built from the one before it, and C++ initialises members in the order of their
  // declaration. Moving port or ctx above what it uses would read an object that does not exist
  // yet.
  explicit SPortContext(int w, int h) : bmp(Filled(w, h, 0)), port(bmp->GetPort()), ctx(&port) {}
  std::unique_ptr<CHfcBmp> bmp;
  platform::SPixelBuffer port;
  CHfcDrawContext ctx;
};

TEST(HfcDrawContext, StartsWithItsInitialState) {
  SPortContext p(4, 4);
  EXPECT_TRUE(p.ctx.HasPort());
  EXPECT_EQ(p.ctx.GetBrushColor(), 0u);
  EXPECT_EQ(p.ctx.GetPenColor(), 0u);
  EXPECT_EQ(p.ctx.GetPenWidth(), 1.0f);
  // The constructor also accepts a graphics pointer, so a bare nullptr would not say which form is
  // meant; the cast chooses the pixel buffer.
  CHfcDrawContext none(static_cast<const platform::SPixelBuffer*>(nullptr));
  EXPECT_FALSE(none.HasPort());
  none.FillRect(0, 0, 4, 4);  // draws nothing, fails nothing
  none.CopyBmp(0, 0, 4, 4, p.bmp.get(), 0, 0);
}

TEST(HfcDrawContext, FrameRectCoversExactlyTheOuterRowsAndColumns) {
  SPortContext p(12, 12);
  p.ctx.SetPenColor(0xFFFF0000);
  // A frame of 10 by 10 covers rows and columns 0 and 9. The bitmap is two pixels larger, so a
  // frame drawn one pixel too wide shows up.
  p.ctx.FrameRect(0, 0, 10, 10);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool edge = x < 10 && y < 10 && (x == 0 || x == 9 || y == 0 || y == 9);
      EXPECT_EQ(p.bmp->GetPixel(x, y), edge ? 0xFFFF0000u : 0u) << x << "," << y;
    }
  }
}

TEST(HfcDrawContext, FillAndClearRectangles) {
  SPortContext p(8, 8);
  p.ctx.SetBrushColor(0xFF0000FF);
  // The rectangle holds left, top, right and bottom, with the last two excluded: columns 1 to 4
  // and rows 2 to 3, eight pixels. The ClearRect call below takes a position and a size instead.
  const tagHfcRect r = {1, 2, 5, 4};
  p.ctx.FillRect(&r);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool in = x >= 1 && x < 5 && y >= 2 && y < 4;
      EXPECT_EQ(p.bmp->GetPixel(x, y), in ? 0xFF0000FFu : 0u) << x << "," << y;
    }
  }
  p.ctx.ClearRect(2, 2, 1, 1);
  EXPECT_EQ(p.bmp->GetPixel(2, 2), 0u);
  EXPECT_EQ(p.bmp->GetPixel(3, 2), 0xFF0000FFu);
}

TEST(HfcDrawContext, LinesRunThroughPixelCentresAsAPolyline) {
  SPortContext p(16, 16);
  p.ctx.SetPenColor(0xFFFFFFFF);
  p.ctx.MoveTo(0, 0);
  p.ctx.LineTo(10, 0);
  // The ends, columns 0 and 10, are left out, so the test does not fix how a line begins and ends.
  for (int x = 1; x < 10; ++x) {
    EXPECT_TRUE(Inked(p.bmp.get(), x, 0)) << x;
    EXPECT_TRUE(Blank(p.bmp.get(), x, 1)) << x;
  }
  p.ctx.LineTo(10, 10);  // continues from (10, 0)
  for (int y = 1; y < 10; ++y) {
    EXPECT_TRUE(Inked(p.bmp.get(), 10, y)) << y;
    EXPECT_TRUE(Blank(p.bmp.get(), 9, y)) << y;
    EXPECT_TRUE(Blank(p.bmp.get(), 11, y)) << y;
  }
}

TEST(HfcDrawContext, ArcsTurnClockwiseOnTheScreenForAPositiveSweep) {
  // Angle 0 points right and y grows downwards. From the centre (10, 10) a positive quarter
  // therefore covers the lower right, with (14, 14) in it, and a negative one the upper right,
  // with (14, 5).
  const struct {
    float sweep;
    int inkedX, inkedY;  // a point inside the quarter
  } cases[] = {{std::numbers::pi_v<float> / 2, 14, 14}, {-std::numbers::pi_v<float> / 2, 14, 5}};
  for (const auto& c : cases) {
    SPortContext p(20, 20);
    p.ctx.SetBrushColor(0xFFFFFFFF);
    p.ctx.FillArc(10.0f, 10.0f, 8.0f, 0.0f, c.sweep);
    int inked = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) inked += Inked(p.bmp.get(), x, y);
    }
    EXPECT_TRUE(Inked(p.bmp.get(), c.inkedX, c.inkedY)) << c.sweep;
    EXPECT_TRUE(Blank(p.bmp.get(), 5, c.inkedY)) << "left half stays empty";
    EXPECT_TRUE(Blank(p.bmp.get(), c.inkedX, 20 - c.inkedY)) << "the other right quarter stays empty";
    // 3.14 x 64 / 4 is about 50 pixels; the margin of 12 allows for the soft edge.
    EXPECT_NEAR(inked, 50, 12) << "a quarter of pi r squared";
  }
  // Clearing a slice out of a filled area; framing draws the curve only.
  SPortContext p(20, 20);
  p.ctx.SetBrushColor(0xFFFFFFFF);
  p.ctx.FillRect(0, 0, 20, 20);
  // The same quarter as in the first case is cut out, so (14, 5), just above it, must stay filled.
  p.ctx.ClearArc(10.0f, 10.0f, 8.0f, 0.0f, std::numbers::pi_v<float> / 2);
  EXPECT_TRUE(Blank(p.bmp.get(), 14, 14));
  EXPECT_EQ(p.bmp->GetPixel(14, 5), 0xFFFFFFFFu);
  EXPECT_EQ(p.bmp->GetPixel(0, 19), 0xFFFFFFFFu);
  SPortContext ring(20, 20);
  ring.ctx.SetPenColor(0xFFFFFFFF);
  ring.ctx.FrameCircle(10.0f, 10.0f, 6.0f);
  EXPECT_TRUE(Blank(ring.bmp.get(), 10, 10));
  EXPECT_TRUE(Inked(ring.bmp.get(), 16, 10));
  SPortContext disc(20, 20);
  disc.ctx.SetBrushColor(0xFFFFFFFF);
  disc.ctx.FillCircle(10.0f, 10.0f, 6.0f);
  EXPECT_TRUE(Inked(disc.bmp.get(), 10, 10));
  EXPECT_TRUE(Blank(disc.bmp.get(), 1, 1));
}

TEST(HfcDrawContext, BitmapCopiesClipAgainstTheBitmap) {
  // Coded gives a colour that depends on the position, so a copied pixel tells which source column
  // it came from.
  auto src = MakeBmp(10, 4, Coded);
  // The last three numbers are the first column written, the source column found there and how
  // many follow. For sx 4 only source columns 4 to 9 exist, so 6 of the 10 wanted are drawn. With
  // 0 columns the whole row must stay transparent.
  const struct {
    int x, w, sx;
    int firstDstX, firstSrcX, columns;
  } cases[] = {
      {0, 10, -5, 5, 0, 5},  // 5 further right and 5 narrower
      {0, 10, 4, 0, 4, 6},   // cut at the bitmap's right edge
      {2, 3, 0, 2, 0, 3},
      {0, 0, 0, 0, 0, 0},    // nothing, and no failure
      {0, 5, -5, 0, 0, 0},   // clipped to width 0
      {0, 4, -5, 0, 0, 0},   // clipped to a negative width
  };
  for (const auto& c : cases) {
    SPortContext p(16, 4);
    p.ctx.CopyBmp(c.x, 0, c.w, 4, src.get(), c.sx, 0);
    for (int x = 0; x < 16; ++x) {
      const bool in = x >= c.firstDstX && x < c.firstDstX + c.columns;
      EXPECT_EQ(p.bmp->GetPixel(x, 1), in ? Coded(c.firstSrcX + x - c.firstDstX, 1) : 0u)
          << "x " << c.x << " w " << c.w << " sx " << c.sx << " column " << x;
    }
  }
  // The rectangle form and a negative source row.
  SPortContext p(16, 4);
  const tagHfcRect dst = {1, 0, 4, 4};
  // Source row -1 does not exist, so target row 0 stays empty and target row y shows source row y
  // - 1. The rectangle ends before column 4, which maps columns 1 to 3 to source columns 0 to 2.
  p.ctx.CopyBmp(&dst, src.get(), 0, -1);
  EXPECT_EQ(p.bmp->GetPixel(1, 0), 0u);
  EXPECT_EQ(p.bmp->GetPixel(1, 1), Coded(0, 0));
  EXPECT_EQ(p.bmp->GetPixel(3, 3), Coded(2, 2));
}

TEST(HfcDrawContext, CopyWithAlphaWeighsTheBitmap) {
  auto white = Filled(2, 2, 0xFFFFFFFF);
  SPortContext full(2, 2), plain(2, 2), half(2, 2);
  full.ctx.CopyBmpAlpha(0, 0, 2, 2, white.get(), 1.0f, 0, 0);
  plain.ctx.CopyBmp(0, 0, 2, 2, white.get(), 0, 0);
  EXPECT_EQ(full.bmp->GetPixel(1, 1), plain.bmp->GetPixel(1, 1));
  half.ctx.CopyBmpAlpha(0, 0, 2, 2, white.get(), 0.5f, 0, 0);
  EXPECT_NEAR(static_cast<int>(half.bmp->GetPixel(1, 1) >> 24), 128, 1);
  // Only the alpha is halved; the colour reads back as full white, so GetPixel does not return
  // colours multiplied by their alpha.
  EXPECT_EQ(half.bmp->GetPixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  // The global alpha weighs primitives and copies alike.
  SPortContext weighed(2, 2);
  weighed.ctx.SetAlpha(0.5f);
  weighed.ctx.SetBrushColor(0xFFFFFFFF);
  weighed.ctx.FillRect(0, 0, 1, 2);
  weighed.ctx.CopyBmp(1, 0, 1, 2, white.get(), 0, 0);
  EXPECT_NEAR(static_cast<int>(weighed.bmp->GetPixel(0, 0) >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>(weighed.bmp->GetPixel(1, 0) >> 24), 128, 1);
}

TEST(HfcDrawContext, HandedInContextDrawsOnlyBitmapCopies) {
  auto view = Filled(8, 6, 0);
  platform::SPixelBuffer buffer = view->GetPort();
  auto g = platform::CGraphics2D::Create(buffer);
  ASSERT_TRUE(g);
  CHfcDrawContext ctx(g.get());
  // The view's size is set by hand before anything is drawn, and it matches the bitmap behind the
  // graphics object.
  ctx.mViewWidth = 8;
  ctx.mViewHeight = 6;
  ctx.SetBrushColor(0xFFFFFFFF);
  ctx.SetPenColor(0xFFFFFFFF);
  ctx.FillRect(0, 0, 8, 6);
  ctx.FrameRect(0, 0, 8, 6);
  ctx.MoveTo(0, 0);
  ctx.LineTo(7, 5);
  ctx.ClearRect(0, 0, 8, 6);
  ctx.FillCircle(4.0f, 3.0f, 2.0f);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(view->GetPixel(x, y), 0u);
  }
  auto src = MakeBmp(3, 2, Coded);
  // The copy lands upright: source (0, 0) at (2, 1) and source (2, 1) at (4, 2).
  ctx.CopyBmp(2, 1, 3, 2, src.get(), 0, 0);
  EXPECT_EQ(view->GetPixel(2, 1), Coded(0, 0));
  EXPECT_EQ(view->GetPixel(4, 2), Coded(2, 1));
  EXPECT_EQ(view->GetPixel(1, 1), 0u);
  ctx.CopyBmpAlpha(5, 4, 3, 2, src.get(), 1.0f, 0, 0);
  EXPECT_EQ(view->GetPixel(5, 4), Coded(0, 0));
}

TEST(HfcDrawContext, FixedCellTextUsesCellsOfTheStrip) {
  // A 16 x 1536 strip: cell height 0 gives 12-pixel cells; code c coloured c.
  auto strip = MakeBmp(16, 1536, [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y / 12); });
  SPortContext p(80, 12);
  // The strip has 1536 / 12 = 128 cells, one for each code. 'A' is 65, so its cell starts at row
  // 780 and is coloured 0x41. The next character starts one strip width, 16 pixels, further right.
  p.ctx.DrawBmpText(0, 0, "AB\0C", 4, strip.get(), 0, 0);
  EXPECT_EQ(p.bmp->GetPixel(0, 11), 0xFF000041u);
  EXPECT_EQ(p.bmp->GetPixel(16, 0), 0xFF000042u);
  EXPECT_EQ(p.bmp->GetPixel(32, 0), 0u) << "stops at the NUL";
  SPortContext shortLength(80, 12);
  shortLength.ctx.DrawBmpText(0, 0, "ABC", 1, strip.get(), 0, 0);
  EXPECT_EQ(shortLength.bmp->GetPixel(16, 0), 0u);
  SPortContext high(80, 12);
  high.ctx.DrawBmpText(0, 0, "\xC2", 1, strip.get(), 0, 0);
  EXPECT_EQ(high.bmp->GetPixel(0, 0), 0xFF000042u) << "codes above 127 use their low 7 bits";
}

// A font whose glyph of code c is 4 pixels of white at the cell's left, 2 rows high.
struct SFont {
  SFont() : strip(MakeBmp(4, 256, [](int, int) { return 0xFFFFFFFFu; })) {
    info.bmp = strip.get();
    // Glyphs are 4 wide but advance by 5, which leaves one empty column between neighbours. At 2
    // rows for each code, the 256 rows of the strip hold exactly 128 glyphs.
    for (int c = 0; c < 128; ++c) {
      info.width[c] = 4;
      info.advance[c] = 5;
    }
    info.cellHeight = 2;
    info.textHeight = 2;
  }
  std::unique_ptr<CHfcBmp> strip;
  tagHfcBmpFontInfo info{};
};

// The columns of row 0 that are inked.
std::vector<int> InkedColumns(CHfcBmp* bmp) {
  std::vector<int> out;
  for (int x = 0; x < bmp->GetWidth(); ++x) {
    if (bmp->GetPixel(x, 0)) out.push_back(x);
  }
  return out;
}

TEST(HfcDrawContext, ProportionalTextCutsAtTheWidthAndTabs) {
  SFont font;
  CHfcOffscreenContext ctx(200, 2);
  ctx.DrawBmpTextProportional(0, 0, "ab", 100, &font.info, 0xFF00FF00, false);
  EXPECT_EQ(InkedColumns(ctx.GetBmp()), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8}));
  // Tinted to 0xFE00FE00 ((byte x 255) >> 8), then blended over transparent.
  EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), 0xFF00FE00u);

  // The width counts advances, not only inked pixels. At 5 the first glyph and its gap use up
  // everything; at 6 one pixel is left for the second glyph, in column 5.
  const struct {
    int x, width;
    std::vector<int> columns;
  } cut[] = {
      {0, 2, {0, 1}},                 // narrower than the first glyph: cut, nothing after
      {0, 5, {0, 1, 2, 3}},           // the first advance uses the width up exactly
      {0, 6, {0, 1, 2, 3, 5}},        // one more: the second glyph cut to 1 pixel
  };
  for (const auto& c : cut) {
    CHfcOffscreenContext one(200, 2);
    one.DrawBmpTextProportional(c.x, 0, "ab", c.width, &font.info, 0xFFFFFFFF, false);
    EXPECT_EQ(InkedColumns(one.GetBmp()), c.columns) << "width " << c.width;
  }

  // With tabs on, a carriage return moves to the next multiple of 40, by x - x % 40 + 40: 45 gives
  // 80, and 80 itself goes on to 120. For -5 the remainder is -5, so the result is 40 and not 0.
  // With tabs off it takes no room.
  const struct {
    int x;
    bool tabs;
    int next;  // where the glyph after the carriage return starts
  } tabs[] = {  // the remainder takes the sign of x
      {45, true, 80}, {80, true, 120}, {79, true, 80}, {45, false, 45}, {-5, true, 40}};
  for (const auto& t : tabs) {
    CHfcOffscreenContext tab(200, 2);
    tab.DrawBmpTextProportional(t.x, 0, "\ra", 1000, &font.info, 0xFFFFFFFF, t.tabs);
    const std::vector<int> inked = InkedColumns(tab.GetBmp());
    ASSERT_FALSE(inked.empty()) << t.x;
    EXPECT_EQ(inked.front(), t.next) << "x " << t.x << " tabs " << t.tabs;
  }

  // Codes from 128 on index the tables through their low 7 bits; a strip too
  // short for a code draws nothing for it but still advances.
  font.info.advance[static_cast<unsigned char>('A')] = 9;
  CHfcOffscreenContext high(200, 2);
  // The literal is split because a hexadecimal escape takes in all hex digits that follow, and 'b'
  // is one. 0xC1 becomes 0x41, 'A', whose advance of 9 puts the second glyph at column 9; the text
  // is 9 + 5 = 14 wide.
  high.DrawBmpTextProportional(0, 0, "\xC1" "b", 100, &font.info, 0xFFFFFFFF, false);
  EXPECT_EQ(InkedColumns(high.GetBmp()), (std::vector<int>{0, 1, 2, 3, 9, 10, 11, 12}));
  EXPECT_EQ(HfcGetBmpTextWidth(&font.info, "\xC1" "b"), 14);
  auto shortStrip = Filled(4, 10, 0xFFFFFFFF);  // glyphs for codes 0 to 4 only
  font.info.bmp = shortStrip.get();
  CHfcOffscreenContext missing(200, 2);
  // 'z' has no rows in the short strip but still advances by 5, so the third glyph starts at
  // column 10.
  missing.DrawBmpTextProportional(0, 0, "\x01z\x02", 100, &font.info, 0xFFFFFFFF, false);
  EXPECT_EQ(InkedColumns(missing.GetBmp()), (std::vector<int>{0, 1, 2, 3, 10, 11, 12, 13}));
}

TEST(HfcDrawContext, SystemFontTextIsDrawnWithTheBrushOnTheBaseline) {
  SPortContext p(120, 40);
  p.ctx.SetFont("Helvetica", 18.0f);
  p.ctx.SetBrushColor(0xFF000000);
  // The text has six bytes, so a length of 7 also takes in the closing NUL, where drawing stops.
  p.ctx.DrawText(4, 30, "Hi \xA5 \xDB", 7);
  int above = 0, body = 0, below = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      if ((p.bmp->GetPixel(x, y) >> 24) == 0) continue;
      (y < 8 ? above : y <= 31 ? body : below) += 1;
    }
  }
  EXPECT_GT(body, 40);
  EXPECT_EQ(above, 0);
  EXPECT_LE(below, 4);
  // Later drawing still works after text with bytes above 127.
  p.ctx.SetBrushColor(0xFFFF0000);
  p.ctx.FillRect(0, 0, 1, 1);
  EXPECT_EQ(p.bmp->GetPixel(0, 0), 0xFFFF0000u);
  // The text ends at a NUL within the length.
  SPortContext cut(120, 40), whole(120, 40);
  cut.ctx.SetFont("Helvetica", 18.0f);
  whole.ctx.SetFont("Helvetica", 18.0f);
  cut.ctx.SetBrushColor(0xFF000000);
  whole.ctx.SetBrushColor(0xFF000000);
  cut.ctx.DrawText(4, 30, "Hi\0Zed", 6);
  whole.ctx.DrawText(4, 30, "Hi", 2);
  // The two bitmaps must match pixel for pixel, so nothing of "Zed" and no change in spacing can
  // go unnoticed.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) ASSERT_EQ(cut.bmp->GetPixel(x, y), whole.bmp->GetPixel(x, y));
  }
}

}  // namespace
