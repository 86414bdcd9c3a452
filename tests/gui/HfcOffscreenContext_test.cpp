#include "gui/HfcOffscreenContext.h"

#include "gui/HfcBmp.h"
#include "tests/gui/BmpFixtures.h"

#include <gtest/gtest.h>

namespace {

using guitest::Coded;
using guitest::Filled;
using guitest::MakeBmp;

struct SBlendCase {
  uint32_t source;
  uint32_t destination;
  uint32_t expected;
};

// One source pixel over one destination pixel.
uint32_t Blend(uint32_t s, uint32_t d) {
  CHfcOffscreenContext ctx(1, 1);
  guitest::Fill(ctx.GetBmp(), d);
  auto src = Filled(1, 1, s);
  ctx.CopyBmp(0, 0, 1, 1, src.get(), 0, 0);
  return ctx.GetBmp()->GetPixel(0, 0);
}

TEST(HfcOffscreenContext, SourceOverGoldenValues) {
  const SBlendCase cases[] = {
      {0xFF804020, 0x00000000, 0xFF804020}, {0xFF804020, 0x7F123456, 0xFF804020},
      {0x80FFFFFF, 0xFF000000, 0xFF818181}, {0x80FFFFFF, 0x00000000, 0x81818181},
      {0x00FFFFFF, 0x00000000, 0x01010101}, {0x00000000, 0xFFFFFFFF, 0xFFFEFEFE},
      {0x00000000, 0x00000000, 0x01000000},  // transparent over transparent leaves alpha 1
      {0x7F000000, 0x80000000, 0xFF000000},  // alpha sum 0x7F + 0x80 + 1 reaches 255 exactly
      {0x7E000000, 0x80000000, 0xFF000000},  // one below: 254 + 1
      {0x80000000, 0x80000000, 0xFF000000},  // one above: capped
      {0x7D000000, 0x80000000, 0xFE000000},
  };
  for (const SBlendCase& c : cases) {
    EXPECT_EQ(Blend(c.source, c.destination), c.expected) << std::hex << c.source << " over " << c.destination;
  }
}

// Rows where opaque runs of one to six pixels, starting at every offset,
// meet translucent pixels at either end or in the middle (alpha 254, 255, 0
// side by side): each pixel comes out as the blend of that one pixel alone does.
TEST(HfcOffscreenContext, MixedRowsBlendEveryPixelAsAlone) {
  const uint32_t alphas[] = {0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0xFF, 0x80, 0x80,
                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x01};
  constexpr int kWidth = 16;
  constexpr int kHeight = 5;
  auto source = MakeBmp(kWidth, kHeight, [&](int x, int y) {
    return alphas[(x + y) % kWidth] << 24 | static_cast<uint32_t>(x * 20 + y) << 8 | 0x5A;
  });
  const auto destination = [](int x, int y) { return 0x70000000u | static_cast<uint32_t>(y * 40) << 16 | 0x30u * x; };
  CHfcOffscreenContext ctx(kWidth + 2, kHeight);
  auto back = MakeBmp(kWidth + 2, kHeight, destination);
  ctx.CopyBmp(0, 0, kWidth + 2, kHeight, back.get(), 0, 0);
  ctx.CopyBmp(1, 0, kWidth, kHeight, source.get(), 0, 0);
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, y), Blend(destination(0, y), 0)) << "left of the area, row " << y;
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(ctx.GetBmp()->GetPixel(x + 1, y), Blend(source->GetPixel(x, y), Blend(destination(x + 1, y), 0)))
          << "at " << x << ", " << y;
    }
  }
}

// Drawn onto itself one pixel to the right, a row reads each pixel after the
// one before it was written: the first pixel runs along the row.
TEST(HfcOffscreenContext, CopyOntoItselfGoesPixelByPixel) {
  CHfcOffscreenContext ctx(4, 1);
  auto row = MakeBmp(4, 1, [](int x, int) { return 0xFF000010u + static_cast<uint32_t>(x); });
  ctx.CopyBmp(0, 0, 4, 1, row.get(), 0, 0);
  ctx.CopyBmp(1, 0, 3, 1, ctx.GetBmp(), 0, 0);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(ctx.GetBmp()->GetPixel(x, 0), 0xFF000010u) << x;
}

