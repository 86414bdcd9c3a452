// The font registry over the generated art, and over a bundle without it.

#include "editor/controls/FontInfoRecords.h"
#include "tests/editor/controls/ArtFixtures.h"

#include "gui/HfcBmp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FontManagerTest = arttest::CSkinnedTest;

TEST_F(FontManagerTest, TwelveFontsWithTheirStrips) {
  const char* names[] = {FontManager::FontName_W4H9,       FontManager::FontName_Geneva9,
                         FontManager::FontName_Geneva9_for_Controls, FontManager::FontName_Geneva9_Narrow,
                         FontManager::FontName_Geneva10,
                         FontManager::FontName_Geneva10_for_Label, FontManager::FontName_HelvB11,
                         FontManager::FontName_HelvB11_Narrow,
                         FontManager::FontName_HelvB11_Shadow, FontManager::FontName_ArialB12,
                         FontManager::FontName_Mini5,      FontManager::FontName_HelvB6_Shadow};
  for (const char* name : names) {
    tagHfcBmpFontInfo* font = Font(name);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_EQ(font->bmp, Image(name)) << name;
    ASSERT_NE(font->bmp, nullptr) << name;
    EXPECT_EQ(font->bmp->GetHeight(), 128 * font->cellHeight) << name;
  }
  EXPECT_EQ(Font(FontManager::FontName_ParamValue), Font("FontGeneva9"));
  EXPECT_EQ(Font(FontManager::FontName_ParamLabel), Font("FontHelvB11"));
  EXPECT_EQ(Font(FontManager::FontName_CategoryLabel), Font("FontArialB12"));
}

TEST_F(FontManagerTest, ValueFontAndControlsFontDifferInTextHeight) {
  tagHfcBmpFontInfo* plain = Font("FontGeneva9");
  tagHfcBmpFontInfo* controls = Font("FontGeneva9ForControls");
  ASSERT_NE(plain, controls);
  EXPECT_EQ(plain->textHeight, 8);
  EXPECT_EQ(controls->textHeight, 10);
}

// A narrower face has its font's height, and a text its font overruns takes
// it: at the font's own width and one above the font stays; one below, at the
// narrower face's width and at the closest the narrower face comes, it is
// the narrower face.
void ExpectTheNarrowerFaceFits(tagHfcBmpFontInfo* font, tagHfcBmpFontInfo* narrow, const char* words) {
  ASSERT_NE(font, nullptr);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->cellHeight, font->cellHeight);
  EXPECT_EQ(narrow->textHeight, font->textHeight);
  const int wide = HfcGetBmpTextWidth(font, words), tight = HfcGetBmpTextWidth(narrow, words);
  ASSERT_LT(tight, wide);
  FontManager* fonts = FontManager::mInstance;
  EXPECT_EQ(fonts->FaceToFit(font, words, wide + 1), font) << "one above";
  EXPECT_EQ(fonts->FaceToFit(font, words, wide), font) << "at the regular width";
  EXPECT_EQ(fonts->FaceToFit(font, words, wide - 1), narrow) << "one below";
  EXPECT_EQ(fonts->FaceToFit(font, words, tight), narrow);
  EXPECT_EQ(fonts->FaceToFit(font, words, tight - 1), narrow) << "the closest it comes";
}

// The value font's narrower face; a font without a narrower face keeps its own.
TEST_F(FontManagerTest, TheNarrowerFaceFitsWhatTheFontCannot) {
  ExpectTheNarrowerFaceFits(Font("FontGeneva9"), Font("FontGeneva9Narrow"), "Portamento");
  tagHfcBmpFontInfo* heading = Font("FontArialB12");
  FontManager* fonts = FontManager::mInstance;
  EXPECT_EQ(fonts->FaceToFit(heading, "Portamento", 10), heading);
  EXPECT_EQ(fonts->FaceToFit(nullptr, "Portamento", 10), nullptr);
}

// The parameter font's narrower face likewise: "Velocity" where its label
// gives it one pixel less than the regular face needs.
TEST_F(FontManagerTest, TheParameterFontHasANarrowerFaceToo) {
  tagHfcBmpFontInfo* bold = Font("FontHelvB11");
  tagHfcBmpFontInfo* narrow = Font("FontHelvB11Narrow");
  ExpectTheNarrowerFaceFits(bold, narrow, "Velocity");
  ASSERT_LT(HfcGetBmpTextWidth(narrow, "Velocity"), HfcGetBmpTextWidth(bold, "Velocity") - 1);
}

