/*
 * Checks two ways of showing text: a grid of fixed character cells cut from a glyph bitmap, and a
 * line of text that also formats numbers. Text goes in through SetPtrValue, or as a number through
 * SetIntValue and SetFloatValue, and comes back through GetPtrValue. The glyph strip carries the
 * character code in its pixels, so the grid can be checked cell by cell.
 */
#include "gui/controls/HfcCtrlTextDisplay.h"

#include "tests/gui/controls/ControlFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CTextDisplayTest : public ctltest::CWindowTest {};

TEST_F(CTextDisplayTest, StaticTextRunsOnIntoTheNextLine) {
  auto glyphs = ctltest::GlyphStrip(4, 6);
  tagHfcCtrlCharStaticTextParam p{10, 10, 0, 0, glyphs.get(), nullptr, 0, 0, 0, 0, 2, 8};
  CHfcCtrlCharStaticText text;
  ASSERT_TRUE(text.Create(&p, 1, 0));
  // Two rows of eight 4 x 6 cells give 32 x 12 pixels, whatever the zero width and height say.
  EXPECT_TRUE(guitest::Same(text.mRect, {10, 10, 42, 22}));
  Place(&text);
  text.SetPtrValue(const_cast<char*>("ABCDEFGHIJ"), true);
  EXPECT_EQ(std::string(static_cast<char*>(text.GetPtrValue()), 10), "ABCDEFGHIJ");
  EXPECT_EQ(Pixel(&text, 10 + 7 * 4, 10), guitest::Coded('H', 0));
  // Eight characters fill the first row, so the ninth, I, starts the second at 10 + 6 = 16.
  EXPECT_EQ(Pixel(&text, 10, 16), guitest::Coded('I', 0));
  EXPECT_EQ(Pixel(&text, 10 + 4, 16), guitest::Coded('J', 0));
  EXPECT_EQ(Pixel(&text, 10 + 7 * 4, 16), guitest::Coded(0, 0)) << "cell 0 behind the text";
  // Plain char may be signed, which would make this code negative; it must not be used as a cell
  // index.
  text.SetPtrValue(const_cast<char*>("\xC1"), true);
  EXPECT_EQ(Pixel(&text, 10, 10) & 0xFFFFFF, 0u) << "codes above 127 draw nothing";
}

TEST_F(CTextDisplayTest, StaticTextRefusals) {
  auto glyphs = ctltest::GlyphStrip(4, 6);
  CHfcCtrlCharStaticText text;
  EXPECT_FALSE(text.Create(nullptr, 1, 0));
  // Rows come first, then columns; both have to be at least 1.
  const int sizes[][2] = {{0, 8}, {2, 0}, {0, 0}, {-1, 1}};
  for (const auto& s : sizes) {
    tagHfcCtrlCharStaticTextParam p{0, 0, 0, 0, glyphs.get(), nullptr, 0, 0, 0, 0, s[0], s[1]};
    EXPECT_FALSE(text.Create(&p, 1, 0)) << s[0] << "x" << s[1];
  }
  tagHfcCtrlCharStaticTextParam p{0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 1, 1};
  EXPECT_FALSE(text.Create(&p, 1, 0));
  p.m_pBmpChar = glyphs.get();
  EXPECT_TRUE(text.Create(&p, 1, 0)) << "one cell";
}

TEST_F(CTextDisplayTest, StringDisplayTurnsValuesIntoText) {
  tagHfcCtrlStringDisplayParam p{10, 10, 80, 16, 6, 0, 0, 0xFFFFFFFF, 0};
  CHfcCtrlStringDisplay d;
  auto none = p;
  none.capacity = 0;
  EXPECT_FALSE(d.Create(&none, 1, 0));
  ASSERT_TRUE(d.Create(&p, 1, 0));
  Place(&d);
  // The text needs six characters, but a capacity of 6 includes the terminator, so the last digit
  // is cut. The five characters of "0.500" just fit.
  d.SetIntValue(-12345, true);
  EXPECT_STREQ(static_cast<char*>(d.GetPtrValue()), "-1234") << "at most capacity - 1 characters";
  d.SetFloatValue(0.5f, true);
  EXPECT_STREQ(static_cast<char*>(d.GetPtrValue()), "0.500");
  d.SetPtrValue(const_cast<char*>("MMMM"), true);
  d.Update(true, false);
  // Counts clearly opaque pixels over the whole control and asks only for a minimum, as the exact
  // shapes depend on the font.
  int lit = 0;
  for (int y = 10; y < 26; ++y) {
    for (int x = 10; x < 90; ++x) lit += (layer.GetBuffer()->GetBmp()->GetPixel(x, y) >> 24) > 0x80 ? 1 : 0;
  }
  EXPECT_GT(lit, 20) << "the text is visible in the buffer";
}

}  // namespace
