/*
 * Checks a piano keyboard layout computed from four sizes, then has a real keyboard control use
 * it. Build turns a geometry into notes, white-key images and a map from pixels to notes, and
 * refuses sizes that cannot work. Each white key has an image whose state combines its own bit
 * with those of the black keys overlapping it. The same layout supplies the painted strip and the
 * parameters for the control.
 */
#include "gui/controls/HfcKeyboardLayout.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using ctltest::Log;

constexpr tagHfcKeyboardGeometry kGeometry = {12, 60, 8, 38};

TEST(KeyboardLayout, EightyEightKeysFromA0) {
  CHfcKeyboardLayout layout;
  ASSERT_TRUE(layout.Build(kGeometry));
  ASSERT_EQ(layout.Notes().size(), 88u);
  ASSERT_EQ(layout.Images().size(), 52u);
  EXPECT_EQ(layout.Width(), 624);
  struct SKey {
    int note, image1, image2, bits;
  };
  // A white key has one image, no second one (-1) and bit 1. A black key lies over two neighbours
  // and uses bit 2 or 4 in both: C#1 takes 4 and D#1 takes 2, because they share image 3, D1.
  const SKey keys[] = {{0, 0, -1, 1},  {1, 0, 1, 2},  {2, 1, -1, 1}, {3, 2, -1, 1},
                       {4, 2, 3, 4},   {6, 3, 4, 2},  {87, 51, -1, 1}};  // A0, A#0, B0, C1, C#1, D#1, C8
  for (const SKey& k : keys) {
    const tagHfcCtrlKeyboardNote& n = layout.Notes()[static_cast<size_t>(k.note)];
    EXPECT_EQ(n.image1, k.image1) << k.note;
    EXPECT_EQ(n.image2, k.image2) << k.note;
    EXPECT_EQ(n.bits, k.bits) << k.note;
  }
  int blacks = 0;
  for (int n = 0; n < 88; ++n) blacks += CHfcKeyboardLayout::IsBlack(n);
  EXPECT_EQ(blacks, 36);
}

TEST(KeyboardLayout, BlackKeysSharingAnImageUseDifferentBits) {
  CHfcKeyboardLayout layout;
  ASSERT_TRUE(layout.Build(kGeometry));
  std::vector<std::set<int>> bitsOfImage(52);
  std::vector<int> blacksOfImage(52, 0);
  for (const tagHfcCtrlKeyboardNote& n : layout.Notes()) {
    // White keys are skipped; their image2 of -1 would also be no valid index below.
    if (n.bits == 1) continue;
    for (int image : {n.image1, n.image2}) {
      bitsOfImage[static_cast<size_t>(image)].insert(n.bits);
      ++blacksOfImage[static_cast<size_t>(image)];
    }
  }
  // Two black keys with the same bit would collapse into one entry of the set and leave it smaller
  // than the count.
  for (size_t i = 0; i < 52; ++i) EXPECT_EQ(bitsOfImage[i].size(), static_cast<size_t>(blacksOfImage[i])) << i;
}

TEST(KeyboardLayout, PixelMapFollowsTheKeys) {
  CHfcKeyboardLayout layout;
  ASSERT_TRUE(layout.Build(kGeometry));
  const auto at = [&](int x, int y) { return layout.PixelMap()[static_cast<size_t>(y) * 624 + static_cast<size_t>(x)]; };
  // The black key is 8 wide and centred on the edge at 12, so it covers columns 8 to 15 and rows 0
  // to 37.
  EXPECT_EQ(at(12, 0), 1) << "A#0 over the edge of A0 and B0";
  EXPECT_EQ(at(8, 37), 1);
  EXPECT_EQ(at(7, 37), 0);
  EXPECT_EQ(at(16, 0), 2) << "right of the black key";
  EXPECT_EQ(at(12, 38), 2) << "below it";
  EXPECT_EQ(at(623, 59), 87);
}

