// The factory's placements and selections, and what it refuses to make.

#include "editor/controls/XEControlCreater.h"

#include "editor/controls/FontManager.h"
#include "editor/controls/PVQCtrlFlash.h"
#include "editor/controls/ResourceManager.h"
#include "editor/controls/XEControlStyles.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEDropdownListSwitch.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/XEUtils.h"
#include "foundation/HfcBundle.h"
#include "gui/HfcPopupMenu.h"
#include "gui/controls/HfcCtrlCharEditText.h"
#include "gui/controls/HfcCtrlSlideSwitch.h"
#include "gui/controls/HfcCtrlSwitch.h"
#include "tests/editor/controls/EditorControlFixtures.h"
#include "tools/artgen/ArtManifest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Checks the factory from both sides: controls it must make, with the values they start with, and
// requests it must answer with null. The tests create controls through the fixture's factory, hand
// them to Own, which passes the pointer on even when it is null, and then read getters or the
// pixels drawn on the fixture's layer. Bitmaps from Image are shared with the controls, so
// painting one changes what a control draws. The factory's origin stays set until it is changed,
// and the tests on a bundle without art must restart the resource and font managers before they
// create anything. Later tests read the style tables directly, so a wrong row shows up apart from
// a wrong control.
class XEControlCreaterTest : public edtest::CEditorWindowTest {};

// One row per value the factory must produce: the row makes a control at an
// origin and states what must hold of it; what a row leaves out is not checked.
struct SGolden {
  const char* what;
  int originX = 0, originY = 0;
  // Returns the base pointer so that rows for labels, fields, knobs and lights share one table;
  // the test casts back to the concrete type where a row states something specific to it.
  std::function<CHfcControl*(XEControlCreater&)> make;
  // When false, the row expects null and its other fields are not looked at.
  bool made = true;
  // Left empty, an optional is skipped, which keeps "not stated" apart from a stated zero such as
  // an alignment of 0.
  std::optional<int> left = {}, top = {}, width = {}, height = {};
  std::optional<float> disabledAlpha = {};
  // Stating backX also requires the label's back bitmap to be the factory's background picture.
  std::optional<int> backX = {}, backY = {};  // labels: where the background part is taken
  const char* font = nullptr;                 // labels
  std::optional<uint32_t> colour = {};        // labels
  std::optional<int> characters = {}, alignment = {};  // text fields
  std::optional<int> textX = {};                       // knobs
  // The named image the control draws with its corner at (imageX, imageY)
  // and, when imageWidth is set, exactly that many pixels wide.
  const char* image = nullptr;
  // Layer coordinates, not relative to the control: a text field's frame begins two pixels left of
  // and above the control's own rectangle.
  int imageX = 0, imageY = 0;
  // Checked from both sides: the last column inside must show the image and the next one must not.
  std::optional<int> imageWidth = {};
};

// T is deduced from both arguments, so the actual value must have exactly the type the row holds.
// That is why callers cast a string's size to int and a text colour to uint32_t.
template <typename T>
void Expect(const std::optional<T>& stated, T actual, const char* what) {
  if (stated) {
    EXPECT_EQ(actual, *stated) << what;
  }
}

