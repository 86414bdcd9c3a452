#include "platform/Graphics2D.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <vector>

namespace {

using platform::CGraphics2D;
using platform::SPixelBuffer;

struct SBuffer {
  SBuffer(int w, int h, uint32_t fill, bool premultiplied) : pixels(static_cast<size_t>(w) * h, fill) {
    buffer.pixels = pixels.data();
    buffer.width = w;
    buffer.height = h;
    buffer.rowBytes = w * 4;
    buffer.premultiplied = premultiplied;
  }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * buffer.width + x]; }
  std::vector<uint32_t> pixels;
  SPixelBuffer buffer;
};

TEST(Graphics2D, RefusesBuffersItCannotDrawOn) {
  SBuffer ok(4, 4, 0, false);
  EXPECT_TRUE(CGraphics2D::Create(ok.buffer));
  SPixelBuffer b = ok.buffer;
  b.pixels = nullptr;
  EXPECT_FALSE(CGraphics2D::Create(b));
  b = ok.buffer;
  b.rowBytes = 15;  // one byte short of a row
  EXPECT_FALSE(CGraphics2D::Create(b));
  b.rowBytes = 16;
  EXPECT_TRUE(CGraphics2D::Create(b));
  b.width = 0;
  EXPECT_FALSE(CGraphics2D::Create(b));
}

TEST(Graphics2D, StraightBufferKeepsEveryWordItDoesNotDrawOn) {
  // Transparent and half-transparent words whose colour a premultiplied round
  // trip would lose or round.
  const uint32_t fill[] = {0x00FFFFFF, 0x01FF8040, 0x7F123456};
  for (const uint32_t f : fill) {
    SBuffer s(16, 16, f, false);
    auto g = CGraphics2D::Create(s.buffer);
    g->SetFillColor(1, 0, 0, 1);
    g->FillRect(4, 4, 4, 4);  // y up: rows 8 to 11 from the top
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool in = x >= 4 && x < 8 && y >= 8 && y < 12;
        ASSERT_EQ(s.At(x, y), in ? 0xFFFF0000u : f) << std::hex << f << " at " << std::dec << x << "," << y;
      }
    }
  }
}

TEST(Graphics2D, OriginAtTheBottomLeftAndUprightImages) {
  SBuffer s(4, 4, 0, false);
  auto g = CGraphics2D::Create(s.buffer);
  const uint32_t image[2 * 2] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  platform::SImage img{image, 2, 2, 8};
  g->DrawImage(0, 0, 2, 2, img, 1.0f);  // the bottom-left 2 x 2
  EXPECT_EQ(s.At(0, 2), 0xFF000001u);
  EXPECT_EQ(s.At(1, 2), 0xFF000002u);
  EXPECT_EQ(s.At(0, 3), 0xFF000003u);
  EXPECT_EQ(s.At(1, 3), 0xFF000004u);
  // A rectangle of negative height reaches downwards from its y.
  g->DrawImage(2, 4, 2, -2, img, 1.0f);
  EXPECT_EQ(s.At(2, 0), 0xFF000001u);
  EXPECT_EQ(s.At(3, 1), 0xFF000004u);
}

TEST(Graphics2D, ArcsAndClipping) {
  // Clockwise from 0 to -pi/2 in a y-up space: the lower right quarter on the screen.
  SBuffer s(20, 20, 0, false);
  auto g = CGraphics2D::Create(s.buffer);
  g->SetFillColor(1, 1, 1, 1);
  g->BeginPath();
  g->MoveToPoint(10, 10);
  g->AddArc(10, 10, 8, 0, -1.5707964f, true);
  g->FillPath();
  EXPECT_EQ(s.At(14, 14), 0xFFFFFFFFu);
  EXPECT_EQ(s.At(14, 5), 0u);
  // A clip limits later drawing until the state is restored.
  g->SaveState();
  g->BeginPath();
  g->MoveToPoint(0, 0);
  g->AddLineToPoint(2, 0);
  g->AddLineToPoint(2, 20);
  g->AddLineToPoint(0, 20);
  g->ClosePath();
  g->ClipToPath();
  g->ClearRect(0, 0, 20, 20);
  g->RestoreState();
  EXPECT_EQ(s.At(14, 14), 0xFFFFFFFFu);
  g->FillRect(0, 0, 1, 1);
  EXPECT_EQ(s.At(0, 19), 0xFFFFFFFFu);
}

