// The generated art against its table: every image decodes from the build's
// bundle at its size with whole frames, and each font's strip and compiled-in
// metrics agree with each other and with the metrics the fonts must have.

#include "tools/artgen/ArtManifest.h"

#include "editor/controls/FontInfoRecords.h"
#include "gui/HfcBmp.h"
#include "gui/controls/HfcKeyboardLayout.h"
#include "tests/editor/controls/ArtFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Checks the table of generated art from three sides: against the PNG files in the build's bundle,
// against the image names the editor uses, and against the sizes, frame counts and font metrics
// that drawing code depends on. The fixture installs only the bundle, so tests that need pixels
// decode a strip themselves through CHfcBmp, while the others read the table alone. A table entry
// gives the width and height of the whole strip; one frame is found by dividing the height, or the
// width for horizontal cells, by the frame count.
class ArtManifestTest : public ::testing::Test {
protected:
  // Neither the bitmap cache nor the font registry is started here; the bundle is all that LoadPNG
  // needs to find an image by name.
  void SetUp() override { arttest::UseBuildBundle(); }
  // The bundle is a global setting, so it is cleared again and does not carry over into tests that
  // follow.
  void TearDown() override { HfcMacSetBundle(nullptr); }
};

TEST_F(ArtManifestTest, EveryImageDecodesAtItsSizeInWholeFrames) {
  // Lookups by name expect one entry for each, so a second insertion of the same name is reported
  // as an error.
  std::set<std::string> names;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    SCOPED_TRACE(image.name);
    EXPECT_TRUE(names.insert(image.name).second) << "named twice";
    EXPECT_GT(std::strlen(image.reason), 0u);
    CHfcBmp bmp;
    // A failed load ends the test here, because the size checks below would have no decoded bitmap
    // to compare.
    ASSERT_TRUE(bmp.LoadPNG(image.name, nullptr, 0));
    EXPECT_EQ(bmp.GetWidth(), image.width);
    EXPECT_EQ(bmp.GetHeight(), image.height);
    // Must come before the remainder below, which would divide by zero for an entry with no
    // frames.
    ASSERT_GT(image.frames, 0);
    const bool across = image.layout == art::ELayout::kHorizontalCells;
    // The strip must divide evenly along the direction in which its frames follow one another. A
    // strip 66 high with two frames gives rows of 33; at 67 high the remainder of 1 would fail.
    EXPECT_EQ((across ? image.width : image.height) % image.frames, 0);
    // Holds both ways: a single image has exactly one frame, and an image with one frame must not
    // be declared as a strip.
    EXPECT_EQ(image.layout == art::ELayout::kSingle, image.frames == 1);
  }
}