TEST_F(XEControlCreaterTest, GoldenValues) {
  // The edit area is inset by two pixels at the top and two at the bottom of the frame picture, so
  // a frame 14 high leaves 10.
  const int fieldHeight = Image("EditText_70X14")->GetHeight() - 4;
  // Designated initializers must follow the order in which SGolden declares its fields; a field
  // left out takes its default, so a new field can be added without touching the rows.
  const SGolden rows[] = {
      {.what = "label at (5, 5) under origin (9, 5)", .originX = 9, .originY = 5,
       .make = [](XEControlCreater& f) { return f.CreateLabel(5, 5, "Cutoff", 60, 0, 0, 0, 0, 11); },
       .left = 14, .top = 10, .disabledAlpha = 0.25f, .backX = 5, .backY = 5, .font = "FontGeneva9",
       .colour = 0xff000000},
      {.what = "label of kind 3",
       .make = [](XEControlCreater& f) { return f.CreateLabel(5, 20, "Reso", 60, 0, 3, 0, 0, 12); },
       .font = "FontGeneva10ForLabel", .colour = 0xff000000},
      {.what = "label of kind 7",
       .make = [](XEControlCreater& f) { return f.CreateLabel(5, 35, "Key", 60, 0, 7, 0, 0, 13); },
       .font = "FontGeneva9", .colour = 0xff9e009e},
      {.what = "static text in a font nobody registered",
       .make = [](XEControlCreater& f) {
         // An unknown font name gives null and not a text in some fallback font.
         return f.CreateStaticText(5, 50, 60, 0, "x", "FontNobodyRegistered", 0xff000000, 0, 0, 14);
       },
       .made = false},
      {.what = "text field 70 x 13",
       .make = [](XEControlCreater& f) { return f.CreateTextEdit(30, 70, 70, 13, 15, false); },
       .left = 32, .top = 72, .width = 60, .height = fieldHeight, .disabledAlpha = 0.25f, .characters = 14,
       .alignment = 0, .image = "EditText_70X14", .imageX = 30, .imageY = 70, .imageWidth = 64},
      {.what = "text field 40 x 13",
       .make = [](XEControlCreater& f) { return f.CreateTextEdit(30, 95, 40, 13, 16, false); },
       .left = 32, .top = 97, .width = 36, .characters = 6, .alignment = 2, .image = "EditText_40X13",
       .imageX = 30, .imageY = 95, .imageWidth = 40},
      {.what = "text field 48 x 13",
       .make = [](XEControlCreater& f) { return f.CreateTextEdit(30, 120, 48, 13, 17, false); },
       .left = 32, .top = 122, .width = 44, .characters = 10, .alignment = 0, .image = "EditText_48X13",
       .imageX = 30, .imageY = 120, .imageWidth = 48},
      {.what = "knob of 3 digits",
       .make = [](XEControlCreater& f) { return f.CreateKnob(150, 10, 0, 127, 0, false, 3, 18, false); },
       .disabledAlpha = 0.5f, .textX = 10},
      {.what = "knob of 4 digits",
       .make = [](XEControlCreater& f) { return f.CreateKnob(200, 10, 0, 127, 0, false, 4, 19, false); },
       .textX = 7},
      {.what = "small MIDI light of channel 15",
       .make = [](XEControlCreater& f) { return f.CreateMIDIIndicator(150, 70, 15, 20, true); },
       .disabledAlpha = 0.5f, .image = "MidiIndicatorNum16Sw_s", .imageX = 150, .imageY = 70},
  };
  // Opaque and stepped by one in each colour channel per row, so the first row uses 0xFF112131. A
  // pixel left by an earlier row therefore cannot pass for the current row's image.
  uint32_t marker = 0xFF102030;
  for (const SGolden& row : rows) {
    SCOPED_TRACE(row.what);
    // Set for every row, zeros included, or the origin of the first row would shift all the rows
    // after it.
    factory.mOriginX = row.originX, factory.mOriginY = row.originY;
    // The cache hands every caller the same bitmap: marked, it shows where
    // the control draws that image and nothing else.
    marker += 0x00010101;
    // The image is painted before the control is made and drawn, so whatever the control copies
    // from it carries the marker.
    if (row.image) guitest::Fill(Image(row.image), marker);
    CHfcControl* c = Own(row.make(factory));
    // The assertion ends the test on a mismatch, so a null that gets past it is one the row
    // expects and the row is finished.
    ASSERT_EQ(c != nullptr, row.made);
    if (!c) continue;
    Expect(row.left, c->mRect.left, "left");
    Expect(row.top, c->mRect.top, "top");
    Expect(row.width, c->GetWidth(), "width");
    Expect(row.height, c->GetHeight(), "height");
    if (row.disabledAlpha) {
      EXPECT_FLOAT_EQ(c->mDisabledAlpha, *row.disabledAlpha);
    }
    // Any one of these three marks the row as a label. A row that stated backY alone would not be
    // checked, so state backX with it.
    if (row.backX || row.font || row.colour) {
      auto* label = dynamic_cast<XEStaticText*>(c);
      ASSERT_NE(label, nullptr);
      if (row.backX) {
        EXPECT_EQ(label->GetBackBmp(), background.get());
      }
      Expect(row.backX, label->GetBackX(), "background x");
      Expect(row.backY, label->GetBackY(), "background y");
      if (row.font) {
        EXPECT_EQ(label->GetFont(), Font(row.font));
      }
      Expect(row.colour, static_cast<uint32_t>(label->GetTextColor()), "colour");
    }
    if (row.characters || row.alignment) {
      auto* field = dynamic_cast<CHfcCtrlCharEditText*>(c);
      ASSERT_NE(field, nullptr);
      // Forty characters exceed every limit in the rows, so the length read back is the field's
      // own maximum: 14 of the 40 remain in the 70 x 13 field.
      const std::string tooLong(40, '8');
      field->SetPtrValue(const_cast<char*>(tooLong.c_str()), false);
      Expect(row.characters, static_cast<int>(std::string(static_cast<const char*>(field->GetPtrValue())).size()),
             "characters");
      Expect(row.alignment, field->GetEngine()->mAlignment, "alignment");
    }
    if (row.textX) {
      auto* knob = dynamic_cast<XEKnob*>(c);
      ASSERT_NE(knob, nullptr);
      Expect(row.textX, knob->GetTextX(), "text x");
    }
    if (row.image) {
      // The corner pixel shows both that the named image was chosen and that it is placed at the
      // stated position.
      EXPECT_EQ(Pixel(c, row.imageX, row.imageY), marker) << "drawn from " << row.image;
      // For the 70 x 13 field the frame starts at x 30 and is 64 wide: column 93 must show the
      // marker and column 94 must not.
      if (row.imageWidth) {
        EXPECT_EQ(Pixel(c, row.imageX + *row.imageWidth - 1, row.imageY), marker);
        EXPECT_NE(Pixel(c, row.imageX + *row.imageWidth, row.imageY), marker);
      }
    }
  }
}