// A text not even the narrower face holds is shortened in that face and
// ends with an ellipsis within the width; at the narrower face's own width it
// stands whole. Blanks at its end count for nothing.
TEST_F(FontManagerTest, AnOverlongTextEndsWithAnEllipsis) {
  tagHfcBmpFontInfo* font = Font("FontGeneva9");
  tagHfcBmpFontInfo* narrow = Font("FontGeneva9Narrow");
  ASSERT_NE(font, nullptr);
  const std::string words = "D02 : Guitar Amp Model + Parametric 4-Band EQ";
  const int tight = HfcGetBmpTextWidth(narrow, words.c_str());
  FontManager* fonts = FontManager::mInstance;
  for (const int width : {tight + 1, tight}) {
    const FontManager::SFittedText whole = fonts->FitText(font, words, width);
    EXPECT_EQ(whole.font, narrow) << width;
    EXPECT_EQ(whole.text, words) << width;
  }
  for (const int width : {tight - 1, 131, 20}) {
    SCOPED_TRACE(width);
    const FontManager::SFittedText cut = fonts->FitText(font, words, width);
    EXPECT_EQ(cut.font, narrow);
    ASSERT_GT(cut.text.size(), 3u);
    EXPECT_EQ(cut.text.substr(cut.text.size() - 3), "...");
    EXPECT_EQ(words.rfind(cut.text.substr(0, cut.text.size() - 3), 0), 0u) << cut.text << " begins the words";
    EXPECT_NE(cut.text[cut.text.size() - 4], ' ') << "no blank before the ellipsis";
    EXPECT_LE(HfcGetBmpTextWidth(narrow, cut.text.c_str()), width);
  }
  const int piano = HfcGetBmpTextWidth(font, "Acoustic Piano");
  const FontManager::SFittedText padded = fonts->FitText(font, "Acoustic Piano          ", piano);
  EXPECT_EQ(padded.font, font);
  EXPECT_EQ(padded.text, "Acoustic Piano");
}

// A value and its gloss past a tab stop: whole in their columns where they
// fit; closed up, a blank of the value's between them at most, in a box too
// narrow for the columns; the value alone in one too narrow for that.
TEST_F(FontManagerTest, AValueAndItsGlossCloseUpBeforeTheGlossGoes) {
  tagHfcBmpFontInfo* font = Font("FontGeneva9");
  tagHfcBmpFontInfo* narrow = Font("FontGeneva9Narrow");
  ASSERT_NE(narrow, nullptr);
  FontManager* fonts = FontManager::mInstance;
  struct SCase {
    const char* words;
    const char* closed;
    const char* value;
  } cases[] = {{"\x1B  \r       (1/8)", "\x1B (1/8)", "\x1B"},
               {"\x1A" "3\r       (1/24)", "\x1A" "3(1/24)", "\x1A" "3"},
               {"Cutoff \r\r\r(CC#74)", "Cutoff (CC#74)", "Cutoff"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.closed);
    const int columns = HfcGetBmpTextWidth(font, c.words);
    EXPECT_EQ(fonts->FitText(font, c.words, columns).text, c.words);
    const int tight = HfcGetBmpTextWidth(narrow, c.closed);
    ASSERT_LT(tight, columns);
    for (const int width : {tight + 1, tight}) {
      const FontManager::SFittedText closed = fonts->FitText(font, c.words, width);
      EXPECT_EQ(closed.text, c.closed) << width;
      EXPECT_LE(HfcGetBmpTextWidth(closed.font, closed.text.c_str()), width);
    }
    EXPECT_EQ(fonts->FitText(font, c.words, tight - 1).text, c.value);
  }
}

TEST_F(FontManagerTest, UnknownNamesHaveNoFont) {
  EXPECT_EQ(Font("FontGeneva"), nullptr);
  EXPECT_EQ(Font(""), nullptr);
  EXPECT_EQ(Font("fontgeneva9"), nullptr);
}

// Only the starting call counts: one stop ends the registry.
TEST_F(FontManagerTest, OnlyTheStartingCallCounts) {
  FontManager* registry = FontManager::mInstance;
  ASSERT_TRUE(FontManager::Initialize());
  EXPECT_EQ(FontManager::mInstance, registry);
  FontManager::Uninitialize();
  EXPECT_EQ(FontManager::mInstance, nullptr);
  FontManager::Uninitialize();  // nothing left to stop
  ASSERT_TRUE(FontManager::Initialize());
}

// The records outlive the registry; their strips belong to the cache, which
// stops after it, so a stopped registry leaves no strip behind.
TEST_F(FontManagerTest, StoppingForgetsTheStrips) {
  ASSERT_NE(Font("FontHelvB11")->bmp, nullptr);
  ASSERT_NE(Font("FontMiniMoji5")->bmp, nullptr);
  FontManager::Uninitialize();
  EXPECT_EQ(gFontInfo_HelvB11.bmp, nullptr);
  EXPECT_EQ(gFontInfo_Mini5.bmp, nullptr);
  ASSERT_TRUE(FontManager::Initialize());
}

// Starting the registry decodes nothing; a font's first lookup brings its
// strip, and only that font's.
TEST_F(FontManagerTest, AStripIsLoadedAtItsFontsFirstLookup) {
  FontManager::Uninitialize();
  ASSERT_TRUE(FontManager::Initialize());
  EXPECT_EQ(gFontInfo_ArialB12.bmp, nullptr);
  EXPECT_EQ(gFontInfo_Geneva10.bmp, nullptr);
  tagHfcBmpFontInfo* font = Font("FontArialB12");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->bmp, Image("FontArialB12"));
  EXPECT_NE(font->bmp, nullptr);
  EXPECT_EQ(gFontInfo_Geneva10.bmp, nullptr);
  EXPECT_EQ(Font("FontArialB12")->bmp, font->bmp);
}

TEST(FontManagerWithoutArtTest, FontsWithoutImagesStayRegistered) {
  HfcMacSetBundle(std::make_shared<CHfcBundle>("/nonexistent-bundle"));
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo("FontGeneva9");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->bmp, nullptr);
  FontManager::Uninitialize();
  ResourceManager::Uninitialize();
  HfcMacSetBundle(nullptr);
}

}  // namespace
