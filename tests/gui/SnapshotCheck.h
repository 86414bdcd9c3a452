#pragma once
// A rendered window compared with its reference image. Framework blits must
// match exactly; where the 2D library draws (anti-aliased shapes) small
// differences between its versions are allowed. PV_UPDATE_GUI_SNAPSHOTS=1
// writes the reference anew, on purpose only.

#include "gui/HfcBmp.h"
#include "tests/gui/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// drawnByShapes tells the pixels the 2D library draws; at most one in twenty
// of them may differ by more than a quarter of a channel.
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

  int exactMismatches = 0, shapePixels = 0, shapeMismatches = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t got = actual[static_cast<size_t>(y) * width + x];
      const uint32_t want = expected.GetPixel(x, y);
      if (drawnByShapes(x, y)) {
        ++shapePixels;
        shapeMismatches += ChannelDistance(got, want) > 64;
      } else if (got != want) {
        if (exactMismatches++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " is " << got << " not " << want;
      }
    }
  }
  EXPECT_EQ(exactMismatches, 0);
  EXPECT_LE(shapeMismatches, shapePixels / 20) << "anti-aliased shapes differ too much";
  if (::testing::Test::HasFailure()) {
    const size_t slash = reference.rfind('/');
    const std::string name = reference.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string out = ::testing::TempDir() + "actual_" + name;
    WriteRgbaPng(out, width, height, actual);
    ADD_FAILURE() << "the rendering is in " << out;
  }
}

}  // namespace guitest