TEST_F(XEControlCreaterTest, LabelLiesAtTheOriginAndTakesItsBackgroundBeforeIt) {
  factory.mOriginX = 9, factory.mOriginY = 5;
  XEStaticText* label = Own(factory.CreateLabel(5, 5, "Cutoff", 60, 0, 0, 0, 0, 11));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->mRect.left, 14);
  EXPECT_EQ(label->mRect.top, 10);
  EXPECT_EQ(label->GetBackBmp(), background.get());
  // The background offset is the position passed in, without the origin: the label lies at x 14 on
  // the layer but takes its part from x 5 of the picture.
  EXPECT_EQ(label->GetBackX(), 5);
  EXPECT_EQ(label->GetBackY(), 5);
  EXPECT_EQ(label->GetHeight(), 10) << "the font's cell height";
  EXPECT_TRUE(label->mEnabled);
  EXPECT_EQ(label->mId, 11);
}

TEST_F(XEControlCreaterTest, LabelKindsChooseFontAndColour) {
  // Kinds 0, 5, 6 and 7 share a font, and 7 differs from them in colour; kinds 2 and 4 give the
  // same pair.
  struct SCase {
    int kind;
    const char* font;
    uint32_t colour;
  } cases[] = {{0, "FontGeneva9", 0xff000000},  {1, "FontArialB12", 0xff000000},
               {2, "FontHelvB11", 0xff000000},  {3, "FontGeneva10ForLabel", 0xff000000},
               {4, "FontHelvB11", 0xff000000},  {5, "FontGeneva9", 0xff000000},
               {6, "FontGeneva9", 0xff000000},  {7, "FontGeneva9", 0xff9e009e}};
  for (const SCase& c : cases) {
    XEStaticText* label = Own(factory.CreateLabel(0, 20 * c.kind, "x", 40, 0, c.kind, 0, 0, 1));
    ASSERT_NE(label, nullptr) << c.kind;
    EXPECT_EQ(label->GetFont(), Font(c.font)) << c.kind;
    EXPECT_EQ(label->GetTextColor(), c.colour) << c.kind;
  }
  // Kinds run from 0 to 7, so these are the neighbours just outside; neither falls back to a
  // default kind.
  EXPECT_EQ(factory.CreateLabel(0, 0, "x", 40, 0, 8, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateLabel(0, 0, "x", 40, 0, -1, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateStaticText(0, 0, 40, 0, "x", "FontNone", 0xff000000, 0, 0, 1), nullptr);
}

// A label whose words overrun it in the value font takes the font's narrower
// face, made so and when its words change; words that fit keep the font.
TEST_F(XEControlCreaterTest, ALabelTooNarrowForItsWordsTakesTheNarrowerFace) {
  tagHfcBmpFontInfo* plain = Font("FontGeneva9");
  tagHfcBmpFontInfo* narrow = Font("FontGeneva9Narrow");
  // The measured width is the exact limit: a label this wide keeps the plain font, and one pixel
  // less makes it change.
  const int wide = HfcGetBmpTextWidth(plain, "Portamento");
  XEStaticText* roomy = Own(factory.CreateLabel(0, 0, "Portamento", wide, 0, 0, 0, 0, 1));
  XEStaticText* tight = Own(factory.CreateLabel(0, 20, "Portamento", wide - 1, 0, 0, 0, 0, 2));
  ASSERT_NE(roomy, nullptr);
  ASSERT_NE(tight, nullptr);
  EXPECT_EQ(roomy->GetFont(), plain);
  EXPECT_EQ(tight->GetFont(), narrow);
  // The height still comes from the plain font, so changing the face does not change the label's
  // height.
  EXPECT_EQ(tight->GetHeight(), plain->cellHeight);
  // The choice is made again at each change of the words and works both ways: the tight label
  // returns to the plain font, and the roomy one moves to the narrow font.
  tight->SetPtrValue(const_cast<char*>("Porta"), true);
  EXPECT_EQ(tight->GetFont(), plain);
  roomy->SetPtrValue(const_cast<char*>("Portamento Time"), true);
  EXPECT_EQ(roomy->GetFont(), narrow);
}

// Fields: maximum length, frame, drawn width, the inset edit area, alignment.
TEST_F(XEControlCreaterTest, TextFieldsBySize) {
  struct SCase {
    int w, h;
    int characters;
    int drawnWidth;
    int alignment;
  } cases[] = {{23, 13, 1, 23, 2},     {37, 13, 5, 37, 2},     {40, 13, 6, 40, 2},     {48, 13, 10, 48, 0},
               {53, 13, 11, 53, 0},    {70, 13, 14, 64, 0},    {96, 13, 16, 96, 2},    {114, 13, 19, 114, 0},
               {154, 13, 25, 154, 0},  {164, 16, 27, 164, 0}};
  // Longer than the largest limit in the table, which is 27, so each field has to cut it.
  const std::string longText(40, '8');
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    CHfcCtrlCharEditText* field = Own(factory.CreateTextEdit(30, 40, c.w, c.h, 8, false));
    ASSERT_NE(field, nullptr);
    // The 70 x 13 request is the exception: it is drawn with a frame 14 high and 64 wide, which
    // leaves an edit area of 60 x 10. The other rows are drawn at the size asked for.
    const int frameHeight = c.w == 70 ? 14 : c.h;
    EXPECT_EQ(field->mRect.left, 32);
    EXPECT_EQ(field->mRect.top, 42);
    // Two pixels of frame on each side: the 23 wide field keeps 19 for its text.
    EXPECT_EQ(field->GetWidth(), c.drawnWidth - 4);
    EXPECT_EQ(field->GetHeight(), frameHeight - 4);
    EXPECT_EQ(field->GetEngine()->mAlignment, c.alignment);
    field->SetPtrValue(const_cast<char*>(longText.c_str()), false);
    EXPECT_EQ(std::string(static_cast<const char*>(field->GetPtrValue())).size(), static_cast<size_t>(c.characters));
    EXPECT_EQ(field->mFocusColor, 0xff4e62dbu);
    EXPECT_FLOAT_EQ(field->mDisabledAlpha, 0.25f);
    EXPECT_TRUE(field->mTakeFocusOnClick);
    // Each field takes the same place, so it is removed before the next one is made there.
    field->Destroy();
  }
  // Sizes are matched as requested, not by the frame drawn: 70 x 14 is refused although the 70 x
  // 13 field uses a frame 14 high.
  EXPECT_EQ(factory.CreateTextEdit(0, 0, 70, 14, 1, false), nullptr) << "no such size";
  // The last argument makes a field for display: it has the same size and frame, but a click does
  // not give it the focus and a double click does not start editing.
  CHfcCtrlCharEditText* display = Own(factory.CreateTextEdit(0, 0, 96, 13, 1, true));
  EXPECT_FALSE(display->mTakeFocusOnClick);
  EXPECT_FALSE(display->mDoubleClickEdits);
}

TEST_F(XEControlCreaterTest, KnobTextPlaceByDigits) {
  struct SCase {
    // Each further digit moves the text three pixels to the left, that is 19 - 3 * digits: 13 for
    // two digits and 4 for five.
    int digits, textX;
  } cases[] = {{2, 13}, {3, 10}, {4, 7}, {5, 4}};
  for (const SCase& c : cases) {
    // A knob is 37 pixels wide, so steps of 40 keep the four from overlapping.
    XEKnob* knob = Own(factory.CreateKnob(40 * c.digits, 0, 0, 127, 0, true, c.digits, 1, false));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetTextX(), c.textX) << c.digits;
    EXPECT_EQ(knob->GetTextY(), 15);
    EXPECT_EQ(knob->GetTextLength(), c.digits);
    EXPECT_EQ(knob->GetWidth(), 37);
    EXPECT_EQ(knob->GetFontInfo(), Font("FontGeneva9ForControls"));
    EXPECT_FLOAT_EQ(knob->GetDragStep(), 1.0f);
    EXPECT_FLOAT_EQ(knob->GetFineDragStep(), 0.1f);
    EXPECT_EQ(knob->GetKeyStep(), 1);
    EXPECT_EQ(knob->mFocusColor, 0u);
    EXPECT_FLOAT_EQ(knob->mDisabledAlpha, 0.5f) << "the knob keeps its own";
  }
}

