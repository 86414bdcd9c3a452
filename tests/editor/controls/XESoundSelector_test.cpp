// The name box, the static picture and the label.

#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"

#include "tests/editor/controls/EditorControlFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ctltest::Log;

// Builds name boxes, labels and a picture through the fixture's factory and checks them by the
// text and values they report and by the pixels they draw. Expected colours are not written down:
// they are read from a second control in the same window, or from the same control in another
// state. Where two boxes are compared, they stand 30 rows apart, so a row of one matches the row
// 30 further down in the other.
class XESoundSelectorTest : public edtest::CEditorWindowTest {
protected:
  // The fourth argument makes the difference: 3 here shows the name alone, while the box built
  // with 0 in WholeTextWithoutTheNameOnlyFlag shows its whole text.
  XESoundSelector* NameOnly() { return Own(factory.CreateSoundSelector(10, 10, 1, 3, 5, 2)); }
};

// The shown part starts two characters past the first colon. In "012: Piano: Grand" the colon is
// at index 3, so it starts at 5 and the second colon stays. In "ABC:x" index 5 is already the end,
// so the x is skipped and nothing shows.
TEST_F(XESoundSelectorTest, NameOnlyShowsWhatFollowsTheFirstSeparator) {
  struct SCase {
    const char* text;
    const char* shown;
  } cases[] = {
      {"012: Piano: Grand", "Piano: Grand"},
      {"No colon here", "No colon here"},
      {"ABC:", ""},  // nothing after the colon: nothing shown, nothing read past the end
      {"ABC:x", ""},
      {":", ""},
      {"", ""},
  };
  XESoundSelector* box = NameOnly();
  ASSERT_NE(box, nullptr);
  // One box serves all cases, so text left over from the case before would be noticed.
  for (const SCase& c : cases) {
    box->SetPtrValue(const_cast<char*>(c.text), true);
    EXPECT_EQ(box->ShownText(), c.shown) << c.text;
    EXPECT_EQ(box->ShownText(), c.shown) << "the same on every redraw";
    EXPECT_STREQ(static_cast<const char*>(box->GetPtrValue()), c.text) << "the text is kept whole";
    box->Update(true, false);
  }
}

TEST_F(XESoundSelectorTest, WholeTextWithoutTheNameOnlyFlag) {
  XESoundSelector* box = Own(factory.CreateSoundSelector(10, 10, 1, 0, 5, 2));
  box->SetPtrValue(const_cast<char*>("012: Piano"), false);
  EXPECT_EQ(box->ShownText(), "012: Piano");
  EXPECT_EQ(box->GetKind(), 1u);
  EXPECT_EQ(box->mSubId, 2);
  EXPECT_TRUE(box->mEnabled);
}

TEST_F(XESoundSelectorTest, ValuesOutsideTheRangeAreMinusOne) {
  XESoundSelector* box = NameOnly();
  box->SetMinIntValue(0, false);
  box->SetMaxIntValue(127, false);
  box->SetIntValue(127, false);
  EXPECT_EQ(box->GetIntValue(), 127);
  box->SetIntValue(0, false);
  EXPECT_EQ(box->GetIntValue(), 0);
  // 128 follows a stored 0, so -1 shows that a value out of range replaces the old one, and is
  // neither ignored nor clamped to 127.
  box->SetIntValue(128, false);
  EXPECT_EQ(box->GetIntValue(), -1);
  box->SetIntValue(-1, false);
  EXPECT_EQ(box->GetIntValue(), -1);
}

TEST_F(XESoundSelectorTest, APressGoesToTheHookAndIsAlwaysTaken) {
  XESoundSelector* box = NameOnly();
  EXPECT_TRUE(box->OnHfcMouseLButtonDown(Mouse(), 2, 2, 0));
  EXPECT_TRUE(box->IsPressed());
  EXPECT_TRUE(box->OnHfcMouseLButtonUp(Mouse(), 2, 2, 0));
  EXPECT_FALSE(box->IsPressed());
  // One entry for the pair: the release is logged, the press is not.
  EXPECT_EQ(rec.Take(), Log{"hook up"});
  EXPECT_FALSE(XESoundSelector().Create(nullptr, 1, 0));
}

TEST_F(XESoundSelectorTest, ANarrowedBoxEndsWithItsFrameAndDrawsNothingPastIt) {
  // Style 10 is an 80-wide box; the same box whole gives the frame's colours.
  XESoundSelector* whole = Own(factory.CreateSoundSelector(10, 10, 9, 10, 5, 0));
  XESoundSelector* narrowed = Own(factory.CreateSoundSelector(10, 40, 9, 10, 6, 0));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(narrowed, nullptr);
  ASSERT_EQ(whole->GetWidth(), 80);
  // Five rows below the narrowed box's top at 40; y - 30 is the same row of the whole box, whose
  // top is at 10.
  const int y = 45;
  // Column 34 is the first one outside the widest size tried below, since a width of 34 covers
  // columns 0 to 33.
  const uint32_t untouched = Pixel(whole, 10 + 34, y);
  for (int w : {32, 33, 34}) {
    SCOPED_TRACE(w);
    narrowed->Resize(w, narrowed->GetHeight(), true);
    // Frame and shading move with the right edge, the face stays in place. For w = 32, column 31
    // is compared with 79 and 30 with 78, but 29 with 29.
    EXPECT_EQ(Pixel(narrowed, 10 + w - 1, y), Pixel(whole, 10 + 79, y - 30)) << "the right frame";
    EXPECT_EQ(Pixel(narrowed, 10 + w - 2, y), Pixel(whole, 10 + 78, y - 30)) << "the face's shading beside it";
    EXPECT_EQ(Pixel(narrowed, 10 + w - 3, y), Pixel(whole, 10 + w - 3, y - 30)) << "the face";
  }
  EXPECT_EQ(Pixel(narrowed, 10 + 34, y), untouched) << "nothing past the box";
  EXPECT_EQ(Pixel(narrowed, 10 + 79, y), untouched);
}

