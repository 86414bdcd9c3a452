// The image table: one row per image, in the groups of the controls that use
// them. Sizes written in a name are that size; the reason says where the
// others come from.

#include "tools/artgen/ArtManifest.h"

#include <cstring>
#include <iterator>

namespace art {
namespace {

// A row gives the name, width and height of the whole PNG, the number of frames, their layout, the
// painter, a number for that painter and the reason for the size. The height covers all frames:
// the MIDI indicators are 6 * 13 = 78 high, and Switch_Blue_106X17 is 2 * 17 = 34 although its
// name gives one state. A height must therefore stay a multiple of its frame count, and rows with
// one frame use kSingle. The painter's number is the colour scheme for the dropdowns, the number 1
// to 16 for the MIDI indicators and 0 elsewhere.
constexpr SImage kImages[] = {
    {"EditText_23X13", 23, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_37X13", 37, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_40X13", 40, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_48X13", 48, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_53X13", 53, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_70X14", 70, 14, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_96X13", 96, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_114X13", 114, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_154X13", 154, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"EditText_164X16", 164, 16, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"Switch_CheckBox", 13, 26, 2, ELayout::kVerticalFrames, EPainter::kCheckBox, 0, "check box: two states, one row each; 13 x 13 is ours"},
    {"Knob_MeterBack", 37, 37, 1, ELayout::kSingle, EPainter::kKnobMeterBack, 0, "knob centre (18, 18), radius 18"},
    {"Knob_Meter", 37, 37, 1, ELayout::kSingle, EPainter::kKnobMeter, 0, "knob centre (18, 18), radius 18"},
    {"DropdownList_154X13", 154, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_129X13", 129, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_115X13", 115, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_108X13", 108, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_96X13", 96, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_80X13", 80, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_65X13", 65, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_40X13", 40, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_37X13", 37, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_31X13", 31, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemePanel, "from the name"},
    {"DropdownList_BlueBrowser", 180, 18, 1, ELayout::kSingle, EPainter::kDropdownRight, kSchemeBlue, "one frame; list head width and height ours, 20-pixel arrow margin"},
    {"DropdownSwitch_BlueBrowser", 160, 36, 2, ELayout::kVerticalFrames, EPainter::kDropdownSwitch, kSchemeBlue, "two frames of half the height; 22-pixel list part"},
    {"DropdownSwitch_RedBrowser", 160, 36, 2, ELayout::kVerticalFrames, EPainter::kDropdownSwitch, kSchemeRed, "two frames of half the height; 22-pixel list part"},
    {"DropdownSwitch_RedBrowser_Long", 260, 36, 2, ELayout::kVerticalFrames, EPainter::kDropdownSwitch, kSchemeRed, "two frames of half the height; the long red head"},
    {"DropdownSwitch_ParamBrowser", 160, 36, 2, ELayout::kVerticalFrames, EPainter::kDropdownSwitch, kSchemeParam, "two frames of half the height; 22-pixel list part"},
    {"DropdownList_Cat_137X13", 137, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemeNamed, "from the name"},
    {"DropdownList_Bank_25X13", 25, 13, 1, ELayout::kSingle, EPainter::kDropdownLeft, kSchemeNamed, "from the name"},
    {"SoundSelector_LCD_108X13", 108, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_40X13", 40, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_65X13", 65, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_79X13", 79, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_96X13", 96, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_129X13", 129, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_139X13", 139, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_154X13", 154, 13, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_LCD_180X25", 180, 25, 1, ELayout::kSingle, EPainter::kLcd, 0, "from the name"},
    {"SoundSelector_Box_Tiny", 48, 13, 1, ELayout::kSingle, EPainter::kBox, 0, "the name gives no size: 48 x 13 is ours, one text line"},
    {"SoundSelector_Box_79X13", 79, 13, 1, ELayout::kSingle, EPainter::kBox, 0, "from the name"},
    {"SoundSelector_Box_94x11", 94, 11, 1, ELayout::kSingle, EPainter::kBox, 0, "from the name"},
    {"HorizontalValueBarBack_103X13", 103, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_154X13_4C", 154, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_154X13_5C", 154, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_30X10_0C", 30, 10, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_39X4_0C", 39, 4, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_67X13_0C", 67, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_96X13_4C", 96, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBarBack_96X13_5C", 96, 13, 1, ELayout::kSingle, EPainter::kEditField, 0, "from the name"},
    {"HorizontalValueBar_30X10", 30, 10, 1, ELayout::kSingle, EPainter::kValueBar, 0, "from the name"},
    {"HorizontalValueBar_39X4", 39, 4, 1, ELayout::kSingle, EPainter::kValueBar, 0, "from the name"},
    {"Container_Plane_170X31", 170, 31, 1, ELayout::kSingle, EPainter::kPlane, 0, "from the name"},
    {"Switch_Blue_106X17", 106, 34, 2, ELayout::kVerticalFrames, EPainter::kBlueButton, 0, "two states of the name's size"},
    {"Switch_Blue_52X17", 52, 34, 2, ELayout::kVerticalFrames, EPainter::kBlueButton, 0, "two states of the name's size"},
    {"MidiIndicatorNum01Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 1, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum02Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 2, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum03Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 3, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum04Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 4, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum05Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 5, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum06Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 6, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum07Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 7, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum08Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 8, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum09Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 9, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum10Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 10, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum11Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 11, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum12Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 12, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum13Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 13, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum14Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 14, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum15Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 15, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum16Sw", 18, 78, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 16, "five activity frames and the disabled frame; 18 x 13 frames ours"},
    {"MidiIndicatorNum01Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 1, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum02Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 2, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum03Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 3, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum04Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 4, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum05Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 5, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum06Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 6, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum07Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 7, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum08Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 8, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum09Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 9, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum10Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 10, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum11Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 11, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum12Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 12, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum13Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 13, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum14Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 14, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum15Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 15, "five activity frames and the disabled frame; 14 x 11 frames ours"},
    {"MidiIndicatorNum16Sw_s", 14, 66, 6, ELayout::kVerticalFrames, EPainter::kMidiIndicator, 16, "five activity frames and the disabled frame; 14 x 11 frames ours"},
};

// A row gives the name of the strip's PNG, the glyph file it is drawn from, a text height and the
// variable that holds the metrics. A height of -1 takes the glyph file's own. FontGeneva9 and
// FontGeneva9ForControls share one glyph file, so their strips and widths are the same, and only
// the second has its text height set to 10. The variable's name is written as it stands into
// generated C++, so it must be a valid identifier and appear in one row only. Strips go into the
// same folder as the images, so no font may bear the name of an image, which would overwrite its
// strip.
constexpr SFont kFonts[] = {
    {"TextW4H9", "TextW4H9.glyphs", -1, "gFontInfoW4H9"},
    {"FontGeneva9", "FontGeneva9.glyphs", -1, "gFontInfo_Geneva9"},
    {"FontGeneva9ForControls", "FontGeneva9.glyphs", 10, "gFontInfo_Geneva9_for_Controls"},
    {"FontGeneva10", "FontGeneva10.glyphs", -1, "gFontInfo_Geneva10"},
    {"FontGeneva10ForLabel", "FontGeneva10ForLabel.glyphs", -1, "gFontInfo_Geneva10_for_Label"},
    {"FontHelvB11", "FontHelvB11.glyphs", -1, "gFontInfo_HelvB11"},
    {"FontHelvB11_Shadow", "FontHelvB11_Shadow.glyphs", -1, "gFontInfo_HelvB11_Shadow"},
    {"FontArialB12", "FontArialB12.glyphs", -1, "gFontInfo_ArialB12"},
    {"FontMiniMoji5", "FontMiniMoji5.glyphs", -1, "gFontInfo_Mini5"},
    {"FontHelvB6_Shadow", "FontHelvB6_Shadow.glyphs", -1, "gFontInfo_HelvB6_Shadow"},
};

}  // namespace

// Points to the first row of a constant table that lasts as long as the program, so the caller
// frees nothing and may keep the pointer. The end is not marked in the table: a loop must stop at
// ImageCount(). The generator goes through the rows in this order and stops at the first one it
// cannot paint or write.
const SImage* Images() { return kImages; }
// Taken from the array itself, so a new row is counted without a change here. This has to stay in
// the file that defines the table, because a bare pointer such as Images() returns no longer knows
// its length.
size_t ImageCount() { return std::size(kImages); }

// Goes through the table from the top and returns the row itself, not a copy, or null when no row
// has the name. The caller has to check for that before using the result. The name must not be
// null, since strcmp reads it at once.
const SImage* FindImage(const char* name) {
  for (const SImage& image : kImages) {
    // The match is exact, upper and lower case included: SoundSelector_Box_94x11 is written with a
    // small x, unlike the other sizes, and "SoundSelector_Box_94X11" would not be found. With two
    // rows of one name the first would win here, while in the generator the later one would
    // overwrite the PNG of the first, so names must stay unique. The loop variable is a reference,
    // which makes this the address of the table's row; that of a copy would be invalid after the
    // return.
    if (std::strcmp(image.name, name) == 0) return &image;
  }
  return nullptr;
}

// Works as Images() does: a lasting pointer to the first row, to be read together with
// FontCount(). The generator writes the metrics in this order, so moving a row changes the
// generated source and rebuilds what depends on it, even if no glyph has changed.
const SFont* Fonts() { return kFonts; }
// Counts rows and not glyph files: the ten rows draw on nine files, as two of them share one.
size_t FontCount() { return std::size(kFonts); }

}  // namespace art