TEST_F(XEControlCreaterTest, MidiLightsByChannelAndSize) {
  // Channels count from 0 while the image names count from 1: channel 15 takes the image numbered
  // 16, and channel 0 the one numbered 01.
  CPVQCtrlFlash* small = Own(factory.CreateMIDIIndicator(0, 0, 15, 1, true));
  CPVQCtrlFlash* large = Own(factory.CreateMIDIIndicator(0, 0, 0, 1, false));
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // The strip holds six frames one above the other, so the control is a sixth of the picture's
  // height and its full width.
  EXPECT_EQ(small->GetHeight(), Image("MidiIndicatorNum16Sw_s")->GetHeight() / 6);
  EXPECT_EQ(small->GetWidth(), Image("MidiIndicatorNum16Sw_s")->GetWidth());
  EXPECT_EQ(large->GetHeight(), Image("MidiIndicatorNum01Sw")->GetHeight() / 6);
  EXPECT_EQ(small->GetSteps(), 5);
  EXPECT_EQ(small->GetPeriod(), 50);
  EXPECT_EQ(small->GetSpareCount(), 5);
  EXPECT_EQ(small->GetFrameTable()[4], 4);
  EXPECT_FLOAT_EQ(small->mDisabledAlpha, 0.5f);
  EXPECT_EQ(factory.CreateMIDIIndicator(0, 0, 16, 1, false), nullptr) << "no seventeenth light";
  EXPECT_EQ(factory.CreateMIDIIndicator(0, 0, -1, 1, false), nullptr);
}