// Every image name the editor's code asks the bitmap cache for, spelt as it
// asks, apart from the MIDI lights' names which are built from a channel.
constexpr const char* kNamesInUse[] = {
    "Background_Base", "Background_BlueBrowser_Large", "Background_BlueBrowser_Small",
    "Background_MainTab_Large", "Background_ParamBrowser", "Background_RedBrowser", "Background_SubTab",
    "Background_SubTab_Middle", "Container_Base", "Container_CombiPlay_FX", "Container_FxKnob",
    "Container_FxSel", "Container_Graph_Large", "Container_Graph_Small", "Container_Graph_Unsigned_Large",
    "Container_HorizontalBar", "Container_Horizontal_1", "Container_Horizontal_Sub1",
    "Container_Horizontal_Sub2", "Container_Horizontal_Sub4", "Container_KeyZone_Timbre",
    "Container_MasterFX_Routing", "Container_Plane_170X31", "Container_ProgPlay_Overview_AEG",
    "Container_ProgPlay_Overview_ARP", "Container_ProgPlay_Overview_Basic", "Container_ProgPlay_Overview_EQ",
    "Container_ProgPlay_Overview_FEG", "Container_ProgPlay_Overview_FLT", "Container_ProgPlay_Overview_LFO",
    "Container_ProgPlay_Overview_LFO2", "Container_SubTab_Base", "Container_UserScale_Octave",
    "Container_UserScale_Octave10", "ControllerKeyboard", "ControllerWheel", "DropdownList_108X13",
    "DropdownList_115X13", "DropdownList_129X13", "DropdownList_154X13", "DropdownList_31X13",
    "DropdownList_37X13", "DropdownList_40X13", "DropdownList_65X13", "DropdownList_80X13",
    "DropdownList_96X13", "DropdownList_Bank_25X13", "DropdownList_BlueBrowser", "DropdownList_Cat_137X13",
    "DropdownSwitch_BlueBrowser", "DropdownSwitch_ParamBrowser", "DropdownSwitch_RedBrowser",
    "DropdownSwitch_RedBrowser_Long", "EditText_114X13", "EditText_154X13", "EditText_164X16",
    "EditText_23X13", "EditText_37X13", "EditText_40X13", "EditText_48X13", "EditText_53X13",
    "EditText_70X14", "EditText_96X13", "FxArrowB", "FxArrowE", "FxBusSelect", "FxSrc", "FxSrc_Prog",
    "HorizontalValueBar", "HorizontalValueBarBack_103X13", "HorizontalValueBarBack_154X13_4C",
    "HorizontalValueBarBack_154X13_5C", "HorizontalValueBarBack_30X10_0C", "HorizontalValueBarBack_39X4_0C",
    "HorizontalValueBarBack_67X13_0C", "HorizontalValueBarBack_96X13_4C", "HorizontalValueBarBack_96X13_5C",
    "HorizontalValueBar_30X10", "HorizontalValueBar_39X4", "HorizontalValueBar_ArpLength_Back",
    "HorizontalValueBar_RND", "Image_AMSMixerType", "Image_About", "Image_Arp_Tone", "Image_FilterRouting",
    "Image_FilterRouting_mini", "Image_FilterType", "Image_KeyTrk", "Image_KeyTrk_Key", "Image_Keyboard",
    "Image_Keyboard_Big", "Image_LFO", "Image_Logo_TAVO", "Image_MFX2_Line", "Image_MFX_Routing_MFX1ToMFX2",
    "Image_RedArrow_Down", "Image_RedArrow_Up_W6", "Image_VeloZone", "Image_VeloZone_Scale",
    "Image_VeloZone_Scale2", "Image_VelocityScale", "Knob_Meter", "Knob_MeterBack", "Knob_RealTimeKnob",
    "MidiIndicatorNum16Sw_s", "PointNameFilter", "PointNameFilterAmpEg", "Scrollbar_Blue_Horizontal_IncDec",
    "Scrollbar_Blue_Vertical_IncDec", "Scrollbar_Param_Vertical_IncDec", "Scrollbar_Red_Vertical_IncDec",
    "SlopeBar", "SoundSelector_Box_79X13", "SoundSelector_Box_94x11", "SoundSelector_Box_Tiny",
    "SoundSelector_LCD_108X13", "SoundSelector_LCD_129X13", "SoundSelector_LCD_139X13",
    "SoundSelector_LCD_154X13", "SoundSelector_LCD_180X25", "SoundSelector_LCD_40X13",
    "SoundSelector_LCD_65X13", "SoundSelector_LCD_79X13", "SoundSelector_LCD_96X13", "Switch_AB",
    "Switch_Arp_FrameCircle", "Switch_Arp_FrameCircle_D", "Switch_Arp_FrameSquare",
    "Switch_Arp_FrameSquare_D", "Switch_Arp_SolidCircle", "Switch_Arp_SolidCircle_D",
    "Switch_Arp_SolidSquare", "Switch_Arp_SolidSquare_D", "Switch_Arrow_Down", "Switch_Arrow_Up",
    "Switch_Blue_144X17", "Switch_Blue_52X17", "Switch_Blue_Cancel", "Switch_Blue_OK", "Switch_CheckBox",
    "Switch_CheckBox_Medium", "Switch_GlobalDump", "Switch_ModeSelect", "Switch_Module_A", "Switch_Module_B",
    "Switch_Mute", "Switch_OscillatorMode", "Switch_OscillatorMode_s", "Switch_Param_Cancel",
    "Switch_Param_OK", "Switch_Red_Cancel", "Switch_Red_OK", "Switch_Select_ARP", "Switch_Solo",
    "Switch_TabSw", "Tab_BlueBrowser", "Tab_BlueBrowser_Browser", "Tab_Combi_Main", "Tab_Global_Main",
    "Tab_Low_Combi_Play", "Tab_Low_Combi_TimbreParam", "Tab_Low_Global_DrumKit", "Tab_Low_Global_MIDI",
    "Tab_Low_InsertFX", "Tab_Low_MasterFX", "Tab_Low_Prog_AMS", "Tab_Low_Prog_Amp", "Tab_Low_Prog_Basic",
    "Tab_Low_Prog_Filter", "Tab_Low_Prog_LFOs", "Tab_Low_Prog_Pitch", "Tab_Low_Prog_Play", "Tab_Low_Seq_Play",
    "Tab_ParamBrowser", "Tab_Prog_Main", "Tab_RedBrowser", "Tab_Seq_Main", "TextSwitch_RTC", "ZoneBar",
    "ZoneSlopeBarBack",
};