TEST(HfcOffscreenContext, CopyClipsDestinationAndSource) {
  auto src = MakeBmp(10, 10, Coded);
  struct SCase {
    int x, y, w, h, sx, sy;
    int firstDstX, firstSrcX, columns;  // along row 0
  } cases[] = {
      {-3, 0, 10, 10, 0, 0, 0, 3, 7},  // destination left of the bitmap
      {0, 0, 10, 10, -2, 0, 2, 0, 8},  // negative source point moves the destination
      {0, 0, 10, 10, 0, 0, 0, 0, 10},
      {5, 0, 10, 10, 0, 0, 5, 0, 7},   // cut at the destination's right edge (width 12)
      {0, 0, 10, 10, 4, 0, 0, 4, 6},   // cut at the source's right edge
  };
  for (const SCase& c : cases) {
    CHfcOffscreenContext ctx(12, 12);
    ctx.CopyBmp(c.x, c.y, c.w, c.h, src.get(), c.sx, c.sy);
    CHfcBmp* d = ctx.GetBmp();
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= c.firstDstX && x < c.firstDstX + c.columns;
      const uint32_t expected = inside ? Coded(c.firstSrcX + x - c.firstDstX, 0) | 0xFF000000 : 0;
      EXPECT_EQ(d->GetPixel(x, 0), expected) << "case x=" << c.x << " sx=" << c.sx << " column " << x;
    }
  }
  // Vertical clipping the same way: a source taller than the destination is cut at its bottom.
  CHfcOffscreenContext ctx(4, 4);
  ctx.CopyBmp(0, -1, 10, 10, src.get(), 0, 0);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), Coded(0, 1));
  EXPECT_EQ(ctx.GetBmp()->GetPixel(3, 3), Coded(3, 4));
  // Nothing at all for empty areas.
  for (const int w : {0, -1}) {
    CHfcOffscreenContext empty(4, 4);
    empty.CopyBmp(0, 0, w, 4, src.get(), 0, 0);
    EXPECT_EQ(empty.GetBmp()->GetPixel(0, 0), 0u);
  }
}

TEST(HfcOffscreenContext, CopyWithAlpha) {
  auto opaque = Filled(1, 1, 0xFF804020);
  auto half = Filled(1, 1, 0x80FFFFFF);
  for (const uint32_t source : {0xFF804020u, 0x80FFFFFFu, 0x00FFFFFFu}) {
    for (const uint32_t dest : {0x00000000u, 0xFF000000u, 0x40102030u}) {
      CHfcOffscreenContext ctx(1, 1);
      guitest::Fill(ctx.GetBmp(), dest);
      auto src = Filled(1, 1, source);
      ctx.CopyBmpAlpha(0, 0, 1, 1, src.get(), 1.0f, 0, 0);
      EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), Blend(source, dest)) << "alpha 1.0 is CopyBmp";
    }
  }
  // Alpha 0: a' = 255, so the colours barely move and alpha rises by one.
  CHfcOffscreenContext zero(1, 1);
  guitest::Fill(zero.GetBmp(), 0x40102030);
  zero.CopyBmpAlpha(0, 0, 1, 1, opaque.get(), 0.0f, 0, 0);
  EXPECT_EQ(zero.GetBmp()->GetPixel(0, 0), 0x41112130u);
  // Half of an opaque white over opaque black: a = 127.
  CHfcOffscreenContext halfway(1, 1);
  guitest::Fill(halfway.GetBmp(), 0xFF000000);
  auto white = Filled(1, 1, 0xFFFFFFFF);
  halfway.CopyBmpAlpha(0, 0, 1, 1, white.get(), 0.5f, 0, 0);
  EXPECT_EQ(halfway.GetBmp()->GetPixel(0, 0), 0xFF808080u);
  // Into a premultiplied bitmap nothing is drawn.
  CHfcOffscreenContext pre(1, 1);
  guitest::Fill(pre.GetBmp(), 0x80402010);
  pre.GetBmp()->MakeAlphaPreMultiplied();
  const uint32_t before = pre.GetBmp()->GetPixel(0, 0);
  pre.CopyBmpAlpha(0, 0, 1, 1, half.get(), 1.0f, 0, 0);
  EXPECT_EQ(pre.GetBmp()->GetPixel(0, 0), before);
  // A premultiplied source over a straight one is weighed by the constant alpha only.
  auto preSrc = Filled(1, 1, 0x80808080);
  preSrc->MakeAlphaPreMultiplied();  // 0x80404040 after (128 x 129) >> 8 = 64
  CHfcOffscreenContext straight(1, 1);
  guitest::Fill(straight.GetBmp(), 0xFF000000);
  straight.CopyBmpAlpha(0, 0, 1, 1, preSrc.get(), 1.0f, 0, 0);
  // u = 65535, a' = 0x80FF: C = (0x00FF x (65535 - 0x80FF) + 0x40FF x 65535) >> 24 = 0x41.
  EXPECT_EQ(straight.GetBmp()->GetPixel(0, 0), 0xFF414141u);
}

TEST(HfcOffscreenContext, MaxAndSubtract) {
  CHfcOffscreenContext ctx(2, 1);
  guitest::Fill(ctx.GetBmp(), 0xFF00FF00);
  auto src = MakeBmp(2, 1, [](int x, int) { return x == 0 ? 0x80FF0000u : 0x00FFFFFFu; });
  ctx.CopyBmpMax(0, 0, 2, 1, src.get(), 0, 0);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), 0xFFFFFF00u);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(1, 0), 0xFF00FF00u) << "alpha 0 skipped";

  const struct {
    uint32_t k, d, expected;
  } subs[] = {
      {0x40000000, 0xFF803010, 0xBF400000},
      {0x10000000, 0x11100F00, 0x01000000},  // one above, at and below the alpha
  };
  for (const auto& s : subs) {
    CHfcOffscreenContext sub(1, 1);
    guitest::Fill(sub.GetBmp(), s.d);
    auto k = Filled(1, 1, s.k);
    sub.CopyBmpSubUsingAlpha(0, 0, 1, 1, k.get(), 0, 0);
    EXPECT_EQ(sub.GetBmp()->GetPixel(0, 0), s.expected);
  }
}