// Styles and sizes outside the tables, missing images and stateless switches
// make nothing.
TEST_F(XEControlCreaterTest, OutsideTheTablesNothingIsMade) {
  // Style 13 is a gap inside the range, refused although 12 and 14 exist; 17 and -1 lie past the
  // two ends.
  EXPECT_EQ(factory.CreateDropdownList(0, 0, 13, 1), nullptr);
  EXPECT_EQ(factory.CreateDropdownList(0, 0, 17, 1), nullptr);
  EXPECT_EQ(factory.CreateDropdownList(0, 0, -1, 1), nullptr);
  EXPECT_EQ(factory.CreateDropdownListSwitch(0, 0, 3, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateSoundSelector(0, 0, 0, 14, 1, 0), nullptr);
  // The strip exists here, so the refusal comes from the count of 0 states; in the next line the
  // count is good and the strip is missing.
  EXPECT_EQ(factory.CreateSwitch(0, 0, "Switch_CheckBox", 0, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateSwitch(0, 0, "NoSuchStrip", 2, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateTextSwitch(0, 0, "Switch_CheckBox", 0, 0xff000000, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateSlideSwitch(0, 0, "Switch_CheckBox", 0, 1), nullptr);
  EXPECT_EQ(factory.CreateStaticBmp(0, 0, 0, 0, "NoSuchPicture", 1), nullptr);
  // An empty name is refused in the same way as an unknown one.
  EXPECT_EQ(factory.CreateStaticBmp(0, 0, 0, 0, "", 1), nullptr);
}

// Each table's first and last rows are made, their neighbours outside not.
TEST_F(XEControlCreaterTest, TableEdgesFromBothSides) {
  struct SCase {
    const char* what;
    // The lambdas return different control types; std::function converts each to the base pointer,
    // so one table can hold them all.
    std::function<CHfcControl*(XEControlCreater&)> make;
    bool made;
  } cases[] = {
      {"dropdown -1", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, -1, 1); }, false},
      {"dropdown 0", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, 0, 1); }, true},
      {"dropdown 12", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, 12, 1); }, true},
      {"dropdown 13", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, 13, 1); }, false},
      {"dropdown 14", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, 14, 1); }, true},
      {"dropdown 16", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, 16, 1); }, true},
      {"dropdown 17", [](XEControlCreater& f) { return f.CreateDropdownList(0, 0, 17, 1); }, false},
      {"dropdown switch -1", [](XEControlCreater& f) { return f.CreateDropdownListSwitch(0, 0, -1, 0, 1); }, false},
      {"dropdown switch 0", [](XEControlCreater& f) { return f.CreateDropdownListSwitch(0, 0, 0, 0, 1); }, true},
      {"dropdown switch 2", [](XEControlCreater& f) { return f.CreateDropdownListSwitch(0, 0, 2, 0, 1); }, true},
      {"dropdown switch 3", [](XEControlCreater& f) { return f.CreateDropdownListSwitch(0, 0, 3, 0, 1); }, false},
      {"sound selector -1", [](XEControlCreater& f) { return f.CreateSoundSelector(0, 0, 0, -1, 1, 0); }, false},
      {"sound selector 0", [](XEControlCreater& f) { return f.CreateSoundSelector(0, 0, 0, 0, 1, 0); }, true},
      {"sound selector 13", [](XEControlCreater& f) { return f.CreateSoundSelector(0, 0, 0, 13, 1, 0); }, true},
      {"sound selector 14", [](XEControlCreater& f) { return f.CreateSoundSelector(0, 0, 0, 14, 1, 0); }, false},
      {"text field 22 x 13", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 22, 13, 1, false); }, false},
      {"text field 23 x 13", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 23, 13, 1, false); }, true},
      {"text field 69 x 13", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 69, 13, 1, false); }, false},
      {"text field 71 x 13", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 71, 13, 1, false); }, false},
      {"text field 70 x 12", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 70, 12, 1, false); }, false},
      {"text field 164 x 15", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 164, 15, 1, false); }, false},
      {"text field 164 x 16", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 164, 16, 1, false); }, true},
      {"text field 164 x 17", [](XEControlCreater& f) { return f.CreateTextEdit(0, 0, 164, 17, 1, false); }, false},
      {"switch of -1 states",
       [](XEControlCreater& f) { return f.CreateSwitch(0, 0, "Switch_CheckBox", -1, 1, 0); }, false},
      {"switch of 1 state",
       [](XEControlCreater& f) { return f.CreateSwitch(0, 0, "Switch_CheckBox", 1, 1, 0); }, true},
      {"slide switch of 1 position",
       [](XEControlCreater& f) { return f.CreateHorizontalSlideSwitch(0, 0, "Switch_CheckBox", 1, 1); }, true},
      {"slide switch of 0 positions",
       [](XEControlCreater& f) { return f.CreateHorizontalSlideSwitch(0, 0, "Switch_CheckBox", 0, 1); }, false},
  };
  for (const SCase& c : cases) {
    // Own is called for the null results too, so a control made against expectation is still
    // handed over before the comparison fails.
    EXPECT_EQ(Own(c.make(factory)) != nullptr, c.made) << c.what;
  }
}