TEST_F(ArtManifestTest, EveryNameInUseIsDrawnAndNothingElse) {
  std::set<std::string> inUse(std::begin(kNamesInUse), std::end(kNamesInUse));
  // The set drops repeated names, so a difference in size shows that the list above holds a name
  // twice.
  EXPECT_EQ(inUse.size(), std::size(kNamesInUse)) << "a name listed twice";
  // The first direction: a name the editor uses must have an entry in the table.
  for (const char* name : kNamesInUse) EXPECT_NE(art::FindImage(name), nullptr) << name;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const std::string name = art::Images()[i].name;
    // The other direction: an entry must be in the list or belong to the MIDI lights. Searching
    // backwards from position 0 can match only at the start of the name, so this is a test for the
    // prefix. An image added to the table therefore needs its name in the list too.
    EXPECT_TRUE(inUse.count(name) || name.rfind("MidiIndicatorNum", 0) == 0) << name << " is used nowhere";
  }
}

// Sizes, frame counts and strip layouts as the code that draws the images
// relies on them; -1 where only the other values are fixed.
TEST_F(ArtManifestTest, StatedSizesAndFrames) {
  using L = art::ELayout;
  // Width and height are those of the whole strip, not of one frame: 96 x 40 with two vertical
  // frames means two looks of 96 x 20.
  struct SCase {
    const char* name;
    int width, height, frames;
    L layout;
  } cases[] = {
      {"Knob_RealTimeKnob", -1, -1, 127, L::kVerticalFrames},
      {"ControllerWheel", -1, -1, 128, L::kVerticalFrames},
      {"ControllerKeyboard", -1, -1, 8, L::kVerticalFrames},
      {"Switch_TabSw", 48, 24, 2, L::kHorizontalCells},  // two 24 x 24 cells
      {"Container_FxSel", 200, 17, 1, L::kSingle},
      {"Image_VeloZone", 50, 175, 1, L::kSingle},
      {"FxBusSelect", -1, -1, 8, L::kVerticalFrames},
      {"FxArrowB", -1, 16, 4, L::kVerticalFrames},  // cells at y 0, 4, 8, 12
      {"FxArrowE", -1, 16, 4, L::kVerticalFrames},
      {"PointNameFilterAmpEg", -1, -1, 6, L::kVerticalFrames},
      {"Image_LFO", -1, -1, 18, L::kVerticalFrames},
      {"Image_AMSMixerType", -1, -1, 7, L::kVerticalFrames},
      {"Image_FilterRouting", -1, -1, 4, L::kVerticalFrames},
      {"Image_FilterRouting_mini", -1, -1, 4, L::kVerticalFrames},
      {"Image_FilterType", -1, -1, 4, L::kVerticalFrames},
      {"Switch_OscillatorMode", -1, -1, 3, L::kVerticalFrames},
      {"Switch_OscillatorMode_s", -1, -1, 4, L::kVerticalFrames},
      {"Switch_CheckBox_Medium", -1, -1, 2, L::kVerticalFrames},
      {"Switch_AB", -1, -1, 2, L::kVerticalFrames},
      {"Switch_ModeSelect", -1, -1, 2, L::kVerticalFrames},
      {"Switch_Module_A", -1, -1, 2, L::kVerticalFrames},
      {"Image_Logo_TAVO", -1, -1, 2, L::kVerticalFrames},
      {"Switch_Red_OK", -1, -1, 2, L::kVerticalFrames},
      {"Switch_Blue_Cancel", -1, -1, 2, L::kVerticalFrames},
      {"Switch_Arp_FrameSquare_D", 7, 14, 2, L::kVerticalFrames},  // the grid's 7-pixel pitch
      // One-state push buttons: the normal look above the pressed one.
      {"Switch_Arrow_Up", -1, -1, 2, L::kVerticalFrames},
      {"Switch_Arrow_Down", -1, -1, 2, L::kVerticalFrames},
      {"TextSwitch_RTC", -1, -1, 1, L::kSingle},
      {"Switch_GlobalDump", 96, 40, 2, L::kVerticalFrames},
      {"Scrollbar_Blue_Horizontal_IncDec", -1, -1, 4, L::kVerticalFrames},
      {"Scrollbar_Param_Vertical_IncDec", -1, -1, 4, L::kVerticalFrames},
      {"Image_RedArrow_Up_W6", 6, -1, 1, L::kSingle},
      {"Tab_Prog_Main", -1, 66, 2, L::kVerticalFrames},  // rows of the 33-pixel tab height
      {"Tab_Low_Prog_AMS", -1, 68, 2, L::kVerticalFrames},  // 34
      {"Tab_RedBrowser", -1, 62, 2, L::kVerticalFrames},  // 31
      {"Tab_BlueBrowser_Browser", -1, 62, 2, L::kVerticalFrames},
      {"HorizontalValueBar_ArpLength_Back", -1, -1, 1, L::kSingle},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const art::SImage* image = art::FindImage(c.name);
    // A missing entry must stop the test, since the pointer is read right after this.
    ASSERT_NE(image, nullptr);
    // A negative size means it is not stated here and is skipped; frame count and layout have no
    // such value and are compared for each case.
    if (c.width >= 0) {
      EXPECT_EQ(image->width, c.width);
    }
    if (c.height >= 0) {
      EXPECT_EQ(image->height, c.height);
    }
    EXPECT_EQ(image->frames, c.frames);
    EXPECT_EQ(image->layout, c.layout);
  }
}

