// The compiled-in metrics of the ten bitmap fonts against what they must be:
// heights, the symbol codes, space, digits, the narrowest and widest printable
// advances, and how drawn widths relate to advances.

#include "editor/controls/FontInfoRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// How a glyph's drawn width relates to its advance: equal to it, a fixed cell of 11 pixels
// whatever the advance, or up to 3 pixels more, so that a glyph may reach into the space of the
// next.
enum class EWidths { kEqual, kShadowCell, kOverhang };

struct SFontCase {
  const char* name;
  const tagHfcBmpFontInfo* info;
  int cellHeight, textHeight;
  int symbol;  // advance of codes 0-31; -1: the value font's own table
  int space, digit, narrowest, widest;
  char widestChar;  // 0: none named
  EWidths widths;
};

// The numbers are written out here and not taken from the records, so a deliberate change to a
// font's metrics needs its row changed too.
const SFontCase kCases[] = {
    {"TextW4H9", &gFontInfoW4H9, 10, 10, 5, 5, 5, 2, 5, 0, EWidths::kEqual},
    {"FontGeneva9", &gFontInfo_Geneva9, 10, 8, -1, 3, 6, 2, 9, '%', EWidths::kEqual},
    {"FontGeneva9ForControls", &gFontInfo_Geneva9_for_Controls, 10, 10, -1, 3, 6, 2, 9, '%', EWidths::kEqual},
    {"FontGeneva10", &gFontInfo_Geneva10, 11, 9, 10, 4, 6, 2, 10, 'W', EWidths::kEqual},
    {"FontGeneva10ForLabel", &gFontInfo_Geneva10_for_Label, 11, 9, 10, 4, 6, 2, 10, 'W', EWidths::kEqual},
    {"FontHelvB11", &gFontInfo_HelvB11, 12, 9, 11, 3, 6, 2, 11, 'W', EWidths::kEqual},
    {"FontHelvB11_Shadow", &gFontInfo_HelvB11_Shadow, 12, 12, 11, 3, 6, 2, 11, 0, EWidths::kShadowCell},
    {"FontArialB12", &gFontInfo_ArialB12, 12, 10, 12, 3, 7, 2, 14, 'W', EWidths::kEqual},
    {"FontMiniMoji5", &gFontInfo_Mini5, 6, 6, 4, 2, 4, 2, 6, 0, EWidths::kEqual},
    {"FontHelvB6_Shadow", &gFontInfo_HelvB6_Shadow, 9, 9, 3, 2, 4, 2, 7, 0, EWidths::kOverhang},
};

// The value font's symbol codes: 0-1 one pixel, 2-22 ten, 23 seven, 24 five, 25-31 seven.
int ValueFontSymbol(int c) {
  if (c <= 1) return 1;
  if (c <= 22) return 10;
  if (c == 23) return 7;
  if (c == 24) return 5;
  return 7;
}

// Counts advances only, so what the last glyph draws beyond its advance is left out. Characters
// index the table directly: the text must keep to codes 0 to 127. An empty text measures 0.
int TextWidth(const tagHfcBmpFontInfo& f, const char* text) {
  int w = 0;
  for (; *text; ++text) w += f.advance[static_cast<int>(*text)];
  return w;
}

