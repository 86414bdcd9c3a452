#pragma once
// Every user-interface image the editor loads by name, with its size, its
// frames and the reason for that size, and the bitmap fonts with their glyph
// files. The art generator draws from this table and the tests check the
// drawn images against it, so a name or a size is written down once.

#include <cstddef>

namespace art {

// How the frames of an image are stacked.
enum class ELayout {
  kSingle,          // one picture
  kVerticalFrames,  // `frames` equal frames stacked top to bottom
  kHorizontalCells, // `frames` equal cells side by side, left to right
};

// What the generator paints; the parameter's meaning is the painter's.
enum class EPainter {
  kEditField,       // a framed text field; parameter: the columns its frame lies within, 0 all
  kCheckBox,        // off and on
  kKnobMeterBack,   // the unlit ring over the knob's body
  kKnobMeter,       // the lit ring alone
  kDropdownLeft,    // a value box with its arrow on the left; parameter: text colour scheme
  kDropdownRight,   // a list head with its arrow on the right; parameter: scheme
  kDropdownSwitch,  // a browser button with a list part; parameter: scheme
  kLcd,             // a sound selector's display window
  kBox,             // a sound selector's plain box
  kMidiIndicator,   // activity light with its channel; parameter: channel 1-16
  kValueBar,        // the lit bar of a value bar
  kPlane,           // a raised plane that holds controls
  kBlueButton,      // a two-state button: off, on
  kPanel,           // a window, page or browser background; parameter: scheme
  kHeader,          // a group's title strip
  kTabStrip,        // tabs in one row, active row above inactive; parameter: tab width, spacing 5
  kBrowserTabStrip, // the same with spacing 2
  kSwitch,          // a button of any frame count, frame 0 off; parameter: scheme
  kCaptionSwitch,   // the same, two states, lettered with the word after the last '_' of its name
  kArpCell,         // a grid cell, off above on; parameter: kArpSquare | kArpFrame | kArpDisabled
  kArrow,           // a small triangle; parameter: 0 up, 1 down, 2 red up, 3 red down
  kIncDec,          // decrement, pressed, increment, pressed; parameter: 0 horizontal, 1 vertical
  kPageSwitch,      // a previous and a next cell side by side
  kKnobStrip,       // a knob turning from its minimum to its maximum over the frames
  kWheel,           // a wheel rolling from its bottom to its top over the frames
  kKeyboard,        // the on-screen keyboard's eight images from its key layout
  kKeyStrip,        // a plain picture of keys; parameter: white key width
  kGraphBack,       // a dark graph field with a grid
  kLabelCells,      // cells stacked, each marked with its number
  kPicture,         // a plain picture: a framed field with a rule; parameter: rows left clear at its top
  kLegendSwitch,    // a two-state panel button below a clear band that shows the panel's legend
  kWordSwitch,      // a switch of positions, each frame lit and lettered with its position's word
  kLogo,            // the product's name, unlit above lit
  kLcdPanel,        // the window's panel with the display window behind the sound's number, name and tempo
  kFilterRouting,   // each routing of two filters as lines on a clear ground, one frame per routing
  kMixerTypes,      // the seven AMS mixer types' signal shapes on a plane, one frame per type
  kClear,           // nothing: what it is drawn over shows through
};

// Bits of the grid cells' parameter.
enum EArpCell { kArpSquare = 1, kArpFrame = 2, kArpDisabled = 4 };

// Colour schemes of the browsers and lists.
enum EScheme { kSchemePanel = 0, kSchemeBlue = 1, kSchemeRed = 2, kSchemeParam = 3, kSchemeNamed = 4 };

struct SImage {
  const char* name;  // the resource name, ".png" appended on disk
  int width;
  int height;        // the whole image; a frame is height / frames
  int frames;
  ELayout layout;
  EPainter painter;
  int parameter;
  const char* reason;  // where the size and frame count come from
};

// A bitmap font: the image and the glyph file share the font's name unless
// the font reuses another's glyphs with its own text height, or condensed.
struct SFont {
  const char* name;
  const char* glyphFile;  // in tools/artgen/fonts
  int textHeight;         // -1: the glyph file's
  const char* record;     // the compiled-in metrics record
  bool condensed = false; // the file's letters a column narrower (CondensedGlyphs)
};

// A word printed on the window's panel beside its switch: centred on x, its
// top at y, in the small legend font.
struct SLegend {
  int x;
  int y;
  const char* text;
};

// The words an image carries. Tab strips: the tabs' names from left to
// right, '|' between them and '\n' where a name breaks into two lines.
// Other images: one text centred in every frame, and the legends.
struct SWords {
  const char* image;
  const char* text;
  const SLegend* legends;
  size_t legendCount;
};

const SImage* Images();
size_t ImageCount();
const SImage* FindImage(const char* name);

const SWords* Words();
size_t WordCount();
// Null for an image without words.
const SWords* FindWords(const char* image);

const SFont* Fonts();
size_t FontCount();

}  // namespace art