// Every tab strip holds two rows; every graph background covers its graph
// read from (2, 2); the value bar fills the widest bar.
TEST_F(ArtManifestTest, StripsAndBackgroundsHoldWhatIsCutFromThem) {
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    // Compares the first four characters, so a tab strip added later is covered without being
    // listed.
    if (std::strncmp(image.name, "Tab_", 4) == 0) {
      EXPECT_EQ(image.frames, 2) << image.name;
    }
  }
  // These are smallest sizes, not exact ones: an image may be larger than the area cut from it,
  // but not smaller. The sums give 81 + 675 + 40 = 796 for the horizontal bar and 588 + 193 = 781
  // for the four-part container.
  struct SCase {
    const char* name;
    int width, height;
  } cases[] = {{"Container_Graph_Large", 142, 67},
               {"Container_Graph_Unsigned_Large", 142, 71},
               {"Container_Graph_Small", 64, 41},
               {"HorizontalValueBar", 121, 1},
               {"Container_HorizontalBar", 81 + 45 * 15 + 40, 1},  // the last timbre's column
               {"Container_Horizontal_Sub4", 3 * 196 + 193, 1}};
  for (const SCase& c : cases) {
    const art::SImage* image = art::FindImage(c.name);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_GE(image->width, c.width) << c.name;
    EXPECT_GE(image->height, c.height) << c.name;
  }
}