TEST(HfcOffscreenContext, MoveRect) {
  const struct {
    tagHfcRect rect;
    int dx, dy;
  } moves[] = {
      {{0, 0, 8, 6}, 1, 1}, {{0, 0, 8, 6}, -2, -1}, {{0, 0, 8, 6}, 3, 0},  {{0, 0, 8, 6}, 0, -2},
      {{2, 1, 5, 4}, 1, 2}, {{-3, -2, 4, 3}, 2, 1}, {{5, 3, 20, 20}, -4, -3}, {{0, 0, 8, 6}, 20, 0},
  };
  for (const auto& m : moves) {
    auto bmp = MakeBmp(8, 6, Coded);
    CHfcOffscreenContext ctx(bmp.get());
    ctx.MoveRect(&m.rect, m.dx, m.dy);
    // The reference: read everything first, then write.
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const int fromX = x - m.dx, fromY = y - m.dy;
        const bool moved = fromX >= std::max(0, m.rect.left) && fromX < std::min(8, m.rect.right) &&
                           fromY >= std::max(0, m.rect.top) && fromY < std::min(6, m.rect.bottom);
        EXPECT_EQ(bmp->GetPixel(x, y), moved ? Coded(fromX, fromY) : Coded(x, y))
            << "move by " << m.dx << "," << m.dy << " at " << x << "," << y;
      }
    }
  }
}

TEST(HfcOffscreenContext, CharTextOutDrawsCellsWithoutReadingPastTheText) {
  // A strip of 128 cells 2 x 1: the cell of code c holds 0xFF000000 | c.
  auto strip = MakeBmp(2, 128, [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y); });
  tagHfcCharTextParam font = {strip.get(), 2, 1};
  CHfcOffscreenContext ctx(16, 1);
  ctx.CharTextOut(&font, 0, 0, "AB", 0);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), 0xFF000041u);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(2, 0), 0xFF000042u);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(4, 0), 0u) << "length 0 means the text's length";

  // Length beyond the text: cells after the NUL are cell 0, the text is not read further.
  const char text[3] = {'A', '\0', 'Z'};
  CHfcOffscreenContext longer(16, 1);
  longer.CharTextOut(&font, 0, 0, text, 3);
  EXPECT_EQ(longer.GetBmp()->GetPixel(0, 0), 0xFF000041u);
  EXPECT_EQ(longer.GetBmp()->GetPixel(2, 0), 0xFF000000u);
  EXPECT_EQ(longer.GetBmp()->GetPixel(4, 0), 0xFF000000u) << "not Z";
  EXPECT_EQ(longer.GetBmp()->GetPixel(6, 0), 0u);

  // Codes from 128 on use their low 7 bits.
  CHfcOffscreenContext high(4, 1);
  high.CharTextOut(&font, 0, 0, "\xC1", 1);
  EXPECT_EQ(high.GetBmp()->GetPixel(0, 0), 0xFF000041u);
}

TEST(HfcOffscreenContext, CopyToContextUsesTheDestinationsBlending) {
  CHfcOffscreenContext layer(4, 4);
  guitest::Fill(layer.GetBmp(), 0x80FFFFFF);
  CHfcOffscreenContext screen(4, 4);
  guitest::Fill(screen.GetBmp(), 0xFF000000);
  layer.CopyToContext(&screen, 1, 1, 2, 2, 0, 0);
  EXPECT_EQ(screen.GetBmp()->GetPixel(1, 1), 0xFF818181u);
  EXPECT_EQ(screen.GetBmp()->GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(screen.GetBmp()->GetPixel(3, 3), 0xFF000000u);
  layer.CopyToContext(&screen);
  EXPECT_EQ(screen.GetBmp()->GetPixel(0, 0), 0xFF818181u);
}

TEST(HfcOffscreenContext, ResizeClearsAndKeepsDrawing) {
  CHfcOffscreenContext ctx(4, 4);
  guitest::Fill(ctx.GetBmp(), 0xFFFFFFFF);
  ASSERT_TRUE(ctx.Resize(6, 2));
  EXPECT_EQ(ctx.GetBmp()->GetWidth(), 6);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(5, 1), 0u);
  ctx.SetBrushColor(0xFF00FF00);
  ctx.FillRect(0, 0, 6, 2);
  EXPECT_EQ(ctx.GetBmp()->GetPixel(5, 1), 0xFF00FF00u);
  EXPECT_FALSE(ctx.Resize(0, 2));
  ctx.FillRect(0, 0, 6, 2);  // no surface: draws nothing, fails nothing
}

}  // namespace