// Over a bundle without the art every image is missing: nothing that needs
// one is made. Fonts stay registered without their strips, so a label is
// made, and draws its background part alone.
TEST_F(XEControlCreaterTest, WithoutTheArtNothingIsMade) {
  // Fonts are shut down first and started last, around the resource manager. The bundle is
  // replaced while both are down, so no image loaded from the earlier bundle can satisfy a request
  // below.
  FontManager::Uninitialize();
  ResourceManager::Uninitialize();
  HfcMacSetBundle(std::make_shared<CHfcBundle>("/nonexistent-bundle"));
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  EXPECT_EQ(factory.CreateTextEdit(0, 0, 70, 13, 1, false), nullptr);
  EXPECT_EQ(factory.CreateCheckBox(0, 0, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateTextSwitch(0, 0, "Switch_CheckBox", 2, 0xff000000, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateSlideSwitch(0, 0, "Switch_CheckBox", 2, 1), nullptr);
  EXPECT_EQ(factory.CreateHorizontalSlideSwitch(0, 0, "Switch_CheckBox", 2, 1), nullptr);
  EXPECT_EQ(factory.CreateKnob(0, 0, 0, 127, 0, false, 3, 1, false), nullptr);
  EXPECT_EQ(factory.CreateDropdownList(0, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateDropdownListSwitch(0, 0, 0, 0, 1), nullptr);
  EXPECT_EQ(factory.CreateSoundSelector(0, 0, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(factory.CreateStaticBmp(0, 0, 0, 0, "Knob_MeterBack", 1), nullptr);
  EXPECT_EQ(factory.CreateMIDIIndicator(0, 0, 0, 1, false), nullptr);
  XEStaticText* label = Own(factory.CreateLabel(5, 5, "Cutoff", 60, 0, 0, 0, 0, 1));
  ASSERT_NE(label, nullptr);
  label->Update(true, false);
  // The origin is zero here, so a pixel on the layer and its source in the background have the
  // same coordinates. Any glyph pixel drawn in a different colour would break the match.
  for (int y = 5; y < 5 + label->GetHeight(); ++y) {
    for (int x = 5; x < 5 + label->GetWidth(); ++x) {
      ASSERT_EQ(layer.GetBuffer()->GetBmp()->GetPixel(x, y), background->GetPixel(x, y)) << x << ", " << y;
    }
  }
}

TEST_F(XEControlCreaterTest, SwitchesTakeOneFramePerState) {
  // A check box has two states, hence the highest value 1. Its height of 13 is that of one frame,
  // not of the whole strip.
  CHfcCtrlSwitch* box = Own(factory.CreateCheckBox(4, 6, 2, 3));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetHeight(), 13);
  EXPECT_EQ(box->GetMaxIntValue(), 1);
  EXPECT_EQ(box->mSubId, 3);
  EXPECT_FLOAT_EQ(box->mDisabledAlpha, 0.25f);
  CHfcCtrlTextSwitch* text = Own(factory.CreateTextSwitch(4, 30, "Switch_CheckBox", 2, 0xff000000, 2, 1));
  ASSERT_NE(text, nullptr);
  // A text switch starts with an empty string, not with a null pointer, so its value can be read
  // before any text is set.
  EXPECT_STREQ(static_cast<const char*>(text->GetPtrValue()), "");
  CHfcCtrlSlideSwitch* slide = Own(factory.CreateSlideSwitch(40, 6, "Switch_CheckBox", 2, 5));
  ASSERT_NE(slide, nullptr);
  // The slide switch uses the same strip with two positions and gets the same frame height as the
  // check box.
  EXPECT_EQ(slide->GetHeight(), 13);
}

TEST_F(XEControlCreaterTest, DropdownStylesFrames) {
  XEDropdownList* panel = Own(factory.CreateDropdownList(0, 0, 4, 1));
  XEDropdownList* head = Own(factory.CreateDropdownList(0, 20, 11, 1));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(panel->GetWidth(), 96);
  EXPECT_EQ(panel->GetHeight(), 13);
  // The strip holds two frames one above the other, so the control takes half of the picture's
  // height.
  EXPECT_EQ(head->GetHeight(), Image("DropdownSwitch_BlueBrowser")->GetHeight() / 2);
  EXPECT_EQ(panel->mFocusColor, 0u);
  EXPECT_FLOAT_EQ(panel->mDisabledAlpha, 0.25f);
  EXPECT_TRUE(panel->mTakeFocusOnClick);
}

TEST_F(XEControlCreaterTest, SoundSelectorsTakeTheirBoxSize) {
  // The third argument is the kind, 6, and the fourth the style, 9. The test reads the kind back
  // separately, so exchanging the two would show.
  XESoundSelector* lcd = Own(factory.CreateSoundSelector(3, 4, 6, 9, 1, 0));
  ASSERT_NE(lcd, nullptr);
  EXPECT_EQ(lcd->GetWidth(), 180);
  EXPECT_EQ(lcd->GetHeight(), 25);
  EXPECT_EQ(lcd->GetKind(), 6u);
}

// Every image and font the tables name is drawn by the art generator.
TEST_F(XEControlCreaterTest, TablesNameOnlyImagesThatExist) {
  const SXEStyleTables tables = XEStyleTables();
  for (int i = 0; i < tables.textEditCount; ++i) {
    // The name is looked up in the generator's manifest and not in the loaded bundle, so a
    // misspelt name is caught in the table itself, with the name in the message.
    EXPECT_NE(art::FindImage(tables.textEdits[i].frame), nullptr) << tables.textEdits[i].frame;
    EXPECT_NE(Font(tables.textEdits[i].font), nullptr);
  }
  for (int i = 0; i < tables.dropdownCount; ++i) {
    EXPECT_NE(art::FindImage(tables.dropdowns[i].strip), nullptr) << tables.dropdowns[i].strip;
    // The table must not gain a row for 13, since other tests here expect that style to be
    // refused.
    EXPECT_NE(tables.dropdowns[i].style, 13);
  }
  for (int i = 0; i < tables.soundSelectorCount; ++i) {
    EXPECT_NE(art::FindImage(tables.soundSelectors[i].box), nullptr) << tables.soundSelectors[i].box;
  }
  EXPECT_EQ(tables.textEditCount, 10);
  // Styles 0 to 16 without 13 make 16 rows. A new row in any of the three tables needs its count
  // raised here.
  EXPECT_EQ(tables.dropdownCount, 16);
  EXPECT_EQ(tables.soundSelectorCount, 14);
  // The styles of the dropdown switch run from 0 to 2 and are reached through their finder, as the
  // table set is not asked for them here.
  for (int s = 0; s < 3; ++s) EXPECT_NE(art::FindImage(XEFindDropdownSwitchStyle(s)->strip), nullptr);
}

// Spot checks of rows as the tables must hold them.
TEST_F(XEControlCreaterTest, TableRowsSpotChecked) {
  // The finders take the style number, not the row's place in the table; because of the gap at 13
  // the two need not agree for styles 14 to 16.
  EXPECT_STREQ(XEFindDropdownStyle(10)->strip, "DropdownList_BlueBrowser");
  EXPECT_EQ(XEFindDropdownStyle(10)->textRightMargin, 20);
  EXPECT_EQ(XEFindDropdownStyle(16)->textRightMargin, 40);
  EXPECT_EQ(XEFindDropdownStyle(12)->colour, 0xffd06450u);
  EXPECT_EQ(XEFindDropdownStyle(14)->colour, 0xff0000ffu);
  EXPECT_EQ(XEFindDropdownStyle(11)->hAlign, 1);
  EXPECT_EQ(XEFindDropdownStyle(11)->hOffset, 2);
  EXPECT_STREQ(XEFindSoundSelectorStyle(12)->box, "SoundSelector_Box_94x11");
  EXPECT_EQ(XEFindSoundSelectorStyle(12)->textInset, 0);
  // Styles 6 and 7 are checked as a pair, so a flag set on the wrong neighbour fails one of the
  // two lines.
  EXPECT_TRUE(XEFindSoundSelectorStyle(7)->nameOnly);
  EXPECT_FALSE(XEFindSoundSelectorStyle(6)->nameOnly);
  EXPECT_STREQ(XEFindSoundSelectorStyle(9)->font, "FontHelvB11");
  EXPECT_EQ(XEFindSoundSelectorStyle(9)->textInset, 8);
  EXPECT_EQ(XEShortFormMaxCharacters(10, 10), 1);
}

TEST_F(XEControlCreaterTest, PopUpHelperReturnsNothingWithoutAChoice) {
  // The menu object exists but has not been created as a menu. The helper must then return 0, the
  // same answer it gives for a null menu, so callers can treat 0 as nothing chosen.
  CHfcPopupMenu menu;
  EXPECT_EQ(XEUtils::TrackPopupMenu(&menu, 0, 0, &window), 0) << "a menu not yet made";
  EXPECT_EQ(XEUtils::TrackPopupMenu(nullptr, 0, 0, &window), 0);
}

}  // namespace