// The window's background holds every control of the front panel at its
// place: the keyboard, wheels, realtime knobs and their labels, the
// switches, the mode tabs and the logo.
TEST_F(ArtManifestTest, FrontPanelFitsTheWindow) {
  const art::SImage* base = art::FindImage("Background_Base");
  ASSERT_NE(base, nullptr);
  // Position of the control's top left corner in the window. The label stands at 297 - 18 = 279,
  // 18 pixels left of the knob it belongs to.
  struct SCase {
    const char* name;
    int x, y;
  } cases[] = {{"ControllerKeyboard", 131, 528}, {"ControllerWheel", 101, 529}, {"Knob_RealTimeKnob", 297, 23},
               {"TextSwitch_RTC", 297 - 18, 49}, {"Switch_ModeSelect", 404, 67}, {"Switch_Select_ARP", 36, 38},
               {"Switch_Arrow_Down", 681, 37},   {"Image_Logo_TAVO", 10, 550},   {"Tab_Prog_Main", 3, 90},
               {"Tab_Global_Main", 3, 90}};
  for (const SCase& c : cases) {
    const art::SImage* image = art::FindImage(c.name);
    ASSERT_NE(image, nullptr) << c.name;
    // Only one frame is visible at a time, so the frame and not the strip has to fit. The main
    // tab's strip is 66 high, but a row of it takes 33 and ends at 90 + 33 = 123.
    const bool across = image->layout == art::ELayout::kHorizontalCells;
    EXPECT_LE(c.x + (across ? image->width / image->frames : image->width), base->width) << c.name;
    EXPECT_LE(c.y + (across ? image->height : image->height / image->frames), base->height) << c.name;
  }
  // Controls standing side by side do not overlap.
  EXPECT_LE(77 + art::FindImage("ControllerWheel")->width, 101);
  // Neighbouring knobs are 173 - 111 = 62 pixels apart, so a knob may not be wider than that.
  EXPECT_LE(art::FindImage("Knob_RealTimeKnob")->width, 173 - 111);
  // The logo starts at 10 and has to end where the first wheel begins, which allows it 67 pixels.
  EXPECT_LE(10 + art::FindImage("Image_Logo_TAVO")->width, 77);
}

// The keyboard's strip is the keyboard control's own painting of the layout
// its size gives, so that its keys lie where the pixel map puts them.
TEST_F(ArtManifestTest, KeyboardStripIsTheLayoutsPainting) {
  CHfcBmp strip;
  ASSERT_TRUE(strip.LoadPNG("ControllerKeyboard", nullptr, 0));
  CHfcKeyboardLayout layout;
  // The layout is derived from the size of the decoded strip, so a new size of the image is
  // followed without a change here. If no layout can be built for that size, the test ends at this
  // point.
  ASSERT_TRUE(layout.Build(CHfcKeyboardLayout::GeometryForStrip(strip.GetWidth(), strip.GetHeight())));
  EXPECT_EQ(layout.Width(), strip.GetWidth());
  // The strip holds eight pictures of the keyboard, one above the other, and the layout's height
  // is that of one of them.
  EXPECT_EQ(layout.Height() * 8, strip.GetHeight());
  const std::unique_ptr<CHfcBmp> painted = layout.PaintStrip();
  ASSERT_NE(painted, nullptr);
  // Compares each pixel of rows 0, 3, 6 and so on. The assertion inside stops at the first
  // difference, so a wrong strip gives one position instead of thousands of messages.
  for (int y = 0; y < strip.GetHeight(); y += 3) {
    for (int x = 0; x < strip.GetWidth(); ++x) {
      ASSERT_EQ(strip.GetPixel(x, y), painted->GetPixel(x, y)) << x << ", " << y;
    }
  }
}