TEST(KeyboardLayout, RefusesUnusableGeometry) {
  CHfcKeyboardLayout layout;
  // An odd black width cannot be split evenly over two white keys. A black key as wide or as high
  // as a white one is refused too, while 10 by 59 is accepted below.
  for (tagHfcKeyboardGeometry g : {tagHfcKeyboardGeometry{12, 60, 7, 38}, {12, 60, 12, 38}, {12, 60, 8, 60},
                                   {0, 60, 8, 38}, {12, 60, 0, 38}}) {
    EXPECT_FALSE(layout.Build(g)) << g.whiteWidth << " " << g.blackWidth << " " << g.blackHeight;
  }
  EXPECT_TRUE(layout.Build({12, 60, 10, 59}));
}

// A suite cannot mix plain tests with fixture tests, so the test that needs a window has its own
// suite name.
class CKeyboardLayoutTest : public ctltest::CWindowTest {};

// A strip's size gives a geometry the layout takes, filling the strip; a
// strip too small for even black keys gives one it refuses.
TEST(KeyboardLayout, GeometryFromAStripsSize) {
  struct SCase {
    int width, height;
    tagHfcKeyboardGeometry geometry;
    bool usable;
  } cases[] = {{676, 480, {13, 60, 8, 37}, true},
               {624, 480, {12, 60, 6, 37}, true},
               {675, 480, {12, 60, 6, 37}, true},  // a remainder is cut off
               {104, 16, {2, 2, 0, 1}, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.width);
    const tagHfcKeyboardGeometry g = CHfcKeyboardLayout::GeometryForStrip(c.width, c.height);
    EXPECT_EQ(g.whiteWidth, c.geometry.whiteWidth);
    EXPECT_EQ(g.whiteHeight, c.geometry.whiteHeight);
    EXPECT_EQ(g.blackWidth, c.geometry.blackWidth);
    EXPECT_EQ(g.blackHeight, c.geometry.blackHeight);
    CHfcKeyboardLayout layout;
    EXPECT_EQ(layout.Build(g), c.usable);
  }
}

TEST_F(CKeyboardLayoutTest, TheControlPlaysTheLayout) {
  CHfcKeyboardLayout layout;
  ASSERT_TRUE(layout.Build(kGeometry));
  auto strip = layout.PaintStrip();
  ASSERT_NE(strip, nullptr);
  // Three bits give eight states, and 8 x 60 rows make 480.
  EXPECT_EQ(strip->GetHeight(), 480);
  auto param = layout.Param(0, 100, strip.get());
  CHfcCtrlKeyboard keyboard;
  ASSERT_TRUE(keyboard.Create(&param, 1, 0));
  Place(&keyboard);
  const uint32_t white = Pixel(&keyboard, 40, 150);
  // The control's values count from 21 at A0, so layout note 4 is 25 and note 6 is 27.
  keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 25, true);  // C#1
  keyboard.SetIntValue(CHfcCtrlKeyboard::kKeyDown | 27, true);  // D#1
  // Bits 4 and 2 together make 6; bit 1, D1 itself, stays clear.
  EXPECT_EQ(keyboard.GetImageState(3) & 7u, 6u);
  const uint32_t pressedBlack = Pixel(&keyboard, 36, 100);
  keyboard.SetIntValue(25, true);
  EXPECT_EQ(keyboard.GetImageState(3) & 7u, 2u) << "D#1 is still held";
  EXPECT_NE(Pixel(&keyboard, 36, 100), pressedBlack) << "C#1 is drawn up again";
  EXPECT_EQ(Pixel(&keyboard, 40, 150), white) << "D1 itself was never pressed";
  // Column 42 belongs to image 3, and row 50 of the keyboard lies below the black keys. The next
  // point is on the edge at 48, row 10, and so on D#1.
  Down(42, 150);  // D1
  Move(48, 110);  // D#1
  Up(48, 110);
  // While sliding, the new key goes down before the old one is released: 0x1B is reported before
  // 26.
  EXPECT_EQ(rec.Take(), (Log{"begin", "value 0x8000001A", "value 0x8000001B", "value 26", "value 27", "end"}));
}

}  // namespace