// An effect's name longer than its box ends with an ellipsis inside it,
// drawn as that shortened text would be.
TEST_F(XESoundSelectorTest, ANameTooLongForItsBoxEndsWithAnEllipsis) {
  XESoundSelector* cut = Own(factory.CreateSoundSelector(10, 10, 2, 10, 5, 0));
  XESoundSelector* shown = Own(factory.CreateSoundSelector(10, 40, 2, 10, 6, 0));
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(shown, nullptr);
  cut->SetPtrValue(const_cast<char*>("D02 : Guitar Amp Model + Parametric 4-Band EQ"), true);
  const FontManager::SFittedText drawn = cut->DrawnText();
  // Must stop the test here: on a shorter text, size() - 3 would wrap around and substr would
  // throw.
  ASSERT_GT(drawn.text.size(), 3u);
  EXPECT_EQ(drawn.text.substr(drawn.text.size() - 3), "...");
  EXPECT_LE(HfcGetBmpTextWidth(drawn.font, drawn.text.c_str()), cut->TextRoom());
  // The second box gets the text already shortened, so its drawing is the expected picture.
  shown->SetPtrValue(const_cast<char*>(drawn.text.c_str()), true);
  for (int x = 0; x < cut->GetWidth(); ++x) {
    for (int y = 0; y < cut->GetHeight(); ++y) {
      ASSERT_EQ(Pixel(cut, 10 + x, 10 + y), Pixel(shown, 10 + x, 40 + y)) << x << "," << y;
    }
  }
}

// A label's words too long even for the narrower face likewise.
TEST_F(XESoundSelectorTest, ALabelTooLongEndsWithAnEllipsis) {
  XEStaticText* label = Own(factory.CreateLabel(10, 10, "Exciter - Limiter", 40, 0, 0, 0, 0, 4));
  ASSERT_NE(label, nullptr);
  const std::string& shown = label->ShownText();
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // Measured in the font the label ended up with, as the width depends on the face chosen; 40 is
  // the width it was created with.
  EXPECT_LE(HfcGetBmpTextWidth(label->GetFont(), shown.c_str()), 40);
  EXPECT_STREQ(static_cast<const char*>(label->GetPtrValue()), "Exciter - Limiter") << "the text is kept whole";
}

TEST_F(XESoundSelectorTest, DisabledPictureWearsAWhiteVeil) {
  XEStaticBmp* picture = Own(factory.CreateStaticBmp(100, 100, 0, 0, "Knob_MeterBack", 3));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 37);
  const uint32_t plain = Pixel(picture, 100, 100);
  picture->Disable(true);
  const uint32_t veiled = Pixel(picture, 100, 100);
  EXPECT_NE(veiled, plain);
  // Blending towards white raises a channel, so the low byte alone tells a veil from a darkening.
  EXPECT_GT(veiled & 0xFF, plain & 0xFF);
  EXPECT_FALSE(XEStaticBmp().Create(nullptr, 1, 0));
}

TEST_F(XESoundSelectorTest, CentredLabelErasesMoreThanItsHeight) {
  XEStaticText* label = Own(factory.CreateLabel(10, 10, "Level", 60, 20, 2, 0, 1, 4));
  ASSERT_NE(label, nullptr);
  // FontHelvB11: text height 9; (20 - 9) / 2 below the label.
  EXPECT_EQ(label->EraseHeight(), 20 + 5);
  // Differs from the label above in the eighth argument, 0 instead of 1: without centring, nothing
  // is added to the height of 20.
  XEStaticText* top = Own(factory.CreateLabel(10, 40, "Level", 60, 20, 2, 0, 0, 4));
  EXPECT_EQ(top->EraseHeight(), 20);
}

TEST_F(XESoundSelectorTest, DisabledLabelTakesAQuarterOfItsAlpha) {
  XEStaticText* label = Own(factory.CreateLabel(10, 10, "W", 30, 0, 0, 0, 0, 4));
  ASSERT_NE(label, nullptr);
  // Cleared by hand so that the checks below see just what each setter does.
  label->mNeedsRedraw = false;
  label->SetTextColor(0xff102030);
  EXPECT_FALSE(label->mNeedsRedraw) << "the colour alone does not repaint";
  EXPECT_EQ(label->GetTextColor(), 0xff102030u);
  // The second argument does not decide the repaint: nullptr with true leaves the flag clear,
  // while a text with false sets it, even the same "W" as before.
  label->SetPtrValue(nullptr, true);
  EXPECT_FALSE(label->mNeedsRedraw);
  label->SetPtrValue(const_cast<char*>("W"), false);
  EXPECT_TRUE(label->mNeedsRedraw) << "a new text always does";
  EXPECT_FLOAT_EQ(label->mDisabledAlpha, 0.25f);
  EXPECT_FALSE(label->OnHfcMouseLButtonDown(Mouse(), 1, 1, 0)) << "an unhandled click goes on";
}

}  // namespace