// Sizes that a name spells out ("_154X13", "_154X13_4C", "_94x11") are the
// size of the image or of each of its frames.
TEST_F(ArtManifestTest, SizesWrittenInNamesAreKept) {
  int named = 0;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    const art::SImage& image = art::Images()[i];
    const std::string name = image.name;
    int w = 0, h = 0;
    // Tries the text after each underscore in turn until one reads as a size. In
    // "DropdownList_Bank_25X13" the part starting with "Bank" gives no number, and the next one
    // gives 25 and 13.
    for (size_t sep = name.find('_'); sep != std::string::npos; sep = name.find('_', sep + 1)) {
      char x = 0, end = 0;
      // Three fields mean the name ends after the height; a fourth is the character that follows
      // it. "154X13_4C" yields 154, X, 13 and an underscore, which is accepted, while any other
      // following character is not.
      const int fields = std::sscanf(name.c_str() + sep + 1, "%d%c%d%c", &w, &x, &h, &end);
      if (fields >= 3 && (x == 'X' || x == 'x') && (fields == 3 || end == '_')) break;
      // A part that matches only halfway may already have stored a number.
      // "Container_Horizontal_1" reads a width of 1 and would be taken for a sized name without
      // this reset.
      w = h = 0;
    }
    // Zero is left when no part of the name was a size, so the image has nothing to compare.
    if (w == 0) continue;
    ++named;
    SCOPED_TRACE(image.name);
    EXPECT_EQ(image.width, w);
    // The height in the name is that of one frame, so the strip's height is divided; the width is
    // compared undivided.
    EXPECT_EQ(image.height / image.frames, h);
  }
  // Guards the parsing itself: if it stopped recognising sizes, the loop would skip the images and
  // the test would pass without checking them.
  EXPECT_GT(named, 40);
}

// The table's sizes that the controls rely on.
TEST_F(ArtManifestTest, FrameCountsTheControlsRelyOn) {
  // Only frame counts are fixed here, so the images may change size without touching this list.
  struct SCase {
    const char* name;
    int frames;
  } cases[] = {{"Switch_CheckBox", 2},           {"DropdownSwitch_BlueBrowser", 2},
               {"DropdownSwitch_RedBrowser", 2}, {"DropdownSwitch_RedBrowser_Long", 2},
               {"DropdownSwitch_ParamBrowser", 2}, {"MidiIndicatorNum01Sw", 6},
               {"MidiIndicatorNum16Sw_s", 6},    {"Knob_Meter", 1}};
  for (const SCase& c : cases) {
    const art::SImage* image = art::FindImage(c.name);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->frames, c.frames) << c.name;
  }
  // Radius 18 around pixel 18 reaches from 0 to 36, which takes 37 pixels.
  EXPECT_EQ(art::FindImage("Knob_Meter")->width, 37);  // centre 18 and radius 18 fit
  EXPECT_EQ(art::FindImage("Knob_MeterBack")->width, art::FindImage("Knob_Meter")->width);
  // The numbers run from 01 to 16, so the names just below and just above that range must not be
  // found.
  EXPECT_EQ(art::FindImage("MidiIndicatorNum00Sw"), nullptr);
  EXPECT_EQ(art::FindImage("MidiIndicatorNum17Sw"), nullptr);
}

TEST_F(ArtManifestTest, ThirtyTwoMidiLights) {
  int count = 0;
  for (size_t i = 0; i < art::ImageCount(); ++i) {
    // Sixteen is the length of the prefix, and the comparison adds 1 for a match and 0 otherwise.
    // The expected 32 is what sixteen numbers give in two forms, with and without the "_s" ending.
    count += std::strncmp(art::Images()[i].name, "MidiIndicatorNum", 16) == 0;
  }
  EXPECT_EQ(count, 32);
}

