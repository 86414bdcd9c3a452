// The snapshot comparison: what it lets through of the 2D library's small
// differences between versions, and what it finds of a picture that changed.

#include "tests/gui/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The picture has 40 * 30 = 1200 pixels, so with shapes everywhere the limit of one in twenty is
// 60.
constexpr int kPictureWidth = 40, kPictureHeight = 30;
constexpr uint32_t kSnapshotGround = 0xFFB4BCCC;

// The right and bottom edges are exclusive: {5, 5, 8, 8} is three by three pixels.
struct SPaintedChange {
  int left, top, right, bottom;
  uint32_t colour;
};

// The reference's ground with the changes painted over it.
std::vector<uint32_t> PaintedOverGround(std::initializer_list<SPaintedChange> changes) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight, kSnapshotGround);
  for (const SPaintedChange& c : changes) {
    for (int y = c.top; y < c.bottom; ++y) {
      for (int x = c.left; x < c.right; ++x) pixels[static_cast<size_t>(y) * kPictureWidth + x] = c.colour;
    }
  }
  return pixels;
}

TEST(SnapshotDifference, ShapesMayDifferAlongTheirEdgesButNotInAPatch) {
  const auto shapes = [](int, int) { return true; };
  const std::vector<uint32_t> reference = PaintedOverGround({});
  // Faint is 4 off in each colour channel, exactly the distance a patch may have. Strong is at
  // least 0xB4 - 0x20 = 148 off, well past the limit of 64 for a single pixel.
  const uint32_t faint = kSnapshotGround + 0x040404, strong = 0xFF202020;
  const struct {
    const char* what;
    std::vector<uint32_t> actual;
    // The line has 30 strong pixels and the two-pixel edge 60, which just meets the limit. The
    // three by three patch has only 9, so the patch rule alone catches it; the plate, 8 off in
    // each channel, is caught the same way.
    bool differs;
  } cases[] = {
      {"the same", PaintedOverGround({}), false},
      {"an edge smoothed otherwise, a line of pixels", PaintedOverGround({{5, 5, 35, 6, strong}}), false},
      {"an edge two pixels wide", PaintedOverGround({{5, 5, 35, 7, strong}}), false},
      {"a patch two by two", PaintedOverGround({{5, 5, 7, 7, strong}}), false},
      {"a patch three by three", PaintedOverGround({{5, 5, 8, 8, strong}}), true},
      {"a patch a gradient's step off", PaintedOverGround({{5, 5, 8, 8, faint}}), false},
      {"a patch just over a step off", PaintedOverGround({{5, 5, 8, 8, faint + 0x010101}}), true},
      {"a plate behind a heading, its shading two rows off", PaintedOverGround({{2, 2, 30, 15, faint + 0x040404}}), true},
      {"one pixel in twenty far off, scattered", [] {
         std::vector<uint32_t> p = PaintedOverGround({});
         // Every twentieth of 1200 pixels makes 60, still allowed; they stand in columns 0 and 20,
         // too narrow for a patch.
         for (size_t i = 0; i < p.size(); i += 20) p[i] = strong;
         return p;
       }(), false},
      {"more than one in twenty far off, scattered", [] {
         std::vector<uint32_t> p = PaintedOverGround({});
         // A step of 19 hits 64 pixels, over the limit of 60, and no three by three square is
         // filled, so the count alone must catch it.
         for (size_t i = 0; i < p.size(); i += 19) p[i] = strong;
         return p;
       }(), true},
  };
  for (const auto& c : cases) {
    const std::string why = guitest::SnapshotDifference(c.actual, reference, kPictureWidth, kPictureHeight, shapes);
    EXPECT_EQ(c.differs, !why.empty()) << c.what << ": " << why;
  }
}

TEST(SnapshotDifference, BlittedPixelsMustMatchExactly) {
  const auto none = [](int, int) { return false; };
  const std::vector<uint32_t> reference = PaintedOverGround({});
  EXPECT_EQ("", guitest::SnapshotDifference(PaintedOverGround({}), reference, kPictureWidth, kPictureHeight, none));
  // A single pixel one step off in its lowest channel is enough, and the message must name its
  // place.
  const std::string why = guitest::SnapshotDifference(PaintedOverGround({{3, 4, 4, 5, kSnapshotGround + 1}}), reference,
                                                      kPictureWidth, kPictureHeight, none);
  EXPECT_NE(std::string::npos, why.find("pixel 3,4")) << why;
}

}  // namespace