TEST(FontMetricsTest, EachFontAsStated) {
  for (const SFontCase& f : kCases) {
    SCOPED_TRACE(f.name);
    const tagHfcBmpFontInfo& info = *f.info;
    EXPECT_EQ(info.cellHeight, f.cellHeight);
    EXPECT_EQ(info.textHeight, f.textHeight);
    for (int c = 0; c < 32; ++c) {
      int expected = f.symbol < 0 ? ValueFontSymbol(c) : f.symbol;
      // The one symbol that departs from its row, 4 where the others are 3. The name becomes a
      // std::string because == on two char pointers would compare addresses.
      if (std::string(f.name) == "FontHelvB6_Shadow" && c == 16) expected = 4;
      EXPECT_EQ(info.advance[c], expected) << "code " << c;
    }
    EXPECT_EQ(info.advance[static_cast<unsigned char>(' ')], f.space);
    for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(info.advance[static_cast<int>(d)], f.digit) << d;
    // Both start outside the expected advances, so the first code replaces them. The range 33 to
    // 126 leaves out the space, which has its own check above, and code 127.
    int lo = 1000, hi = 0;
    for (int c = 33; c < 127; ++c) lo = std::min(lo, info.advance[c]), hi = std::max(hi, info.advance[c]);
    EXPECT_EQ(lo, f.narrowest);
    EXPECT_EQ(hi, f.widest);
    // Other characters may be just as wide; this checks only that the named one reaches the widest
    // advance.
    if (f.widestChar) {
      EXPECT_EQ(info.advance[static_cast<int>(f.widestChar)], f.widest);
    }
    for (int c = 0; c < 128; ++c) {
      switch (f.widths) {
        case EWidths::kEqual: EXPECT_EQ(info.width[c], info.advance[c]) << "code " << c; break;
        case EWidths::kShadowCell: EXPECT_EQ(info.width[c], 11) << "code " << c; break;
        case EWidths::kOverhang:
          EXPECT_GE(info.width[c] - info.advance[c], 0) << "code " << c;
          EXPECT_LE(info.width[c] - info.advance[c], 3) << "code " << c;
          break;
      }
    }
  }
}

TEST(FontMetricsTest, FixedPitchFontIsFiveWideButTheFullStop) {
  for (int c = 0; c < 128; ++c) EXPECT_EQ(gFontInfoW4H9.advance[c], c == '.' ? 2 : 5) << "code " << c;
}

TEST(FontMetricsTest, ShadowedHelveticaAdvancesFollowThePlainOne) {
  for (int c = 0; c < 128; ++c) {
    // Any advance but these three must match the plain font's, so changing one there means
    // changing it in the shadowed font as well.
    int expected = gFontInfo_HelvB11.advance[c];
    if (c == 'M') expected = 8;
    if (c == 'N') expected = 7;
    if (c == 'r') expected = 4;
    EXPECT_EQ(gFontInfo_HelvB11_Shadow.advance[c], expected) << "code " << c;
  }
  // The bar is not among the exceptions, so the loop holds the shadowed font to 2 here too.
  EXPECT_EQ(gFontInfo_HelvB11.advance[static_cast<int>('|')], 2);
}

// Digits advance 4 by their row in kCases, so a width of 6 leaves 2 pixels of overhang.
TEST(FontMetricsTest, SmallShadowDigitsOverhangTwo) {
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(gFontInfo_HelvB6_Shadow.width[static_cast<int>(d)], 6) << d;
}

// The text heights are held by kCases: 8 against 10 for the Geneva9 pair, but 9 for both Geneva10
// fonts.
TEST(FontMetricsTest, ValueFontsShareMetricsButNotTextHeight) {
  for (int c = 0; c < 128; ++c) {
    EXPECT_EQ(gFontInfo_Geneva9.width[c], gFontInfo_Geneva9_for_Controls.width[c]);
    EXPECT_EQ(gFontInfo_Geneva9.advance[c], gFontInfo_Geneva9_for_Controls.advance[c]);
    EXPECT_EQ(gFontInfo_Geneva10.advance[c], gFontInfo_Geneva10_for_Label.advance[c]);
  }
}

TEST(FontMetricsTest, TextWidthIsTheSumOfAdvances) {
  // Two digits of 6 leave 6 of the 18 for the minus sign; in the next font they leave 4 of 16, and
  // in the small one two digits of 4 leave 4 of 12.
  EXPECT_EQ(TextWidth(gFontInfo_Geneva9, "-99"), 18);
  EXPECT_EQ(TextWidth(gFontInfo_HelvB11, "-99"), 16);
  EXPECT_EQ(TextWidth(gFontInfo_Mini5, "-99"), 12);
  EXPECT_EQ(HfcGetBmpTextWidth(&gFontInfo_Geneva9, "-99"), 18);
}

}  // namespace