// Each font's strip: 128 cells of its cell height, as wide as its widest
// glyph, with no ink right of a glyph's drawn width.
TEST_F(ArtManifestTest, GlyphStripsMatchTheirMetrics) {
  for (size_t i = 0; i < art::FontCount(); ++i) {
    const art::SFont& font = art::Fonts()[i];
    SCOPED_TRACE(font.name);
    // The records in the order of the font table.
    const tagHfcBmpFontInfo* const records[] = {
        &gFontInfoW4H9,      &gFontInfo_Geneva9,        &gFontInfo_Geneva9_for_Controls, &gFontInfo_Geneva9_Narrow,
        &gFontInfo_Geneva10,
        &gFontInfo_Geneva10_for_Label, &gFontInfo_HelvB11, &gFontInfo_HelvB11_Narrow, &gFontInfo_HelvB11_Shadow, &gFontInfo_ArialB12,
        &gFontInfo_Mini5,    &gFontInfo_HelvB6_Shadow};
    // Checked before the array is indexed, since a font without a record would read past its end.
    // Records and fonts are paired by position alone, so a new font needs its record at the same
    // place in this array.
    ASSERT_EQ(std::size(records), art::FontCount());
    const tagHfcBmpFontInfo* info = records[i];
    CHfcBmp strip;
    ASSERT_TRUE(strip.LoadPNG(font.name, nullptr, 0));
    // One cell for each of the codes 0 to 127, stacked downwards, so code c starts at row c *
    // cellHeight. With a cell height of 9, code 65 would start at row 585.
    EXPECT_EQ(strip.GetHeight(), 128 * info->cellHeight);
    int widest = 0;
    for (int c = 0; c < 128; ++c) {
      // Gathered while the glyphs are checked and compared with the strip's width afterwards, so
      // the strip is neither cut short nor padded beyond its widest glyph.
      widest = std::max(widest, info->width[c]);
      for (int y = 0; y < info->cellHeight; ++y) {
        // Starts at the first column outside the glyph's drawn width. The top byte of a pixel is
        // its alpha, and it has to be zero there, or ink would lie outside the width the metrics
        // state.
        for (int x = info->width[c]; x < strip.GetWidth(); ++x) {
          ASSERT_EQ(strip.GetPixel(x, c * info->cellHeight + y) >> 24, 0u) << "code " << c << " at " << x;
        }
      }
    }
    EXPECT_EQ(strip.GetWidth(), widest);
  }
}

// The symbol codes display texts carry: signs 2 and 4, note values 0x19-0x1E.
TEST_F(ArtManifestTest, SymbolGlyphsHaveInk) {
  CHfcBmp strip;
  ASSERT_TRUE(strip.LoadPNG("FontGeneva9ForControls", nullptr, 0));
  // The cell height comes from the compiled-in record of this same font; that of another font
  // would cut the strip at the wrong rows.
  const int cell = gFontInfo_Geneva9_for_Controls.cellHeight;
  // The digit and the letter are checked along with the symbols. They are written as int because
  // the elements of such a list must share one type, and a plain character literal would be a
  // char.
  for (int c : {0x02, 0x04, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, int{'0'}, int{'A'}}) {
    int ink = 0;
    for (int y = 0; y < cell; ++y) {
      // A pixel counts as ink as soon as its alpha is not zero, so faint edges count too. One such
      // pixel in the cell is enough to pass, which tells a drawn glyph from an empty cell but says
      // nothing about its shape.
      for (int x = 0; x < strip.GetWidth(); ++x) ink += (strip.GetPixel(x, c * cell + y) >> 24) != 0;
    }
    EXPECT_GT(ink, 0) << "code " << c;
  }
}

}  // namespace