TEST(Graphics2D, ClearingAStraightBufferOnWholePixelsMatchesTheClearDrawnThroughAClip) {
  // Without a clip a rectangle on whole pixels is cleared directly; a clip
  // over the whole buffer sends the same clear through the drawing library.
  // Both must leave the same words, among them transparent words whose
  // colour only a drawn pixel loses.
  const uint32_t words[] = {0xFF102030, 0x00FFFFFF, 0x7F123456, 0x01FF8040, 0};
  struct SCase {
    const char* name;
    float x, y, w, h;
  } const cases[] = {
      {"inside", 3, 4, 5, 6},           {"the whole buffer", 0, 0, 12, 10},
      {"past every edge", -2, -3, 20, 20}, {"negative size", 9, 8, -4, -3},
      {"empty", 5, 5, 0, 4},            {"half pixels", 2.5f, 3, 4, 2.5f},
  };
  for (const SCase& c : cases) {
    SBuffer direct(12, 10, 0, false), drawn(12, 10, 0, false);
    for (size_t i = 0; i < direct.pixels.size(); ++i) direct.pixels[i] = drawn.pixels[i] = words[i % 5];
    auto a = CGraphics2D::Create(direct.buffer);
    a->ClearRect(c.x, c.y, c.w, c.h);
    auto b = CGraphics2D::Create(drawn.buffer);
    b->BeginPath();
    b->MoveToPoint(-1, -1);
    b->AddLineToPoint(13, -1);
    b->AddLineToPoint(13, 11);
    b->AddLineToPoint(-1, 11);
    b->ClosePath();
    b->ClipToPath();
    b->ClearRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(drawn.pixels, direct.pixels) << c.name;
  }
  // Rows 1 to 3 from the top and columns 3 to 7: the words next to the
  // rectangle on every side stay.
  SBuffer s(12, 10, 0xFF102030, false);
  s.pixels[2 * 12 + 4] = 0x00ABCDEF;
  auto g = CGraphics2D::Create(s.buffer);
  g->ClearRect(3, 6, 5, 3);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool in = x >= 3 && x < 8 && y >= 1 && y < 4;
      const uint32_t expected = x == 4 && y == 2 ? 0x00ABCDEFu : in ? 0u : 0xFF102030u;
      ASSERT_EQ(expected, s.At(x, y)) << x << "," << y;
    }
  }
}

TEST(Graphics2D, PremultipliedBufferIsDrawnOnDirectly) {
  SBuffer s(4, 4, 0, true);
  auto g = CGraphics2D::Create(s.buffer);
  g->SetFillColor(1, 1, 1, 0.5f);
  g->FillRect(0, 0, 4, 4);
  EXPECT_EQ(s.At(0, 0) >> 24, 0x80u);
  EXPECT_EQ((s.At(0, 0) >> 16) & 0xFF, 0x80u) << "stored premultiplied";
  g->SetAlpha(0.0f);
  g->SetFillColor(1, 0, 0, 1);
  g->FillRect(0, 0, 4, 4);
  EXPECT_EQ(s.At(0, 0) >> 24, 0x80u) << "global alpha 0 draws nothing";
}

TEST(Graphics2D, FlushRunsTheHook) {
  SBuffer s(2, 2, 0, true);
  int flushed = 0;
  auto g = CGraphics2D::Create(s.buffer, [&] { ++flushed; });
  g->Flush();
  g->Flush();
  EXPECT_EQ(flushed, 2);
}

// Page faults of this thread so far.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Each paint of a window draws through scratch words of the window's size (an
// image's premultiplied copy; on a straight bitmap, the area drawn on). They
// are kept from one paint to the next: taken fresh at each paint, their pages
// would be faulted in again every time, far more than the paint's own work
// under a sanitizer.
TEST(Graphics2D, PaintsOfAWindowReuseTheirScratchWithoutFaultingItIn) {
  constexpr int kW = 812, kH = 600;  // the editor's window
  constexpr long kWindowPages = long{kW} * kH * 4 / 4096;
  SBuffer image(kW, kH, 0x80406080, false);
  const platform::SImage picture{image.pixels.data(), kW, kH, kW * 4};
  struct Case {
    const char* name;
    bool premultiplied;
    std::function<void(CGraphics2D&)> paint;
  };
  const Case cases[] = {
      {"an image over the screen", true, [&](CGraphics2D& g) { g.DrawImage(0, 0, kW, kH, picture, 1.0f); }},
      {"a fill on a bitmap", false,
       [](CGraphics2D& g) {
         g.SetFillColor(0.2f, 0.4f, 0.6f, 0.5f);
         g.FillRect(0, 0, kW, kH);
       }},
      {"an image on a bitmap", false, [&](CGraphics2D& g) { g.DrawImage(0, 0, kW, kH, picture, 0.5f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SBuffer target(kW, kH, 0xFF203040, c.premultiplied);
    const auto paint = [&] {
      auto g = CGraphics2D::Create(target.buffer);
      ASSERT_TRUE(g);
      c.paint(*g);
    };
    paint();  // the scratch grows to the window's size once
    const long before = MinorFaults();
    constexpr int kPaints = 20;
    for (int i = 0; i < kPaints; ++i) paint();
    EXPECT_LT(MinorFaults() - before, kWindowPages)
        << kPaints << " paints faulted in more pages than one window's scratch holds";
  }
}

TEST(Graphics2D, PixelConversions) {
  EXPECT_EQ(platform::PremultiplyPixel(0xFF804020), 0xFF804020u);
  EXPECT_EQ(platform::PremultiplyPixel(0x00FFFFFF), 0u);
  EXPECT_EQ(platform::PremultiplyPixel(0x80FFFFFF), 0x80808080u);
  EXPECT_EQ(platform::UnpremultiplyPixel(0x80808080), 0x80FFFFFFu);
  EXPECT_EQ(platform::UnpremultiplyPixel(0x80FF0000), 0x80FF0000u) << "out-of-range colour capped";
}

TEST(Graphics2D, MacRomanCharacters) {
  const struct {
    uint8_t byte;
    uint32_t cp;
  } cases[] = {{0x41, 0x41}, {0x7F, 0x7F}, {0x80, 0xC4}, {0xA5, 0x2022}, {0xCA, 0xA0},
               {0xDB, 0x20AC}, {0xF0, 0xF8FF}, {0xFF, 0x2C7}};
  for (const auto& c : cases) EXPECT_EQ(platform::MacRomanToUnicode(c.byte), c.cp) << std::hex << int(c.byte);
}

}  // namespace
