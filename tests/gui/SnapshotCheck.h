#pragma once
// A rendered window compared with its reference image. Framework blits must
// match exactly; where the 2D library draws (anti-aliased shapes) small
// differences between its versions are allowed: a few pixels, scattered
// along the edges it smooths, never a patch of them, which is something
// drawn or left out (a plate behind a heading, a bar's end).
// PV_UPDATE_GUI_SNAPSHOTS=1 writes the reference anew, on purpose only.

#include "gui/HfcBmp.h"
#include "tests/gui/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace guitest {

inline int ChannelDistance(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

// Of the pixels the 2D library draws, at most one in twenty may differ by
// more than a quarter of a channel; and no square of kPatch by kPatch of
// them may all differ by more than a step of a gradient's shading, as a
// shape's smoothed edge never does. A plate cut from its picture two rows
// off differs from the strip under it by about 8 in each channel.
constexpr int kShapeDistance = 64;
constexpr int kPatch = 3;
constexpr int kPatchDistance = 4;

// Why the rendering is not the reference, empty when it is: the pixels
// blitted that differ (the first five named), too many of the shapes'
// pixels differing, or the first patch of them that differs.
inline std::string SnapshotDifference(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected,
                                      int width, int height, const std::function<bool(int x, int y)>& drawnByShapes) {
  std::ostringstream why;
  int exactMismatches = 0, shapePixels = 0, shapeMismatches = 0;
  std::vector<char> patchy(actual.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const uint32_t got = actual[i], want = expected[i];
      if (drawnByShapes(x, y)) {
        ++shapePixels;
        shapeMismatches += ChannelDistance(got, want) > kShapeDistance;
        patchy[i] = ChannelDistance(got, want) > kPatchDistance;
      } else if (got != want && exactMismatches++ < 5) {
        why << "pixel " << x << "," << y << std::hex << " is " << got << " not " << want << std::dec << "\n";
      }
    }
  }
  if (exactMismatches > 0) why << exactMismatches << " pixels blitted differ\n";
  if (shapeMismatches > shapePixels / 20) {
    why << shapeMismatches << " of the " << shapePixels << " pixels of anti-aliased shapes differ\n";
  }
  for (int y = 0; y + kPatch <= height; ++y) {
    for (int x = 0; x + kPatch <= width; ++x) {
      bool all = true;
      for (int dy = 0; dy < kPatch && all; ++dy) {
        for (int dx = 0; dx < kPatch && all; ++dx) all = patchy[static_cast<size_t>(y + dy) * width + x + dx] != 0;
      }
      if (all) {
        why << "the pixels from " << x << "," << y << " differ as a patch: something is drawn there, or is missing\n";
        return why.str();
      }
    }
  }
  return why.str();
}

// drawnByShapes tells the pixels the 2D library draws.
inline void ExpectMatchesReference(const std::vector<uint32_t>& actual, int width, int height,
                                   const std::string& reference,
                                   const std::function<bool(int x, int y)>& drawnByShapes) {
  if (getenv("PV_UPDATE_GUI_SNAPSHOTS")) {
    ASSERT_TRUE(WriteRgbaPng(reference, width, height, actual));
    GTEST_SKIP() << "wrote " << reference;
  }
  CHfcBmp expected;
  ASSERT_TRUE(expected.LoadPNGFromFile(reference.c_str(), nullptr, 0))
      << reference << " is missing; run with PV_UPDATE_GUI_SNAPSHOTS=1 to write it";
  ASSERT_EQ(expected.GetWidth(), width);
  ASSERT_EQ(expected.GetHeight(), height);
  std::vector<uint32_t> wanted;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) wanted.push_back(expected.GetPixel(x, y));
  }
  const std::string why = SnapshotDifference(actual, wanted, width, height, drawnByShapes);
  EXPECT_EQ("", why) << reference;
  if (!why.empty()) {
    const size_t slash = reference.rfind('/');
    const std::string name = reference.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string out = ::testing::TempDir() + "actual_" + name;
    WriteRgbaPng(out, width, height, actual);
    ADD_FAILURE() << "the rendering is in " << out;
  }
}

}  // namespace guitest
